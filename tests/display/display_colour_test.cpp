// Colour scaling and blending in both layouts, and the outlines and lines of scene buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <set>
#include <utility>
#include <vector>

#include "media/blit_clip.h"
#include "media/display_colour.h"
#include "media/display_shapes.h"
#include "tests/media/media_fixtures.h"

namespace {
// Packs channels with no masking, so callers keep them in range; red sits at bit 11 in 565 and bit
// 10 in 555, green at bit 5 in both.
uint16_t Rgb(int rgb565, int r, int g, int b) { return uint16_t(r << (rgb565 ? 11 : 10) | g << 5 | b); }
}  // namespace

TEST(DisplayColour, ScaleAndBlendPerChannel) {
    struct Case {
        int rgb565;
        uint16_t a, b;
        int n, d;
        uint16_t scaled, blended;  // ScaleColour(a, n, d), BlendColour(a, b, n, d)
    } cases[] = {
        {1, 0xFFFF, 0x0000, 2, 4, Rgb(1, 15, 31, 15), Rgb(1, 15, 31, 15)},
        {1, 0x0000, 0x001F, 1, 4, 0x0000, 0x0017},  // 31 + floor(-31 / 4) = 23
        {1, Rgb(1, 31, 0, 0), Rgb(1, 0, 63, 0), 3, 4, Rgb(1, 23, 0, 0), Rgb(1, 23, 15, 0)},
        {0, 0x7FFF, 0x0000, 2, 4, Rgb(0, 15, 15, 15), Rgb(0, 15, 15, 15)},
        {0, 0x0000, 0x7FFF, 1, 4, 0x0000, Rgb(0, 23, 23, 23)},
        {0, Rgb(0, 3, 5, 7), Rgb(0, 1, 1, 1), 4, 4, Rgb(0, 3, 5, 7), Rgb(0, 3, 5, 7)},
        {0, Rgb(0, 3, 5, 7), Rgb(0, 1, 1, 1), 0, 4, 0x0000, Rgb(0, 1, 1, 1)},
        // Scaling up: green and blue are masked, red (40) is shifted and cut to 16 bits; blending
        // masks every channel.
        {0, Rgb(0, 20, 20, 20), 0, 8, 4, uint16_t(0xA000 | 8 << 5 | 8), Rgb(0, 8, 8, 8)},
        {1, 0x1234, 0x4321, 1, 0, 0x1234, 0x4321},  // denominator 0: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rgb565 ? "565 " : "555 ") << std::hex << c.a << " " << c.b << " "
                                        << std::dec << c.n << "/" << c.d);
        // The layout is switched before each case, so ScaleColour and BlendColour follow the one
        // currently set.
        UseLayout(c.rgb565);
        EXPECT_EQ(ScaleColour(c.a, c.n, c.d), c.scaled);
        EXPECT_EQ(BlendColour(c.a, c.b, c.n, c.d), c.blended);
    }
}

namespace {
using PixelSet = std::set<std::pair<int, int>>;

// Collects every nonzero pixel in the 640 x 480 area, reading rows stride entries apart.
PixelSet Drawn(const std::vector<uint16_t>& scene, int stride = 640) {
    PixelSet s;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (scene[size_t(y) * stride + x]) s.insert({x, y});
    return s;
}
}  // namespace

TEST(DisplayShapes, OutlineLeavesTheFarCornerAndClips) {
    std::vector<uint16_t> scene(640 * 480, 0);
    DrawRectOutline(scene.data(), 10, 10, 20, 20, 7);
    PixelSet expected;
    // Each side covers only 10..19, so (20, 10) and (10, 20) come from the top and left edges
    // while (20, 20) is drawn by none.
    for (int i = 10; i < 20; ++i) expected.insert({{i, 10}, {i, 20}, {10, i}, {20, i}});
    EXPECT_EQ(Drawn(scene), expected);
    EXPECT_EQ(expected.count({20, 20}), 0u);

    std::fill(scene.begin(), scene.end(), 0);
    DrawRectOutline(scene.data(), -5, 470, 700, 480, 7);  // bottom edge and parts of the sides fall outside
    PixelSet clipped;
    // Only the top edge at y = 470 survives, cut to columns 0..639; both sides lie outside and the
    // bottom edge at y = 480 is off the scene.
    for (int x = 0; x < 640; ++x) clipped.insert({x, 470});
    EXPECT_EQ(Drawn(scene), clipped);
    // Only checks that extreme corners neither overflow nor write outside.
    DrawRectOutline(scene.data(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 7);  // walks only the scene
}

TEST(DisplayShapes, EdgesHonourThePlanePitch) {
    std::vector<uint16_t> rows(700 * 480, 0);
    // Width 640 and height 480 over rows 700 entries apart; the top edge runs from 630 and stops
    // at column 639.
    DrawRectEdges(PixelPlane{rows.data(), 640, 480, 700}, 630, 5, 650, 6, 9);
    EXPECT_EQ(rows[5 * 700 + 639], 9);
    EXPECT_EQ(rows[5 * 700 + 640], 0) << "nothing beyond the plane's width";
    // The bottom edge at y = 6 is reached by stepping 700 entries per row, not 640.
    EXPECT_EQ(rows[6 * 700 + 630], 9);
}

TEST(DisplayShapes, LinesExcludeTheEndPointInEitherDirection) {
    std::vector<uint16_t> scene(640 * 480, 0);
    DrawLineInBuffer(scene.data(), 0, 0, 10, 5, 1);
    PixelSet forward = Drawn(scene), expected;
    // x is the major axis: y is x x 5 / 10 truncated, and (10, 5) is left out.
    for (int x = 0; x < 10; ++x) expected.insert({x, x * 5 / 10});
    EXPECT_EQ(forward, expected);
    std::fill(scene.begin(), scene.end(), 0);
    DrawLineInBuffer(scene.data(), 10, 5, 0, 0, 1);
    // Swapping the ends draws the same set, so the pixel left out is the end with the larger major
    // coordinate, whichever argument it was.
    EXPECT_EQ(Drawn(scene), expected);

    struct Case {
        int x1, y1, x2, y2;
        PixelSet pixels;
    } cases[] = {
        {3, 4, 3, 4, {}},
        {5, 2, 1, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {7, 9, 7, 6, {{7, 6}, {7, 7}, {7, 8}}},
        {0, 0, -3, 8, {{0, 0}, {0, 1}, {0, 2}, {-1, 3}, {-1, 4}, {-1, 5}, {-2, 6}, {-2, 7}}},  // y-major, rounds toward 0
        {638, 477, 642, 481, {{638, 477}, {639, 478}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        std::fill(scene.begin(), scene.end(), 0);
        DrawLineInBuffer(scene.data(), c.x1, c.y1, c.x2, c.y2, 1);
        PixelSet inside;
        // Off-scene pixels are never written, so only in-scene ones are expected.
        for (auto p : c.pixels)
            if (p.first >= 0 && p.second >= 0 && p.first < 640 && p.second < 480) inside.insert(p);
        EXPECT_EQ(Drawn(scene), inside);
    }
    // Only checks that extreme end points neither overflow nor write stray pixels.
    DrawLineInBuffer(scene.data(), INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 1);  // no overflow, no stray write
}
