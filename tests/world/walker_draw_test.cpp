// Walker drawing: which cell of the sheet lands where, keyed onto an image and depth-tested into
// the scene buffer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/video.h"
#include "media/video_display.h"
#include "media/video_pixels.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/world/walker_sheet_fixture.h"
#include "world/walker.h"

namespace {

const SheetLayout kSheet{4, 4, 8, 6, 4};
const SheetLayout kTwoHalf{4, 4, 8, 6, 8};
const SheetLayout kOneRow{4, 1, 8, 6, 4};

constexpr uint16_t kBackground = 0x0842;

// What a keyed draw of cell (column, row) leaves on a background pixel at (cx, cy) of the cell.
uint16_t DrawnPixel(int column, int row, int cx, int cy, uint16_t background, bool dark) {
    if ((cx == 0 && cy == 0) || (cx == kKeyInsideX && cy == kKeyInsideY)) return background;
    if (cx == kShadowX && cy == kShadowY) return HalfPixel(background, g_rgb565);
    uint16_t p = CellColour(column, row);
    return dark ? HalfPixel(p, g_rgb565) : p;
}

// Checks every pixel of a width x height buffer: cell (column, row) drawn with its top-left
// corner at (left, top) where drawable(x, y) allows it, the background everywhere else.
template <class Drawable>
void ExpectCell(const uint16_t* pixels, int width, int height, int left, int top, int column, int row, bool dark,
                Drawable drawable) {
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int cx = x - left, cy = y - top;
            bool inCell = cx >= 0 && cy >= 0 && cx < kSheet.cellWidth && cy < kSheet.cellHeight && drawable(x, y);
            uint16_t want = inCell ? DrawnPixel(column, row, cx, cy, kBackground, dark) : kBackground;
            if (pixels[x + y * width] != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << pixels[x + y * width] << ", want " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

void ExpectCell(const uint16_t* pixels, int width, int height, int left, int top, int column, int row) {
    ExpectCell(pixels, width, height, left, top, column, row, false, [](int, int) { return true; });
}

void ExpectUntouched(const uint16_t* pixels, int width, int height) {
    ExpectCell(pixels, width, height, 0, 0, 0, 0, false, [](int, int) { return false; });
}

// Every case runs on an RGB555 and an RGB565 display (the sheet's shadow word converts).
class WalkerDrawTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { UseLayout(GetParam()); }
    // A 40 x 30 image filled with the background.
    void FreshImage() {
        ASSERT_TRUE(image_.Create(40, 30));
        uint16_t* p = image_.GetBuffer();
        for (int i = 0; i < 40 * 30; ++i) p[i] = kBackground;
    }
    void SetUpWalker(Walker& w, const SheetLayout& layout, int twoHalf = 0) {
        WalkerSetup setup = MakeSetup("", kWalkStanding);
        setup.twoHalf = twoHalf;
        SetUpWithSheet(w, "sheet.vd", layout, setup);
    }

    // Sets walker up from layout, standing at (x, y) with a draw offset and, unless -1, a facing.
    void Place(Walker& w, const SheetLayout& layout, int x, int y, int offsetX, int offsetY, int facing) {
        SetUpWalker(w, layout);
        w.SetPosition(x, y);
        w.SetDrawOffsetX(offsetX);
        w.SetDrawOffsetY(offsetY);
        if (facing >= 0) w.SetFacing(facing);
    }

    ScopedWorkDir dir_;
    VIDEO image_;
};

TEST_P(WalkerDrawTest, DrawsTheCellOfFrameAndFacing) {
    struct Case {
        const char* name;
        int x, y, offsetX, offsetY, originX, originY;
        int facing, ticks;  // ticks walking down-right, after the facing was set
        int left, top, column, row;
    };
    const Case cases[] = {
        {"first cell at the foot point", 30, 70, 0, 0, 0, 0, -1, 0, 14, 6, 0, 0},
        {"draw offset and origin", 30, 70, 3, -2, 10, 4, -1, 0, 7, 0, 0, 0},
        {"facing picks the row", 30, 70, 0, 0, 0, 0, 2, 0, 14, 6, 0, 2},
        {"walking picks the column", 30, 70, 0, 0, 0, 0, -1, 2, 22, 14, 3, 1},
        {"clipped at the top left", 12, 62, 0, 0, 0, 0, -1, 0, -4, -2, 0, 0},
        {"clipped at the bottom right", 50, 90, 0, 0, 0, 0, -1, 0, 34, 26, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walker w;
        Place(w, kSheet, c.x, c.y, c.offsetX, c.offsetY, c.facing);
        w.SetTarget(c.x + 64, c.y + 64);
        for (int i = 0; i < c.ticks; ++i) w.Tick();
        FreshImage();
        w.DrawToImage(image_, c.originX, c.originY);
        ExpectCell(image_.GetBuffer(), 40, 30, c.left, c.top, c.column, c.row);

        FreshImage();
        w.DrawToImageEx(image_, c.originX, c.originY, 99);
        ExpectCell(image_.GetBuffer(), 40, 30, c.left, c.top, c.column, c.row);
    }
}

TEST_P(WalkerDrawTest, TwoHalfSheetTakesTheSelectedHalf) {
    Walker w;
    SetUpWalker(w, kTwoHalf, 1);
    w.SetPosition(30, 70);
    w.SetTarget(46, 86);
    w.Tick();  // frame 1
    FreshImage();
    w.DrawToImage(image_, 0, 0);  // a new walker shows the second half
    ExpectCell(image_.GetBuffer(), 40, 30, 18, 10, 5, 1);
    w.UseFirstHalf();
    FreshImage();
    w.DrawToImage(image_, 0, 0);
    ExpectCell(image_.GetBuffer(), 40, 30, 18, 10, 1, 1);
    w.UseSecondHalf();
    FreshImage();
    w.DrawToImage(image_, 0, 0);
    ExpectCell(image_.GetBuffer(), 40, 30, 18, 10, 5, 1);
}

TEST_P(WalkerDrawTest, DrawsNothingOutsideTheSheet) {
    struct Case {
        const char* name;
        SheetLayout layout;
        int facing;   // set before drawing; -1 none
        int steps;    // 4-pixel steps down-right (facing 1) before drawing
        bool hide;
    };
    const Case cases[] = {
        {"hidden", kSheet, -1, 0, true},
        {"frame beyond the columns", kOneRow, 6, 0, false},
        {"facing beyond the rows", kOneRow, -1, 1, false},
        {"header claims more columns than the pixels hold", {8, 4, 8, 6, 4}, -1, 3, false},  // frame 5
        {"header claims more rows than the pixels hold", {4, 8, 8, 6, 4, 2}, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walker w;
        Place(w, c.layout, 30, 70, 0, 0, c.facing);
        w.SetTarget(94, 134);
        for (int i = 0; i < c.steps; ++i) w.Tick();
        if (c.hide) w.Hide();
        FreshImage();
        w.DrawToImage(image_, 0, 0);
        ExpectUntouched(image_.GetBuffer(), 40, 30);
    }

    // A walker set up again from a sheet that is missing draws nothing, not the old sheet.
    Walker w;
    SetUpWalker(w, kSheet);
    w.SetPosition(30, 70);
    EXPECT_FALSE(w.Setup(MakeSetup("missing.vd", kWalkStanding)));
    FreshImage();
    w.DrawToImage(image_, 0, 0);
    ExpectUntouched(image_.GetBuffer(), 40, 30);
}

// A 640 x 480 scene buffer and the 672 x 512 depth map of the world's render image.
struct Scene {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(kSceneWidth * kSceneHeight, kBackground);
    std::vector<int32_t> depth = std::vector<int32_t>(kDepthMapWidth * kDepthMapHeight, 0x6F6F6F6F);  // a fresh map
};

TEST_P(WalkerDrawTest, DepthDrawPlacesTheCellInTheScene) {
    struct Case {
        const char* name;
        int x, y, viewX, viewY, dx, dy, offsetX;
        int facing;
        int left, top, column, row;
    };
    const Case cases[] = {
        {"at the view origin", 100, 200, 0, 0, 0, 0, 0, -1, 116, 152, 0, 0},
        {"view origin and scroll shift", 400, 300, 160, 96, 8, 4, 2, 3, 250, 152, 0, 3},
        {"partly left of the scene", 0, 100, 24, 0, 0, 0, 0, -1, -8, 52, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walker w;
        Place(w, kSheet, c.x, c.y, c.offsetX, 0, c.facing);
        Scene scene;
        w.DrawDepth(scene.pixels.data(), c.viewX, c.viewY, c.dx, c.dy, scene.depth.data(), 0);
        ExpectCell(scene.pixels.data(), kSceneWidth, kSceneHeight, c.left, c.top, c.column, c.row);
    }
}

TEST_P(WalkerDrawTest, DepthDrawHidesBehindNearerPixels) {
    Walker w;
    SetUpWalker(w, kSheet);
    const int x = 100, y = 200, dx = 8, dy = 4;
    w.SetPosition(x, y);
    Scene scene;
    const int left = x - dx + 16, top = y - dy - 48;
    const int threshold = 50000 - y;  // the walker's depth
    // Columns 0-2 of the cell lie behind something nearer; column 3 is exactly as near.
    for (int cy = 0; cy < kSheet.cellHeight; ++cy) {
        for (int cx = 0; cx < 4; ++cx) {
            int at = (left + cx + dx) + (top + cy + dy) * kDepthMapWidth;
            scene.depth[at] = (cx < 3 ? threshold - 1 : threshold) | (2 << 24);
        }
    }
    const std::vector<int32_t> before = scene.depth;
    w.DrawDepth(scene.pixels.data(), 0, 0, dx, dy, scene.depth.data(), 0);
    ExpectCell(scene.pixels.data(), kSceneWidth, kSceneHeight, left, top, 0, 0, false,
               [&](int px, int) { return px - left >= 3; });
    EXPECT_EQ(scene.depth, before);  // the map is only read

    Scene dark;
    w.DrawDepth(dark.pixels.data(), 0, 0, dx, dy, dark.depth.data(), 1);
    ExpectCell(dark.pixels.data(), kSceneWidth, kSceneHeight, left, top, 0, 0, true, [](int, int) { return true; });
}

TEST_P(WalkerDrawTest, DepthDrawWrapsFrameAndFacing) {
    Walker w;
    SetUpWalker(w, kOneRow);
    w.SetPosition(100, 200);
    w.SetFacing(6);  // one row: frame 6, shown as column 6 modulo 4
    Scene scene;
    w.DrawDepth(scene.pixels.data(), 0, 0, 0, 0, scene.depth.data(), 0);
    ExpectCell(scene.pixels.data(), kSceneWidth, kSceneHeight, 116, 152, 2, 0);

    w.SetTarget(116, 216);  // facing 1 on a one-row sheet: row 1 modulo 1
    w.Tick();
    Scene walked;
    w.DrawDepth(walked.pixels.data(), 0, 0, 0, 0, walked.depth.data(), 0);
    ExpectCell(walked.pixels.data(), kSceneWidth, kSceneHeight, 120, 156, w.Frame(), 0);

    w.Hide();
    Scene hidden;
    w.DrawDepth(hidden.pixels.data(), 0, 0, 0, 0, hidden.depth.data(), 0);
    ExpectUntouched(hidden.pixels.data(), kSceneWidth, kSceneHeight);

    Walker empty;  // never set up: no sheet
    empty.DrawDepth(hidden.pixels.data(), 0, 0, 0, 0, hidden.depth.data(), 0);
    ExpectUntouched(hidden.pixels.data(), kSceneWidth, kSceneHeight);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WalkerDrawTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "Rgb565" : "Rgb555"; });

}  // namespace
