// The plain view render, the redraws around a walker, the editor's status line and what Debug
// mode draws over the frame, on one small map: real pixels of the render image and the surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/battle_rules.h"
#include "media/video.h"
#include "tests/media/media_fixtures.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/map_world_access.h"
#include "tests/world/world_render_fixture.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_debug.h"
#include "world/script_files.h"
#include "world/walker.h"

namespace {

// A 60 by 40 map of base tile 1; two cells near (30, 21) carry an overlay of height 3 (tile 7 in
// the row above the walker's cell, tile 8 in its row). The view's origin is (10, 10).
class MapViewDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseLayout(1);
        FillTileBanks(100);
        FixtureMap m(60, 40);
        for (FixtureCell& c : m.cells) c.baseTile = 1;
        m.cell(30, 20).overlays = {{0, 3, 7}};
        m.cell(30, 21).overlays = {{0, 3, 8}};
        r.Load(m);
        world().CenterView(30, 25);
        world().CenterView(30, 25);
        world().FullRedraw(-1);
        walker().SetPosition(480, 344);  // cell (30, 21)
    }
    void TearDown() override {
        ClearTileBanks();
        g_editInfoMode = 0;
        g_debugMode = 0;
    }
    MapWorld& world() { return *r.world; }
    Walker& walker() { return MapWorldTestAccess::Party(world(), 0); }
    // Pixel (i, j) of map cell (x, y) in the render image.
    uint16_t Cell(int x, int y, int i = 5, int j = 5) const {
        return r.image.GetBuffer()[((y - 10 + 1) * 16 + j) * kRenderWidth + (x - 10 + 1) * 16 + i];
    }
    void Scribble() { std::fill_n(r.image.GetBuffer(), kRenderWidth * kRenderHeight, uint16_t(0x1234)); }

    RenderedWorld r;
};

const uint16_t kBase = TilePixel(0, 1, 5 * 16 + 5);
const uint16_t kOverlayAbove = TilePixel(0, 7, 5 * 16 + 5);
const uint16_t kOverlayBeside = TilePixel(0, 8, 5 * 16 + 5);

}  // namespace

// EraseActor redraws the base tiles of rows cy - 3 to cy + 1 and columns cx - 2 to cx + 1, with
// the overlays higher than cy - row + 2; OccludeActor only those overlays higher than
// cy - row + 1.
TEST_F(MapViewDrawTest, EraseAndOccludeRedrawTheCellsAroundAWalker) {
    Scribble();
    world().EraseActor(&walker());
    EXPECT_EQ(Cell(28, 18), kBase) << "the block's top-left cell";
    EXPECT_EQ(Cell(31, 22), kBase) << "its bottom-right cell";
    EXPECT_EQ(Cell(27, 21), 0x1234) << "left of the block";
    EXPECT_EQ(Cell(32, 21), 0x1234) << "right of it";
    EXPECT_EQ(Cell(30, 17), 0x1234) << "above it";
    EXPECT_EQ(Cell(30, 23), 0x1234) << "below it";
    EXPECT_EQ(Cell(30, 20), kBase) << "height 3 is not above 21 - 20 + 2";
    EXPECT_EQ(Cell(30, 21), kOverlayBeside) << "height 3 is above 21 - 21 + 2";

    Scribble();
    world().OccludeActor(&walker());
    EXPECT_EQ(Cell(28, 18), 0x1234) << "no base tiles";
    EXPECT_EQ(Cell(30, 20), kOverlayAbove) << "height 3 is above 21 - 20 + 1";
    EXPECT_EQ(Cell(30, 21), kOverlayBeside);

    // Cells on the view's first row and column are not strictly inside it.
    walker().SetPosition(10 * 16 + 8, 12 * 16 + 8);  // cell (10, 12): rows 9-13, columns 8-11
    Scribble();
    world().EraseActor(&walker());
    EXPECT_EQ(Cell(10, 11), 0x1234) << "column 10 is the view's first";
    EXPECT_EQ(Cell(11, 10), 0x1234) << "row 10 is the view's first";
    EXPECT_EQ(Cell(11, 11), kBase);

    // EraseAllActors: every listed walker.
    walker().SetPosition(480, 344);
    MapWorldTestAccess::AppendActor(world(), &walker(), MAPOBJ_PARTY, 0);
    Scribble();
    world().EraseAllActors();
    EXPECT_EQ(Cell(29, 19), kBase);
}

// RenderView copies the window that follows the player onto the surface, with the objects and
// the editor's status line by g_editInfoMode.
TEST_F(MapViewDrawTest, RenderViewShowsThePlayersWindowAndTheStatusLine) {
    MapWorldTestAccess::SetPlayer(world(), 0);
    walker().SetPosition(30 * 16 + 6, 24 * 16 + 8);  // cell (30, 24): window (22, 8)
    int ox = -1, oy = -1;
    world().GetViewSourceOffset(ox, oy);
    ASSERT_EQ(ox, 22);
    ASSERT_EQ(oy, 8);
    const struct {
        int mode;
        std::vector<std::string> texts;
    } cases[] = {
        {0, {}},
        {1, {"X:30  Y:24", "X:30  Y:24 現在的高度(F7):2  樓層(F6):3"}},
        {2, {"X:30  Y:24 現在的高度(F7):2  樓層(F6):3"}},
    };
    g_editHeight = 2;
    g_editLayer = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        g_editInfoMode = c.mode;
        MemorySurface surface(700);
        world().RenderView(&surface, 0);
        const uint16_t* image = r.image.GetBuffer();
        for (const auto& p : {std::pair<int, int>{0, 0}, {639, 479}, {330, 170}})
            EXPECT_EQ(surface.at(p.first, p.second), image[(oy + p.second) * kRenderWidth + ox + p.first])
                << p.first << "," << p.second;
        std::vector<std::string> texts;
        for (const auto& t : surface.texts) {
            EXPECT_EQ(t.x, 64);
            EXPECT_EQ(t.y, 0);
            texts.push_back(t.text);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(surface.unlocks, surface.locks);
    }
    world().RenderView(nullptr, 0);  // nothing to draw on
}

// Debug mode: the pointer's cell and the walk's two cells outlined in the frame, and the three
// lines of text over it.
TEST_F(MapViewDrawTest, DebugModeMarksCellsAndWritesItsThreeLines) {
    FixedPointer pointer(100, 50);  // cell (6, 3) of the view: map cell (16, 13)
    g_walkFromX = 12;
    g_walkFromY = 14;
    g_walkToX = 20;
    g_walkToY = 18;
    g_encountersOn = 0;
    g_hpLossEnabled = 1;
    std::strcpy(g_messageFileLabel, "訊息檔 stage1.msg");
    g_debugMode = 1;
    MapWorldTestAccess::SetPlayer(world(), 0);
    walker().SetPosition(480, 400);  // the view's centre: window (16, 16), the view at the screen's corner
    int ox = -1, oy = -1;
    world().GetViewSourceOffset(ox, oy);
    ASSERT_EQ(ox, 16);
    ASSERT_EQ(oy, 16);
    world().SetWorldMode(WMODE_SCRIPT);
    MemorySurface surface;
    world().PaintFrame(&surface, 0);

    const struct {
        int x, y;
        uint16_t colour;
    } marks[] = {{6 * 16 + 2, 3 * 16 + 2, 0x001E}, {2 * 16 + 2, 4 * 16 + 2, 0xF000}, {10 * 16 + 2, 8 * 16 + 2, 0x03C0}};
    for (const auto& m : marks) {
        EXPECT_EQ(surface.at(m.x, m.y), m.colour) << m.x << "," << m.y;
        EXPECT_EQ(surface.at(m.x + 12, m.y + 11), m.colour) << "the outline's right edge";
        EXPECT_NE(surface.at(m.x + 5, m.y + 5), m.colour) << "an outline only";
    }
    char colour[16];
    std::snprintf(colour, sizeof colour, "%x", r.image.GetBuffer()[(50 + 16) * kRenderWidth + 100 + 16]);
    ASSERT_EQ(surface.texts.size(), 3u);
    EXPECT_EQ(surface.texts[0].text, std::string("地圖m.map 訊息檔 stage1.msg"));
    EXPECT_EQ(surface.texts[1].text,
              std::string("E加EX100 M加錢100 左上角(10,10)[滑鼠所指的點(16,13)劇本 ] 像點顏色") + colour);
    EXPECT_EQ(surface.texts[2].text, std::string("行走(12,14)往(20,18) 是否遇到怪物F12(0)  是否失血F6(1)"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(surface.texts[i].x, 10);
        EXPECT_EQ(surface.texts[i].y, 16 * i);
    }

    // Without Debug mode neither marks nor lines.
    g_debugMode = 0;
    MemorySurface plain;
    world().PaintFrame(&plain, 0);
    EXPECT_NE(plain.at(6 * 16 + 2, 3 * 16 + 2), 0x001E);
    EXPECT_TRUE(plain.texts.empty());
}
