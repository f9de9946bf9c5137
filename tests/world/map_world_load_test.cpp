// MapWorld::LoadMap and ReloadMap on map and object files built byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/error_log.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/map_world_access.h"
#include "tests/world/walker_sheet_fixture.h"
#include "world/map_file_backgrounds.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_links.h"
#include "world/walker.h"

namespace {

// Story flags and error boxes as the rules and the display layer would give them.
std::map<std::pair<std::string, int>, int> g_flags;
// Builds map and object files with the fixture helpers, loads them through LoadMap, ReloadMap and
// LoadMapImages, and checks the grids, header, boxes, objects, actor list and what was reported.
// FakeStoryFlag serves flags from g_flags and records each read, and FakeErrorBox collects paths;
// both are installed in SetUp and removed in TearDown. Log() returns the error log text written
// since SetUp. Actor-list tests arrange a party chain through MapWorldTestAccess before loading.
std::vector<std::pair<std::string, int>> g_flagReads;
std::vector<std::string> g_errorBoxes;

// Each read is recorded in call order, letting tests check which boxes the loader asked about and
// that the old form asks about none.
int FakeStoryFlag(const char* name, int key) {
    g_flagReads.emplace_back(name, key);
    return g_flags[{name, key}];  // adds an absent flag with value 0
}
// Tests expect one recorded path for a map that fails to load and none for a missing object file.
void FakeErrorBox(const char* path) { g_errorBoxes.push_back(path); }

class MapWorldLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive a test, so they are emptied before the hooks go in.
        g_flags.clear();
        g_flagReads.clear();
        g_errorBoxes.clear();
        SetStoryFlagReader(FakeStoryFlag);
        SetMapFileErrorBox(FakeErrorBox);
        world_ = std::make_unique<MapWorld>();  // before the log: its two pictures are not here
        OpenErrorLog();
    }
    void TearDown() override {
        CloseErrorLog();
        SetStoryFlagReader(nullptr);
        SetMapFileErrorBox(nullptr);
    }
    // What was logged since SetUp, without the log's opening text.
    std::string Log() {
        // Flushes so the file holds everything written so far; the substr assumes the log starts
        // with its opening text.
        std::fflush(g_errorLog);
        std::string text = ReadTestText("error.log");
        return text.substr(std::strlen("Log error start"));
    }

    ScopedWorkDir dir_;
    std::unique_ptr<MapWorld> world_;
};

// Box 1 has weapon flag 1 and box 2 sits on cell y 2; each box's last field (9, 9, 0) gives way to
// the story flags on load. Entry (2, 2) facing 3 is where LoadMap puts the player.
FixtureMap ThreeBoxMap() {
    FixtureMap m(5, 4);
    m.boxes = {{0, 1, 1, 1, 1, 9}, {1, 2, 1, 2, 1, 9}, {0, 3, 2, 3, 2, 0}};
    m.tileAnims = {FixtureTileAnim(3), FixtureTileAnim(4)};
    m.entryX = 2;
    m.entryY = 2;
    m.entryFacing = 3;
    return m;
}

std::vector<uint8_t> TwoObjects() {
    // Slot 1 holds one POS object "guard" with image g.vd and slot 4 one A16 object "smoke" whose
    // last value, 4, loads as offsetY; the other slots are empty.
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[1] = {PosObjectRecord("guard", "g.vd", 5, 3, 4)};
    kinds[4] = {A16ObjectRecord("smoke", "s.A16", 0, 0, 0, 1, 2, 3, 4)};
    return ObjectFile(kinds);
}

}  // namespace

TEST_F(MapWorldLoadTest, CurrentFormFillsGridsTileAnimsAndBoxes) {
    FixtureMap m = ThreeBoxMap();
    m.cell(4, 1).overlays = {{2, 5, 321}};
    // Cell (4, 1) is on the right border of a 5-wide map but carries event 7, so its passable bit
    // and high bits survive; (2, 2) is inside and is kept whole.
    m.attribute(4, 1) = 0x12340000u | 0x8000 | 7;
    m.attribute(2, 2) = 0x4000 | 0x8000 | 12;
    WriteTestFile("s1-m02.map", CurrentFormMapFile(m, 1));
    // Only box 1's flag is set, so only box 1 loads opened.
    g_flags[{"s1-m02.map", 1}] = 1;

    ASSERT_TRUE(world_->LoadMap("s1-m02.map"));
    EXPECT_STREQ(g_mapPath, "s1-m02.map");
    EXPECT_EQ(world_->GetWidth(), 5);
    EXPECT_EQ(world_->GetHeight(), 4);
    // The current form's lead-in starts with -1; an old form file's holds width and height (12 and
    // 3 below).
    EXPECT_EQ(world_->FileLeadIn()[0], -1);
    EXPECT_EQ(world_->GetMapHeader().entryFacing, 3);
    EXPECT_EQ(world_->GetMapHeader().reserved[35], 36);
    // Fixture base tiles are y * 100 + x, so (4, 1) holds 104 and (0, 2) holds 200; (5, 1) is past
    // the width and reads 0.
    EXPECT_EQ(world_->CellAt(4, 1).baseTile, 104);   // rows land in the 240-cell grid rows
    EXPECT_EQ(world_->CellAt(0, 2).baseTile, 200);
    EXPECT_EQ(world_->CellAt(4, 1).overlayTile[0], 321);
    EXPECT_EQ(world_->CellAt(5, 1).baseTile, 0);     // outside the map
    EXPECT_EQ(world_->AttributeAt(4, 1), 0x12340000u | 0x8000 | 7);
    EXPECT_EQ(world_->AttributeAt(2, 2), 0xC000u | 12);
    EXPECT_EQ(world_->AttributeAt(5, 1), 0u);
    // Coordinates off the map, negative ones included, read attribute 0.
    EXPECT_EQ(world_->AttributeAt(-1, 0), 0u);

    ASSERT_EQ(g_tileAnimCount, 2);
    EXPECT_EQ(g_tileAnims[1].bytes[0], 4);
    ASSERT_EQ(world_->BoxCount(), 3);
    EXPECT_EQ(world_->GetTreasureBox(1).weaponFlag, 1);
    EXPECT_EQ(world_->GetTreasureBox(2).cellY, 2);
    // opened comes from the story flags, whatever the file said
    EXPECT_EQ(world_->GetTreasureBox(0).opened, 0);
    EXPECT_EQ(world_->GetTreasureBox(1).opened, 1);
    EXPECT_EQ(world_->GetTreasureBox(2).opened, 0);
    // One read per box, in box order, keyed by the map path and the box index.
    EXPECT_EQ(g_flagReads, (std::vector<std::pair<std::string, int>>{{"s1-m02.map", 0}, {"s1-m02.map", 1}, {"s1-m02.map", 2}}));

    EXPECT_EQ(g_battleBackgroundCount, 2);
    EXPECT_STREQ(g_battleBackgrounds[1], "S1war002");
    // A fresh load leaves the world marked dirty.
    EXPECT_EQ(world_->IsDirty(), 1);
}

TEST_F(MapWorldLoadTest, OpenedBoxesAreZeroOrOne) {
    WriteTestFile("m.map", CurrentFormMapFile(ThreeBoxMap()));
    // Any nonzero flag, 7 here, loads as opened 1.
    g_flags[{"m.map", 2}] = 7;
    ASSERT_TRUE(world_->LoadMap("m.map"));
    EXPECT_EQ(world_->GetTreasureBox(2).opened, 1);
}

TEST_F(MapWorldLoadTest, OldFormHasNoBoxesAndAZeroHeader) {
    // The old form carries width and height in its lead-in, a zero header and no boxes, so no
    // story flag is read, yet tile animations are still loaded.
    FixtureMap m(12, 3);
    m.tileAnims = {FixtureTileAnim(8)};
    WriteTestFile("old.map", OldFormMapFile(m));
    ASSERT_TRUE(world_->LoadMap("old.map"));
    EXPECT_EQ(world_->GetWidth(), 12);
    EXPECT_EQ(world_->GetHeight(), 3);
    EXPECT_EQ(world_->FileLeadIn()[0], 12);
    EXPECT_EQ(world_->FileLeadIn()[1], 3);
    EXPECT_EQ(world_->GetMapHeader().width, 0);
    EXPECT_EQ(world_->GetMapHeader().entryX, 0);
    EXPECT_EQ(world_->BoxCount(), 0);
    EXPECT_EQ(g_tileAnimCount, 1);
    EXPECT_EQ(world_->CellAt(11, 2).baseTile, 211);
    EXPECT_TRUE(g_flagReads.empty());
}

TEST_F(MapWorldLoadTest, BorderCellsWithoutEventsLoseTheirPassableBit) {
    FixtureMap m(4, 4);
    // Every cell starts passable and trigger with high bits all set and no event number.
    for (uint32_t& a : m.attributes) a = 0xFFFF0000u | 0x8000 | 0x4000;
    m.attribute(0, 0) = 0x8000 | 5;            // border cell with an event: kept
    m.attribute(3, 2) = 0x00050000u | 0x8000;  // border cell, no event: blocked, high bits kept
    WriteTestFile("b.map", CurrentFormMapFile(m));
    ASSERT_TRUE(world_->LoadMap("b.map"));
    EXPECT_EQ(world_->AttributeAt(0, 0), 0x8000u | 5);
    EXPECT_EQ(world_->AttributeAt(3, 2), 0x00050000u);
    // Border cells lose only 0x8000: 0xFFFFC000 becomes 0xFFFF4000, trigger and high bits kept.
    EXPECT_EQ(world_->AttributeAt(1, 0), 0xFFFF4000u);
    EXPECT_EQ(world_->AttributeAt(0, 3), 0xFFFF4000u);
    EXPECT_EQ(world_->AttributeAt(1, 1), 0xFFFFC000u);  // inner cells never change
    EXPECT_EQ(world_->AttributeAt(2, 2), 0xFFFFC000u);
    EXPECT_EQ(world_->IsPassable(1, 1), 1);
    EXPECT_EQ(world_->IsPassable(1, 0), 0);
}

// Objects come from the .npc file with the map's base name; FindNamedRecord gives the record index
// within its kind, 0 for each sole object.
TEST_F(MapWorldLoadTest, ObjectsAreReadFromTheFileBesideTheMap) {
    WriteTestFile("town.map", CurrentFormMapFile(FixtureMap(3, 3)));
    WriteTestFile("town.npc", TwoObjects());
    ASSERT_TRUE(world_->LoadMap("town.map"));
    EXPECT_EQ(world_->ObjectFileLoaded(), 1);
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_SCRIPT), 0);
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_POS), 1);
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_A16), 1);
    EXPECT_STREQ(world_->GetPosObject(0).image, "g.vd");
    EXPECT_EQ(world_->GetA16Object(0).offsetY, 4);
    EXPECT_EQ(world_->FindNamedRecord(MAPOBJ_POS, "guard"), 0);
    EXPECT_EQ(world_->FindNamedRecord(MAPOBJ_A16, "smoke"), 0);
    EXPECT_EQ(Log(), "");
}

// LoadMapImages takes the map and object bytes directly; header, boxes, cells and objects must
// match loading the same bytes from files.
TEST_F(MapWorldLoadTest, FileImagesInMemoryLoadAsTheFilesDo) {
    FixtureMap m = ThreeBoxMap();
    m.entryX = 2;
    m.entryY = 3;
    std::vector<uint8_t> map = CurrentFormMapFile(m), objects = TwoObjects();
    WriteTestFile("town.map", map);
    WriteTestFile("town.npc", objects);
    ASSERT_TRUE(world_->LoadMap("town.map"));
    auto owned = std::make_unique<MapWorld>();
    MapWorld& fromMemory = *owned;
    ASSERT_TRUE(fromMemory.LoadMapImages("town.map", {map.data(), map.size(), objects.data(), objects.size()}));
    EXPECT_EQ(std::memcmp(&fromMemory.GetMapHeader(), &world_->GetMapHeader(), sizeof(MapHeader)), 0);
    EXPECT_EQ(fromMemory.BoxCount(), 3);
    EXPECT_EQ(fromMemory.GetTreasureBox(2).number, world_->GetTreasureBox(2).number);
    EXPECT_EQ(fromMemory.AttributeAt(1, 1), world_->AttributeAt(1, 1));
    EXPECT_EQ(fromMemory.CellAt(4, 3).baseTile, world_->CellAt(4, 3).baseTile);
    EXPECT_EQ(fromMemory.ObjectFileLoaded(), 1);
    EXPECT_STREQ(fromMemory.GetPosObject(0).image, "g.vd");

    std::remove("town.map");  // nothing is read from the files
    std::remove("town.npc");
    std::vector<uint8_t> bad = map;
    bad[8] = 0;  // width 0
    // Only lines logged after this point are compared.
    const size_t logged = Log().size();
    // A null object image is reported as an open error for town.npc, a name taken from the map
    // path; the failed map leaves width 0 and no objects.
    EXPECT_FALSE(fromMemory.LoadMapImages("town.map", {bad.data(), bad.size(), nullptr, 0}));
    EXPECT_EQ(fromMemory.GetWidth(), 0);
    EXPECT_EQ(fromMemory.ObjectFileLoaded(), 0);
    // Each log line is the file name, four spaces, the message and CRLF.
    EXPECT_EQ(Log().substr(logged), "town.map    format error: map size out of range\r\ntown.npc    open error\r\n");
}

// field.npc does not exist: the objects from town.npc are dropped, the failure is only logged, and
// no error box appears.
TEST_F(MapWorldLoadTest, MissingObjectFileIsLoggedAndLeavesNoObjects) {
    WriteTestFile("town.map", CurrentFormMapFile(FixtureMap(3, 3)));
    WriteTestFile("town.npc", TwoObjects());
    ASSERT_TRUE(world_->LoadMap("town.map"));
    WriteTestFile("field.map", CurrentFormMapFile(FixtureMap(3, 3)));
    ASSERT_TRUE(world_->LoadMap("field.map"));
    EXPECT_EQ(world_->ObjectFileLoaded(), 0);
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_POS), 0);
    EXPECT_EQ(world_->FindNamedRecord(MAPOBJ_POS, "guard"), -1);
    EXPECT_EQ(Log(), "field.npc    open error\r\n");
    EXPECT_TRUE(g_errorBoxes.empty());
}

TEST_F(MapWorldLoadTest, MalformedObjectFileIsLoggedAndLeavesNoObjects) {
    WriteTestFile("town.map", CurrentFormMapFile(FixtureMap(3, 3)));
    std::vector<uint8_t> objects = TwoObjects();
    objects[4] = 61;  // 61 POS objects
    WriteTestFile("town.npc", objects);
    // One bad count rejects the whole file, so the A16 object is not kept either.
    ASSERT_TRUE(world_->LoadMap("town.map"));
    EXPECT_EQ(world_->ObjectFileLoaded(), 0);
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_POS), 0);
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_A16), 0);
    EXPECT_EQ(Log(), "town.npc    format error: object count out of range\r\n");
}

TEST_F(MapWorldLoadTest, MissingMapFileLeavesAnEmptyMapAndStillReadsTheObjects) {
    WriteTestFile("town.map", CurrentFormMapFile(ThreeBoxMap()));
    ASSERT_TRUE(world_->LoadMap("town.map"));
    WriteTestFile("gone.npc", TwoObjects());

    // gone.map does not exist: the load fails with an error box and the map, boxes, header and
    // lead-in are emptied, while town.map's tile animations stay and gone.npc's object is still
    // read.
    EXPECT_FALSE(world_->LoadMap("gone.map"));
    EXPECT_EQ(g_errorBoxes, std::vector<std::string>{"gone.map"});
    EXPECT_EQ(world_->GetWidth(), 0);
    EXPECT_EQ(world_->GetHeight(), 0);
    EXPECT_EQ(world_->BoxCount(), 0);
    EXPECT_EQ(world_->GetMapHeader().entryX, 0);
    EXPECT_EQ(world_->FileLeadIn()[0], 0);
    EXPECT_EQ(g_tileAnimCount, 2);  // the tile animations stay as they were
    EXPECT_EQ(world_->IsPassable(0, 0), 0);
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_POS), 1);
    EXPECT_STREQ(g_mapPath, "gone.map");
    // The first line comes from loading town.map, which has no town.npc.
    EXPECT_EQ(Log(), "town.npc    open error\r\ngone.map    open error\r\n");
}

TEST_F(MapWorldLoadTest, MalformedMapFileIsReportedAndNothingOfItIsKept) {
    WriteTestFile("town.map", CurrentFormMapFile(ThreeBoxMap()));
    ASSERT_TRUE(world_->LoadMap("town.map"));
    FixtureMap bad = ThreeBoxMap();
    // Tile 99999 is out of range, so the file is refused whole: neither its boxes nor header are
    // kept, and the previous two tile animations stay although bad.map has none.
    bad.cell(1, 1).baseTile = 99999;
    bad.tileAnims.clear();
    WriteTestFile("bad.map", CurrentFormMapFile(bad));

    EXPECT_FALSE(world_->LoadMap("bad.map"));
    EXPECT_EQ(g_errorBoxes, std::vector<std::string>{"bad.map"});
    EXPECT_EQ(world_->GetWidth(), 0);
    EXPECT_EQ(world_->BoxCount(), 0);
    EXPECT_EQ(world_->GetMapHeader().width, 0);
    EXPECT_EQ(g_tileAnimCount, 2);
    // find rather than equality, since the earlier town.npc open error is in the log too.
    EXPECT_NE(Log().find("bad.map    format error: tile number out of range\r\n"), std::string::npos);
}

TEST_F(MapWorldLoadTest, PathsThatDoNotFitAreReportedAndShortPathsAreSafe) {
    // 80 characters do not fit: the load fails with an error box and g_mapPath is left empty.
    std::string longPath(80, 'a');
    EXPECT_FALSE(world_->LoadMap(longPath.c_str()));
    EXPECT_EQ(g_errorBoxes, std::vector<std::string>{longPath});
    EXPECT_STREQ(g_mapPath, "") << "a cut path would name another map";

    WriteTestFile(".npc", TwoObjects());  // "ab" less four characters is empty
    // "ab" is no map file, so loading fails, yet objects are read from ".npc" and no battle
    // background is set up.
    EXPECT_FALSE(world_->LoadMap("ab"));
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_POS), 1);
    EXPECT_EQ(g_battleBackgroundCount, 0);
}

TEST_F(MapWorldLoadTest, ASmallerMapClearsWhatTheLargerOneLeft) {
    WriteTestFile("big.map", CurrentFormMapFile(FixtureMap(50, 40)));
    WriteTestFile("small.map", CurrentFormMapFile(FixtureMap(3, 2)));
    ASSERT_TRUE(world_->LoadMap("big.map"));
    // The big map's (49, 39) holds 49 + 39 * 100 = 3949; loading the 3 x 2 map zeroes it and (3,
    // 0), which is past the new width.
    EXPECT_EQ(world_->CellAt(49, 39).baseTile, (49 + 3900) % 15000);
    ASSERT_TRUE(world_->LoadMap("small.map"));
    EXPECT_EQ(world_->CellAt(49, 39).baseTile, 0);
    EXPECT_EQ(world_->CellAt(3, 0).baseTile, 0);
    EXPECT_EQ(world_->CellAt(2, 1).baseTile, 102);
}

TEST_F(MapWorldLoadTest, ReloadKeepsTheObjectFileFlagAsItWas) {
    WriteTestFile("town.map", CurrentFormMapFile(FixtureMap(3, 3)));
    WriteTestFile("town.npc", TwoObjects());
    WriteTestFile("field.map", CurrentFormMapFile(FixtureMap(4, 4)));
    ASSERT_TRUE(world_->LoadMap("town.map"));
    // ReloadMap leaves ObjectFileLoaded at 1 from town.npc although field.npc is missing and no
    // objects remain.
    ASSERT_TRUE(world_->ReloadMap("field.map"));  // no field.npc
    EXPECT_EQ(world_->ObjectFileLoaded(), 1);
    EXPECT_EQ(world_->ObjectCount(MAPOBJ_POS), 0);
    EXPECT_EQ(world_->GetWidth(), 4);
}

TEST_F(MapWorldLoadTest, LoadMapKeepsOnlyThePartyChainStartingWithThePlayer) {
    using Access = MapWorldTestAccess;
    WriteTestFile("p.vd", SheetFile({4, 4, 32, 64, 4}));
    // Party member 3 gets a walking setup from p.vd, then becomes the player with the chain 3, 0,
    // 7 linked after it.
    ASSERT_TRUE(Access::Party(*world_, 3).Setup(MakeSetup("p.vd", kWalkParty)));
    Access::SetPlayer(*world_, 3);
    Access::Link(*world_, 3, 0);
    Access::Link(*world_, 0, 7);
    // A POS actor and party 7 are appended outside the chain and both registry counts are set, so
    // the load shows what survives.
    Access::AppendActor(*world_, Access::ObjectWalker(*world_, MAPOBJ_POS, 2), MAPOBJ_POS, 2);
    Access::AppendActor(*world_, &Access::Party(*world_, 7), MAPOBJ_PARTY, 7);
    Access::SetOtherRegistryCount(*world_, 5);
    Access::SetPartyRegistryCount(*world_, 3);
    WriteTestFile("m.map", CurrentFormMapFile(ThreeBoxMap()));  // entry cell (2, 2), facing 3

    ASSERT_TRUE(world_->LoadMap("m.map"));
    // Only the chain from the player survives, in chain order 3, 0, 7; the POS actor goes and the
    // other registry count drops to 0 while the party registry count 3 stays.
    ASSERT_EQ(world_->GetActorCount(), 3);
    const int order[] = {3, 0, 7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(world_->GetActorWalker(i), &Access::Party(*world_, order[i])) << i;
        EXPECT_EQ(world_->GetActorKind(i), MAPOBJ_PARTY);
        EXPECT_EQ(world_->GetActorRecord(i), order[i]);
    }
    EXPECT_EQ(Access::ChainTailIndex(*world_), 7);
    EXPECT_EQ(Access::ChainTail(*world_), &Access::Party(*world_, 7));
    EXPECT_EQ(world_->OtherRegistryCount(), 0);
    EXPECT_EQ(world_->PartyRegistryCount(), 3);

    int x, y;
    Access::Party(*world_, 3).GetPosition(x, y);  // the player stands on the entry cell
    // Entry cell (2, 2) times 16 gives pixel (32, 32).
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 32);
    EXPECT_EQ(Access::Party(*world_, 3).GetFacing(), 3);
    world_->GetPlayerCell(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
}

TEST_F(MapWorldLoadTest, AChainThatLoopsBackIsListedOnce) {
    using Access = MapWorldTestAccess;
    Access::SetPlayer(*world_, 0);
    Access::Link(*world_, 0, 0);  // a member linked after itself
    WriteTestFile("m.map", CurrentFormMapFile(FixtureMap(3, 3)));
    ASSERT_TRUE(world_->LoadMap("m.map"));
    // A repeated member ends the chain, so member 0 appears once.
    EXPECT_EQ(world_->GetActorCount(), 1);
}

TEST_F(MapWorldLoadTest, WithoutAPartyPlayerTheActorListStaysEmpty) {
    using Access = MapWorldTestAccess;
    // Party 1 is listed but the player walker lies outside the party, so nothing is kept; player
    // index -1 gives the same.
    Access::AppendActor(*world_, &Access::Party(*world_, 1), MAPOBJ_PARTY, 1);
    Walker stranger;
    Access::SetPlayerWalker(*world_, &stranger);
    WriteTestFile("m.map", CurrentFormMapFile(FixtureMap(3, 3)));
    ASSERT_TRUE(world_->LoadMap("m.map"));
    EXPECT_EQ(world_->GetActorCount(), 0);
    Access::SetPlayer(*world_, -1);
    ASSERT_TRUE(world_->LoadMap("m.map"));
    EXPECT_EQ(world_->GetActorCount(), 0);
}

TEST_F(MapWorldLoadTest, ReloadKeepsTheActorListAndTheRegistry) {
    using Access = MapWorldTestAccess;
    Access::SetPlayer(*world_, 2);
    // ReloadMap keeps the region actor and the other registry count 6, which LoadMap would clear,
    // while still moving the player to the entry cell.
    Access::AppendActor(*world_, Access::ObjectWalker(*world_, MAPOBJ_REGION, 4), MAPOBJ_REGION, 4);
    Access::SetOtherRegistryCount(*world_, 6);
    WriteTestFile("m.map", CurrentFormMapFile(ThreeBoxMap()));
    ASSERT_TRUE(world_->ReloadMap("m.map"));
    ASSERT_EQ(world_->GetActorCount(), 1);
    EXPECT_EQ(world_->GetActorKind(0), MAPOBJ_REGION);
    EXPECT_EQ(world_->OtherRegistryCount(), 6);
    int x, y;
    world_->GetPlayerCell(x, y);
    EXPECT_EQ(x, 2);  // the player is still put on the entry cell
}
