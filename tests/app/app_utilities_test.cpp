// The interval clocks, the facing of a vector, the Debug and stage settings, the frame-data
// recorder and the waits of a scripted move.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/interval_clock.h"
#include "base/settings.h"
#include "tests/support/test_files.h"
#include "world/app_routing.h"
#include "world/app_settings.h"
#include "world/frame_data_recorder.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/scripted_wait.h"

namespace {
// The time FakeClock reports; each test step sets it before calling.
uint32_t g_fakeNow = 0;
uint32_t FakeClock() { return g_fakeNow; }

// Installs the fake clock for one test. The destructor puts nullptr back, so later tests do not
// see the fake time.
struct FakeClockScope {
    FakeClockScope() { SetProcessClockForTest(FakeClock); }
    ~FakeClockScope() { SetProcessClockForTest(nullptr); }
};
}  // namespace

// A call returns 1 and moves last to now only once now - last reaches the interval. From last 120,
// time 219 is one short, and 220 fires and stores 220.
TEST(IntervalElapsed, CountsFromTheLastElapsedTime) {
    FakeClockScope clock;
    uint32_t last = 0;
    struct Step {
        uint32_t now;
        int result;
        uint32_t lastAfter;
    } steps[] = {{0, 0, 0}, {50, 0, 0}, {120, 1, 120}, {200, 0, 120}, {219, 0, 120}, {220, 1, 220}};
    for (const Step& s : steps) {
        g_fakeNow = s.now;
        EXPECT_EQ(IntervalElapsed(last, 100), s.result) << s.now;
        EXPECT_EQ(last, s.lastAfter) << s.now;
    }
}

// The cases show the counter runs 0-9999 and then wraps. From 9998, 2 is four ticks on and 3 is
// five. An interval of 0 always elapses.
TEST(FrameIntervalElapsed, CountsAcrossTheWrapOfTheTickCounter) {
    struct Case {
        int last;
        int now;
        int interval;
        int result;
    } cases[] = {
        {100, 104, 5, 0}, {100, 105, 5, 1}, {9998, 2, 5, 0}, {9998, 3, 5, 1}, {9999, 0, 1, 1}, {0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        int last = c.last;
        g_tickCount = c.now;
        EXPECT_EQ(FrameIntervalElapsed(last, c.interval), c.result) << c.last << "->" << c.now;
        // last moves to now only when the interval elapsed; otherwise it keeps its old value.
        EXPECT_EQ(last, c.result ? c.now : c.last);
    }
    // Resets the global tick counter so that later tests start from 0.
    g_tickCount = 0;
}

TEST(FacingOfVector, EveryBranchAndItsBoundary) {
    struct Case {
        int x2, y2, facing;
    } cases[] = {
        {0, 10, 0},    // straight down
        {0, -10, 2},   // straight up
        {0, 0, 2},     // no vector: up >= 0
        {10, 0, 1},    // right, level
        {10, -1, 2},   // right and up
        {10, 5, 1},    // right and down
        {-10, -10, 3}, // left and up
        {-10, 0, 3},   // left, level
        {-10, 1, 0},   // left and down
    };
    for (const Case& c : cases) EXPECT_EQ(FacingOfVector(0, 0, c.x2, c.y2), c.facing) << c.x2 << "," << c.y2;
    EXPECT_EQ(FacingOfVector(100, 100, 100, 110), 0);
}

// Debug takes its leading number: "x" gives 0 and "2junk" gives 2. Stage counts only when Debug is
// nonzero and is clamped on overflow. The new-game script is 240 + stage for stages 1-15, so 5
// gives 245+1 = 246; anything else gives 241.
TEST(DebugSettings, StageCountsOnlyInDebugMode) {
    struct Case {
        const char* debug;  // null: missing
        const char* stage;
        int mode;
        int stageValue;
        int newGameScript;
    } cases[] = {
        {nullptr, "7", 0, 0, 241}, {"1", "3", 1, 3, 244}, {"1", "5", 1, 5, 246},
        {"0", "5", 0, 0, 241},     {"1", nullptr, 1, 0, 241}, {"x", "4", 0, 0, 241},
        {"2junk", "12abc", 2, 12, 253}, {"1", "15", 1, 15, 256}, {"1", "16", 1, 16, 241},
        {"1", "-241", 1, -241, 241}, {"1", "-1", 1, -1, 241}, {"1", "2147483647", 1, 2147483647, 241},
        {"1", "99999999999", 1, 2147483647, 241},
    };
    for (const Case& c : cases) {
        if (c.debug) ASSERT_TRUE(WriteVelmoraSetting("Debug", c.debug)); else DeleteVelmoraSetting("Debug");
        if (c.stage) ASSERT_TRUE(WriteVelmoraSetting("stage", c.stage)); else DeleteVelmoraSetting("stage");
        ReadDebugSettings();
        EXPECT_EQ(g_debugMode, c.mode) << (c.debug ? c.debug : "-") << " " << (c.stage ? c.stage : "-");
        EXPECT_EQ(g_debugStage, c.stageValue);
        EXPECT_EQ(NewGameScript(g_debugMode, g_debugStage), c.newGameScript);
    }
    DeleteVelmoraSetting("Debug");
    DeleteVelmoraSetting("stage");
}

// Steps 0-3 give white, red, blue, then black. true selects the 5-6-5 layout, so red is 0xF800
// there and 0x7C00 in 5-5-5.
TEST(StartTextColour, RampsInBothLayouts) {
    EXPECT_EQ(StartTextColour(0, true), 0xFFFF);
    EXPECT_EQ(StartTextColour(0, false), 0x7FFF);
    EXPECT_EQ(StartTextColour(1, true), 0xF800);
    EXPECT_EQ(StartTextColour(1, false), 0x7C00);
    EXPECT_EQ(StartTextColour(2, true), 0x001F);
    EXPECT_EQ(StartTextColour(2, false), 0x001F);
    EXPECT_EQ(StartTextColour(3, true), 0);
}

// Only the selected row's file is written. Each number fills a field six wide, fields are joined
// by a space, and lines end in CRLF. 1234567 overflows its field unpadded.
TEST(FrameDataRecorder, WritesFourNumberLinesIntoTheFileOfTheSelectedRow) {
    ScopedWorkDir dir;
    const char names[3][kFrameDataNameBytes] = {"first.txt", "second.txt", ""};
    FrameDataRecorder recorder;
    ASSERT_TRUE(recorder.Open(names, 3, 1));
    EXPECT_TRUE(recorder.WriteLine(1, -22, 333, 123456));
    EXPECT_TRUE(recorder.WriteLine(0, 0, 0, 1234567));
    EXPECT_TRUE(recorder.Close());
    EXPECT_EQ(ReadTestText("second.txt"), "     1    -22    333 123456\r\n     0      0      0 1234567\r\n");
    EXPECT_FALSE(TestFileExists("first.txt"));

    WriteTestFile("first.txt", std::string("old contents"));
    ASSERT_TRUE(recorder.Open(names, 3, 0));
    // A second Open closes the first, and the file is truncated again.
    ASSERT_TRUE(recorder.Open(names, 3, 0));  // the first opening is closed, the file truncated again
    EXPECT_TRUE(recorder.Close());
    EXPECT_EQ(ReadTestText("first.txt"), "");

    // A name row filled entirely with 'a' has no terminator, so Open must refuse it.
    char unterminated[1][kFrameDataNameBytes];
    std::memset(unterminated, 'a', sizeof unterminated);
    struct Case {
        const char* what;
        const char (*table)[kFrameDataNameBytes];
        int rows;
        int row;
    } refused[] = {{"row past the table", names, 3, 3}, {"negative row", names, 3, -1},
                   {"empty name", names, 3, 2},         {"unterminated name", unterminated, 1, 0},
                   {"no table", nullptr, 0, 0}};
    // After each refusal nothing is open and writes fail. Close with nothing open returns false.
    for (const Case& c : refused) {
        EXPECT_FALSE(recorder.Open(c.table, c.rows, c.row)) << c.what;
        EXPECT_FALSE(recorder.IsOpen()) << c.what;
        EXPECT_FALSE(recorder.WriteLine(1, 2, 3, 4)) << c.what;
    }
    EXPECT_FALSE(recorder.Close());
}

namespace {
// Records the world mode at each prepare call, which shows whether the move is prepared before or
// after the mode changes.
struct PrepareRecordingWorld : MapWorld {
    std::vector<int> modesWhenPrepared;
    void PrepareScriptedMove() override { modesWhenPrepared.push_back(GetWorldMode()); }
};
}  // namespace

TEST(ScriptedWait, PreparesTheMoveThenWaitsForTheActorOrTheNpcs) {
    auto world = std::make_unique<PrepareRecordingWorld>();
    world->SetWorldMode(WMODE_WALK);
    BeginWaitForActor(*world);
    EXPECT_EQ(world->GetWorldMode(), WMODE_WAITACTOR);
    BeginWaitForNpcs(*world);
    EXPECT_EQ(world->GetWorldMode(), WMODE_WAITNPCS);
    // Each Begin call prepares the move first, so the recorded modes are the ones in force before
    // each change.
    EXPECT_EQ(world->modesWhenPrepared, (std::vector<int>{WMODE_WALK, WMODE_WAITACTOR})) << "prepared before each mode change";
}
