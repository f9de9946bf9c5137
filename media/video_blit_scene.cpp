// VIDEO blits onto pixel buffers: the keyed buffer blit, depth-tested sprites and sheet cells,
// the battle effects (multiply, ARGB4444 blend, mask blend, darken, tint) and the overlay of the
// composition image onto the scene.
#include <algorithm>
#include <cstdint>

#include "media/blit_kernels.h"
#include "media/blit_loops.h"
#include "media/blit_rules.h"
#include "media/dirty_rect.h"
#include "media/video.h"
#include "media/video_display.h"

namespace {
// d + (target - d) x alpha / 16, rounded toward zero.
inline int MixAlpha16(int d, int target, int alpha) { return d + (target - d) * alpha / 16; }

// Reads the source word as ARGB4444. The top nibble is alpha (0-15). Red and blue are doubled to
// 0-30. Green is scaled by 4 to 0-60 on RGB565, or doubled on RGB555, so it fills the
// destination's channel width. For s = 0x8F00: alpha is 8, target red is 30, and a destination red
// of 10 becomes 10 + 20 × 8 / 16 = 20. At alpha 15 the target is never fully reached: 0 toward 30
// gives 450 / 16 = 28.
template <bool k565>
struct Argb4444Rule {
    // Compared with the whole source word, alpha nibble included; a match leaves the destination
    // unchanged.
    uint16_t key;
    uint16_t operator()(uint16_t s, uint16_t d) const {
        using C = Channels<k565>;
        int alpha = s >> 12;
        int r = ((s >> 8) & 0xF) * 2;
        int g = ((s >> 4) & 0xF) * (k565 ? 4 : 2);
        int b = (s & 0xF) * 2;
        uint16_t blended = C::pack(MixAlpha16(C::red(d), r, alpha), MixAlpha16(C::green(d), g, alpha),
                                   MixAlpha16(C::blue(d), b, alpha));
        return Select(s == key, d, blended);
    }
};

// Takes the source's bits from C::kRedShift upward as a weight w. Each destination channel is
// moved toward the matching channel of colour by w through MoveToward. Source pixels equal to key
// leave the destination as it is.
template <bool k565>
struct TintRule {
    uint16_t key;
    uint16_t colour;
    uint16_t operator()(uint16_t s, uint16_t d) const {
        using C = Channels<k565>;
        int w = s >> C::kRedShift;
        uint16_t tinted = C::pack(MoveToward(C::red(d), C::red(colour), w), MoveToward(C::green(d), C::green(colour), w),
                                  MoveToward(C::blue(d), C::blue(colour), w));
        return Select(s == key, d, tinted);
    }
};

// Writes half of the source, not the destination, in the display layout. Source pixels equal to
// key or to green leave the destination untouched.
template <bool k565>
struct DarkenRule {
    static constexpr bool kVectorised = true;
    uint16_t key;
    uint16_t green;
    // The operator is templated on the pixel type and uses only comparisons, Select and Half, so
    // any P supporting those gets the same result.
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P d) const {
        return Select((s == key) | (s == green), d, Half<k565>(s));
    }
};

// A transparent source pixel keeps the destination. A shadow or green source pixel halves the
// destination. Any other source pixel is copied. On RGB555 shadow and green are both 0x03E0; on
// RGB565 they differ in the lowest green bit (0x07C0 and 0x07E0).
template <bool k565>
struct OverlayRule {
    static constexpr bool kVectorised = true;
    uint16_t transparent;
    uint16_t shadow;
    uint16_t green;
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P d) const {
        return Select(s == transparent, d, Select((s == shadow) | (s == green), Half<k565>(d), s));
    }
};

// Draws rectangle (l, t, r, b) of from into a scene buffer through the depth test (entries of at
// least 50000 - z), only where the 672 x 512 map covers the destination. dark writes half(p).
void DrawDepthTested(const PixelPlane& from, int64_t l, int64_t t, int64_t r, int64_t b, uint16_t* buffer, int x,
                     int y, int mapX, int mapY, int key, const int32_t* map, int z, bool dark) {
    // The rectangle arrives in 64 bits because cell coordinates are products. Anything outside the
    // int32 range is dropped here before being narrowed to int for ClipPlanes, and a null map
    // draws nothing.
    if (!map || l < INT32_MIN || t < INT32_MIN || r > INT32_MAX || b > INT32_MAX) return;
    PixelPlane to = ScenePlane(buffer);
    const int64_t mx = mapX, my = mapY;
    // Keeps destination columns whose map column x + mapX lies in 0 to kDepthMapWidth, limited to
    // the scene. For example, mapX = -100 gives left = 100, and mapX = 100 stops the right edge at
    // column 572 (map column 672). Rows follow the same rule with mapY.
    ClipBounds bounds{int(std::clamp<int64_t>(-mx, 0, kSceneWidth)), int(std::clamp<int64_t>(-my, 0, kSceneHeight)),
                      int(std::clamp<int64_t>(kDepthMapWidth - mx, 0, kSceneWidth)),
                      int(std::clamp<int64_t>(kDepthMapHeight - my, 0, kSceneHeight))};
    BlitArea a;
    if (!ClipPlanes(from, int(l), int(t), int(r), int(b), to, x, y, bounds, a)) return;
    const uint16_t k = ResolveKey(key, AreaKeyPixel(from, a));
    // Computed in 64 bits and clamped, so an extreme z cannot overflow. For example, z = 200 gives
    // a threshold of 49800.
    const int32_t threshold = int32_t(std::clamp<int64_t>(50000 - int64_t(z), INT32_MIN, INT32_MAX));
    // Points at the map entry under the first destination pixel. The bounds above keep a.dx + mx
    // and a.dy + my non-negative, and rows advance by kDepthMapWidth so map and scene stay in
    // step.
    const int32_t* m = map + (a.dx + mx) + (a.dy + my) * kDepthMapWidth;
    // Picks the RGB565 or RGB555 instantiation of the rules from g_rgb565; the layout arrives as a
    // compile-time boolean.
    ForLayout(g_rgb565, [&](auto layout) {
        constexpr bool k565 = decltype(layout)::value;
        if (dark)
            BlitRowsDepth(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, m, kDepthMapWidth, a.width,
                          a.height, threshold, KeyShadowDarkRule<k565>{k, g_shadowKey});
        else
            BlitRowsDepth(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, m, kDepthMapWidth, a.width,
                          a.height, threshold, KeyShadowRule<k565>{k, g_shadowKey});
    });
}
}  // namespace

// The destination stride equals bufferWidth. The key is resolved against the image's top-left
// pixel, and g_shadowKey marks pixels that halve the buffer.
void VIDEO::BlitToBuffer(int x, int y, uint16_t* buffer, int l, int t, int r, int b, int key, int bufferWidth,
                         int bufferHeight) const {
    PixelPlane from = ImagePlane(*this), to{buffer, bufferWidth, bufferHeight, bufferWidth};
    BlitArea a;
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    DrawKeyShadow(from, to, a, ResolveKey(key, pixels_[0]), g_shadowKey);
}

void VIDEO::BlitDepth(uint16_t* buffer, int x, int y, int mapX, int mapY, int l, int t, int r, int b, int key,
                      const int32_t* map, int z) const {
    DrawDepthTested(ImagePlane(*this), l, t, r, b, buffer, x, y, mapX, mapY, key, map, z, false);
}

// The cell rectangle is column and row multiplied by the cell size in 64 bits. For example, a cell
// width of 32 and column 3 give l = 96 and r = 128. A zero or negative cell size draws nothing.
void VIDEO::BlitCellDepth(uint16_t* buffer, int x, int y, int mapX, int mapY, int column, int row, int key,
                          const int32_t* map, int z) const {
    const int64_t w = extension_.cellWidth, h = extension_.cellHeight;
    if (w <= 0 || h <= 0) return;
    DrawDepthTested(ImagePlane(*this), column * w, row * h, column * w + w, row * h + h, buffer, x, y, mapX, mapY, key,
                    map, z, false);
}

// Same cell rectangle as BlitCellDepth, but the dark flag selects KeyShadowDarkRule.
void VIDEO::BlitCellDepthDark(uint16_t* buffer, int x, int y, int mapX, int mapY, int column, int row, int key,
                              const int32_t* map, int z) const {
    const int64_t w = extension_.cellWidth, h = extension_.cellHeight;
    if (w <= 0 || h <= 0) return;
    DrawDepthTested(ImagePlane(*this), column * w, row * h, column * w + w, row * h + h, buffer, x, y, mapX, mapY, key,
                    map, z, true);
}

void VIDEO::BlitToScreenBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b) const {
    PixelPlane from = ImagePlane(*this), to = ScenePlane(buffer);
    BlitArea a;
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    // Unlike BlitToBuffer, the key is the top-left pixel as it is, without ResolveKey, and the
    // shadow colour is g_pureGreen.
    DrawKeyShadow(from, to, a, pixels_[0], g_pureGreen);
}

void VIDEO::MultiplyToBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b) const {
    PixelPlane from = ImagePlane(*this), to = ScenePlane(buffer);
    BlitArea a;
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    DrawMultiply(from, to, a, pixels_[0]);
    // The dirty rectangle is the clipped destination area, right and bottom exclusive.
    MarkDirtyRect(a.dx, a.dy, a.dx + a.width, a.dy + a.height);
}

void VIDEO::BlendArgb4444ToBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b) const {
    PixelPlane from = ImagePlane(*this), to = ScenePlane(buffer);
    BlitArea a;
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    ForLayout(g_rgb565, [&](auto layout) {
        constexpr bool k565 = decltype(layout)::value;
        BlitRows(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, a.width, a.height,
                 Argb4444Rule<k565>{pixels_[0]});
    });
}

void VIDEO::MaskBlendToBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b,
                              const uint16_t* second) const {
    PixelPlane from = ImagePlane(*this), to = ScenePlane(buffer), other = ScenePlane(const_cast<uint16_t*>(second));
    BlitArea a;
    // A null second buffer gives an empty plane and nothing is drawn.
    if (other.empty() || !ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    DrawMaskBlend(from, to, a, other, pixels_[0], pixels_[0]);
}

void VIDEO::DarkenToBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b) const {
    PixelPlane from = ImagePlane(*this), to = ScenePlane(buffer);
    BlitArea a;
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    ForLayout(g_rgb565, [&](auto layout) {
        constexpr bool k565 = decltype(layout)::value;
        BlitRows(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, a.width, a.height,
                 DarkenRule<k565>{pixels_[0], g_pureGreen});
    });
}

void VIDEO::TintToBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b, uint16_t colour) const {
    PixelPlane from = ImagePlane(*this), to = ScenePlane(buffer);
    BlitArea a;
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    ForLayout(g_rgb565, [&](auto layout) {
        constexpr bool k565 = decltype(layout)::value;
        BlitRows(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, a.width, a.height,
                 TintRule<k565>{pixels_[0], colour});
    });
}

void VIDEO::CopyOverlay(uint16_t* buffer, int x, int y, int l, int t, int r, int b, int width, int height) const {
    PixelPlane from = ImagePlane(*this), to = ScenePlane(buffer);
    BlitArea a;
    // The destination is limited to width × height of the scene plane rather than its full bounds.
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to, width, height), a)) return;
    ForLayout(g_rgb565, [&](auto layout) {
        constexpr bool k565 = decltype(layout)::value;
        BlitRows(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, a.width, a.height,
                 OverlayRule<k565>{g_transparentColour, g_shadowKey, g_pureGreen});
    });
}
