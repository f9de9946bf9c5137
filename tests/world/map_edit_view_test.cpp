// The editor's frame on memory surfaces: the view copied from the render image with the brush
// outline, the edited treasure box, single tiles and picker pages cut at the surface's edges, and
// the height overlay.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/video.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/world_render_fixture.h"
#include "world/map_world.h"
#include "world/tile_set.h"

namespace {

// Every test starts with tile banks filled by FillTileBanks(64) and ends with them cleared, so
// each test draws only from the banks it set up and leaves none behind.
class MapEditViewTest : public ::testing::Test {
protected:
    void SetUp() override { FillTileBanks(64); }
    void TearDown() override { ClearTileBanks(); }
};

TEST_F(MapEditViewTest, EditorViewShowsTheMapAndTheBrushOutline) {
    RenderedWorld r;
    FixtureMap m(45, 35);
    m.cell(0, 0).baseTile = 9;
    m.cell(1, 1).baseTile = 11;
    r.Load(m);
    r.world->SetViewCell(0, 0);
    // A 16-pixel cell grid puts (21, 23) inside cell (1, 1), which on the surface spans pixels 16
    // to 31 on both axes.
    FixedPointer pointer(16 + 5, 16 + 7);  // over cell (1, 1)
    MemorySurface surface(700);
    r.world->RenderEditorView(&surface);
    // Surface (5, 5) shows pixel 5 * 16 + 5 = 85 of tile 9, the local (5, 5) of cell (0, 0), so
    // cell (0, 0) starts at the surface origin.
    EXPECT_EQ(surface.at(5, 5), TilePixel(0, 9, 5 * 16 + 5));  // the render image from (16, 16)
    // The brush outline colour 0x001E appears from (18, 18) to at least (29, 30), inside cell (1,
    // 1).
    EXPECT_EQ(surface.at(18, 18), 0x001E);
    EXPECT_EQ(surface.at(29, 30), 0x001E);
    // (30, 30) is local pixel (14, 14) of cell (1, 1), index 14 * 16 + 14 = 238, and it still
    // holds the tile's colour.
    EXPECT_EQ(surface.at(30, 30), TilePixel(0, m.cell(1, 1).baseTile, 14 * 16 + 14));  // corner left undrawn
    // (17, 17) lies in the cell but outside the outline, so it shows the tile's local pixel (1,
    // 1).
    EXPECT_EQ(surface.at(17, 17), TilePixel(0, m.cell(1, 1).baseTile, 1 * 16 + 1));
}

TEST_F(MapEditViewTest, AnEditedBoxOnItsOwnCellCoversTheMapsBox) {
    RenderedWorld r;
    VIDEO sheet;  // a closed and an opened box, 64 x 64 cells, one colour but for the key pixel
    ASSERT_TRUE(sheet.Create(128, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) sheet.PutPixel(x, y, x % 64 || y ? 0x2345 : 0x0001);
    WriteTestFile("介面\\rep001.vd", std::string());  // makes the folder
    VdExtension cells{};
    cells.columns = 2, cells.rows = 1, cells.cellWidth = 64, cells.cellHeight = 64;
    sheet.SetExtHeader(cells);
    ASSERT_TRUE(sheet.SaveFile("介面\\rep001.vd", 0, 0, -1));
    // The world is built only after the sheet file exists, because its constructor reads the box
    // sheet.
    r.world = std::make_unique<MapWorld>();  // reads the box sheet
    r.world->BindRenderImage(&r.image);
    VIDEO loaded;  // the box's colour as the world reads it
    ASSERT_TRUE(loaded.LoadFile("介面\\rep001.vd"));
    // Buffer index 1 is pixel (1, 0), which is not a key pixel, so it gives the body colour as it
    // reads back after the save and load.
    const uint16_t boxColour = loaded.GetBuffer()[1];
    FixtureMap m(60, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) m.cell(x, y).baseTile = (x + y) % 64;
    // One closed box (weaponFlag 0, number 1, count 1, opened 0) on map cell (25, 20).
    m.boxes = {FixtureBox{0, 1, 1, 25, 20, 0}};
    r.Load(m);
    r.world->SetViewCell(5, 5);  // where selecting the box centres the view
    FixedPointer pointer(8, 8);
    MemorySurface plain, edited;
    r.world->RenderEditorView(&plain);
    ASSERT_NE(r.world->SelectObject(100, 0), nullptr);
    int vx, vy;
    r.world->GetViewCell(vx, vy);
    // vx * 100 + vy packs both view coordinates into one number; 505 means the view cell is still
    // (5, 5) after the selection.
    ASSERT_EQ(vx * 100 + vy, 505);
    r.world->RenderEditorView(&edited);
    int boxPixels = 0, changedOutsideCell = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            boxPixels += plain.at(x, y) == boxColour;
            // The box cell (25, 20) less the view cell (5, 5) is screen cell (20, 15), so pixels
            // 320..335 by 240..255.
            const bool inCell = x >= 20 * 16 && x < 21 * 16 && y >= 15 * 16 && y < 16 * 16;
            if (!inCell) changedOutsideCell += plain.at(x, y) != edited.at(x, y);
        }
    // 64 * 64 - 1 = 4095 is the whole 64 x 64 box less its one key pixel.
    EXPECT_GE(boxPixels, 64 * 64 - 1) << "the map's box is drawn";
    EXPECT_EQ(changedOutsideCell, 0) << "the edit copy lies where the map draws its box; only the outline is added";
}

TEST_F(MapEditViewTest, TilesAreCutAtEverySideOfTheSurface) {
    struct Case {
        int x, y;
        int firstX, firstY;  // surface pixel of the tile's first drawn pixel
        int tileColumn, tileRow;
        int drawnPixels;
    } cases[] = {
        {10, 20, 10, 20, 0, 0, 256}, {-8, -8, 0, 0, 8, 8, 64}, {636, 476, 636, 476, 0, 0, 16}, {-16, 0, 0, 0, 0, 0, 0},
        {640, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RenderedWorld r;
        MemorySurface surface;
        r.world->DrawTileAt(c.x, c.y, &surface, 5000 + 7);  // bank 5, cell 7
        int drawn = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) drawn += surface.at(x, y) != 0;
        EXPECT_EQ(drawn, c.drawnPixels) << c.x << "," << c.y;
        if (c.drawnPixels) {
            EXPECT_EQ(surface.at(c.firstX, c.firstY), TilePixel(4, 7, c.tileRow * 16 + c.tileColumn));
        }
    }
    RenderedWorld r;
    MemorySurface surface;
    // Tile numbers -1 and 15000, and tile 3 once the banks are cleared, must all leave the surface
    // untouched and its lock count at 0.
    for (int tile : {-1, 15000}) r.world->DrawTileAt(0, 0, &surface, tile);
    ClearTileBanks();
    r.world->DrawTileAt(0, 0, &surface, 3);  // no bank loaded
    EXPECT_EQ(surface.at(0, 0), 0);
    EXPECT_EQ(surface.locks, 0);
}

TEST_F(MapEditViewTest, PickerPagesShowTheirTilesUpToTheLast) {
    // At 40 columns by 30 rows, a page holds 1200 tiles, and 14999 = 12 * 1200 + 14 * 40 + 39. The
    // +1 index matches the sampled pixel, which is local (1, 0) of each tile.
    g_tileBanks[4][9999 * kCellPixelCount + 1] = 0x4321;  // tile 14999: page 12, row 14, column 39
    struct Case {
        int page, column, row;
        uint16_t pixel;  // at (column * 16 + 1, row * 16); 0x1234: left as it was
    } cases[] = {
        {0, 3, 0, TilePixel(0, 3, 1)}, {0, 0, 1, TilePixel(0, 40, 1)}, {4, 0, 5, TilePixel(4, 0, 1)},
        {4, 10, 5, TilePixel(4, 10, 1)}, {12, 39, 14, 0x4321}, {12, 0, 15, 0x1234}, {12, 39, 29, 0x1234},
    };
    for (const Case& c : cases) {
        MemorySurface surface;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) surface.at(x, y) = 0x1234;
        DrawTilePage(&surface, c.page);
        EXPECT_EQ(surface.at(c.column * 16 + 1, c.row * 16), c.pixel) << c.page << " " << c.column << "," << c.row;
    }
}

TEST_F(MapEditViewTest, HeightOverlayShowsEachCellsLayerHeight) {
    RenderedWorld r;
    FixtureMap m(45, 35);
    // int8_t(255) is a height of -1, which the overlay prints signed as "-1".
    m.cell(2, 3).overlays = {{1, int8_t(255), 33}};
    m.cell(4, 3).overlays = {{1, 6, 12}, {2, 9, 44}};
    r.Load(m);
    r.world->SetViewCell(0, 0);
    FixedPointer pointer(4 * 16 + 1, 3 * 16 + 1);
    MemorySurface surface;
    r.world->DrawEditorOverlay(4, 0, &surface);
    std::vector<std::string> texts;
    for (const auto& t : surface.texts) texts.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + " " + t.text);
    // The pointer's cell (4, 3) also gets its slot's tile number, 12, 8 pixels below its height.
    // Cell (2, 3) shows only its height.
    EXPECT_EQ(texts, (std::vector<std::string>{"32,48 -1", "64,48 6", "64,56 12"}));
    surface.texts.clear();
    // With 1 as the second argument the texts come from overlay slot 1 of cell (4, 3), whose
    // height is 9.
    r.world->DrawEditorOverlay(4, 1, &surface);
    ASSERT_EQ(surface.texts.size(), 2u);
    EXPECT_EQ(surface.texts[0].text, "9");
    surface.texts.clear();
    r.world->DrawEditorOverlay(3, 0, &surface);
    // Neither a first argument of 3 nor a slot number of 6, past the six overlay slots, writes any
    // text.
    r.world->DrawEditorOverlay(4, 6, &surface);
    EXPECT_TRUE(surface.texts.empty());
}

}  // namespace
