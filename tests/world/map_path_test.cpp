// The path search on fixture maps drawn as text, and the walking orders of the player, of party
// members and of the path objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/interval_clock.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/map_world_access.h"
#include "tests/world/walker_sheet_fixture.h"
#include "tests/world/world_render_fixture.h"
#include "world/map_path.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/step_list.h"
#include "world/walker.h"

namespace {

// A map from rows of text: '#' is blocked, anything else passable.
FixtureMap TextMap(const std::vector<std::string>& rows) {
    FixtureMap m(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) m.attribute(x, y) = rows[size_t(y)][size_t(x)] == '#' ? 0 : 0x8000;
    return m;
}

using Steps = std::vector<std::pair<int, int>>;

Steps Drain(StepList& list) {
    Steps steps;
    int a, b;
    while (list.Pop(a, b)) steps.push_back({a, b});
    return steps;
}

// Searches the grid centred on the start from map cell start to goal, as a walker's order does.
struct Search {
    int result = 0;
    bool extracted = false;
    Steps steps;
};

Search SearchOn(MapWorld& w, int sx, int sy, int gx, int gy) {
    PathGrid grid;
    int a, b;
    w.BuildPathGrid(a, b, -100, -100, sx, sy, gx, gy, grid, 0);
    Search s;
    s.result = FindPath(grid, sx - a + 1, sy - b + 1, gx - a + 1, gy - b + 1);
    StepList list;
    EXPECT_TRUE(list.Reserve(1400));
    s.extracted = s.result < kPathUnreachable && ExtractPath(grid, sx - a + 1, sy - b + 1, gx - a + 1, gy - b + 1, list);
    s.steps = Drain(list);
    return s;
}

uint32_t g_clock = 0;
uint32_t TestClock() { return g_clock; }

// Runs UpdateActors until the player is idle (at most limit ticks); the clock moves 100 ms a tick.
int TicksUntilIdle(MapWorld& w, Walker& walker, int limit = 2000) {
    for (int t = 0; t < limit; ++t) {
        if (walker.IsIdle()) return t;
        g_clock += 100;
        w.UpdateActors();
    }
    return -1;
}

void Cell(const Walker& walker, int& x, int& y) {
    walker.GetPosition(x, y);
    x >>= 4;
    y >>= 4;
}

}  // namespace

TEST(PathSearch, GoalDirectionClasses) {
    const struct { int dx, dy, expected; } cases[] = {{0, 1, 2}, {0, -1, 0}, {0, 0, 0}, {1, 0, 1}, {-1, 0, 2},
                                                      {1, 1, 1}, {1, -1, 0}, {-1, 1, 2}, {-1, -1, 3}};
    for (const auto& c : cases) EXPECT_EQ(GoalDirection(10, 10, 10 + c.dx, 10 + c.dy), c.expected) << c.dx << "," << c.dy;
}

// Corridors one diagonal wide admit a single route, so the steps are known; dead ends and walls
// leave no route; an open map gives the four steps of the shortest walk.
TEST(PathSearch, TableOfStartsGoalsAndSteps) {
    const std::vector<std::string> corridor = {
        "##########",
        "#.########",
        "##.#######",
        "###.######",
        "##.#######",
        "#.########",
        "##########",
    };
    const std::vector<std::string> deadEnd = {
        "##########",
        "#.#.######",
        "##.#######",
        "#.########",
        "##########",
        "######.###",
        "##########",
    };
    const std::vector<std::string> open(12, std::string(14, '.'));
    const struct {
        const char* name;
        const std::vector<std::string>* map;
        int sx, sy, gx, gy;
        bool found;
        Steps steps;
    } cases[] = {
        {"corridor down", &corridor, 1, 1, 3, 3, true, {{1, 1}, {1, 1}}},
        {"corridor round the bend", &corridor, 1, 1, 1, 5, true, {{1, 1}, {1, 1}, {-1, 1}, {-1, 1}}},
        {"corridor back up", &corridor, 1, 5, 1, 1, true, {{1, -1}, {1, -1}, {-1, -1}, {-1, -1}}},
        {"start is the goal", &corridor, 2, 2, 2, 2, true, {}},
        {"dead end", &deadEnd, 1, 1, 6, 5, false, {}},
        {"branch to the end of a dead end", &deadEnd, 3, 1, 1, 3, true, {{-1, 1}, {-1, 1}}},
        {"goal on a wall", &corridor, 1, 1, 2, 1, false, {}},
        {"blocked start", &corridor, 0, 0, 1, 1, false, {}},
        {"goal outside the map", &open, 5, 5, 50, 5, false, {}},
        {"other parity never reached", &open, 5, 5, 6, 5, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderedWorld r;
        r.Load(TextMap(*c.map));
        const Search s = SearchOn(*r.world, c.sx, c.sy, c.gx, c.gy);
        EXPECT_EQ(s.result < kPathUnreachable, c.found);
        EXPECT_EQ(s.extracted, c.found);
        if (c.found) {
            EXPECT_EQ(s.steps, c.steps);
            EXPECT_EQ(s.result, int(c.steps.size()));
        }
    }
    RenderedWorld r;
    r.Load(TextMap(open));
    const Search s = SearchOn(*r.world, 5, 5, 9, 5);
    EXPECT_EQ(s.result, 4);
    ASSERT_EQ(s.steps.size(), 4u);
    int x = 5, y = 5;
    for (const auto& step : s.steps) {
        EXPECT_EQ(std::abs(step.first) + std::abs(step.second), 2) << "diagonal";
        x += step.first;
        y += step.second;
    }
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(SearchOn(*r.world, 5, 5, 9, 5).steps, s.steps) << "the same grid gives the same path";
}

class WalkOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessClockForTest(TestClock);
        WriteTestFile("walker.vd", SheetFile({2, 4, 32, 64, 2}));
    }
    void TearDown() override { SetProcessClockForTest(nullptr); }
    // Player = party walker 0 at cell (x, y), the only actor.
    Walker& PlacePlayer(MapWorld& w, int x, int y) {
        Walker& p = MapWorldTestAccess::Party(w, 0);
        EXPECT_TRUE(p.Setup(MakeSetup("walker.vd", kWalkParty)));
        MapWorldTestAccess::SetPlayer(w, 0);
        MapWorldTestAccess::AppendActor(w, &p, MAPOBJ_PARTY, 0);
        w.PlacePlayer(0, x, y, 0);
        return p;
    }
    RenderedWorld r_;
};

// A scripted walk goes round a wall and ends on its goal; a click on a cell of the other parity
// walks one cell to the right of it; the step back waits in world mode 13 until it is done.
TEST_F(WalkOrderTest, ScriptedWalksEndOnTheirGoal) {
    FixtureMap m = TextMap(std::vector<std::string>(30, std::string(50, '.')));
    for (int y = 0; y < 12; ++y) m.attribute(8, y) = 0;  // a wall with a way round below it
    r_.Load(m);
    MapWorld& w = *r_.world;
    Walker& player = PlacePlayer(w, 5, 5);
    ASSERT_EQ(w.WalkPlayerTo(0, 11, 5), 1);
    EXPECT_EQ(w.IsWalkDone(1), 0);
    ASSERT_GE(TicksUntilIdle(w, player), 0);
    int x, y;
    Cell(player, x, y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(w.IsWalkDone(1), 1);

    int vx, vy;
    w.GetViewOrigin(vx, vy);
    ASSERT_EQ(w.WalkToPoint((14 - vx) * 16 + 3, (5 - vy) * 16 + 9), 1) << "cell (14, 5): other parity";
    ASSERT_GE(TicksUntilIdle(w, player), 0);
    Cell(player, x, y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 5);

    w.SetWorldMode(WMODE_WALK);
    EXPECT_EQ(w.GoBack(0), 1);
    EXPECT_EQ(w.GetWorldMode(), WMODE_WAITPLAYER);
    ASSERT_GE(TicksUntilIdle(w, player), 0);
    Cell(player, x, y);
    EXPECT_EQ(std::abs(x - 15) + std::abs(y - 5), 4) << "two diagonal cells back";

    EXPECT_EQ(w.WalkPlayerTo(0, 8, 4), 0) << "a goal on the wall";
    EXPECT_TRUE(player.IsIdle()) << "a failed order leaves the walker standing";
}

// Arrow-key steps: one diagonal cell per direction, refused between cells and in other modes.
TEST_F(WalkOrderTest, ArrowKeysStepOneDiagonalCell) {
    r_.Load(TextMap(std::vector<std::string>(30, std::string(50, '.'))));
    MapWorld& w = *r_.world;
    Walker& player = PlacePlayer(w, 20, 15);
    const struct { int d, dx, dy; } keys[] = {{1, -1, 1}, {2, 1, 1}, {3, 1, -1}, {4, -1, -1}};
    w.SetWorldMode(WMODE_WALK);
    for (const auto& k : keys) {
        int x0, y0, x, y;
        Cell(player, x0, y0);
        w.StepPlayer(k.d);
        ASSERT_GE(TicksUntilIdle(w, player), 1) << k.d;
        Cell(player, x, y);
        EXPECT_EQ(x - x0, k.dx) << k.d;
        EXPECT_EQ(y - y0, k.dy) << k.d;
    }
    w.StepPlayer(2);
    g_clock += 100;
    w.UpdateActors();  // between cells now
    w.StepPlayer(2);
    EXPECT_EQ(TicksUntilIdle(w, player), 3) << "the second key press was refused";
    w.SetWorldMode(WMODE_WAITACTOR);
    w.StepPlayer(2);
    EXPECT_TRUE(player.IsIdle()) << "refused while a script waits";
}

// A path object placed as watched walks all but its last point and is then finished; placed
// normally it walks every point and starts again; a path of no point finishes at once.
TEST_F(WalkOrderTest, PathObjectsWalkTheirPoints) {
    const std::vector<std::pair<int8_t, int8_t>> path = {{1, 1}, {1, 1}, {1, -1}};
    std::vector<std::vector<uint8_t>> objects[5];
    objects[0].push_back(ScriptObjectRecord("watched", "walker.vd", 0, 10, 10, 0, path));
    objects[0].push_back(ScriptObjectRecord("looping", "walker.vd", 0, 30, 10, 0, path));
    objects[0].push_back(ScriptObjectRecord("empty", "walker.vd", 0, 20, 20, 0, {}));
    r_.Load(TextMap(std::vector<std::string>(30, std::string(50, '.'))), objects);
    MapWorld& w = *r_.world;
    Walker* walkers[3];
    for (int k = 0; k < 3; ++k) {
        walkers[k] = MapWorldTestAccess::ObjectWalker(w, 0, k);
        ASSERT_TRUE(walkers[k]->Setup(MakeSetup("walker.vd", kWalkPath)));
        const ScriptObject& o = w.GetScriptObject(k);
        walkers[k]->SetPosition(o.startX * 16, o.startY * 16);
        MapWorldTestAccess::AppendActor(w, walkers[k], MAPOBJ_SCRIPT, k);
    }
    MapWorldTestAccess::SetPathFlags(w, 0, 1 | 4);
    MapWorldTestAccess::SetPathFlags(w, 1, 1);
    MapWorldTestAccess::SetPathFlags(w, 2, 1 | 4);
    int x, y;
    for (int t = 0; t < 200 && !(w.GetPathFlags(0) & 2); ++t) {
        g_clock += 100;
        w.UpdateActors();
    }
    EXPECT_TRUE(w.GetPathFlags(0) & 2);
    Cell(*walkers[0], x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 12) << "two of the three points";
    EXPECT_TRUE(w.GetPathFlags(2) & 2) << "no point: finished at once";
    Cell(*walkers[2], x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 20);
    EXPECT_FALSE(w.GetPathFlags(1) & 2) << "a looping object never finishes";
    // The looping object has walked its three points and gone back to its start at least once.
    bool backAtStart = false, atLastPoint = false;
    for (int t = 0; t < 400; ++t) {
        g_clock += 100;
        w.UpdateActors();
        Cell(*walkers[1], x, y);
        if (walkers[1]->IsIdle()) {
            atLastPoint |= x == 33 && y == 11;
            backAtStart |= atLastPoint && x == 30 && y == 10;
        }
    }
    EXPECT_TRUE(atLastPoint);
    EXPECT_TRUE(backAtStart);
}

// Holding an arrow key on a map the size of the view (walled round, the player near its top-left
// corner) walks until a wall stops it, and every frame shows the player inside the window.
TEST_F(WalkOrderTest, HeldArrowKeysKeepThePlayerOnTheMapAndInView) {
    std::vector<std::string> rows(30, "#" + std::string(38, '.') + "#");
    rows.front() = rows.back() = std::string(40, '#');
    MemorySurface surface;
    for (int d = 1; d <= 4; ++d) {
        r_.Load(TextMap(rows));
        MapWorld& w = *r_.world;
        Walker& player = PlacePlayer(w, 7, 7);
        w.SetWorldMode(WMODE_WALK);
        w.RecenterOnPlayer();
        for (int frame = 0; frame < 400; ++frame) {
            w.StepPlayer(d);
            g_clock += 100;
            w.PaintFrame(&surface, 0);
            int x, y, vx, vy, ox, oy;
            Cell(player, x, y);
            ASSERT_TRUE(x >= 1 && x <= 38 && y >= 1 && y <= 28) << "key " << d << " frame " << frame << ": " << x << "," << y;
            player.GetPosition(x, y);
            w.GetViewOrigin(vx, vy);
            w.GetViewSourceOffset(ox, oy);
            const int sx = x - vx * 16 + 16 - ox, sy = y - vy * 16 + 16 - oy;
            ASSERT_TRUE(sx >= 0 && sx < 640 && sy >= 0 && sy < 480) << "key " << d << " frame " << frame << ": " << sx << "," << sy;
            int drawn = 0;  // the map has no tiles: every pixel set is the player's
            for (int py = 0; py < 480; ++py)
                for (int px = 0; px < 640; ++px) drawn += surface.at(px, py) != 0;
            ASSERT_GT(drawn, 0) << "key " << d << " frame " << frame << " at " << sx << "," << sy;
        }
        EXPECT_TRUE(player.IsIdle()) << "a wall stops key " << d;
    }
}
