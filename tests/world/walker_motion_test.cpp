// Walker movement: diagonal steps and frames, timing, queued and wandering steps, the follower
// chain, facings and hit geometry.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/game_random.h"
#include "base/interval_clock.h"
#include "tests/support/test_files.h"
#include "tests/world/walker_sheet_fixture.h"
#include "world/step_list.h"
#include "world/walker.h"

namespace {

// The layouts differ only in their row count, which SetFacing and the walk frames are checked
// against; kEightRows shows that rows past four do not add facings.
const SheetLayout kFourByFour{4, 4, 8, 6, 4};
const SheetLayout kOneRow{4, 1, 8, 6, 4};
const SheetLayout kThreeRows{4, 3, 8, 6, 4};
const SheetLayout kEightRows{4, 8, 8, 6, 4};  // rows past the four facings

// Every timed Tick reads this value, so a test sets it before ticking to choose exactly when each
// tick happens.
uint32_t g_now = 0;
uint32_t FakeClock() { return g_now; }

class WalkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // StepsFollowTheInterval relies on this reset: a walker set up now measures its first
        // interval from 1000.
        g_now = 1000;
        SetProcessClockForTest(FakeClock);
    }
    // Clearing the hook keeps the fake clock from outliving the fixture.
    void TearDown() override { SetProcessClockForTest(nullptr); }

    // Sets walker up from a four-by-four sheet.
    void SetUpWalker(Walker& walker, uint8_t kind, int interval = 0, const SheetLayout& layout = kFourByFour) {
        // An interval of zero, the default, lets every Tick step, which the tests that count ticks
        // rely on.
        SetUpWithSheet(walker, "sheet.vd", layout, MakeSetup("", kind, interval));
    }

    // Sets walker up as a wanderer in the box (left, top)-(right, bottom) of cells, standing on
    // cell (cellX, cellY).
    void SetUpWanderer(Walker& walker, int left, int top, int right, int bottom, int cellX, int cellY) {
        WalkerSetup setup = MakeSetup("", kWalkWander);
        setup.wanderLeft = left;
        setup.wanderTop = top;
        setup.wanderRight = right;
        setup.wanderBottom = bottom;
        SetUpWithSheet(walker, "sheet.vd", kFourByFour, setup);
        // Positions are in pixels and cells are 16 pixels square, so cell (11, 11) stands at (176,
        // 176); the tests turn targets back into cells with >> 4.
        walker.SetPosition(cellX * 16, cellY * 16);
    }

    ScopedWorkDir dir_;
};

// Equality and the stream operator let gtest compare Points and print them in failure messages.
struct Point {
    int x, y;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << ", " << p.y << ")"; }

Point PositionOf(const Walker& w) {
    Point p;
    w.GetPosition(p.x, p.y);
    return p;
}

// Ticks until the walker stands on its target (at most 64 ticks); returns every position passed.
std::vector<Point> TickToTarget(Walker& w) {
    std::vector<Point> passed;
    // A walker moves 4 pixels per tick, so 64 ticks covers a 256-pixel diagonal; the cap turns a
    // walker that never arrives into a failed expectation rather than an endless loop.
    for (int i = 0; i < 64 && !w.AtTarget(); ++i) {
        w.Tick();
        // The position is recorded after each tick, so the starting point is not in the list.
        passed.push_back(PositionOf(w));
    }
    EXPECT_TRUE(w.AtTarget());
    return passed;
}

// From (100, 100) to (116, 116) takes four 4-pixel ticks, and the frames alternate 1, 3 while the
// step phase ends at 3.
TEST_F(WalkerTest, StraightWalkShowsEveryOtherFrame) {
    Walker w;
    SetUpWalker(w, kWalkStanding);
    w.SetPosition(100, 100);
    w.SetTarget(116, 116);
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        w.Tick();
        frames.push_back(w.Frame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 3, 1, 3}));
    EXPECT_EQ(PositionOf(w), (Point{116, 116}));
    EXPECT_EQ(w.GetFacing(), 1);
    EXPECT_EQ(w.GetStepPhase(), 3);

    // A turn restarts the cycle: the first step up-right shows frame 1.
    w.SetTarget(132, 100);
    w.Tick();
    EXPECT_EQ(w.GetFacing(), 2);
    EXPECT_EQ(w.Frame(), 1);
    EXPECT_EQ(w.GetStepPhase(), 0);
    // The turn moves one tick up-right from (116, 116) to (120, 112), with facing 2 and the phase
    // back at 0.
    EXPECT_EQ(PositionOf(w), (Point{120, 112}));
}

TEST_F(WalkerTest, TargetOffTheDiagonalIsNotApproached) {
    // (116, 100) differs only in x and (100, 84) only in y, so neither lies on a diagonal; the
    // walker stays put with phase 0 yet is not idle, because its target is unreached.
    for (Point target : {Point{116, 100}, Point{100, 84}}) {
        Walker w;
        SetUpWalker(w, kWalkStanding);
        w.SetPosition(100, 100);
        w.SetTarget(target.x, target.y);
        for (int i = 0; i < 3; ++i) w.Tick();
        EXPECT_EQ(PositionOf(w), (Point{100, 100}));
        EXPECT_EQ(w.GetStepPhase(), 0);
        EXPECT_FALSE(w.IsIdle());
    }
}

// Queued steps in every diagonal direction from cells of both parities: every 4-pixel position
// keeps x + y modulo 8 and every cell reached keeps the parity of its cell x + cell y.
TEST_F(WalkerTest, QueuedStepsKeepTheCellParity) {
    struct Case {
        int cellX, cellY, dx, dy, facing;
    };
    const Case cases[] = {
        {20, 20, 1, 1, 1},  {20, 20, -1, 1, 0},  {20, 20, 1, -1, 2},  {20, 20, -1, -1, 3},
        {21, 20, 1, 1, 1},  {21, 20, -1, 1, 0},  {21, 20, 1, -1, 2},  {21, 20, -1, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cellX << "," << c.cellY << " step " << c.dx << "," << c.dy);
        Walker w;
        SetUpWalker(w, kWalkStanding);
        // Cell 20 gives 320 pixels; the odd start column 21 checks that the parity rule holds for
        // both parities.
        const int x0 = c.cellX * 16, y0 = c.cellY * 16;
        w.SetPosition(x0, y0);
        StepList path;
        ASSERT_TRUE(path.Reserve(8));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(path.Push(c.dx, c.dy));
        ASSERT_TRUE(w.SetSteps(path));
        // SetSteps takes the queued steps out of path, leaving it empty.
        EXPECT_TRUE(path.IsEmpty());

        int direction, tx, ty, steps = 0;
        // Each NextStep pops one queued step and answers its target 16 pixels further on; the
        // walker is walked there before the next one is asked for.
        while (w.NextStep(direction, tx, ty)) {
            ++steps;
            // NextStep numbers directions 1 to 4, one more than the 0-to-3 facing the same step
            // leaves.
            EXPECT_EQ(direction, c.facing + 1);
            EXPECT_EQ(tx, x0 + 16 * c.dx * steps);
            EXPECT_EQ(ty, y0 + 16 * c.dy * steps);
            w.SetTarget(tx, ty);
            // The double modulo keeps the comparison right even if x + y were negative.
            for (Point p : TickToTarget(w)) EXPECT_EQ(((p.x + p.y) % 8 + 8) % 8, (x0 + y0) % 8) << p;
            EXPECT_EQ(w.GetFacing(), c.facing);
            // A diagonal step changes the cell x and the cell y by one each, so their sum keeps
            // its parity; from cell (21, 20), sum 41, one down-right step reaches (22, 21), sum
            // 43.
            EXPECT_EQ(((tx >> 4) + (ty >> 4)) % 2, (c.cellX + c.cellY) % 2);
        }
        EXPECT_EQ(steps, 3);
        EXPECT_TRUE(w.IsIdle());
        // Three steps of 16 pixels each put the walker 48 pixels from its start on each axis.
        EXPECT_EQ(PositionOf(w), (Point{x0 + 48 * c.dx, y0 + 48 * c.dy}));
    }
}

TEST_F(WalkerTest, NextStepByWalkKind) {
    struct Case {
        uint8_t kind;
        int animate;
        bool atTarget;
        bool gives;
    };
    // A step is given only when the walker stands on its target: the path and wander kinds also
    // need animate exactly 1, the standing and party kinds take it with animate 0, and
    // animate-in-place, still and the unknown kind 9 never take one.
    const Case cases[] = {
        {kWalkPath, 1, true, true},       {kWalkPath, 0, true, false},     {kWalkPath, 2, true, false},
        {kWalkPath, 1, false, false},     {kWalkStanding, 0, true, true},  {kWalkStanding, 1, false, false},
        {kWalkParty, 0, true, true},      {kWalkWander, 1, true, true},    {kWalkWander, 0, true, false},
        {kWalkWander, 1, false, false},   {kWalkAnimateInPlace, 1, true, false}, {kWalkStill, 1, true, false},
        {9, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " animate " << c.animate);
        Walker w;
        SetUpWalker(w, c.kind);
        w.SetPosition(160, 160);
        if (!c.atTarget) w.SetTarget(176, 176);
        w.SetAnimate(c.animate);
        StepList one;
        ASSERT_TRUE(one.Reserve(4));
        ASSERT_TRUE(one.Push(-1, 1));
        ASSERT_TRUE(w.SetSteps(one));
        int direction = -9, tx = -9, ty = -9;
        EXPECT_EQ(w.NextStep(direction, tx, ty), c.gives);
        if (c.gives) {
            // The queued step (-1, 1) from (160, 160) is direction 1 with target (144, 176).
            EXPECT_EQ(direction, 1);
            EXPECT_EQ(tx, 144);
            EXPECT_EQ(ty, 176);
        }
        // A refused step stays in the queue.
        EXPECT_EQ(w.Steps().Count(), c.gives ? 0 : 1);
    }
}

TEST_F(WalkerTest, QueuedStepDirections) {
    const struct {
        int dx, dy, direction;
    } cases[] = {{-1, -1, 4}, {-1, 1, 1}, {1, 1, 2}, {1, -1, 3}};
    Walker w;
    SetUpWalker(w, kWalkStanding);
    w.SetPosition(320, 320);
    StepList list;
    ASSERT_TRUE(list.Reserve(8));
    for (auto c : cases) ASSERT_TRUE(list.Push(c.dx, c.dy));
    ASSERT_TRUE(w.SetSteps(list));
    for (auto c : cases) {
        int direction, tx, ty;
        ASSERT_TRUE(w.NextStep(direction, tx, ty));
        EXPECT_EQ(direction, c.direction);
        EXPECT_EQ(tx, 320 + 16 * c.dx);
        EXPECT_EQ(ty, 320 + 16 * c.dy);
    }
    int direction, tx, ty;
    // Once all four are popped the empty queue gives nothing for a standing walker.
    EXPECT_FALSE(w.NextStep(direction, tx, ty));
}

TEST_F(WalkerTest, StepsFollowTheInterval) {
    Walker w;  // step clock starts at 1000
    SetUpWalker(w, kWalkStanding, 100);
    w.SetPosition(200, 200);
    w.SetTarget(264, 264);
    const struct {
        uint32_t now;
        int x;
    } ticks[] = {{1050, 200}, {1099, 200}, {1100, 204}, {1150, 204}, {1199, 204}, {1250, 208}, {1349, 208}, {1350, 212}};
    for (auto t : ticks) {
        g_now = t.now;
        w.Tick();
        EXPECT_EQ(PositionOf(w).x, t.x) << "at " << t.now;
    }
}

TEST_F(WalkerTest, AnimatesInPlaceOnlyWhileAnimating) {
    struct Case {
        uint8_t kind;
        int animate;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {kWalkAnimateInPlace, 1, {1, 2, 3, 0, 1}},
        {kWalkAnimateInPlace, 0, {0, 0, 0, 0, 0}},
        {kWalkStill, 1, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " animate " << c.animate);
        g_now = 1000;
        Walker w;
        SetUpWalker(w, c.kind, 50);
        w.SetPosition(64, 64);
        // The target would make a walking kind move; the fixed position at the end shows neither
        // kind walks.
        w.SetTarget(96, 96);  // neither kind walks toward it
        w.SetAnimate(c.animate);
        std::vector<int> frames;
        // With a 50 interval only the second tick of each pair, 50 after the last frame change,
        // advances the frame, so animate-in-place with animate 1 cycles 1, 2, 3, 0, 1 over the
        // four columns.
        for (int i = 0; i < 5; ++i) {
            g_now += 25;
            w.Tick();  // too early
            g_now += 25;
            w.Tick();
            frames.push_back(w.Frame());
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(PositionOf(w), (Point{64, 64}));
    }
}

// The generator's own rule, to follow which draws the walker takes.
uint32_t NextState(uint32_t s) { return s * 214013u + 2531011u; }
// Bits 16 to 30 of the state give a draw from 0 to 32767.
int DrawOf(uint32_t state) { return int((state >> 16) & 0x7FFF); }

// Steps of a wander draw r, in the order the wanderer tries them.
const int kWanderSteps[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

TEST_F(WalkerTest, SeededWanderingGivesAFixedPath) {
    Walker w;
    // A 200-cell box around cell (100, 100) is far larger than 12 steps can cover, so no drawn
    // step is blocked here.
    SetUpWanderer(w, 0, 0, 200, 200, 100, 100);

    const uint32_t seed = 20240611;
    SetGameRandState(seed);
    std::vector<Point> walked, expected;
    uint32_t state = seed;
    Point cell{100, 100};
    for (int i = 0; i < 12; ++i) {
        int direction = -9, tx, ty;
        // With the queue empty the first call only draws and queues a step, answering the walker's
        // own position and leaving direction untouched; the second call pops that step.
        ASSERT_TRUE(w.NextStep(direction, tx, ty));  // empty queue: draws a step, stays put
        EXPECT_EQ(direction, -9);
        EXPECT_EQ((Point{tx, ty}), PositionOf(w));
        ASSERT_TRUE(w.NextStep(direction, tx, ty));
        w.SetTarget(tx, ty);
        TickToTarget(w);
        walked.push_back(Point{tx >> 4, ty >> 4});

        state = NextState(state);
        const int* step = kWanderSteps[DrawOf(state) % 4];
        cell = Point{cell.x + step[0], cell.y + step[1]};
        expected.push_back(cell);
    }
    EXPECT_EQ(walked, expected);
    // After twelve steps the generator state equals twelve advances of the seed.
    EXPECT_EQ(GameRandState(), state);  // one draw per wander step, no more
}

TEST_F(WalkerTest, WanderingStaysInsideItsBox) {
    Walker w;
    // The box is the 3 x 3 cells around (11, 11), so from an edge cell some drawn steps would
    // leave it.
    SetUpWanderer(w, 10, 10, 12, 12, 11, 11);
    SetGameRandState(7);
    uint32_t state = 7;
    // A call that finds the queue empty draws a step and answers with the walker's own position,
    // leaving the direction alone; a blocked draw is followed by another draw.
    int draws = 0, blocked = 0, walked = 0;
    bool lastWasDraw = false;
    for (int i = 0; i < 300; ++i) {
        int direction = -9, tx, ty;
        ASSERT_TRUE(w.NextStep(direction, tx, ty));
        // An untouched direction marks a draw; two draws in a row mean the first drawn step was
        // refused and left the queue empty.
        if (direction == -9) {
            EXPECT_EQ((Point{tx, ty}), PositionOf(w));
            state = NextState(state);
            ++draws;
            if (lastWasDraw) ++blocked;
            lastWasDraw = true;
            continue;
        }
        lastWasDraw = false;
        ++walked;
        EXPECT_GE(tx >> 4, 10);
        EXPECT_LE(tx >> 4, 12);
        EXPECT_GE(ty >> 4, 10);
        EXPECT_LE(ty >> 4, 12);
        w.SetTarget(tx, ty);
        TickToTarget(w);
    }
    EXPECT_GT(blocked, 0);
    EXPECT_GT(walked, 0);
    // Each draw advances the generator exactly once, blocked or not.
    EXPECT_EQ(GameRandState(), state);
    // Every call is either a draw or a walked step.
    EXPECT_EQ(draws + walked, 300);
}

TEST_F(WalkerTest, WanderStepReplacesTheQueue) {
    Walker w;
    SetUpWanderer(w, 0, 0, 100, 100, 50, 50);
    StepList many;
    ASSERT_TRUE(many.Reserve(8));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(many.Push(1, 1));
    ASSERT_TRUE(w.SetSteps(many));
    // WanderStep discards the five queued steps and leaves at most the one it drew.
    w.WanderStep();
    EXPECT_EQ(w.Steps().Count(), 1);

    // A box of one cell blocks every step: the queue ends empty.
    SetUpWanderer(w, 50, 50, 50, 50, 50, 50);
    // The earlier SetSteps emptied many, so this pushes its only entry.
    ASSERT_TRUE(many.Push(1, 1));
    ASSERT_TRUE(w.SetSteps(many));
    for (int i = 0; i < 8; ++i) {
        w.WanderStep();
        EXPECT_TRUE(w.Steps().IsEmpty());
    }
}

TEST_F(WalkerTest, FollowerChainLinesUpBehindTheHead) {
    Walker head, second, third;
    for (Walker* w : {&head, &second, &third}) {
        SetUpWalker(*w, kWalkParty);
        w->SetFacing(1);
    }
    head.SetFollower(&second);
    second.SetFollower(&third);
    head.SetPosition(320, 320);
    // With facing 1, each follower is placed one cell up-left of the walker ahead, 16 pixels on
    // each axis, and stands on that spot as its target.
    EXPECT_EQ(PositionOf(second), (Point{304, 304}));
    EXPECT_EQ(PositionOf(third), (Point{288, 288}));
    EXPECT_TRUE(second.AtTarget());
    EXPECT_TRUE(third.AtTarget());

    // The head at (320, 320) draws its frame from (304, 256); 306 and 258 lie strictly inside it.
    EXPECT_TRUE(head.HitTest(306, 258));  // inside the 8 x 6 frame drawn from (304, 256)
    head.Hide();
    EXPECT_TRUE(head.IsHidden() && second.IsHidden() && third.IsHidden());
    EXPECT_FALSE(head.HitTest(306, 258));
    // Showing a follower reveals it and those behind it, not the walker ahead.
    second.Show();
    EXPECT_TRUE(head.IsHidden());
    EXPECT_FALSE(second.IsHidden() || third.IsHidden());
}

TEST_F(WalkerTest, FollowerHeadsForThePointBehind) {
    Walker head, follower;
    SetUpWalker(head, kWalkParty);
    SetUpWalker(follower, kWalkParty);
    head.SetPosition(160, 160);
    follower.SetPosition(144, 144);
    head.SetFollower(&follower);
    head.SetTarget(176, 144);  // up-right
    TickToTarget(head);
    // Ending at (176, 144) facing up-right, the head puts the point behind it at (160, 160); one
    // 4-pixel tick takes the follower from (144, 144) to (148, 148).
    follower.Tick();  // one step toward (160, 160), one cell behind the head facing up-right
    EXPECT_EQ(PositionOf(follower), (Point{148, 148}));
    TickToTarget(follower);
    EXPECT_EQ(PositionOf(follower), (Point{160, 160}));
}

TEST_F(WalkerTest, ChainThatLoopsBackIsCut) {
    Walker a, b, c;
    for (Walker* w : {&a, &b, &c}) SetUpWalker(*w, kWalkParty);
    a.SetFollower(&b);
    b.SetFollower(&c);
    // b is already in the chain, so the pass along it stops at c rather than looping through b
    // again.
    c.SetFollower(&b);  // loops back into the chain
    a.SetPosition(480, 480);
    EXPECT_EQ(PositionOf(a), (Point{480, 480}));
    // With facing 0 the point behind is 16 right and 16 up, so b lands at (496, 464) and c at
    // (512, 448).
    EXPECT_EQ(PositionOf(b), (Point{496, 464}));  // facing 0: behind is up-right
    EXPECT_EQ(PositionOf(c), (Point{512, 448}));
    a.Hide();
    EXPECT_TRUE(a.IsHidden() && b.IsHidden() && c.IsHidden());
    c.Show();
    EXPECT_FALSE(b.IsHidden() || c.IsHidden());

    // A walker that follows itself is not moved when its position is set, and Show still reveals
    // it.
    a.SetFollower(&a);  // its own follower
    a.SetPosition(32, 32);
    EXPECT_EQ(PositionOf(a), (Point{32, 32}));
    a.Show();
    EXPECT_FALSE(a.IsHidden());
}

TEST_F(WalkerTest, SetFacingTakesASignedByteModuloTheRowsOrTheFourFacings) {
    struct Case {
        const SheetLayout* layout;
        int n, facing, frame;
    };
    const Case cases[] = {
        {&kFourByFour, 6, 2, 0}, {&kFourByFour, 3, 3, 0}, {&kFourByFour, -1, 3, 0},
        {&kFourByFour, 255, 3, 0}, {&kFourByFour, 0x102, 2, 0},
        {&kOneRow, 6, 0, 6}, {&kOneRow, 2, 0, 2},
        {&kThreeRows, 5, 2, 0}, {&kThreeRows, -1, 2, 0},
        {&kEightRows, 6, 2, 0}, {&kEightRows, 5, 1, 0}, {&kEightRows, -1, 3, 0}, {&kEightRows, 127, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " rows " << c.layout->rows);
        Walker w;
        SetUpWalker(w, kWalkStanding, 0, *c.layout);
        w.SetFacing(c.n);
        EXPECT_EQ(w.GetFacing(), c.facing);
        EXPECT_EQ(w.Frame(), c.frame);
    }
}

TEST_F(WalkerTest, PointBehindEachFacing) {
    const struct {
        int facing, x, y;
    } cases[] = {{0, 132, 68}, {1, 68, 68}, {2, 68, 132}, {3, 132, 132}};
    for (auto c : cases) {
        Walker w;
        SetUpWalker(w, kWalkStanding);
        w.SetPosition(100, 100);
        w.SetFacing(c.facing);
        int x, y;
        w.PointBehind(x, y, 2);
        EXPECT_EQ((Point{x, y}), (Point{c.x, c.y})) << "facing " << c.facing;
    }
}

TEST_F(WalkerTest, HitTestAndCentreFollowTheFrame) {
    Walker w;
    SetUpWithSheet(w, "tall.vd", {4, 4, 32, 64, 4}, MakeSetup("", kWalkStanding));
    w.SetPosition(100, 200);
    w.SetDrawOffsetX(4);
    w.SetDrawOffsetY(-8);
    int ox, oy;
    w.GetDrawOrigin(ox, oy);
    // The origin is the position plus the draw offset, less 16 across and 64 down: 100 + 4 - 16 =
    // 88, 200 - 8 - 64 = 128.
    EXPECT_EQ((Point{ox, oy}), (Point{88, 128}));
    // Inside when strictly right of and below the origin and within the cell size.
    const struct {
        int px, py;
        bool hit;
    } points[] = {{88, 150, false}, {89, 150, true},   {119, 191, true}, {120, 150, false},
                  {100, 128, false}, {100, 129, true}, {100, 192, false}};
    for (auto p : points) EXPECT_EQ(w.HitTest(p.px, p.py), p.hit) << p.px << "," << p.py;

    int cx, cy, radius;
    w.GetCentre(cx, cy, radius);
    EXPECT_EQ((Point{cx, cy}), (Point{120, 224}));
    EXPECT_EQ(radius, 17);  // integer part of sqrt(8 * 8 + 16 * 16)

    Walker wide;
    SetUpWithSheet(wide, "wide.vd", {1, 1, 48, 20, 1}, MakeSetup("", kWalkStanding));
    wide.SetPosition(40, 50);
    wide.SetDrawOffsetX(7);
    wide.GetCentre(cx, cy, radius);
    // On this one-cell 48 x 20 sheet the centre is the walker's own position with radius 0, and
    // the draw offset of 7 plays no part.
    EXPECT_EQ((Point{cx, cy}), (Point{40, 50}));
    EXPECT_EQ(radius, 0);
}

TEST_F(WalkerTest, SetupResetsStateButKeepsPlacement) {
    Walker w, other;
    SetUpWalker(w, kWalkStanding);
    w.SetPosition(64, 64);
    w.SetTarget(96, 96);
    w.SetDrawOffsetX(3);
    w.SetFollower(&other);
    w.SetTag(7);
    w.SetAnimate(0);
    w.SetFacing(2);
    w.Hide();
    // The tick runs while hidden and moves the walker 4 pixels, to (68, 68).
    w.Tick();
    StepList list;
    ASSERT_TRUE(list.Reserve(4));
    ASSERT_TRUE(list.Push(1, 1));
    ASSERT_TRUE(w.SetSteps(list));

    SetUpWalker(w, kWalkParty);
    // Setup keeps the position, the unreached target, the follower and the draw offset, but resets
    // tag, animate, facing, frame, hiding and the step queue.
    EXPECT_EQ(PositionOf(w), (Point{68, 68}));
    EXPECT_FALSE(w.AtTarget());
    EXPECT_EQ(w.Follower(), &other);
    int ox, oy;
    w.GetDrawOrigin(ox, oy);
    EXPECT_EQ(ox, 68 + 3 - 16);
    EXPECT_EQ(w.GetTag(), 0);
    // SetAnimate answers 1 here, the value Setup restored in place of the 0 set earlier.
    EXPECT_EQ(w.SetAnimate(-1), 1);
    EXPECT_EQ(w.GetFacing(), 0);
    EXPECT_EQ(w.Frame(), 0);
    EXPECT_FALSE(w.IsHidden());
    EXPECT_TRUE(w.Steps().IsEmpty());

    // Halt ends the walk where the walker stands.
    w.Halt();
    EXPECT_TRUE(w.IsIdle());
    EXPECT_EQ(PositionOf(w), (Point{68, 68}));
}

TEST_F(WalkerTest, SheetThatFailsToLoadStillWalks) {
    Walker w;
    // Without a sheet the walker has no rows or cells: animation stays at frame 0, SetFacing gives
    // 0, and nothing is hit.
    EXPECT_FALSE(w.Setup(MakeSetup("missing.vd", kWalkAnimateInPlace)));
    for (int i = 0; i < 3; ++i) w.Tick();
    EXPECT_EQ(w.Frame(), 0);
    w.SetFacing(5);
    EXPECT_EQ(w.GetFacing(), 0);
    EXPECT_EQ(w.Frame(), 0);
    EXPECT_FALSE(w.HitTest(0, 0));

    EXPECT_FALSE(w.Setup(MakeSetup("missing.vd", kWalkStanding)));
    w.SetPosition(32, 32);
    w.SetTarget(48, 48);
    // A walker set up without a sheet still reaches its target, its frame staying 0.
    TickToTarget(w);
    EXPECT_EQ(w.Frame(), 0);
}

}  // namespace
