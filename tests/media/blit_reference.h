// Plain per-pixel models of VIDEO's blits for the tests (every rule written out channel by channel,
// every pixel tested for being inside its source and its destination), and the test pictures.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "media/blit_loops.h"
#include "media/video.h"
#include "media/video_display.h"
#include "tests/media/media_fixtures.h"

// Channels of a pixel in a layout (1 = RGB565).
struct RefRgb {
    int r, g, b;
};
inline RefRgb RefSplit(uint16_t p, int rgb565) {
    return rgb565 ? RefRgb{p >> 11, (p >> 5) & 63, p & 31} : RefRgb{(p >> 10) & 31, (p >> 5) & 31, p & 31};
}
inline uint16_t RefJoin(RefRgb c, int rgb565) {
    int gMask = rgb565 ? 63 : 31;
    return uint16_t(rgb565 ? ((c.r & 31) << 11 | (c.g & gMask) << 5 | (c.b & 31))
                           : ((c.r & 31) << 10 | (c.g & gMask) << 5 | (c.b & 31)));
}
// Each channel halved. In RGB555 the red channel is taken as bits 10-15, so a word with bit 15
// set (an RGB565 word halved the RGB555 way) keeps that bit as red bit 4.
inline uint16_t RefHalf(uint16_t p, int rgb565) {
    RefRgb c = RefSplit(p, rgb565);
    if (!rgb565) c.r = p >> 10;
    return RefJoin({c.r / 2, c.g / 2, c.b / 2}, rgb565);
}
inline int FloorDiv32(int v) { return v >= 0 ? v / 32 : -((-v + 31) / 32); }

// A small picture with an explicit stride, so tests can model scene buffers and images alike.
struct RefPicture {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
    RefPicture() = default;
    RefPicture(int w, int h, uint16_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint16_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint16_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Where a blit may write: [left, right) x [top, bottom) of the destination.
struct RefBounds {
    int64_t left, top, right, bottom;
};

// The blit model: for each pixel (sx, sy) of rectangle (l, t, r, b) that lies inside the source,
// the destination (x + sx - l, y + sy - t) is changed by rule(s, d, dx, dy) when it lies inside
// bounds. rule returns the new destination pixel.
template <class Rule>
void RefBlit(const RefPicture& src, int l, int t, int r, int b, RefPicture& dst, RefBounds bounds, int x, int y,
             Rule rule) {
    for (int64_t sy = std::max(t, 0); sy < std::min<int64_t>(b, src.height); ++sy)
        for (int64_t sx = std::max(l, 0); sx < std::min<int64_t>(r, src.width); ++sx) {
            int64_t dx = int64_t(x) + sx - l, dy = int64_t(y) + sy - t;
            if (dx < bounds.left || dx >= bounds.right || dy < bounds.top || dy >= bounds.bottom) continue;
            uint16_t& d = dst.at(int(dx), int(dy));
            d = rule(src.at(int(sx), int(sy)), d, int(dx), int(dy));
        }
}

// The colour a key argument stands for: 1 is the first pixel of the rectangle (as cut to the
// source), anything else the key itself.
inline uint16_t RefKey(const RefPicture& src, int key, int l, int t) {
    if (key != 1) return uint16_t(key);
    int x = std::max(l, 0), y = std::max(t, 0);
    return (x < src.width && y < src.height) ? src.at(x, y) : 0;  // no pixel of such a rectangle draws
}

// One placement of a source rectangle in a destination.
struct RefGeometry {
    std::string name;
    int x, y, l, t, r, b;
};

// Placements that cover every clipping case for a source of srcW x srcH into a destination of
// dstW x dstH.
inline std::vector<RefGeometry> RefGeometries(int srcW, int srcH, int dstW, int dstH) {
    return {
        {"inside", 1, 1, 0, 0, srcW, srcH},
        {"sub-rectangle", 2, 1, 1, 1, srcW - 1, srcH - 1},
        {"cut at left and top", -2, -1, 0, 0, srcW, srcH},
        {"cut at right and bottom", dstW - 2, dstH - 2, 0, 0, srcW, srcH},
        {"right of the target", dstW, 0, 0, 0, srcW, srcH},
        {"above the target", 0, -srcH, 0, 0, srcW, srcH},
        {"rectangle beyond the source", 1, 2, -2, -1, srcW + 4, srcH + 3},
        {"rectangle outside the source", 0, 0, srcW, srcH, srcW + 3, srcH + 3},
        {"empty rectangle", 0, 0, 2, 1, 2, srcH},
        {"inverted rectangle", 0, 0, srcW - 1, srcH - 1, 1, 1},
        {"extreme rectangle", INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {"extreme position", INT_MAX, INT_MIN, -5, -5, INT_MAX, INT_MAX},
        {"position at the far corner", dstW - 1, dstH - 1, 0, 0, srcW, srcH},
    };
}

// Reports the first pixels in which two pictures differ.
inline std::string PictureDifferences(const RefPicture& got, const RefPicture& want) {
    std::string out;
    int shown = 0;
    for (int y = 0; y < want.height && shown < 8; ++y)
        for (int x = 0; x < want.width && shown < 8; ++x)
            if (got.at(x, y) != want.at(x, y)) {
                char line[96];
                std::snprintf(line, sizeof line, "(%d,%d): got %04x, want %04x\n", x, y, got.at(x, y), want.at(x, y));
                out += line;
                ++shown;
            }
    return out;
}

inline void ExpectSamePixels(const RefPicture& got, const RefPicture& want) {
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    EXPECT_TRUE(got.pixels == want.pixels) << PictureDifferences(got, want);
}

// Runs body with each set of row loops this machine has: a wide copy where the processor runs
// one, and the baseline loops.
template <class F>
void ForEachLoopSet(F body) {
    for (bool wide : {true, false}) {
        SetWideLoopsAllowed(wide);
        if (wide && ChosenLoops() == LoopSet::Baseline) continue;
        SCOPED_TRACE(wide ? "wide loops" : "baseline loops");
        body();
        if (::testing::Test::HasFailure()) break;
    }
    SetWideLoopsAllowed(true);
}

// --- Images for the blit tests ---

inline void Fill(VIDEO& image, const RefPicture& picture) {
    ASSERT_TRUE(image.Create(picture.width, picture.height));
    std::memcpy(image.GetBuffer(), picture.pixels.data(), picture.pixels.size() * 2);
}

inline RefPicture Picture(const VIDEO& image) {
    RefPicture p(image.GetWidth(), image.GetHeight());
    if (image.GetBuffer()) std::memcpy(p.pixels.data(), image.GetBuffer(), p.pixels.size() * 2);
    return p;
}

// The source of the blit tests: kSourceWidth x kSourceHeight pixels, rows long enough for the
// loops' 16-pixel vectors and a remainder, holding the colours the rules care about: 0x1234 at
// the top-left (and elsewhere), 0, 1, a key colour 0x0F0F, the shadow key and pure green of the
// current layout, ARGB4444 alphas from 0 to 15, and other colours between them.
constexpr int kSourceWidth = 37, kSourceHeight = 4;
inline RefPicture Source() {
    const uint16_t special[] = {0x1234, 0x0F0F, g_shadowKey, 0,      0x1234, g_pureGreen, 1,      0x7FFF, 0x0F0F, 0xF5A3,
                                0x1234, 0,      0x8A2A,      g_shadowKey, 0x0001, 0x7C1F, 0x0F0F, 0xFFFF, 0x1234, g_pureGreen};
    RefPicture p(kSourceWidth, kSourceHeight);
    for (size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = (i % 4 == 3) ? uint16_t(0x3C5A + i * 0x0935) : special[(i * 7) % 20];
    return p;
}

inline RefPicture Destination(int w, int h) {
    RefPicture p(w, h);
    p.pixels = PixelRamp(size_t(w) * h, 0x5A5A);
    return p;
}

