// The item screen's rules without its window: the cells and slots under the pointer (the grid's
// far edges outside), the gauges, the main cell of a weapon, the move list's scrolling, and the
// drag of items and weapons to the member, the grid, back, and away.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "gameplay/inventory.h"
#include "gameplay/item_use.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/thing_screen.h"
#include "gameplay/thing_screen_texts.h"
#include "rules_test_support.h"

namespace {

// A point inside grid cell n.
int CellX(int n) { return kThingGridLeft + kThingCellSize * (n % 5) + 10; }
// Rows hold five cells, as CellX's n % 5 column shows. Cell 7 is row 7 / 5 = 1 and column 7 % 5 =
// 2. The 10-pixel offset keeps the point away from the cell's edges.
int CellY(int n) { return kThingGridTop + kThingCellSize * (n / 5) + 10; }
// Presses here step the shown member (see TheFigureShowsTheNextMember). Drops here use or equip on
// that member.
constexpr int kFigureX = 150, kFigureY = 30;  // in the figure, on no equipment slot

// Each test starts with two party members, 甲 then 乙, one potion and three weapon records. The move
// list starts empty.
class ThingScreenTest : public RulesTest {
protected:
    // Every press and drop goes through this state. Loops that reuse it reset it between cases.
    ThingScreenState s;
    void SetUp() override {
        RulesTest::SetUp();
        ClearLearnedMoves();
        AddCharacter("甲");
        AddCharacter("乙");
        // JoinParty must report 1 for each, so the party holds 甲 at slot 0, the leader, and 乙 at
        // slot 1.
        for (const char* name : {"甲", "乙"}) ASSERT_EQ(JoinParty(name, 1), 1);
        ItemRecord& potion = AddItemRecord("藥", 0);  // item 0
        // The "used" case expects 90 to become 100, not 140, so the heal stops at that bound.
        potion.hpValue = 50;
        AddWeaponRecord("刀", 0, 0);                  // weapon 0, a sword of one cell
        AddWeaponRecord("槍", 0, 1);                  // weapon 1, a sword of two cells
        // The limit of 20 is above the member's level of 10, which is what makes the equip refusal
        // below happen.
        AddWeaponRecord("甲冑", 1, 2).levelLimit = 20;  // weapon 2, armour of four cells
    }
    // This is the party record of a slot, not a character index.
    static CharacterRecord& M(int slot) { return g_partyRecords[slot]; }
    ThingPress Press(int x, int y) { return ThingPressAt(s, x, y); }
    ThingDrop Drop(int x, int y) { return ThingDropAt(s, x, y); }
};

}  // namespace

// The cases fix the grid's edges. x runs from 298 to 462, so 297 and 463 are outside. Cell 0 ends
// at 330 and cell 1 starts at 331, so cells are 33 pixels wide. With five columns that gives 298 +
// 5 × 33 = 463. y ends at 335 in cell 49, so 336 is outside. At most one of grid, move and slot
// matches a point.
TEST_F(ThingScreenTest, AreasUnderThePointerEndInsideTheirCells) {
    struct Case {
        int x, y, grid, moves, slot;
    } cases[] = {
        {298, 6, 0, -1, -1},     {330, 38, 0, -1, -1},   {331, 6, 1, -1, -1},    {462, 335, 49, -1, -1},
        {463, 100, -1, -1, -1},  {400, 336, -1, -1, -1}, {297, 6, -1, -1, -1},   {42, 324, -1, 0, -1},
        {239, 389, -1, 11, -1},  {240, 330, -1, -1, -1}, {100, 390, -1, -1, -1}, {46, 127, -1, -1, 0},
        {76, 187, -1, -1, 0},    {177, 163, -1, -1, 1},  {80, 49, -1, -1, 2},    {250, 217, -1, -1, 3},
        {220, 127, -1, -1, 4},   {kFigureX, kFigureY, -1, -1, -1},
    };
    // The trace names the point, so a failing case shows which coordinates broke.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(ThingGridCellAt(c.x, c.y), c.grid);
        EXPECT_EQ(MoveGridIndexAt(c.x, c.y), c.moves);
        EXPECT_EQ(EquipmentSlotAt(c.x, c.y), c.slot);
    }
    // The figure's box includes both corners, 12,12 and 282,242. One pixel past either right or
    // bottom edge is outside.
    EXPECT_TRUE(InThingFigure(12, 12));
    EXPECT_TRUE(InThingFigure(282, 242));
    EXPECT_FALSE(InThingFigure(283, 100));
    EXPECT_FALSE(InThingFigure(100, 243));

    // 50 of 200 is a quarter of the full 102, which is 25.5, and the cases expect it truncated to
    // 25. The width never drops below 1, even for zero, negative or a zero cap. It never exceeds
    // 102, even when value over cap is as large as INT32_MAX.
    struct Gauge {
        int value, cap, width;
    } gauges[] = {{50, 200, 25}, {200, 200, 102}, {0, 200, 1}, {300, 200, 102}, {5, 0, 1}, {-5, 100, 1},
                  {INT32_MAX, 1, 102}};
    for (const Gauge& g : gauges) EXPECT_EQ(ThingGaugeWidth(g.value, g.cap), g.width) << g.value << "/" << g.cap;
}

// The cell comments imply the shapes. A two-cell weapon takes its main cell and the one below
// (+5). A four-cell one takes +1, +5 and +6.
TEST_F(ThingScreenTest, AWeaponIsFoundFromAnyOfItsCells) {
    ASSERT_TRUE(PlaceWeaponAt(3, 1));  // cells 3 and 8
    ASSERT_TRUE(PlaceWeaponAt(6, 2));  // cells 6, 7, 11 and 12
    struct Case {
        int cell, main;
    } cases[] = {{3, 3}, {8, 3}, {6, 6}, {7, 6}, {11, 6}, {12, 6}, {0, -1}, {-1, -1}, {50, -1}};
    for (const Case& c : cases) EXPECT_EQ(WeaponMainCell(c.cell), c.main) << c.cell;
    // The low byte holds the weapon number, as the & 0xFF read below shows. The higher bits here
    // make cell 4 a non-main part, so WeaponMainCell must reject it rather than reach above row 0.
    g_weaponBag[4] = 2 | 1 << 8;  // a lower part on the top row leads out of the grid
    EXPECT_EQ(WeaponMainCell(4), -1);
    g_weaponBag[20] = 2 | 3 << 8;  // a part whose main cell holds something else
    EXPECT_EQ(WeaponMainCell(20), -1);
}

// The cases show the rules. Code 1 moves the top to 6 only when more than 6 moves exist: 7 moves
// give 6, and 6 moves stay at 0. Code 3 moves to 12 only past 12 moves. Codes 0 and 2 give 0 in
// every case here. An unknown code such as 9 leaves the top where it was.
TEST_F(ThingScreenTest, TheMoveListScrollsWithinItsCount) {
    struct Case {
        int top, code, count, after;
    } cases[] = {{0, 1, 7, 6}, {6, 1, 7, 6},  {0, 1, 6, 0},  {0, 3, 13, 12}, {0, 3, 12, 0},
                 {6, 0, 7, 0}, {3, 2, 20, 0}, {0, 0, 20, 0}, {12, 2, 20, 0}, {5, 9, 20, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(ScrollMoveTop(c.top, c.code, c.count), c.after) << c.top << " code " << c.code << " of " << c.count;
}

// Each case takes one of two potions from cell 0 and drops it somewhere. A drop inside the screen
// but off the member or grid puts it back. Only x of 0 or less discards it.
TEST_F(ThingScreenTest, ItemsAreUsedOnTheMemberOrGoBackOrAreThrownAway) {
    struct Case {
        const char* what;
        int x, y;
        bool down;      // the member is down
        int countAfter; // of the two in the bag
        int hpAfter;
        // kRedraw comes back for drops on the figure or grid. Drops elsewhere give kRedrawMain.
        ThingDrop drop;
    } cases[] = {
        {"used", kFigureX, kFigureY, false, 1, 100, ThingDrop::kRedraw},
        {"down: back", kFigureX, kFigureY, true, 2, 0, ThingDrop::kRedraw},
        {"on the grid: back", CellX(30), CellY(30), false, 2, 90, ThingDrop::kRedraw},
        {"right of the grid: back", 470, 100, false, 2, 90, ThingDrop::kRedrawMain},
        {"below the figure: back", 100, 300, false, 2, 90, ThingDrop::kRedrawMain},
        {"at x 0: thrown", 0, 100, false, 1, 90, ThingDrop::kRedrawMain},
        {"left of the screen: thrown", -5, 100, false, 1, 90, ThingDrop::kRedrawMain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bag, member and state are rebuilt for each case, so no hand, count or HP carries
        // over.
        ClearItemBag();
        AddItem(0, 0);
        AddItem(0, 0);
        M(0).hp = c.down ? 0 : 90;
        M(0).status = c.down ? STATUS_DOWN : 0;
        s = ThingScreenState{};
        // Taking an item removes it from the bag at once, so a drop has to add it back or discard
        // it.
        ASSERT_EQ(Press(CellX(0), CellY(0)), ThingPress::kDragStarted);
        EXPECT_EQ(BagCount(0), 1) << "in the hand";
        // For item 0 this holds 1.
        EXPECT_EQ(s.selectedItem, 1);
        // A press while dragging starts nothing and leaves the hand unchanged.
        EXPECT_EQ(Press(CellX(0), CellY(0)), ThingPress::kNothing) << "one thing in the hand at a time";
        EXPECT_EQ(Drop(c.x, c.y), c.drop);
        EXPECT_FALSE(s.dragging);
        EXPECT_EQ(BagCount(0), c.countAfter);
        EXPECT_EQ(M(0).hp, c.hpAfter);
    }
    // After the loop every drag has ended, so a drop has nothing to place.
    EXPECT_EQ(Drop(kFigureX, kFigureY), ThingDrop::kNothing) << "nothing in the hand";
    ClearItemBag();
    // An empty grid cell still asks for a redraw, unlike an empty equipment slot, which gives
    // kNothing.
    EXPECT_EQ(Press(CellX(0), CellY(0)), ThingPress::kRedraw) << "an empty slot";
    EXPECT_FALSE(s.dragging);
}

TEST_F(ThingScreenTest, WeaponsMoveInTheGridOrGoBackWhereTheyDoNotFit) {
    // Presses reach the weapon grid only on the weapon page.
    s.page = kWeaponPage;
    ASSERT_TRUE(PlaceWeaponAt(0, 1));  // the two-cell sword at cells 0 and 5
    // The press lands on the lower cell, cell 5, yet both cells are cleared. selectedWeapon
    // becomes 2 for weapon 1.
    ASSERT_EQ(Press(CellX(5), CellY(5)), ThingPress::kDragStarted) << "taken by its lower cell";
    EXPECT_EQ(g_weaponBag[0], 0);
    EXPECT_EQ(g_weaponBag[5], 0);
    EXPECT_EQ(s.selectedWeapon, 2);
    // Cell 47 is on row 9, so cell 52 below it lies past the 50-cell grid and the sword cannot fit
    // there.
    Drop(CellX(47), CellY(47));  // the last row: no room below
    EXPECT_EQ(WeaponMainCell(0), 0) << "back at its main cell";
    EXPECT_EQ(WeaponMainCell(5), 0);

    Press(CellX(0), CellY(0));
    // The drop lands on the main cell at 3, so the lower part goes to 3 + 5 = 8.
    Drop(CellX(3), CellY(3));
    EXPECT_EQ(g_weaponBag[0], 0);
    EXPECT_EQ(WeaponMainCell(8), 3) << "moved to cells 3 and 8";

    // Cells that do not hold the whole weapon (a shape changed after a save) start no drag.
    ClearWeaponBag();
    // Cell 5 holds no lower part, so the weapon is incomplete.
    g_weaponBag[0] = 2;  // the two-cell sword's main cell alone
    EXPECT_EQ(Press(CellX(0), CellY(0)), ThingPress::kRedraw);
    EXPECT_FALSE(s.dragging);
    EXPECT_EQ(g_weaponBag[0], 2);
}

TEST_F(ThingScreenTest, WeaponsAreEquippedWithinTheirLimitsAndTakenOff) {
    s.page = kWeaponPage;
    g_weapons[1].maxAttack = 100;
    // Equipment stores the weapon number plus one, and 0 means empty. Here 1 is weapon 0, and 2
    // below is weapon 1.
    M(0).equipment[0] = 1;  // wears the one-cell sword
    ASSERT_TRUE(PlaceWeaponAt(0, 1));
    Press(CellX(0), CellY(0));
    // Dropping on the figure swaps weapons. The worn one goes into the grid at cell 0, which the
    // drag has just freed.
    Drop(kFigureX, kFigureY);
    EXPECT_EQ(M(0).equipment[0], 2) << "the two-cell sword is worn";
    EXPECT_EQ(WeaponMainCell(0), 0) << "the old one went into the grid";
    EXPECT_EQ(g_weaponBag[0] & 0xFF, 1);
    EXPECT_EQ(M(0).attackMax, 40) << "recomputed with the new sword: (100 + 100) x 20 / 100";

    // Its four cells are 10, 11, 15 and 16.
    ASSERT_TRUE(PlaceWeaponAt(10, 2));  // armour for level 20; the member has 10
    Press(CellX(10), CellY(10));
    Drop(kFigureX, kFigureY);
    EXPECT_EQ(M(0).equipment[1], 0);
    EXPECT_EQ(WeaponMainCell(16), 10) << "back where it was";
    // A refused equip leaves its reason in the state's message lines.
    EXPECT_STREQ(s.lines.line1, "甲等級或功力不夠");
    EXPECT_STREQ(s.lines.line2, "等級:20功力:0");

    // Off the figure: dragged from the sword slot onto the grid, or back into the slot.
    ASSERT_EQ(Press(50, 130), ThingPress::kDragStarted);
    EXPECT_EQ(M(0).equipment[0], 0);
    Drop(400, 400);
    EXPECT_EQ(M(0).equipment[0], 2) << "dropped nowhere: back on the member";
    Press(50, 130);
    // The two-cell sword lands on cells 40 and 45.
    Drop(CellX(40), CellY(40));
    EXPECT_EQ(M(0).equipment[0], 0);
    EXPECT_EQ(WeaponMainCell(45), 40);
    // An empty slot gives kNothing, not the kRedraw of an empty grid cell.
    EXPECT_EQ(Press(50, 130), ThingPress::kNothing) << "an empty slot";

    // Losing the capture mid-drag puts the thing back.
    M(0).equipment[0] = 1;
    Press(50, 130);
    // PutBackThing ends the drag and returns the thing to where it was taken from.
    PutBackThing(s);
    EXPECT_FALSE(s.dragging);
    EXPECT_EQ(M(0).equipment[0], 1);
    // The page decides whether the press reads the item grid, so it is switched before the item
    // drag.
    s.page = kItemPage;
    AddItem(0, 0);
    Press(CellX(0), CellY(0));
    PutBackThing(s);
    EXPECT_EQ(BagCount(0), 1);
}

TEST_F(ThingScreenTest, TheFigureShowsTheNextMemberAndMovesAreDescribed) {
    // Each press on the figure shows the next member.
    EXPECT_EQ(Press(kFigureX, kFigureY), ThingPress::kRedraw);
    EXPECT_EQ(s.member, 1);
    Press(kFigureX, kFigureY);
    EXPECT_EQ(s.member, 0) << "wraps to the leader";
    s.member = 5;  // the party shrank since
    // An index past the party falls back to member 0 rather than reading a slot that is gone.
    EXPECT_EQ(ShownThingMember(s), 0);

    // Move tables are indexed by the character behind party slot 0, not by the slot.
    int h = g_partyOrder[0];
    g_moveCount[h] = 3;
    std::strcpy(g_attackMoves[h][2].name, "火");
    g_attackMoves[h][2].mpCost = 7, g_attackMoves[h][2].minDamage = 10, g_attackMoves[h][2].maxDamage = 20;
    // Only move 2 is learned. The list shows learned moves only, so move 2 comes first in it.
    ASSERT_TRUE(LearnMove(h, 2));
    // Point 45,327 is in move cell 0, next to the 42,324 of the case table.
    Press(45, 327);
    EXPECT_STREQ(s.lines.line1, "火  法力耗損7");
    EXPECT_STREQ(s.lines.line2, "最小攻擊力10  最大攻擊力20");
    // Pointing at an empty move cell clears the description.
    Press(80, 327);  // past the last learned move
    EXPECT_STREQ(s.lines.line1, "");

    ClearParty();
    // With nobody in the party the figure press does nothing and no member is shown.
    EXPECT_EQ(Press(kFigureX, kFigureY), ThingPress::kNothing) << "no party";
    EXPECT_EQ(ShownThingMember(s), -1);
}

// Lines step down by 16 pixels from 372. A line with nothing to show leaves its y unused, as item
// 0 jumps from 372 to 404.
TEST_F(ThingScreenTest, DescriptionsPlaceEachValueOnItsLine) {
    ItemRecord& antidote = AddItemRecord("解毒", 3);  // item 1
    antidote.hpValue = 1 | 8, antidote.powerLimit = 1;
    g_items[0].levelLimit = 1, g_items[0].mpValue = 3;
    struct Line {
        int y;
        const char* text;
    };
    // ASSERT inside the lambda returns only from the lambda. The count is checked first so the
    // loop never indexes past d's lines.
    auto expect = [](const ThingDescription& d, std::initializer_list<Line> lines) {
        ASSERT_EQ(d.count, int(lines.size()));
        int i = 0;
        for (const Line& l : lines) {
            EXPECT_EQ(d.lines[i].y, l.y);
            EXPECT_STREQ(d.lines[i].text, l.text);
            ++i;
        }
    };
    // The same description is reused, and each call sets its count anew.
    ThingDescription d{};
    DescribeThingScreenItem(0, d);
    expect(d, {{372, "藥"}, {404, "法術補充:3"}, {420, "體力補充:50"}, {436, "可還魂"}});
    DescribeThingScreenItem(1, d);
    expect(d, {{372, "解毒"}, {388, "可解昏    麻毒"}, {404, "全部有效"}});
    g_weapons[0].levelLimit = 4, g_weapons[0].minAttack = 5, g_weapons[0].maxAttack = 9, g_weapons[0].speed = 2;
    DescribeThingScreenWeapon(0, d);
    expect(d, {{372, "刀"}, {388, "等級:4"}, {404, "功力:0"}, {420, "攻擊:5-9"}, {436, "PSH:0 2 0"}});
    // An item number at kItemCapacity is out of range and describes nothing.
    DescribeThingScreenItem(kItemCapacity, d);
    EXPECT_EQ(d.count, 0);
}
