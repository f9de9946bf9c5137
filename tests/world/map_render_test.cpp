// World rendering on a fixture map: the one-cell shifts against full redraws, the window offsets,
// walkers depth-tested against overlays, the smooth scroll and the transitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "media/display_colour.h"
#include "media/video.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/map_world_access.h"
#include "tests/world/walker_sheet_fixture.h"
#include "tests/world/world_render_fixture.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_debug.h"
#include "world/stage.h"
#include "world/tile_set.h"
#include "world/walker.h"

namespace {

// An 80 by 60 map: base tiles from both base banks, and overlays of every bank, several heights
// and up to four layers on a pattern of cells.
FixtureMap OverlayMap(int w = 80, int h = 60) {
    FixtureMap m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            FixtureCell& c = m.cell(x, y);
            c.baseTile = (x * 7 + y * 13) % 9000;  // 5000 and above come from bank 5
            const int n = (x * 3 + y * 5) % 5;
            for (int k = 0; k < n; ++k)
                c.overlays.push_back({uint8_t((x + y + k) % 5), int8_t((x * y + k) % 9 - 2), (x + 11 * y + k) % 400});
        }
    return m;
}

class MapRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseLayout(1);
        FillTileBanks(5000);
    }
    void TearDown() override { ClearTileBanks(); }
};

// View origin (x, y) with the previous origin there too.
void PlaceView(MapWorld& w, int x, int y) {
    w.CenterView(x + 20, y + 15);
    w.CenterView(x + 20, y + 15);
}

}  // namespace

// For every one-cell move, the shifted image and depth with the redrawn strips equal a full redraw
// at the new origin, pixel for pixel, away from the map's edges and next to them (where only the
// cells inside the map are compared).
TEST_F(MapRenderTest, EveryOneCellShiftEqualsAFullRedraw) {
    RenderedWorld r;
    r.Load(OverlayMap());
    MapWorld& w = *r.world;
    const struct { int bits, dx, dy; } moves[] = {{1, 0, -1}, {2, 1, 0}, {4, 0, 1}, {8, -1, 0},
                                                  {3, 1, -1}, {9, -1, -1}, {6, 1, 1}, {12, -1, 1}};
    const struct { int x, y; } origins[] = {{20, 15}, {1, 1}, {0, 0}, {40, 30}, {41, 31}};
    for (const auto& o : origins)
        for (const auto& m : moves) {
            SCOPED_TRACE(testing::Message() << "origin " << o.x << "," << o.y << " bits " << m.bits);
            PlaceView(w, o.x, o.y);
            int vx, vy;
            w.GetViewOrigin(vx, vy);
            w.FullRedraw(-1);
            PlaceView(w, vx + m.dx, vy + m.dy);
            int nx, ny;
            w.GetViewOrigin(nx, ny);
            if (nx != vx + m.dx || ny != vy + m.dy) continue;  // the view cannot move that way here
            w.CenterView(nx + 20, ny + 15);
            w.ScrollRedraw(m.bits);
            int px, py;
            w.GetPreviousViewOrigin(px, py);
            EXPECT_EQ(px, nx);
            EXPECT_EQ(py, ny);
            const auto shifted = r.Pixels();
            const auto shiftedDepth = r.Depth();
            w.FullRedraw(-1);
            const auto full = r.Pixels();
            const auto fullDepth = r.Depth();
            int wrong = 0;
            for (int y = 0; y < kRenderHeight; ++y)
                for (int x = 0; x < kRenderWidth; ++x) {
                    const int cx = (x >> 4) + nx - 1, cy = (y >> 4) + ny - 1;
                    if (cx < 0 || cy < 0 || cx >= 80 || cy >= 60) continue;
                    const size_t i = size_t(y) * kRenderWidth + size_t(x);
                    if ((shifted[i] != full[i] || shiftedDepth[i] != fullDepth[i]) && wrong++ < 3)
                        ADD_FAILURE() << "pixel " << x << "," << y << ": " << shifted[i] << " / " << full[i]
                                      << " depth " << shiftedDepth[i] << " / " << fullDepth[i];
                }
            EXPECT_EQ(wrong, 0);
        }
}

// Tiles of a bank that is not loaded draw nothing (the map reader has refused numbers outside
// the banks already).
TEST_F(MapRenderTest, TilesOfAMissingBankDrawNothing) {
    FixtureMap m(42, 32);
    m.cell(5, 5).baseTile = 5001;
    m.cell(7, 5).baseTile = 3;
    m.cell(7, 5).overlays = {{3, 0, 1}};
    RenderedWorld r;
    r.Load(m);
    g_tileBanks[3] = g_tileBanks[4] = nullptr;
    r.image.FillRect(0, 0, kRenderWidth, kRenderHeight, 0x1111);
    PlaceView(*r.world, 0, 0);
    r.world->FullRedraw(-1);
    const uint16_t* p = r.image.GetBuffer();
    EXPECT_EQ(p[(6 * 16) * kRenderWidth + 6 * 16], 0x1111) << "base tile of bank 5";
    EXPECT_EQ(p[(6 * 16) * kRenderWidth + 8 * 16], TilePixel(0, 3, 0)) << "only the base tile";
    EXPECT_EQ(p[(6 * 16) * kRenderWidth + 9 * 16], TilePixel(0, 8 + 100 * 5, 0)) << "the next cell as usual";
}

// The window stays inside the render image on maps narrower or shorter than the view, and follows
// the player elsewhere.
TEST_F(MapRenderTest, ViewWindowStaysInsideTheRenderImage) {
    const struct { int w, h, px, py, ox, oy; } cases[] = {
        {80, 60, 40 * 16, 30 * 16, 16, 16},  // centred
        {80, 60, 0, 0, 16, 16},              // top-left corner
        {80, 60, 79 * 16, 59 * 16, 0, 0},    // bottom-right corner: the map's last cells at the edge
        {20, 10, 10 * 16, 5 * 16, 0, 0},     // narrower and shorter than the view
        {80, 60, 40 * 16 + 8, 30 * 16 + 4, 24, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " player " << c.px << "," << c.py);
        RenderedWorld r;
        r.Load(FixtureMap(c.w, c.h));
        MapWorldTestAccess::SetPlayer(*r.world, 0);
        MapWorldTestAccess::Party(*r.world, 0).SetPosition(c.px, c.py);
        r.world->CenterView(c.px >> 4, c.py >> 4);
        int ox, oy;
        r.world->GetViewSourceOffset(ox, oy);
        EXPECT_EQ(ox, c.ox);
        EXPECT_EQ(oy, c.oy);
        MemorySurface surface(700);  // rows longer than 640 pixels
        r.world->SetWorldMode(WMODE_WALK);
        r.world->PaintFrame(&surface, 0);
        EXPECT_EQ(surface.locks, surface.unlocks);
    }
}

// Walkers pass behind overlays by depth, and the lower walker is drawn after the higher one
// whatever the order of the actor list.
TEST_F(MapRenderTest, WalkersAreDepthTestedAndDrawnInOrderOfY) {
    FixtureMap m(60, 40);
    for (FixtureCell& c : m.cells) c.baseTile = 1;
    m.cell(30, 20).overlays = {{0, 1, 7}};  // height 1 over map pixels 480-495 x 320-335
    RenderedWorld r;
    WriteTestFile("front.vd", SheetFile({1, 2, 32, 64, 1}));
    r.Load(m);
    MapWorld& w = *r.world;
    PlaceView(w, 10, 10);  // the cell lies at screen (320, 160)
    Walker& a = MapWorldTestAccess::Party(w, 0);
    Walker& b = MapWorldTestAccess::Party(w, 1);
    ASSERT_TRUE(a.Setup(MakeSetup("front.vd", kWalkParty)));
    ASSERT_TRUE(b.Setup(MakeSetup("front.vd", kWalkParty)));
    a.SetFacing(0);
    b.SetFacing(1);
    MapWorldTestAccess::AppendActor(w, &b, MAPOBJ_PARTY, 1);
    MapWorldTestAccess::AppendActor(w, &a, MAPOBJ_PARTY, 0);
    w.FullRedraw(-1);
    const uint16_t overlay = TilePixel(0, 7, 5 * 16 + 5);
    std::vector<uint16_t> scene(640 * 480, 0);
    auto sceneAt = [&](int x, int y) { return scene[size_t(y) * 640 + size_t(x)]; };

    // Foot at y 336 and beyond: in front of the overlay (its rows 320-335 count 16 lower).
    a.SetPosition(480, 360);
    b.SetPosition(480, 1000);
    w.DrawObjects(scene.data(), 16, 16);
    EXPECT_EQ(sceneAt(325, 165), CellColour(0, 0)) << "in front";
    // Foot at y 330: behind it.
    std::fill(scene.begin(), scene.end(), 0);
    MapWorldTestAccess::CopyWindow(w, scene.data(), 16, 16);
    a.SetPosition(480, 330);
    w.DrawObjects(scene.data(), 16, 16);
    EXPECT_EQ(sceneAt(325, 165), overlay) << "behind";
    EXPECT_EQ(sceneAt(325, 150), CellColour(0, 0)) << "the part above the overlay shows";
    // Two walkers overlapping: the lower one covers the higher one, though listed first.
    a.SetPosition(480, 400);
    b.SetPosition(480, 408);
    w.DrawObjects(scene.data(), 16, 16);
    EXPECT_EQ(sceneAt(325, 230), CellColour(0, 1));
    EXPECT_EQ(w.GetActorWalker(0), &b) << "the actor list keeps its order";
}

// Smooth scroll of -8 quarter cells: the origin moves left on the 4th and 8th frames and the
// window runs 12, 8, 4, 16, 12, 8, 4, 16; the scroll then ends.
TEST_F(MapRenderTest, SmoothScrollMovesTheWindowThenTheOrigin) {
    RenderedWorld r;
    r.Load(OverlayMap());
    MapWorld& w = *r.world;
    MapWorldTestAccess::SetPlayer(w, 0);
    MapWorldTestAccess::Party(w, 0).SetPosition(40 * 16, 30 * 16);
    w.StartScroll(-8, 0);
    w.SetWorldMode(WMODE_SCROLL);
    int vx0, vy0;
    w.GetViewOrigin(vx0, vy0);
    MemorySurface surface;
    const int expectedOx[8] = {12, 8, 4, 16, 12, 8, 4, 16};
    for (int frame = 0; frame < 8; ++frame) {
        w.EndScroll();
        EXPECT_EQ(w.GetWorldMode(), WMODE_SCROLL) << frame;
        w.PaintFrame(&surface, 0);
        int vx, vy;
        w.GetViewOrigin(vx, vy);
        EXPECT_EQ(vx, vx0 - (frame + 1) / 4) << frame;
        // The screen's first pixel is render-image pixel (ox, 16).
        EXPECT_EQ(surface.at(0, 0), r.image.GetBuffer()[16 * kRenderWidth + expectedOx[frame]]) << frame;
    }
    w.EndScroll();
    EXPECT_EQ(w.GetWorldMode(), WMODE_SCRIPT);
}

// A fade in shows 1/4 to 4/4 and a fade out 3/4 to black, extra paints never pass the end, and
// the end of the transition returns to world mode 0 with a full redraw; on a surface with long
// rows.
TEST_F(MapRenderTest, FadesStepByQuartersAndEnd) {
    RenderedWorld r;
    r.Load(OverlayMap());
    MapWorld& w = *r.world;
    PlaceView(w, 10, 10);
    MemorySurface surface(800);
    w.SetWorldMode(WMODE_FADEIN);
    for (int frame = 1; frame <= 6; ++frame) {
        w.PaintFrame(&surface, 0);
        const int step = frame < 4 ? frame : 4;
        const uint16_t source = r.image.GetBuffer()[16 * kRenderWidth + 16 + 100];
        EXPECT_EQ(surface.at(100, 0), ScaleColour(source, step, 4)) << frame;
        EXPECT_EQ(w.GetTransitionCounter(), step);
    }
    w.EndTransition();
    EXPECT_EQ(w.GetWorldMode(), WMODE_SCRIPT);
    w.SetWorldMode(WMODE_FADEOUT);
    for (int frame = 1; frame <= 4; ++frame) {
        w.PaintFrame(&surface, 0);
        EXPECT_EQ(w.GetTransitionCounter(), 4 - frame);
        const uint16_t source = r.image.GetBuffer()[16 * kRenderWidth + 16 + 100];
        EXPECT_EQ(surface.at(100, 0), ScaleColour(source, 4 - frame, 4)) << frame;
        if (frame < 4) {
            w.EndTransition();
            EXPECT_EQ(w.GetWorldMode(), WMODE_FADEOUT) << "not before the black frame";
        }
    }
    EXPECT_EQ(surface.at(100, 0), 0) << "black";
    EXPECT_EQ(surface.at(639, 479), 0);
    w.EndTransition();
    EXPECT_EQ(w.GetWorldMode(), WMODE_SCRIPT);
}

// The blend moves the old picture toward the new view a quarter at a time.
TEST_F(MapRenderTest, BlendMovesTheOldPictureTowardTheNewView) {
    RenderedWorld r;
    r.Load(OverlayMap());
    MapWorld& w = *r.world;
    PlaceView(w, 10, 10);
    MemorySurface surface;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) surface.at(x, y) = 0xFFFF;
    w.SetWorldMode(WMODE_BLENDIN);
    for (int frame = 1; frame <= 4; ++frame) {
        w.PaintFrame(&surface, 0);
        const uint16_t fresh = r.image.GetBuffer()[(16 + 7) * kRenderWidth + 16 + 9];
        EXPECT_EQ(surface.at(9, 7), BlendColour(fresh, 0xFFFF, frame, 4)) << frame;
    }
    w.EndTransition();
    EXPECT_EQ(w.GetWorldMode(), WMODE_SCRIPT);
}

// The saved screen holds the surface's picture and puts it back, whatever the pitch.
TEST_F(MapRenderTest, SavedScreenRoundTrips) {
    MapWorld& w = g_mapWorld;
    MemorySurface a(660), b(640);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) a.at(x, y) = uint16_t(x * 3 + y * 7);
    w.SaveScreen(&a);
    w.RestoreScreen(&b);
    for (int y = 0; y < 480; y += 37)
        for (int x = 0; x < 640; x += 31) ASSERT_EQ(b.at(x, y), a.at(x, y)) << x << "," << y;
    MemorySurface locked;
    locked.failLock = true;
    w.RestoreScreen(&locked);
    EXPECT_EQ(locked.unlocks, 0) << "a surface that cannot be locked is not drawn on";
}

// Where the map's far edges are in view the window is shifted against the view's origin, as it
// is part-way through a step: the pointer's cell, the box under it and the player's place on the
// screen are the ones drawn there. Each cell is found by its pixels on the painted screen.
TEST_F(MapRenderTest, ThePointerNamesTheCellDrawnUnderIt) {
    const int kW = 80, kH = 60;
    FixtureMap m(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) m.attribute(x, y) = 0x8000 | uint32_t(1 + (x + y * kW) % 200);
    m.boxes = {{0, 0, 1, 77, 57, 0}};
    RenderedWorld r;
    r.Load(m);
    MapWorld& w = *r.world;
    std::memset(&g_triggerFlags, 1, sizeof g_triggerFlags);
    g_walkFromX = g_walkFromY = g_walkToX = g_walkToY = -100;  // no walk marked in the view
    MapWorldTestAccess::SetPlayer(w, 0);
    w.SetWorldMode(WMODE_WALK);
    struct Case {
        const char* what;
        int playerX, playerY;                      // pixels
        std::vector<std::pair<int, int>> cells;    // cells to point at
    };
    const Case cases[] = {
        {"the bottom-right corner", 79 * 16, 59 * 16, {{79, 59}, {79, 40}, {60, 59}, {41, 31}}},
        {"part-way through a step", 40 * 16 + 8, 30 * 16 + 4, {{59, 44}, {21, 16}, {40, 30}}},
        {"the top-left corner", 0, 0, {{0, 0}, {39, 29}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapWorldTestAccess::Party(w, 0).SetPosition(c.playerX, c.playerY);
        w.CenterView(c.playerX >> 4, c.playerY >> 4);
        w.FullRedraw(-1);
        MemorySurface surface;
        w.PaintFrame(&surface, 0);
        int vx, vy;
        w.GetViewOrigin(vx, vy);
        // The top-left screen pixel of a cell: the place on the screen showing its 16 x 16 tile.
        auto drawnAt = [&](int cx, int cy) {
            const uint16_t* tile = r.image.GetBuffer() + size_t((cy - vy + 1) * 16) * kRenderWidth + (cx - vx + 1) * 16;
            for (int y = 0; y + 16 <= 480; ++y)
                for (int x = 0; x + 16 <= 640; ++x) {
                    bool same = true;
                    for (int i = 0; i < 16 * 16 && same; i += 17) same = surface.at(x + i % 16, y + i / 16) == tile[(i / 16) * kRenderWidth + i % 16];
                    if (same) return std::make_pair(x, y);
                }
            return std::make_pair(-1, -1);
        };
        for (const auto& [cx, cy] : c.cells) {
            SCOPED_TRACE(testing::Message() << "cell " << cx << "," << cy);
            const auto [sx, sy] = drawnAt(cx, cy);
            ASSERT_GE(sx, 0) << "the cell is drawn";
            for (const auto& [dx, dy] : {std::make_pair(0, 0), std::make_pair(15, 15), std::make_pair(8, 3)}) {
                FixedPointer pointer(sx + dx, sy + dy);
                EXPECT_EQ(w.HotSpotAtCursor(), 1 + (cx + cy * kW) % 200) << "pixel " << dx << "," << dy;
            }
            // Debug mode marks the cell under the pointer and names it in its second line.
            FixedPointer pointer(sx + 8, sy + 8);
            g_debugMode = 1;
            MemorySurface marked;
            w.PaintFrame(&marked, 0);
            g_debugMode = 0;
            EXPECT_EQ(marked.at(sx + 2, sy + 2), 0x001E) << "the marker's corner";
            ASSERT_GE(marked.texts.size(), 2u);
            const std::string named = "(" + std::to_string(cx) + "," + std::to_string(cy) + ")";
            EXPECT_NE(marked.texts[1].text.find(named), std::string::npos) << marked.texts[1].text;
        }
        int px, py;
        w.GetPlayerScreenPos(px, py);
        EXPECT_EQ(std::make_pair(px, py), drawnAt(c.playerX >> 4, c.playerY >> 4)) << "the player's place on the screen";
    }
    // The box's zone: 8 to 24 pixels right of its cell's left edge and 16 either side of its top.
    w.CenterView(79, 59);
    MapWorldTestAccess::Party(w, 0).SetPosition(79 * 16, 59 * 16);
    w.FullRedraw(-1);
    for (const auto& [dx, dy, lit] : {std::make_tuple(9, -15, true), std::make_tuple(23, 15, true), std::make_tuple(25, 0, false),
                                      std::make_tuple(-9, 0, false)}) {
        MemorySurface surface;
        w.PaintFrame(&surface, 0);  // the window stands at (0, 0): map pixel (x, y) is drawn at (x, y) - 16 * (40, 30)
        FixedPointer pointer(77 * 16 + dx - 40 * 16, 57 * 16 + dy - 30 * 16);
        w.PaintFrame(&surface, 0);
        EXPECT_EQ(w.GetHoveredMarker() == 10000, lit) << dx << "," << dy;
    }
    g_walkFromX = g_walkFromY = g_walkToX = g_walkToY = 0;
}
