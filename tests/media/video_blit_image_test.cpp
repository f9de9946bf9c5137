// VIDEO blits into images, against the per-pixel model for every clipping case and both layouts:
// keyed and shadowed blits, the window copies, pastes, cells, fills, the swap and the depth cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "media/video.h"
#include "media/video_display.h"
#include "tests/media/blit_reference.h"
#include "tests/media/media_fixtures.h"

namespace {
// Destination images: wider than the source, so it can land whole.
constexpr int kDstW = 45, kDstH = 6;

using RefRule = std::function<uint16_t(uint16_t s, uint16_t d)>;
using ImageBlit = std::function<void(VIDEO& dst, const VIDEO& src, const RefGeometry& g, int key)>;

// Runs blit for every placement, key and layout and compares the destination with the model.
// rule(key) gives the per-pixel rule once the key is resolved.
void CheckInBothLayouts(const ImageBlit& blit, const std::function<RefRule(uint16_t key, int rgb565)>& rule,
                        const std::vector<int>& keys) {
    // Each pass sets the layout with UseLayout and hands the same rgb565 value to the rule, so the
    // model halves colours in the layout the blit ran under; 1 (RGB565) is checked before 0
    // (RGB555).
    for (int rgb565 : {1, 0}) {
        UseLayout(rgb565);
        RefPicture source = Source();
        // Each geometry carries a source rectangle l, t, r, b, a destination corner x, y and a
        // name for the trace; the destination is kDstW x kDstH.
        for (const RefGeometry& g : RefGeometries(kSourceWidth, kSourceHeight, kDstW, kDstH))
            for (int key : keys) {
                SCOPED_TRACE(g.name + " key " + std::to_string(key) + (rgb565 ? " RGB565" : " RGB555"));
                // Both images are rebuilt for every case, so one case's writes never carry into
                // the next.
                VIDEO src, dst;
                Fill(src, source);
                // The same starting picture fills dst and seeds expected. RefBlit then changes
                // expected in place, so pixels outside the clipped block must match their starting
                // values on both sides.
                RefPicture expected = Destination(kDstW, kDstH);
                Fill(dst, expected);
                blit(dst, src, g, key);
                // The key is resolved through RefKey with the rectangle's top-left corner, because
                // key 1 stands for the rectangle's first pixel rather than the literal value 1.
                // The rule is built only after the blit has run.
                RefRule perPixel = rule(RefKey(source, key, g.l, g.t), rgb565);
                // The model clips to the whole destination image; the adapter drops the
                // destination coordinates because these image rules depend only on the source and
                // destination values.
                RefBlit(source, g.l, g.t, g.r, g.b, expected, {0, 0, kDstW, kDstH}, g.x, g.y,
                        [&](uint16_t s, uint16_t d, int, int) { return perPixel(s, d); });
                ExpectSamePixels(Picture(dst), expected);
                // Stopping at the first failing case keeps a broken blit to one report instead of
                // one for every placement, key and layout.
                if (::testing::Test::HasFailure()) return;
            }
    }
}

// CheckInBothLayouts with each set of row loops.
void CheckAgainstModel(const ImageBlit& blit, const std::function<RefRule(uint16_t key, int rgb565)>& rule,
                       const std::vector<int>& keys) {
    // ForEachLoopSet calls the callback once for each set of row loops, so every clipping case and
    // layout runs under each of them.
    ForEachLoopSet([&] { CheckInBothLayouts(blit, rule, keys); });
}
}  // namespace

TEST(ImageBlits, KeyedShadowBlitsMatchTheModel) {
    auto rule = [](uint16_t key, int rgb565) -> RefRule {
        // Pixels equal to neither the shadow colour nor the key are copied unchanged, and key
        // pixels leave the destination as it was.
        return [=](uint16_t s, uint16_t d) { return s == g_shadowKey ? RefHalf(d, rgb565) : (s == key ? d : s); };
    };
    // A key equal to the shadow colour still halves: the shadow test comes first.
    std::vector<int> keys = {1, 0, 0x0F0F, 0x07C0, 0x03E0};
    CheckAgainstModel([](VIDEO& d, const VIDEO& s, const RefGeometry& g,
                         int key) { d.BlitFrom(g.x, g.y, s, g.l, g.t, g.r, g.b, key); },
                      rule, keys);
    // BlitFromKeyed is checked against the very same rule as BlitFrom, so its extra argument 99
    // must not change any pixel for these placements.
    CheckAgainstModel([](VIDEO& d, const VIDEO& s, const RefGeometry& g,
                         int key) { d.BlitFromKeyed(g.x, g.y, s, g.l, g.t, g.r, g.b, key, 99); },
                      rule, keys);
}

TEST(ImageBlits, WindowCopiesMatchTheModel) {
    // Every placement RefGeometries yields, including those clipped away entirely, must make
    // CopyKeyed report true.
    CheckAgainstModel([](VIDEO& d, const VIDEO& s, const RefGeometry& g,
                         int key) { EXPECT_TRUE(d.CopyKeyed(g.x, g.y, s, g.l, g.t, g.r, g.b, key)); },
                      [](uint16_t key, int) -> RefRule { return [=](uint16_t s, uint16_t d) { return s == key ? d : s; }; },
                      {1, 0, 0x0F0F});
    CheckAgainstModel([](VIDEO& d, const VIDEO& s, const RefGeometry& g,
                         int key) { EXPECT_TRUE(d.CopyKeyedShadow(g.x, g.y, s, g.l, g.t, g.r, g.b, key)); },
                      [](uint16_t key, int) -> RefRule {
                          return [=](uint16_t s, uint16_t d) {
                              // The halving here always uses RGB555 (layout 0), whatever layout
                              // the pass runs under, and a pixel matching either the shadow colour
                              // or the key is treated the same way.
                              return (s == g_shadowKey || s == key) ? RefHalf(d, 0) : s;
                          };
                      },
                      {1, 0x0F0F});
    CheckAgainstModel([](VIDEO& d, const VIDEO& s, const RefGeometry& g,
                         int key) { EXPECT_TRUE(d.CopyDark(g.x, g.y, s, g.l, g.t, g.r, g.b, key)); },
                      [](uint16_t key, int rgb565) -> RefRule {
                          return [=](uint16_t s, uint16_t d) {
                              // The halving comes after the choice. A key or shadow pixel halves
                              // the destination, and any other pixel halves the source itself,
                              // both in the active layout.
                              return RefHalf((s == g_shadowKey || s == key) ? d : s, rgb565);
                          };
                      },
                      {1, 0x0F0F});
    // CopyOpaque takes no key, so the single key 0 only gives one pass. A source pixel of 0 is
    // written as 1, so no copied pixel ends up 0.
    CheckAgainstModel([](VIDEO& d, const VIDEO& s, const RefGeometry& g,
                         int) { EXPECT_TRUE(d.CopyOpaque(g.x, g.y, s, g.l, g.t, g.r, g.b)); },
                      [](uint16_t, int) -> RefRule { return [](uint16_t s, uint16_t) { return s == 0 ? 1 : s; }; },
                      {0});
    // PasteRect is a plain clipped copy with no key and no shadow.
    CheckAgainstModel([](VIDEO& d, const VIDEO& s, const RefGeometry& g,
                         int) { d.PasteRect(g.x, g.y, s, g.l, g.t, g.r, g.b); },
                      [](uint16_t, int) -> RefRule { return [](uint16_t s, uint16_t) { return s; }; }, {0});
}

TEST(ImageBlits, KeyOneIsTheRectanglesFirstPixel) {
    UseLayout(1);
    VIDEO src, dst;
    RefPicture source(3, 2);
    source.pixels = {0x0001, 0x1234, 0x1234, 0x0000, 0x1234, 0x5555};
    Fill(src, source);
    Fill(dst, RefPicture(3, 2, 0x7777));
    dst.BlitFrom(0, 0, src, 1, 0, 3, 2, 1);  // top-left of the rectangle is 0x1234
    // The rectangle l=1..3, t=0..2 is the 2 x 2 block 0x1234, 0x1234 / 0x1234, 0x5555. Key 1
    // resolves to 0x1234, so only 0x5555 lands, at destination (1, 1), which is index 4.
    EXPECT_EQ(Picture(dst).pixels, (std::vector<uint16_t>{0x7777, 0x7777, 0x7777, 0x7777, 0x5555, 0x7777}));
    Fill(dst, RefPicture(3, 2, 0x7777));
    dst.BlitFrom(0, 0, src, 0, 0, 3, 2, 0);  // key 0 skips 0 only
    // 0x0001 is drawn and only the 0x0000 at (0, 1) is skipped, so key 0 is taken literally and is
    // not resolved to the first pixel.
    EXPECT_EQ(Picture(dst).pixels, (std::vector<uint16_t>{0x0001, 0x1234, 0x1234, 0x7777, 0x1234, 0x5555}));
}

TEST(ImageBlits, CopyDarkHalvesInTheImagesOwnLayout) {
    UseLayout(1);
    VIDEO src, dst;
    Fill(src, RefPicture(1, 1, 0xFFFF));
    Fill(dst, RefPicture(1, 1, 0));
    ASSERT_TRUE(dst.CopyDark(0, 0, src, 0, 0, 1, 1, 0));
    EXPECT_EQ(dst.GetBuffer()[0], RefHalf(0xFFFF, 1));
    // An image marked RGB555 (a DIB capture) halves in RGB555 fashion even on an RGB565 display.
    uint16_t dib[2] = {0, 0};
    // The rectangle (0,0)-(0,0) has no area, so this call only marks dst as RGB555. The pixel
    // halved below is still the one CopyDark writes.
    ASSERT_TRUE(dst.CopyFromDib(dib, 0, 0, 0, 0, 0, 0, 1, 1));
    ASSERT_EQ(dst.GetLayout(), 0);
    ASSERT_TRUE(dst.CopyDark(0, 0, src, 0, 0, 1, 1, 0));
    EXPECT_EQ(dst.GetBuffer()[0], RefHalf(0xFFFF, 0));
}

TEST(ImageBlits, SwapExchangesBlocksAndIsItsOwnInverse) {
    UseLayout(1);
    for (const RefGeometry& g : RefGeometries(kDstW, kDstH, kDstW, kDstH)) {
        SCOPED_TRACE(g.name);
        RefPicture start = Destination(kDstW, kDstH);
        VIDEO image;
        Fill(image, start);
        // Swapping within one image lets the two blocks overlap, and the model below must follow
        // the same pixel order as SwapRect to predict the result.
        image.SwapRect(g.l, g.t, g.r, g.b, g.x, g.y, 0, 0);
        RefPicture expected = start;
        // For each destination pixel, in row-major order, the model swaps the current expected
        // source pixel with the destination value and returns the old source value. Because it
        // reads expected rather than start, overlapping blocks chain the same way a sequential
        // swap would.
        RefBlit(start, g.l, g.t, g.r, g.b, expected, {0, 0, kDstW, kDstH}, g.x, g.y, [&](uint16_t, uint16_t d, int dx, int dy) {
            // The destination is mapped back to the source as dx - x + l, worked in 64 bits so
            // that extreme placements can't overflow int.
            int64_t sx = int64_t(dx) - g.x + g.l, sy = int64_t(dy) - g.y + g.t;
            std::swap(expected.at(int(sx), int(sy)), d);  // the model swaps in the same row-major order
            return d;
        });
        ExpectSamePixels(Picture(image), expected);
    }
    VIDEO image;
    RefPicture start = Destination(7, 6);
    Fill(image, start);
    // The blocks (0..3, 0..2) and (4..7, 3..5) don't overlap, so swapping twice must restore the
    // starting picture exactly.
    image.SwapRect(0, 0, 3, 2, 4, 3, 0, 0);
    image.SwapRect(0, 0, 3, 2, 4, 3, 0, 0);
    EXPECT_EQ(Picture(image).pixels, start.pixels);
}

TEST(ImageBlits, FillsAreClippedToTheImage) {
    UseLayout(1);
    struct Case {
        const char* name;
        int l, t, r, b;
    } cases[] = {{"inside", 1, 1, 3, 2},         {"beyond every edge", -3, -2, 20, 20}, {"left part", -5, 2, 1, 4},
                 {"outside", 7, 0, 9, 6},         {"inverted", 4, 4, 1, 1},              {"extreme", INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VIDEO image, source;
        Fill(source, RefPicture(1, 1, 5));
        RefPicture expected = Destination(7, 6);
        Fill(image, expected);
        image.FillRect(c.l, c.t, c.r, c.b, 0xABCD);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                if (x >= c.l && x < c.r && y >= c.t && y < c.b) expected.at(x, y) = 0xABCD;
        ExpectSamePixels(Picture(image), expected);
        // EraseRect zeroes a block of the rectangle's size placed at (x, y) = (l, t).
        int w = int(std::min<int64_t>(int64_t(c.r) - c.l, INT_MAX)), h = int(std::min<int64_t>(int64_t(c.b) - c.t, INT_MAX));
        image.EraseRect(c.l, c.t, source, 0, 0, w, h, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                if (x >= c.l && x < int64_t(c.l) + w && y >= c.t && y < int64_t(c.t) + h) expected.at(x, y) = 0;
        ExpectSamePixels(Picture(image), expected);
    }
    VIDEO image;
    Fill(image, Destination(3, 3));
    image.Clear();
    // Clear must zero all nine pixels of the 3 x 3 image.
    EXPECT_EQ(Picture(image).pixels, std::vector<uint16_t>(9, 0));
}

TEST(ImageBlits, CellsAreCutAtEveryEdge) {
    UseLayout(0);
    RefPicture cell(16, 16);
    cell.pixels = PixelRamp(256, 0x0100);
    // A 0 and a shadow-colour pixel are planted in the cell. The shadow kind skips or halves them,
    // while the other two kinds must copy them as they are.
    cell.at(3, 2) = 0;
    cell.at(5, 5) = g_shadowKey;
    cell.at(15, 15) = 0;
    struct Place {
        int x, y;
    } places[] = {{2, 1}, {-3, -5}, {10, 8}, {-16, 0}, {20, 18}, {INT_MIN, INT_MAX}, {-15, -15}};
    for (const Place& p : places) {
        SCOPED_TRACE("cell at " + std::to_string(p.x) + "," + std::to_string(p.y));
        for (int kind = 0; kind < 3; ++kind) {
            VIDEO image;
            RefPicture expected = Destination(20, 18);
            Fill(image, expected);
            if (kind == 0) image.PutCell(p.x, p.y, cell.pixels.data());
            // PutCellWords is checked with the same copy rule as PutCell, so the argument 7 must
            // not change what lands.
            if (kind == 1) image.PutCellWords(p.x, p.y, cell.pixels.data(), 7);
            if (kind == 2) image.PutCellShadow(p.x, p.y, cell.pixels.data());
            RefBlit(cell, 0, 0, 16, 16, expected, {0, 0, 20, 18}, p.x, p.y, [&](uint16_t s, uint16_t d, int, int) {
                if (kind < 2) return s;
                // In the shadow kind, 0 is transparent and the shadow colour halves the
                // destination in RGB555, which is the layout set for this test.
                return s == 0 ? d : (s == g_shadowKey ? RefHalf(d, 0) : s);
            });
            ExpectSamePixels(Picture(image), expected);
        }
    }
}

TEST(ImageBlits, DepthCellDrawsByDepthAndLayer) {
    UseLayout(1);
    const int w = 40, h = 36;
    RefPicture cell(16, 16, 0x1111);
    cell.at(0, 0) = 0;
    cell.at(1, 0) = 0x07C0;  // the three halving colours
    cell.at(2, 0) = 0x0FC1;
    cell.at(3, 0) = 0x17C2;
    std::vector<int32_t> map(size_t(w) * h);
    // Each int32 entry becomes 0x6F6F6F6F. The checks below show that such an entry lets every
    // pixel of the first cell draw.
    std::memset(map.data(), 0x6F, map.size() * 4);
    VIDEO image;
    Fill(image, RefPicture(w, h, 0x7BEF));
    // On a fresh map every pixel draws; the new entry is layer << 24 | low 24 bits of the depth.
    image.PutCellDepth(4, 2, cell.pixels.data(), map.data(), 1, 2, 100);
    // The arguments above are elevation 1, layer 2 and originY 100, so the new depth is 50000 - (2
    // + 100 + 16) = 49882, stored with layer 2 in the top byte.
    const int32_t first = 50000 - (2 + 100 + 16 * 1);
    const int32_t firstEntry = int32_t(2u << 24 | (uint32_t(first) & 0xFFFFFF));
    // Cell pixel (0, 0) is 0 and lands at (4, 2), where it must leave both the image and the map
    // untouched.
    EXPECT_EQ(image.GetBuffer()[4 + 2 * w], 0x7BEF) << "source 0 draws nothing";
    EXPECT_EQ(map[4 + 2 * w], 0x6F6F6F6F);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(image.GetBuffer()[4 + i + 2 * w], RefHalf(0x7BEF, 1)) << i;
        EXPECT_EQ(map[4 + i + 2 * w], 0x6F6F6F6F) << "halving leaves the map";
    }
    // Cell pixel (4, 0) is a plain colour, so it draws and writes the entry.
    EXPECT_EQ(image.GetBuffer()[4 + 4 + 2 * w], 0x1111);
    EXPECT_EQ(map[4 + 4 + 2 * w], firstEntry);
    // (19, 17) is the cell's bottom-right pixel (4 + 15, 2 + 15), and it carries the same entry as
    // the top row, so one depth covers the whole cell.
    EXPECT_EQ(map[19 + 17 * w], firstEntry);

    // A second cell draws only where new - 128 x layer <= stored depth + 128 x stored layer
    // (49882 + 128 x 2 = 50138); new = 50000 - (2 + originY + 16 x elevation).
    struct Case {
        const char* name;
        int elevation, layer, originY;
        bool draws;
    } cases[] = {
        {"nearer", 1, 2, 100, true},
        {"layer 2 at the boundary", 1, 2, -412, true},  // new 50394, 50394 - 256 = 50138
        {"layer 2 past the boundary", 1, 2, -413, false},
        {"layer 0 at the boundary", 1, 0, -156, true},  // new 50138
        {"layer 0 past the boundary", 1, 0, -157, false},
        {"layer -1 at the boundary", 1, -1, -28, true},  // new 50010, 50010 + 128 = 50138
        {"layer -1 past the boundary", 1, -1, -29, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VIDEO again;
        Fill(again, RefPicture(w, h, 0x7BEF));
        // Each case starts from a copy of the map left by the first cell, so the stored entry at
        // (8, 5) is always firstEntry, which is depth 49882 at layer 2.
        std::vector<int32_t> copy = map;
        RefPicture second(16, 16, 0x2222);
        again.PutCellDepth(4, 2, second.pixels.data(), copy.data(), c.elevation, c.layer, c.originY);
        // (8, 5) is cell pixel (4, 3), and the second cell is 0x2222 throughout, so this pixel
        // shows whether the depth test passed.
        EXPECT_EQ(again.GetBuffer()[8 + 5 * w] == 0x2222, c.draws);
        int64_t depth = 50000 - (2 + c.originY + 16 * int64_t(c.elevation));
        int32_t entry = int32_t(uint32_t(c.layer) << 24 | (uint32_t(depth) & 0xFFFFFF));
        // A refused draw must also leave the map entry as it was.
        EXPECT_EQ(copy[8 + 5 * w], c.draws ? entry : firstEntry);
    }

    // Cut at the image's edges, with the map indexed by the image's width.
    VIDEO edge;
    Fill(edge, RefPicture(w, h, 0x7BEF));
    std::vector<int32_t> fresh(size_t(w) * h);
    std::memset(fresh.data(), 0x6F, fresh.size() * 4);
    // The cell at (36, -6) covers x 36..51 and y -6..9, which clips to x 36..39 and y 0..9 of the
    // 40 x 36 image.
    edge.PutCellDepth(w - 4, -6, cell.pixels.data(), fresh.data(), 0, 0, 0);
    // (39, 9) is cell pixel (3, 15), a plain 0x1111, at the last row the cell reaches.
    EXPECT_EQ(edge.GetBuffer()[(w - 1) + 9 * w], 0x1111);
    // Row 10 lies below the clipped cell and (35, 0) lies left of it, so both keep the fill
    // colour.
    EXPECT_EQ(edge.GetBuffer()[(w - 1) + 10 * w], 0x7BEF);
    EXPECT_EQ(edge.GetBuffer()[(w - 5) + 0 * w], 0x7BEF);
}

TEST(ImageBlits, EmptyImagesDrawNothing) {
    UseLayout(1);
    VIDEO empty, image;
    Fill(image, Destination(4, 4));
    const RefPicture before = Picture(image);
    // These three return nothing, so they are checked through the unchanged pixels further down.
    image.PasteRect(0, 0, empty, 0, 0, 4, 4);
    image.BlitFrom(0, 0, empty, 0, 0, 4, 4, 1);
    image.EraseRect(0, 0, empty, 0, 0, 4, 4, 0);
    // Each copy from an empty source must report false.
    EXPECT_FALSE(image.CopyOpaque(0, 0, empty, 0, 0, 4, 4));
    EXPECT_FALSE(image.CopyKeyed(0, 0, empty, 0, 0, 4, 4, 1));
    EXPECT_FALSE(image.CopyKeyedShadow(0, 0, empty, 0, 0, 4, 4, 1));
    EXPECT_FALSE(image.CopyDark(0, 0, empty, 0, 0, 4, 4, 1));
    EXPECT_EQ(Picture(image).pixels, before.pixels);
    // An empty destination must refuse as well, and none of the calls after it may give the empty
    // image a buffer.
    EXPECT_FALSE(empty.CopyOpaque(0, 0, image, 0, 0, 4, 4));
    empty.BlitFrom(0, 0, image, 0, 0, 4, 4, 1);
    empty.FillRect(0, 0, 4, 4, 1);
    empty.Clear();
    empty.SwapRect(0, 0, 2, 2, 2, 2, 0, 0);
    empty.PutCell(0, 0, before.pixels.data());
    empty.PutPixel(0, 0, 1);
    EXPECT_EQ(empty.GetBuffer(), nullptr);
}

TEST(ImageBlits, CreateFromRectCopiesTheRectangleAndZeroesWhatLiesOutside) {
    UseLayout(1);
    VIDEO src;
    RefPicture source(6, 4);
    // Every pixel gets a distinct value, so a misplaced copy can't pass by accident.
    for (int i = 0; i < 24; ++i) source.pixels[size_t(i)] = uint16_t(0x100 + i);
    Fill(src, source);
    struct Case {
        const char* what;
        int l, t, r, b;
    } cases[] = {{"inside", 1, 1, 4, 3}, {"the whole image", 0, 0, 6, 4}, {"over the top left", -2, -1, 2, 2},
                 {"over the bottom right", 4, 2, 8, 7}, {"outside entirely", 10, 10, 13, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VIDEO image;
        // Rectangles lying partly or wholly outside the source are accepted, and the new image is
        // always r - l by b - t.
        ASSERT_TRUE(image.CreateFromRect(src, c.l, c.t, c.r, c.b));
        ASSERT_EQ(image.GetWidth(), c.r - c.l);
        ASSERT_EQ(image.GetHeight(), c.b - c.t);
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                const int sx = c.l + x, sy = c.t + y;
                // Source pixels outside the image read as 0. For "over the top left" (-2, -1, 2,
                // 2) the image is 4 x 3; its pixel (2, 1) maps to source (0, 0), which is 0x100,
                // and its pixel (0, 0) maps to (-2, -1), which is 0.
                const uint16_t want = sx >= 0 && sx < 6 && sy >= 0 && sy < 4 ? source.at(sx, sy) : 0;
                ASSERT_EQ(image.GetBuffer()[y * image.GetWidth() + x], want) << x << "," << y;
            }
    }
    struct Refused {
        const char* what;
        int l, t, r, b;
    } refused[] = {{"empty width", 3, 0, 3, 2}, {"negative height", 0, 3, 2, 1},
                   {"wider than an image may be", 0, 0, 16385, 1}, {"overflowing width", INT_MIN, 0, INT_MAX, 1}};
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        VIDEO image;
        // The image gets a buffer first, so the check shows that a refused CreateFromRect leaves
        // it empty rather than keeping the old pixels.
        ASSERT_TRUE(image.Create(2, 2));
        EXPECT_FALSE(image.CreateFromRect(src, c.l, c.t, c.r, c.b));
        EXPECT_EQ(image.GetBuffer(), nullptr) << "the image is left empty";
    }
    // Building an image from a rectangle of itself is refused, and src must keep its pixels.
    EXPECT_FALSE(src.CreateFromRect(src, 0, 0, 2, 2)) << "a rectangle of itself";
    EXPECT_EQ(Picture(src).pixels, source.pixels);
}
