// The world map's editing operations: brush painting, tiles and heights, snapping, picking,
// the selection's life cycle, new and deleted objects and the labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ios>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/map_world_access.h"
#include "world/editor_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/walker.h"
#include "world/world_surface.h"

namespace {

// While alive, this registers itself as the world's pointer, and it unregisters on destruction.
// Get hands the world whatever x and y the test last set.
class TestPointer : public WorldPointer {
public:
    TestPointer() { SetWorldPointer(this); }
    ~TestPointer() override { SetWorldPointer(nullptr); }
    void Get(int& outX, int& outY) override {
        outX = x;
        outY = y;
    }
    int x = 0, y = 0;
};

using Cell = std::pair<int, int>;

class MapEditTest : public ::testing::Test {
protected:
    // Every test gets a new heap-allocated world. Snapping is off (type 0) and the passable value
    // to paint is 0.
    void SetUp() override {
        world_ = std::make_unique<MapWorld>();
        g_pointType = 0;
        g_editPassable = 0;
    }
    // A 60 x 40 map: every cell passable (the border blocked by the load), cell (5, 5) with two
    // overlays, and the objects given.
    void Load(const std::vector<uint8_t>& objects) {
        FixtureMap m(60, 40);
        m.cell(5, 5).overlays = {{1, 10, 3}, {2, -6, 4}};
        // The byte 250 reads as -6 through int8_t.
        m.cell(5, 5).overlays[0].height = int8_t(250);
        const std::vector<uint8_t> map = CurrentFormMapFile(m);
        MapFileImages images{map.data(), map.size(), objects.data(), objects.size()};
        ASSERT_TRUE(world_->LoadMapImages("edit.map", images));
        // With the view at cell (0, 0), pixel p lies in cell p / 16.
        world_->SetViewCell(0, 0);
        // The load itself leaves nothing marked as changed, so each IsDirty check sees only the
        // test's edits.
        MapWorldTestAccess::ClearDirty(*world_);
    }
    // There is one pos record per cell, named pos0, pos1 and so on, in kind slot 1. The other
    // kinds stay empty.
    void LoadPosObjects(const std::vector<Cell>& cells) {
        std::vector<std::vector<uint8_t>> kinds[5];
        for (size_t i = 0; i < cells.size(); ++i)
            kinds[1].push_back(PosObjectRecord("pos" + std::to_string(i), "none.vd", 0, cells[i].first, cells[i].second));
        Load(ObjectFile(kinds));
    }
    // The cells (within the map) whose attribute differs from passable-without-event.
    std::set<Cell> ChangedCells() const {
        std::set<Cell> out;
        // The border is skipped because the load blocks it.
        for (int y = 1; y < 39; ++y)
            for (int x = 1; x < 59; ++x)
                if (world_->AttributeAt(x, y) != 0x8000) out.insert({x, y});
        return out;
    }

    ScopedWorkDir dir_;
    std::unique_ptr<MapWorld> world_;
    TestPointer pointer_;
};

// Mask element e covers the cell e % 4 columns right and e / 4 rows down from the pointer's cell.
// For example, element 6 at (10, 7) paints (12, 8). The last assertion also holds with an empty
// mask: the map is marked changed even when no cell is painted.
TEST_F(MapEditTest, BrushPaintsTheCellsItCoversRightAndDown) {
    struct Case {
        std::vector<int> elements;
        int px, py;
        std::set<Cell> cells;
    } cases[] = {
        {{0}, 10 * 16 + 5, 7 * 16 + 15, {{10, 7}}},
        {{0, 1, 4, 6}, 10 * 16, 7 * 16, {{10, 7}, {11, 7}, {10, 8}, {12, 8}}},
        {{}, 10 * 16, 7 * 16, {}},
        {{0, 3, 12, 15}, 57 * 16, 37 * 16, {{57, 37}}},  // only the cell still inside the painted area
        {{0}, -50, 900, {}},                              // pointer off the map
        {{0}, 700, 10, {}},
    };
    for (const Case& c : cases) {
        Load({});
        int32_t* mask = world_->GetBrushMask();
        std::fill(mask, mask + 16, 0);
        for (int e : c.elements) mask[e] = 1;
        // Event 7 with step flag 0 turns 0x8000 into 0x8007, which ChangedCells picks up.
        world_->PaintEvent(c.px, c.py, 7, 0);
        EXPECT_EQ(ChangedCells(), c.cells) << c.elements.size() << " elements at " << c.px << "," << c.py;
        EXPECT_TRUE(world_->IsDirty());
    }
}

TEST_F(MapEditTest, EventAndPassablePaintingChangeOnlyTheirBits) {
    struct Case {
        uint32_t before;
        int event, stepFlag;  // -1: paint the passable bit instead
        int passable;
        uint32_t after;
    } cases[] = {
        {0x00AB8000, 0x2005, 1, 0, 0x00ABC005},  // event cut to 13 bits, bit 15 and the high bits kept
        {0x0000E00F, 3, 0, 0, 0x00008003},       // bits 13 and 14 cleared
        {0x0000C00F, 0, 0, 0, 0x00008000},       // event 0 clears
        {0x00014005, -1, 0, 1, 0x0001C005},      // passable written, the rest kept
        {0x0001C005, -1, 0, 0, 0x00014005},
    };
    // Each case loads a fresh 8 × 8 map whose cell (3, 3) starts with the case's attribute.
    for (const Case& c : cases) {
        FixtureMap m(8, 8);
        m.attribute(3, 3) = c.before;
        const std::vector<uint8_t> map = CurrentFormMapFile(m);
        ASSERT_TRUE(world_->LoadMapImages("bits.map", MapFileImages{map.data(), map.size(), nullptr, 0}));
        world_->SetViewCell(0, 0);
        g_editPassable = c.passable;
        if (c.event < 0)
            world_->PaintPassable(3 * 16, 3 * 16);
        else
            world_->PaintEvent(3 * 16, 3 * 16, c.event, c.stepFlag);
        EXPECT_EQ(world_->AttributeAt(3, 3), c.after) << std::hex << c.before;
    }
}

// Only layers 0 and 1 exist on cell (5, 5). Every adjustment, even one on a missing layer, marks
// the map changed.
TEST_F(MapEditTest, LayerHeightsFollowTheEditorRule) {
    struct Case {
        int layer, delta;
        int before, after;  // layer 0 starts at -6 (250), layer 1 at -6
    } cases[] = {
        {0, 10, -6, 4},    // 250 + 10 wraps to 4
        {0, -100, -6, -1}, // 255, shown as -1
        {0, 100, -6, 8},
        {1, 1, -6, -5},
        {1, -1, -6, -7},
        {2, 1, 0, 0},      // a layer the cell does not have
    };
    for (const Case& c : cases) {
        Load({});
        world_->AdjustLayerHeight(5 * 16, 5 * 16, c.layer, c.delta);
        // The test reads 0 for layer 2 rather than indexing past the two overlay heights.
        const int height = c.layer < 2 ? world_->CellAt(5, 5).overlayHeight[c.layer] : 0;
        EXPECT_EQ(height, c.after) << c.layer << " " << c.delta;
        EXPECT_TRUE(world_->IsDirty());
    }
    Load({});
    world_->AdjustLayerHeight(-200, 5 * 16, 0, 1);  // off the map: nothing read or written
    EXPECT_EQ(world_->CellAt(5, 5).overlayHeight[0], -6);
}

// Tiles from 0 to 14999 are accepted, and -1 and 15000 leave the cell as it was.
TEST_F(MapEditTest, BaseTilesOutsideTheBanksAreRefused) {
    Load({});
    const int before = world_->CellAt(4, 4).baseTile;
    for (int tile : {-1, 15000})
        world_->SetBaseTile(4 * 16, 4 * 16, tile);
    EXPECT_EQ(world_->CellAt(4, 4).baseTile, before);
    world_->SetBaseTile(4 * 16, 4 * 16, 14999);
    EXPECT_EQ(world_->CellAt(4, 4).baseTile, 14999);
}

// Type 1 wants an odd x + y and type 2 an even one. A cell that does not match moves one column
// right, or one column left in the last column. For example, type 1 at (59, 19) has a sum of 78,
// so it goes to (58, 19).
TEST_F(MapEditTest, SnappingMovesPlacementsToTheAskedParity) {
    struct Case {
        int pointType;
        Cell pointer, placed;
    } cases[] = {
        {1, {4, 6}, {5, 6}}, {1, {5, 6}, {5, 6}}, {2, {5, 6}, {6, 6}}, {2, {4, 6}, {4, 6}}, {0, {5, 6}, {5, 6}},
        // Every placement stays on the 60 x 40 map: the last column steps back to its parity,
        // a pointer off the map takes the nearest cell.
        {1, {59, 19}, {58, 19}}, {2, {59, 20}, {58, 20}}, {1, {59, 20}, {59, 20}},
        {0, {70, 45}, {59, 39}}, {1, {70, 45}, {58, 39}}, {1, {-3, -2}, {1, 0}}, {2, {-3, -2}, {0, 0}},
    };
    LoadPosObjects({{20, 20}});
    for (const Case& c : cases) {
        g_pointType = c.pointType;
        // Adding 3 puts the pointer inside the cell rather than on its corner.
        pointer_.x = c.pointer.first * 16 + 3;
        pointer_.y = c.pointer.second * 16 + 3;
        // Snapping is checked both with nothing selected and with pos object 0 selected, and the
        // result is the same.
        for (int kind : {-1, int(MAPOBJ_POS)}) {
            if (kind == MAPOBJ_POS) {
                ASSERT_NE(world_->SelectObject(MAPOBJ_POS, 0), nullptr);
            }
            world_->SetViewCell(0, 0);
            int x, y;
            // MouseToCell does not clamp, and it rounds down: -3 × 16 + 3 = -45 gives cell -3.
            // Keeping the placement on the map is left to SnapCell.
            world_->MouseToCell(pointer_.x, pointer_.y, x, y);
            EXPECT_EQ(Cell(x, y), c.pointer);
            world_->SnapCell(x, y);
            EXPECT_EQ(Cell(x, y), c.placed) << "type " << c.pointType << " kind " << kind;
            // Dropping the selection lets the next pass start with nothing selected.
            world_->CommitSelection(0);
        }
    }
}

// Both same-named objects are shown, adding 2 actors. Each is picked at its own cell as its own
// index.
TEST_F(MapEditTest, ObjectsSharingANameAreEachShownAndPicked) {
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[1] = {PosObjectRecord("guard_定點", "none.vd", 0, 10, 10), PosObjectRecord("guard_定點", "none.vd", 0, 20, 20)};
    Load(ObjectFile(kinds));
    const int actors = world_->GetActorCount();
    world_->ShowAllNpcs();
    EXPECT_EQ(world_->GetActorCount(), actors + 2);
    for (int k : {0, 1}) {
        const PosObject& r = world_->GetPosObject(k);
        int kind = -1, index = -1;
        world_->FindNearestActor(r.cellX * 16, r.cellY * 16, kind, index);
        EXPECT_EQ(kind, MAPOBJ_POS) << k;
        EXPECT_EQ(index, k);
    }
    world_->HideShownNpcs();
    EXPECT_EQ(world_->GetActorCount(), actors);
}

// The objects stand at pixels (160, 160), (208, 160) and (480, 480). The distance must be under
// 32: 31 picks and 32 does not. (20, 25) is √1025 ≈ 32.02 away, while (18, 25) is √949 ≈ 30.8.
TEST_F(MapEditTest, NearestObjectWithin32PixelsIsPicked) {
    LoadPosObjects({{10, 10}, {13, 10}, {30, 30}});
    world_->ShowAllNpcs();
    struct Case {
        int x, y;
        int kind, index;
    } cases[] = {
        {184, 160, MAPOBJ_POS, 0},        // 24 from both: the earlier actor wins
        {185, 160, MAPOBJ_POS, 1},
        {160, 160 + 31, MAPOBJ_POS, 0},
        {160, 160 + 32, -1, 0},
        {480 + 20, 480 + 25, -1, 0},      // 32.02 pixels away
        {480 + 18, 480 + 25, MAPOBJ_POS, 2},
    };
    for (const Case& c : cases) {
        // Kind is set to -1 when nothing is near. Index is then not checked.
        int kind = 9, index = 9;
        world_->FindNearestActor(c.x, c.y, kind, index);
        EXPECT_EQ(kind, c.kind) << c.x << "," << c.y;
        if (c.kind >= 0) {
            EXPECT_EQ(index, c.index) << c.x << "," << c.y;
        }
    }
}

// SelectObject returns an edit copy. Committing with 1 writes it back, and 0 drops it. Either way
// the actor count comes back, the selection clears and the object's state reads 3.
TEST_F(MapEditTest, SelectionCommitsOrDropsItsEditCopy) {
    LoadPosObjects({{10, 10}, {12, 12}});
    world_->ShowAllNpcs();
    const int actors = world_->GetActorCount();
    for (int keep : {0, 1}) {
        auto* copy = static_cast<PosObject*>(world_->SelectObject(MAPOBJ_POS, 1));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(world_->GetActorCount(), actors - 1);  // shown by the edit walker alone
        copy->cellX = 40;
        world_->CommitSelection(keep);
        EXPECT_EQ(world_->GetPosObject(1).cellX, keep ? 40 : 12);
        EXPECT_EQ(world_->GetActorCount(), actors);
        EXPECT_EQ(MapWorldTestAccess::ObjectActive(*world_, MAPOBJ_POS, 1), 3);
        EXPECT_EQ(world_->GetSelectedKind(), -1);
    }
    // Out-of-range indices return null and leave nothing selected.
    EXPECT_EQ(world_->SelectObject(MAPOBJ_POS, 2), nullptr);   // outside the table
    EXPECT_EQ(world_->SelectObject(MAPOBJ_POS, -1), nullptr);
    EXPECT_EQ(world_->GetSelectedKind(), -1);
}

// Selecting a hidden object adds no actor. Committing it appends its walker at the end of the
// list, index `actors`.
TEST_F(MapEditTest, HiddenAndNewObjectsKeepTheActorListWhole) {
    LoadPosObjects({{10, 10}, {12, 12}});
    const int actors = world_->GetActorCount();  // the objects are not shown
    ASSERT_NE(world_->SelectObject(MAPOBJ_POS, 1), nullptr);
    EXPECT_EQ(world_->GetActorCount(), actors);
    world_->CommitSelection(1);
    EXPECT_EQ(world_->GetActorCount(), actors + 1);
    EXPECT_EQ(world_->FindActorIndex(MapWorldTestAccess::ObjectWalker(*world_, MAPOBJ_POS, 1)), actors);

    int index = -1;
    ASSERT_NE(world_->NewObject(MAPOBJ_POS, index), nullptr);
    // The new object takes the next free index after the two loaded ones.
    EXPECT_EQ(index, 2);
    ASSERT_NE(world_->SelectObject(MAPOBJ_POS, index), nullptr);
    EXPECT_EQ(world_->GetActorCount(), actors + 1);
    world_->CommitSelection(1);
    EXPECT_EQ(world_->GetActorCount(), actors + 2);
    world_->HideShownNpcs();
    EXPECT_EQ(world_->GetActorCount(), actors);
}

// A region starts 20 and 15 cells on from the view cell (3 + 20 = 23, 4 + 15 = 19), with bounds
// one cell either side. An A16 object takes the view cell itself, and a box starts there with a
// count of 1.
TEST_F(MapEditTest, NewObjectsStartAroundTheViewCentreUntilTheTableIsFull) {
    Load({});
    world_->SetViewCell(3, 4);
    int index = -1;
    auto* region = static_cast<RegionObject*>(world_->NewObject(MAPOBJ_REGION, index));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(std::vector<int>({region->startX, region->startY, region->left, region->top, region->right, region->bottom}),
              std::vector<int>({23, 19, 22, 18, 24, 20}));
    auto* a16 = static_cast<A16Object*>(world_->NewObject(MAPOBJ_A16, index));
    ASSERT_NE(a16, nullptr);
    EXPECT_EQ(std::vector<int>({a16->manX, a16->manY, a16->cellX, a16->cellY}), std::vector<int>({0, 0, 3, 4}));
    auto* box = static_cast<TreasureBox*>(world_->NewObject(MAPOBJ_TREASURE_BOX, index));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::vector<int>({box->count, box->cellX, box->cellY}), std::vector<int>({1, 23, 19}));

    // One region already exists, so the loop fills the table to kMaxObjectsPerKind and the next
    // request is refused. Boxes have their own limit, and an unknown kind such as 7 gets null.
    for (int i = 1; i < kMaxObjectsPerKind; ++i) ASSERT_NE(world_->NewObject(MAPOBJ_REGION, index), nullptr);
    EXPECT_EQ(world_->NewObject(MAPOBJ_REGION, index), nullptr);
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_REGION), kMaxObjectsPerKind);
    for (int i = 1; i < kMaxTreasureBoxes; ++i) ASSERT_NE(world_->NewObject(MAPOBJ_TREASURE_BOX, index), nullptr);
    EXPECT_EQ(world_->NewObject(MAPOBJ_TREASURE_BOX, index), nullptr);
    EXPECT_EQ(world_->BoxCount(), kMaxTreasureBoxes);
    EXPECT_EQ(world_->NewObject(7, index), nullptr);
}

// Deleting pos 1 moves pos2 down into index 1. Both remaining objects are shown again, each walker
// at its record's cell in pixels.
TEST_F(MapEditTest, DeletingAnObjectShowsAllTheOthersAgain) {
    LoadPosObjects({{10, 10}, {12, 12}, {14, 14}});
    world_->ShowAllNpcs();
    const int others = world_->GetActorCount() - 3;
    ASSERT_NE(world_->SelectObject(MAPOBJ_POS, 1), nullptr);
    world_->DeleteSelection();
    ASSERT_EQ(world_->ObjectCount(MAPOBJ_POS), 2);
    EXPECT_STREQ(world_->GetPosObject(1).name, "pos2");
    EXPECT_EQ(world_->GetActorCount(), others + 2);
    for (int k = 0; k < 2; ++k) {
        Walker* walker = MapWorldTestAccess::ObjectWalker(*world_, MAPOBJ_POS, k);
        EXPECT_GE(world_->FindActorIndex(walker), 0) << k;
        int x, y;
        walker->GetPosition(x, y);
        EXPECT_EQ(x, world_->GetPosObject(k).cellX * 16) << k;
    }
    EXPECT_EQ(world_->GetSelectedKind(), -1);

    int index;
    ASSERT_NE(world_->NewObject(MAPOBJ_A16, index), nullptr);
    ASSERT_NE(world_->SelectObject(MAPOBJ_A16, index), nullptr);
    world_->DeleteSelection();  // A16 objects are not deleted this way
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_A16), 1);
}

// A label is "(x,y)", then the item or weapon name, then the count, all within 19 bytes.
TEST_F(MapEditTest, BoxLabelsNameTheirContentWithinNineteenBytes) {
    Load({});
    g_itemCount = 5;
    std::strcpy(g_items[3].name, "藥草");
    g_weaponCount = 2;
    std::strcpy(g_weapons[1].name, "一二三四五六七八九");  // 18 bytes
    struct Box {
        int16_t weapon;
        int number, count, x, y;
    } boxes[] = {{0, 3, 2, 3, 4}, {1, 1, 1, 10, 6}, {0, 9, 1, 7, 8}};
    world_->SetViewCell(0, 0);
    for (const Box& b : boxes) {
        int index;
        auto* box = static_cast<TreasureBox*>(world_->NewObject(MAPOBJ_TREASURE_BOX, index));
        ASSERT_NE(box, nullptr);
        box->weaponFlag = b.weapon, box->number = b.number, box->count = b.count, box->cellX = b.x, box->cellY = b.y;
    }
    // The buffer holds 20 labels of 20 bytes each.
    char labels[20][20];
    int count = 0;
    world_->ListLabels(MAPOBJ_TREASURE_BOX, labels, count);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(labels[0], "(3,4)藥草2");
    // The name is cut on a two-byte character boundary, and the count no longer fits.
    EXPECT_STREQ(labels[1], "(10,6)一二三四五六");  // 6 + 12 bytes; a 13th would split a character
    // Item 9 is past g_itemCount (5), so its name shows as "?".
    EXPECT_STREQ(labels[2], "(7,8)?1");            // no item 9 in the table
}

// Event 42 with step flag 1 is saved as 0xC000 | 42. Painting passable 0 clears bit 15, so that
// cell reads back as 0. SaveMap writes to the loaded name, edit.map.
TEST_F(MapEditTest, PaintedMapIsSavedAndReadBack) {
    Load({});
    world_->PaintEvent(20 * 16, 10 * 16, 42, 1);
    g_editPassable = 0;
    world_->PaintPassable(21 * 16, 10 * 16);
    world_->EditMapHeader().entryX = 20;
    world_->EditMapHeader().entryY = 10;
    ASSERT_TRUE(world_->SaveMap());
    auto reread = std::make_unique<MapWorld>();
    ASSERT_TRUE(reread->LoadMap("edit.map"));
    EXPECT_EQ(reread->AttributeAt(20, 10), 0xC000u | 42);
    EXPECT_EQ(reread->AttributeAt(21, 10), 0u);
    EXPECT_EQ(reread->GetMapHeader().entryX, 20);
    EXPECT_EQ(reread->GetMapHeader().entryY, 10);
}

}  // namespace
