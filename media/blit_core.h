// Clipping, pixel rules and row loops shared by VIDEO's blit operations.
//
// Every blit clips its source rectangle to the source image and its destination to the target
// first; the row loops then run over the clipped block without any per-pixel test of position.
// Pixel rules are small function objects inlined into the loops; they compute every candidate
// value and select, so the loops stay free of branches and vectorise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "media/video_pixels.h"

// A block of 16-bit pixels: the first pixel, the size and the row stride in pixels.
struct PixelPlane {
    uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;

    bool empty() const { return !pixels || width <= 0 || height <= 0; }
    uint16_t* at(int x, int y) const { return pixels + ptrdiff_t(y) * stride + x; }
};

// Destination bounds: left and top inclusive, right and bottom exclusive.
struct ClipBounds {
    int left;
    int top;
    int right;
    int bottom;
};

// The part of a blit that lies inside both its source and its destination.
struct BlitArea {
    int keyX, keyY;  // top-left of the source rectangle once clipped to the source (the key pixel)
    int sx, sy;      // first source pixel drawn
    int dx, dy;      // where it lands
    int width, height;
};

// Clips source rectangle (l, t, r, b) to a sourceWidth x sourceHeight image (moving the destination
// with it) and the destination at (x, y) to bounds. Returns false when nothing is left to draw.
// Safe for any int arguments.
[[nodiscard]] bool ClipBlit(int sourceWidth, int sourceHeight, int l, int t, int r, int b, int x, int y,
                            const ClipBounds& bounds, BlitArea& out);

// Bounds of a whole plane, and of a plane cut to at most width x height.
inline ClipBounds PlaneBounds(const PixelPlane& p) { return {0, 0, p.width, p.height}; }
inline ClipBounds PlaneBounds(const PixelPlane& p, int width, int height) {
    return {0, 0, p.width < width ? p.width : width, p.height < height ? p.height : height};
}

// A colour key argument: 1 stands for the given first pixel, anything else is the key itself.
inline uint16_t ResolveKey(int key, uint16_t firstPixel) { return key == 1 ? firstPixel : uint16_t(key); }

// Calls f with std::true_type on an RGB565 layout and std::false_type on RGB555, so that one body
// is compiled once per layout.
template <class F>
inline void ForLayout(int rgb565, F&& f) {
    if (rgb565)
        f(std::true_type{});
    else
        f(std::false_type{});
}

template <bool k565>
inline uint16_t Half(uint16_t p) {
    return k565 ? Half565(p) : Half555(p);
}

// Signed depth in bits 0-23 of a depth-map entry.
inline int32_t EntryDepth(int32_t e) { return int32_t(uint32_t(e) << 8) >> 8; }
// Signed layer in bits 24-31 of a depth-map entry.
inline int32_t EntryLayer(int32_t e) { return e >> 24; }

// --- Row loops ---

// dst = rule(src, dst) over a width x height block.
template <class Rule>
inline void BlitRows(const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst, ptrdiff_t dstStride, int width,
                     int height, const Rule& rule) {
    for (int y = 0; y < height; ++y) {
        const uint16_t* s = src + ptrdiff_t(y) * srcStride;
        uint16_t* d = dst + ptrdiff_t(y) * dstStride;
        for (int x = 0; x < width; ++x) d[x] = rule(s[x], d[x]);
    }
}

// dst = rule(src, dst, other) over a block, other being a third plane read at the destination's
// position.
template <class Rule>
inline void BlitRowsWith(const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst, ptrdiff_t dstStride,
                         const uint16_t* other, ptrdiff_t otherStride, int width, int height, const Rule& rule) {
    for (int y = 0; y < height; ++y) {
        const uint16_t* s = src + ptrdiff_t(y) * srcStride;
        uint16_t* d = dst + ptrdiff_t(y) * dstStride;
        const uint16_t* o = other + ptrdiff_t(y) * otherStride;
        for (int x = 0; x < width; ++x) d[x] = rule(s[x], d[x], o[x]);
    }
}

// dst = rule(src, dst) where the depth-map entry of the destination holds a depth of at least
// threshold; elsewhere dst stays.
template <class Rule>
inline void BlitRowsDepth(const uint16_t* src, ptrdiff_t srcStride, uint16_t* dst, ptrdiff_t dstStride,
                          const int32_t* map, ptrdiff_t mapStride, int width, int height, int32_t threshold,
                          const Rule& rule) {
    for (int y = 0; y < height; ++y) {
        const uint16_t* s = src + ptrdiff_t(y) * srcStride;
        uint16_t* d = dst + ptrdiff_t(y) * dstStride;
        const int32_t* m = map + ptrdiff_t(y) * mapStride;
        for (int x = 0; x < width; ++x) {
            uint16_t drawn = rule(s[x], d[x]);
            d[x] = EntryDepth(m[x]) >= threshold ? drawn : d[x];
        }
    }
}

// --- Pixel rules: (source, destination) -> new destination ---

// Every pixel copied.
struct CopyRule {
    uint16_t operator()(uint16_t s, uint16_t) const { return s; }
};

// The key is skipped, everything else copied.
struct KeyRule {
    uint16_t key;
    uint16_t operator()(uint16_t s, uint16_t d) const { return s == key ? d : s; }
};

// The shadow colour halves the destination (tested first), the key is skipped, others copied.
template <bool k565>
struct KeyShadowRule {
    uint16_t key;
    uint16_t shadow;
    uint16_t operator()(uint16_t s, uint16_t d) const {
        uint16_t halved = Half<k565>(d);
        return s == shadow ? halved : (s == key ? d : s);
    }
};

// As KeyShadowRule, writing half(source) instead of the source.
template <bool k565>
struct KeyShadowDarkRule {
    uint16_t key;
    uint16_t shadow;
    uint16_t operator()(uint16_t s, uint16_t d) const {
        uint16_t halvedDst = Half<k565>(d);
        uint16_t halvedSrc = Half<k565>(s);
        return s == shadow ? halvedDst : (s == key ? d : halvedSrc);
    }
};

// Two colours skipped, everything else copied.
struct SkipTwoRule {
    uint16_t a;
    uint16_t b;
    uint16_t operator()(uint16_t s, uint16_t d) const { return (s == a || s == b) ? d : s; }
};

// --- Channel arithmetic in a layout ---

template <bool k565>
struct Channels {
    static constexpr int kRedShift = k565 ? 11 : 10;
    static constexpr int kGreenMask = k565 ? 0x3F : 0x1F;
    static int red(uint16_t p) { return (p >> kRedShift) & 0x1F; }
    static int green(uint16_t p) { return (p >> 5) & kGreenMask; }
    static int blue(uint16_t p) { return p & 0x1F; }
    // Packs channels, each masked to its width.
    static uint16_t pack(int r, int g, int b) {
        return uint16_t(((r & 0x1F) << kRedShift) | ((g & kGreenMask) << 5) | (b & 0x1F));
    }
};

// d + floor((target - d) * weight / 32), for the tint and mask blends.
inline int MoveToward(int d, int target, int weight) { return d + (((target - d) * weight) >> 5); }
