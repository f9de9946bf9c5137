// Interaction on a fixture map with event cells, step triggers, objects and treasure boxes: the
// action key, clicks, the pending event and the script it starts, box opening, step triggers and
// random encounters on an injected clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/interval_clock.h"
#include "gameplay/encounters.h"
#include "gameplay/inventory.h"
#include "gameplay/rewards.h"
#include "gameplay/settings_file.h"
#include "gameplay/story_flags.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tests/gameplay/rules_test_support.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/map_world_access.h"
#include "tests/world/walker_sheet_fixture.h"
#include "tests/world/world_render_fixture.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_links.h"
#include "world/stage.h"
#include "world/walker.h"

namespace {

// Drives a MapWorld loaded from a 40 x 30 fixture map through the ways a player meets things: the
// action key, pointer look-ups, pending events run by RunInteraction, treasure boxes, step
// triggers and random encounters. SetUp writes the map, its object file and a sheet, adds item and
// weapon records, and routes the clock, story flags and main-window messages to this file's
// globals before loading and adding four actors. Tests steer time through g_now, read sent
// messages from g_sent and switch event scripts through g_triggerFlags, whose slot for event e is
// e - 1.
uint32_t g_now = 1;
// The injected clock returns whatever a test last wrote to g_now, so the walk in the step-trigger
// test moves time 100 per frame and the encounter cases pick exact values such as 14 or 15.
uint32_t TestClock() { return g_now; }

// One main-window message; operator== compares all three fields so a whole expected sequence can
// be checked against g_sent with a single EXPECT_EQ.
struct Sent {
    unsigned message;
    int wParam, lParam;
    bool operator==(const Sent& o) const { return message == o.message && wParam == o.wParam && lParam == o.lParam; }
};
std::vector<Sent> g_sent;
// Installed by SetMainWindowSender in SetUp; appends in send order, so tests also check order,
// e.g. MWM_SETSTATE before MWM_SHOWCOMMANDS for an encounter.
void RecordMessage(unsigned message, int wParam, int lParam) { g_sent.push_back({message, wParam, lParam}); }

// Attribute bits of a cell: kPassable lets the player in, kTrigger makes a step trigger, and the
// low bits carry the event number, so kPassable | 7 at (5, 5) is event 7 and kPassable | kTrigger
// | 3 at (11, 11) is trigger event 3.
constexpr uint32_t kPassable = 0x8000, kTrigger = 0x4000;

// Objects by actor index: 1 "guard" (POS, script 11) at cell (8, 20), 2 "twin" (POS, script 20)
// at (8, 22), 3 "statue" (FREEPOS, script 6, a 64 x 64 sheet) at (20, 10), 4 "odd" (POS, script
// -5) at (38, 2). Boxes: 0 three herbs at (30, 20), 1 a sword at (30, 25), 2 herbs without end at
// (35, 5), 3 an item the table lacks at (35, 10), 4 one opened before at (4, 26).
class InteractionTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        SetProcessClockForTest(TestClock);
        g_now = 1;
        FixtureMap m(40, 30);
        m.attribute(5, 5) = kPassable | 7;
        m.attribute(11, 11) = kPassable | kTrigger | 3;
        m.attribute(20, 20) = kPassable | 9;
        m.attribute(22, 20) = kPassable | kTrigger | 5;
        // Each box lists weapon flag, record, count, cell x, cell y and a last field that loading
        // replaces from the story flags. Box 2's count of 100000 is past the stack limit and box
        // 3's record 999 lies past the records added below.
        m.boxes = {{0, 0, 3, 30, 20, 0}, {1, 0, 1, 30, 25, 0}, {0, 0, 100000, 35, 5, 0}, {0, 999, 1, 35, 10, 0},
                   {0, 0, 1, 4, 26, 0}};
        WriteTestFile("m.map", CurrentFormMapFile(m));
        // Object records grouped by kind slot: slot 1 holds the three POS objects and slot 3 the
        // FREEPOS statue; the other slots stay empty. Written as m.npc so LoadMap finds it beside
        // m.map.
        std::vector<std::vector<uint8_t>> kinds[5];
        kinds[1] = {PosObjectRecord("guard", "", 11, 8, 20), PosObjectRecord("twin", "", 20, 8, 22),
                    PosObjectRecord("odd", "", -5, 38, 2)};
        kinds[3] = {FreePosObjectRecord("statue", "free.vd", 0, 0, 6, 20, 10, 0, 0)};
        WriteTestFile("m.npc", ObjectFile(kinds));
        // free.vd is the sheet the statue record names; the action-key test asserts the statue
        // gets a positive radius.
        WriteTestFile("free.vd", SheetFile({1, 4, 64, 64, 1}));
        AddItemRecord("herb");
        AddWeaponRecord("sword", 0);

        SetStoryFlagReader(GetStoryFlag);
        (void)GetStoryFlag("m.map", 4);  // box 4 was opened before
        // Set before LoadMap below, since loading takes each box's opened state from the story
        // flags; box 4 therefore loads opened and the click test cannot find it.
        ASSERT_TRUE(SetStoryFlag("m.map", 4));
        SetMainWindowSender(RecordMessage);
        g_sent.clear();
        // Every event script is switched on; a test clears one slot to switch one off, e.g.
        // g_triggerFlags[11] for the guard's event 12 (script 11 + 1) or g_triggerFlags[2] for
        // trigger event 3.
        std::memset(g_triggerFlags, 1, sizeof g_triggerFlags);
        // The last step cell is reset so a test's first CheckStep sees a new cell; with encounters
        // off and no monster listed, no test meets a monster unless it asks for one.
        g_lastStepX = g_lastStepY = 0;
        g_encountersOn = 0;
        ClearEncounterList();
        g_encounterFlag = 0;

        world_ = std::make_unique<MapWorld>();
        W().SetPartyName(0, "hero", "");
        ASSERT_TRUE(W().LoadMap("m.map")) << Log();
        W().ResetActors(0);
        // AddActor returns the actor index, and the tests address actors by these numbers, so the
        // order of these calls fixes which actor is 1 to 4.
        ASSERT_EQ(W().AddActor(MAPOBJ_POS, "guard", 0, 0), 1);
        ASSERT_EQ(W().AddActor(MAPOBJ_POS, "twin", 0, 0), 2);
        ASSERT_EQ(W().AddActor(MAPOBJ_FREEPOS, "statue", 0, 0), 3);
        ASSERT_EQ(W().AddActor(MAPOBJ_POS, "odd", 0, 0), 4);
        W().SetWorldMode(WMODE_WALK);
        W().CenterView(0, 0);  // the view's origin is cell (0, 0)
    }
    // Hooks are removed before the base TearDown so no later test calls this fixture's clock, flag
    // reader or sender.
    void TearDown() override {
        SetMainWindowSender(nullptr);
        SetStoryFlagReader(nullptr);
        SetProcessClockForTest(nullptr);
        RulesTest::TearDown();
    }

    // Fills the next monster slot: zeroed first, the name copied with room left for the
    // terminator, and moveCount 1.
    static void AddMonster(const char* name) {
        MonsterRecord& m = g_monsters[g_monsterCount++];
        std::memset(&m, 0, sizeof m);
        std::strncpy(m.name, name, sizeof m.name - 1);
        m.moveCount = 1;
    }
    MapWorld& W() { return *world_; }
    Walker& Player() { return *W().GetPlayer(); }
    void PlayerAt(int x, int y) { Player().SetPosition(x, y); }
    // Cells are 16 pixels square, so PlayerOnCell(20, 20) places the player at pixel (320, 320).
    void PlayerOnCell(int x, int y) { PlayerAt(x * 16, y * 16); }
    std::pair<int, int> Position(int actor) {
        int x, y;
        W().GetActorWalker(actor)->GetPosition(x, y);
        return {x, y};
    }

    std::unique_ptr<MapWorld> world_;
};

}  // namespace

TEST_F(InteractionTest, TheActionKeyTakesTheCellEventElseTheNearestObjectInReach) {
    // The guard's start position is the reference for the distance cases and is restored before
    // each.
    const auto guard = Position(1);
    int cx, cy, radius;
    W().GetActorWalker(3)->GetCentre(cx, cy, radius);
    ASSERT_GT(radius, 0);
    struct Case {
        const char* what;
        int x, y;
        bool guardNextToPlayer;
        int pending;
    };
    // Reach is below 32 pixels: guard + 31 gives event 12, + 32 nothing. At guard + (0, 16) the
    // guard and the twin, 32 below it, are both 16 away and actor 1 wins; at guard + (3, 30) the
    // twin is about 3.6 away against 30.1 and gives event 21. For the round statue the same reach
    // counts from its rim.
    const Case cases[] = {
        {"own cell event beats an object next to it", 5 * 16, 5 * 16, true, 7},
        {"object 31 pixels away", guard.first + 31, guard.second, false, 12},
        {"object 32 pixels away", guard.first + 32, guard.second, false, 0},
        {"equal distance keeps the first in the list", guard.first, guard.second + 16, false, 12},
        {"nearer of two", guard.first + 3, guard.second + 30, false, 21},
        {"a round object is reached from its rim", cx + radius + 31, cy, false, 7},
        {"beyond the rim", cx + radius + 32, cy, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the first case moves the guard next to the player, to show the player's own cell
        // event 7 outranks an object in reach; every other case puts the guard back.
        if (c.guardNextToPlayer) W().GetActorWalker(1)->SetPosition(c.x + 16, c.y);
        else W().GetActorWalker(1)->SetPosition(guard.first, guard.second);
        PlayerAt(c.x, c.y);
        W().OnActionKey(' ');
        EXPECT_EQ(W().GetPendingEvent(), c.pending);
        // RunInteraction returns the event it started and empties the pending slot.
        EXPECT_EQ(W().RunInteraction(), c.pending);
        EXPECT_EQ(W().GetPendingEvent(), 0);
    }
    // One pixel from the guard is in reach, so a zero here comes from the script mode alone.
    PlayerAt(guard.first + 1, guard.second);
    W().SetWorldMode(WMODE_SCRIPT);
    W().OnActionKey(' ');
    EXPECT_EQ(W().GetPendingEvent(), 0) << "only while walking";
}

TEST_F(InteractionTest, AClickReachesBoxesAnywhereAndOtherThingsNearThePlayer) {
    struct Case {
        const char* what;
        int marker;           // the hovered marker the last drawing left
        int pointX, pointY;   // window pixels (the view's origin is cell 0, 0)
        int playerX, playerY; // cell
        bool hit;
        int kind, index;
        int markerAfter;
    };
    // Box 0 at cell (30, 20) is hit at pixel (448, 304), its cell times 16 less (32, 16); offset
    // (9, 12) is 15 away and hits, (12, 12) about 17 and misses. Marker 10000 + n names box n,
    // found at any distance and then cleared to -1; 10009 points past the five boxes and stays.
    // Marker 2 names actor 2, found only within 160 pixels of the player: from cell (20, 22) it is
    // 192 off.
    const Case cases[] = {
        {"hovered box far away", 10001, 0, 0, 1, 1, true, 100, 1, -1},
        {"hovered box beyond the map's boxes", 10000 + 9, 0, 0, 1, 1, false, -1, 0, 10009},
        {"within 15 of a box's point", -1, 448 + 9, 304 + 12, 1, 1, true, 100, 0, -1},
        {"16 from a box's point", -1, 448 + 12, 304 + 12, 1, 1, false, -1, 0, -1},
        {"an opened box is not found", -1, 4 * 16 - 32, 26 * 16 - 16, 1, 1, false, -1, 0, -1},
        {"hovered object near the player", 2, 0, 0, 9, 22, true, 1, 1, 2},
        {"hovered object 160 or more away", 2, 0, 0, 20, 22, false, 1, 1, 2},
        {"event cell near the player", -1, 20 * 16 + 5, 20 * 16 + 5, 21, 21, true, 101, 9, -1},
        {"event cell far away", -1, 20 * 16 + 5, 20 * 16 + 5, 1, 1, false, 101, 9, -1},
        {"a step trigger is no click target", -1, 22 * 16, 20 * 16, 21, 21, false, -1, 0, -1},
        {"outside the map", -1, 700, 900, 21, 21, false, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedPointer pointer(c.pointX, c.pointY);
        PlayerOnCell(c.playerX, c.playerY);
        MapWorldTestAccess::SetHoveredMarker(W(), c.marker);
        // 55 is a sentinel so the test can tell whether the look-up wrote kind and index; index is
        // only checked when something is named.
        int kind = 55, index = 55;
        // FindInteraction answers as HitTestObject does but leaves the hovered marker alone;
        // HitTestObject clears a box marker it used, giving markerAfter -1.
        EXPECT_EQ(W().FindInteraction(c.pointX, c.pointY, &kind, &index) != 0, c.hit);
        EXPECT_EQ(W().GetHoveredMarker(), c.marker) << "the look-up changes nothing";
        kind = 55, index = 55;
        EXPECT_EQ(W().HitTestObject(c.pointX, c.pointY, &kind, &index) != 0, c.hit);
        EXPECT_EQ(kind, c.kind);
        if (c.kind != -1) {
            EXPECT_EQ(index, c.index);
        }
        EXPECT_EQ(W().GetHoveredMarker(), c.markerAfter);
    }
}

TEST_F(InteractionTest, PendingEventsByKindAndWhatTheyStart) {
    struct Case {
        int kind, index;
        int event;    // EventOfObject
        int pending;  // after SetPendingEvent, from 0
        int started;  // RunInteraction with every trigger flag on
    };
    // EventOfObject maps an object to its script plus one: guard 11 to 12, twin 20 to 21, statue 6
    // to 7, odd -5 to -4; a cell event is its own number and anything unknown is -1, which
    // SetPendingEvent stores as 0. Events -4, 257 and 8191 stay pending yet start nothing, and a
    // box yields kBoxEvent, whose run returns 0.
    const Case cases[] = {
        {MAPOBJ_POS, 0, 12, 12, 12},    {MAPOBJ_POS, 1, 21, 21, 21},   {MAPOBJ_FREEPOS, 0, 7, 7, 7},
        {MAPOBJ_SCRIPT, 0, -1, 0, 0},    {MAPOBJ_POS, 2, -4, -4, 0},    {MAPOBJ_POS, 60, -1, 0, 0},
        {MAPOBJ_CELL_EVENT, 9, 9, 9, 9}, {MAPOBJ_CELL_EVENT, 257, 257, 257, 0},
        {MAPOBJ_CELL_EVENT, 8191, 8191, 8191, 0}, {MAPOBJ_A16, 0, -1, 0, 0}, {-1, 0, -1, 0, 0},
        {MAPOBJ_TREASURE_BOX, 3, kBoxEvent, kBoxEvent, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
        EXPECT_EQ(W().EventOfObject(c.kind, c.index), c.event);
        // SetPendingEvent reports 1 for every case here, including kind -1 and an index past the
        // objects.
        EXPECT_EQ(W().SetPendingEvent(c.kind, c.index), 1);
        EXPECT_EQ(W().GetPendingEvent(), c.pending);
        EXPECT_EQ(W().RunInteraction(), c.started);
        EXPECT_EQ(W().GetPendingEvent(), 0);
    }
    EXPECT_TRUE(Logged("Event -4 has no script"));
    EXPECT_TRUE(Logged("Event 8191 has no script"));

    // The last one set wins; an event whose script is switched off is dropped.
    W().SetPendingEvent(MAPOBJ_CELL_EVENT, 9);
    // Overwrites event 9 from the line before; with slot 11 cleared the guard's event 12 is
    // dropped and the pending slot still empties, so it is set again before the run that starts
    // it.
    W().SetPendingEvent(MAPOBJ_POS, 0);
    g_triggerFlags[11] = 0;
    EXPECT_EQ(W().RunInteraction(), 0);
    g_triggerFlags[11] = 1;
    W().SetPendingEvent(MAPOBJ_POS, 0);
    EXPECT_EQ(W().RunInteraction(), 12);
}

TEST_F(InteractionTest, ABoxGivesItsContentOnceAndStaysOpenedAcrossLoadsAndClearedFlags) {
    // Box 0 holds three herbs; opening sends one MWM_CHESTTEXT, puts them in bag slot 0, writes
    // one result line and sets both the box's opened field and story flag 0 of m.map, the box
    // index serving as the flag key.
    W().SetPendingEvent(MAPOBJ_TREASURE_BOX, 0);
    EXPECT_EQ(W().RunInteraction(), 0);
    EXPECT_EQ(g_sent, (std::vector<Sent>{{MWM_CHESTTEXT, 0, 0}}));
    EXPECT_EQ(BagItem(0), 0);
    EXPECT_EQ(BagCount(0), 3);
    EXPECT_EQ(g_resultLineCount, 1);
    EXPECT_EQ(Line(0), "獲得herb數量3");
    EXPECT_EQ(W().GetTreasureBox(0).opened, 1);
    EXPECT_EQ(GetStoryFlag("m.map", 0), 1);

    // Opened: neither the box test nor a second opening gives anything.
    FixedPointer pointer(448, 304);
    int kind, index;
    // (448, 304) is box 0's click point, as in the click test; an opened box no longer answers.
    EXPECT_FALSE(W().HitTestObject(448, 304, &kind, &index));
    W().SetPendingEvent(MAPOBJ_TREASURE_BOX, 0);
    EXPECT_EQ(W().RunInteraction(), 0);
    EXPECT_EQ(BagCount(0), 3);
    EXPECT_EQ(g_sent.size(), 1u);

    // A new stage empties the story flags after this map loaded; a box opened afterwards is
    // still remembered when the map loads again.
    ClearStoryFlags();
    // Box 1's flag is set after the clear, so the reload finds box 1 opened while box 0's earlier
    // flag is gone.
    W().SetPendingEvent(MAPOBJ_TREASURE_BOX, 1);
    EXPECT_EQ(W().RunInteraction(), 0);
    EXPECT_TRUE(HasWeapon(0));
    ASSERT_TRUE(W().LoadMap("m.map"));
    EXPECT_EQ(W().GetTreasureBox(0).opened, 0) << "its flag went with the table";
    EXPECT_EQ(W().GetTreasureBox(1).opened, 1);
    EXPECT_EQ(W().GetTreasureBox(2).opened, 0);
}

TEST_F(InteractionTest, ABoxsCountIsBoundedAndABadContentGivesNothing) {
    // Box 2's count of 100000 stops at kMaxStackCount in the bag, the result line shows 255 rather
    // than 100000, and g_pendingItemCount stays 0.
    W().SetPendingEvent(MAPOBJ_TREASURE_BOX, 2);
    EXPECT_EQ(W().RunInteraction(), 0);
    EXPECT_EQ(BagCount(0), kMaxStackCount);
    EXPECT_EQ(g_pendingItemCount, 0);
    EXPECT_EQ(Line(0), "獲得herb數量255");

    g_sent.clear();
    g_resultLineCount = 0;
    // Box 3 names record 999: nothing is given, no message or line appears, yet the box is still
    // marked opened.
    W().SetPendingEvent(MAPOBJ_TREASURE_BOX, 3);
    EXPECT_EQ(W().RunInteraction(), 0);
    EXPECT_TRUE(g_sent.empty()) << "no result line to show";
    EXPECT_EQ(g_resultLineCount, 0);
    EXPECT_EQ(W().GetTreasureBox(3).opened, 1);

    // Index 40 is past the five boxes and does nothing.
    W().SetPendingEvent(MAPOBJ_TREASURE_BOX, 40);
    EXPECT_EQ(W().RunInteraction(), 0);
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(InteractionTest, WalkingOntoAStepTriggerStartsItsScriptOnceUntilAnOrdinaryCell) {
    MemorySurface surface;
    // Walks one diagonal step (1 down-left ... 4 up-left), painting until the player arrives, and
    // returns what the next tick starts.
    auto walk = [&](int direction) {
        // Each painted frame advances the clock 100 so the walker moves, capped at 20 frames; one
        // more frame follows arrival before RunInteraction takes whatever the step queued.
        W().StepPlayer(direction);
        for (int i = 0; i < 20 && !Player().IsIdle(); ++i) {
            g_now += 100;
            W().PaintFrame(&surface, 0);
        }
        W().PaintFrame(&surface, 0);
        return W().RunInteraction();
    };
    // Direction 2 takes (10, 10) onto the trigger at (11, 11) and on to (12, 12); direction 4
    // comes back, so they are opposite diagonals.
    PlayerOnCell(10, 10);
    EXPECT_EQ(walk(2), 3) << "onto the trigger at (11, 11)";
    W().PaintFrame(&surface, 0);
    EXPECT_EQ(W().RunInteraction(), 0) << "standing on it";
    EXPECT_EQ(walk(2), 0);
    EXPECT_EQ(walk(4), 3) << "back after an ordinary cell";

    // The expectation shows that after GoBack(-1) the next frame starts trigger 3 once more.
    W().GoBack(-1);
    W().PaintFrame(&surface, 0);
    EXPECT_EQ(W().RunInteraction(), 3) << "after GoBack(-1)";

    // Slot 2 gates trigger event 3; walk(4) first leaves to an ordinary cell so the next step onto
    // (11, 11) would otherwise fire.
    g_triggerFlags[2] = 0;
    EXPECT_EQ(walk(4), 0);
    EXPECT_EQ(walk(2), 0) << "its script is switched off";
}

TEST_F(InteractionTest, RandomEncountersStartOnNewCellsByTheClockAndTheSwitches) {
    AddMonster("slime");
    struct Case {
        const char* what;
        int on, divisor;
        uint32_t clock;
        bool listed;
        int mode;
        bool starts;
    };
    // A start needs encounters on, a positive divisor dividing the clock, a listed monster and
    // walk mode: 14 % 7 is 0 and starts, 15 % 7 is 1 and does not; divisors 0 and -3 never start.
    const Case cases[] = {
        {"divisor 1", 1, 1, 12345, true, WMODE_WALK, true},
        {"clock a multiple", 1, 7, 14, true, WMODE_WALK, true},
        {"clock not a multiple", 1, 7, 15, true, WMODE_WALK, false},
        {"encounters off", 0, 1, 12345, true, WMODE_WALK, false},
        {"no divisor", 1, 0, 12345, true, WMODE_WALK, false},
        {"negative divisor", 1, -3, 12345, true, WMODE_WALK, false},
        {"no monster listed", 1, 1, 12345, false, WMODE_WALK, false},
        {"waiting for the player", 1, 1, 12345, true, WMODE_WAITPLAYER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_encountersOn = c.on;
        g_tuning[TUNE_ENCOUNTER_DIVISOR] = c.divisor;
        g_now = c.clock;
        ClearEncounterList();
        if (c.listed) AddEncounterMonster("slime");
        W().SetWorldMode(c.mode);
        g_sent.clear();
        g_encounterFlag = 0;
        // Reset each case so cell (16, 16) counts as new for the first CheckStep.
        g_lastStepX = g_lastStepY = 0;
        PlayerOnCell(16, 16);
        W().CheckStep();
        // A start sends MWM_SETSTATE with GS_BATTLE, then MWM_SHOWCOMMANDS, and sets
        // g_encounterFlag; it never queues an event.
        if (c.starts)
            EXPECT_EQ(g_sent, (std::vector<Sent>{{MWM_SETSTATE, GS_BATTLE, 0}, {MWM_SHOWCOMMANDS, 0, 0}}));
        else
            EXPECT_TRUE(g_sent.empty());
        EXPECT_EQ(g_encounterFlag, c.starts ? 1 : 0);
        EXPECT_EQ(W().GetPendingEvent(), 0);
        // The same cell again meets nothing: only a new cell does.
        g_sent.clear();
        W().CheckStep();
        EXPECT_TRUE(g_sent.empty());
    }

    // A step trigger meets no monster.
    g_encountersOn = 1;
    g_tuning[TUNE_ENCOUNTER_DIVISOR] = 1;
    W().SetWorldMode(WMODE_WALK);
    g_sent.clear();
    PlayerOnCell(11, 11);
    W().CheckStep();
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(W().GetPendingEvent(), 3);
}

TEST_F(InteractionTest, TheCursorCodeNamesWhatLiesUnderThePointer) {
    struct Case {
        const char* what;
        int mode, marker, pointX, pointY;
        bool flagOn;
        int code;
    };
    // An event cell gives its number if its slot (event - 1, here 8 for event 9) is on; a hovered
    // marker m gives 10000 + m, so object marker 2 gives 10002 and box marker 10001 gives 20001;
    // step triggers, plain cells and any mode but walking give 0.
    const Case cases[] = {
        {"enabled event", WMODE_WALK, -1, 20 * 16 + 3, 20 * 16 + 3, true, 9},
        {"disabled event", WMODE_WALK, -1, 20 * 16 + 3, 20 * 16 + 3, false, 0},
        {"step trigger", WMODE_WALK, 2, 22 * 16, 20 * 16, true, 0},
        {"hovered object", WMODE_WALK, 2, 0, 0, true, 10002},
        {"hovered box", WMODE_WALK, 10001, 0, 0, true, 20001},
        {"plain cell", WMODE_WALK, -1, 0, 0, true, 0},
        {"not walking", WMODE_SCRIPT, 2, 20 * 16, 20 * 16, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedPointer pointer(c.pointX, c.pointY);
        W().SetWorldMode(c.mode);
        MapWorldTestAccess::SetHoveredMarker(W(), c.marker);
        g_triggerFlags[8] = c.flagOn ? 1 : 0;
        EXPECT_EQ(W().HotSpotAtCursor(), c.code);
    }
}
