// The blit kernels shared by image, scene-buffer and surface targets.
#include "media/blit_kernels.h"

#include <cstring>
#include <functional>

#include "media/blit_loops.h"
#include "media/blit_rules.h"
#include "media/video_display.h"

namespace {
// Multiplies each destination channel by the source channel as a fraction of full scale, with the
// source equal to key leaving the destination. It has no kVectorised and takes single pixels only,
// so BlitRows always runs it one pixel at a time. Example: red 16 (of 31) times red 16 gives 256
// >> 5 = 8.
template <bool k565>
struct MultiplyRule {
    uint16_t key;
    uint16_t operator()(uint16_t s, uint16_t d) const {
        using C = Channels<k565>;
        int r = (C::red(d) * C::red(s)) >> 5;
        // RGB565 green has six bits (0-63), so the product is shifted by 6 to stay within the
        // channel.
        int g = (C::green(d) * C::green(s)) >> (k565 ? 6 : 5);
        int b = (C::blue(d) * C::blue(s)) >> 5;
        uint16_t product = C::pack(r, g, b);
        return Select(s == key, d, product);
    }
};

// The weight is the source pixel's bits 10 and up, and source pixels equal to either skip colour
// leave the destination. Example: destination red 10, other red 26, w 16 gives 10 + ((16 x 16) >>
// 5) = 18.
struct MaskBlend555Rule {
    uint16_t skipA;
    uint16_t skipB;
    uint16_t operator()(uint16_t s, uint16_t d, uint16_t d2) const {
        using C = Channels<false>;
        int w = s >> 10;
        uint16_t blended = C::pack(MoveToward(C::red(d), C::red(d2), w), MoveToward(C::green(d), C::green(d2), w),
                                   MoveToward(C::blue(d), C::blue(d2), w));
        return Select(s == skipA || s == skipB, d, blended);
    }
};

// The area is already clipped, so these are the top-left pixels of the block read and the block
// written.
const uint16_t* AreaSource(const PixelPlane& from, const BlitArea& a) { return from.at(a.sx, a.sy); }
uint16_t* AreaDestination(const PixelPlane& to, const BlitArea& a) { return to.at(a.dx, a.dy); }
}  // namespace

void DrawCopy(const PixelPlane& from, const PixelPlane& to, const BlitArea& a) {
    const uint16_t* s = AreaSource(from, a);
    uint16_t* d = AreaDestination(to, a);
    size_t bytes = size_t(a.width) * sizeof(uint16_t);
    // Rows in the order that keeps an overlapping copy within one buffer correct.
    bool bottomUp = std::greater<const uint16_t*>()(d, s) && from.stride == to.stride;
    // Example: source row 0 and destination row 1 of the same plane; top-down would copy row 0
    // over row 1 and then read that changed row as its source.
    for (int i = 0; i < a.height; ++i) {
        int y = bottomUp ? a.height - 1 - i : i;
        // memmove also covers overlap inside one row, as in a block shifted sideways; the
        // ptrdiff_t product keeps large offsets from overflowing int.
        std::memmove(d + ptrdiff_t(y) * to.stride, s + ptrdiff_t(y) * from.stride, bytes);
    }
}

void DrawKeyed(const PixelPlane& from, const PixelPlane& to, const BlitArea& a, uint16_t key) {
    // KeyRule is vectorised, so BlitRows may take the SSE2 or AVX2 loops here.
    BlitRows(AreaSource(from, a), from.stride, AreaDestination(to, a), to.stride, a.width, a.height, KeyRule{key});
}

void DrawKeyShadow(const PixelPlane& from, const PixelPlane& to, const BlitArea& a, uint16_t key, uint16_t shadow) {
    // ForLayout turns g_rgb565 into a compile-time layout, so Half masks with the right channel
    // boundaries.
    ForLayout(g_rgb565, [&](auto layout) {
        constexpr bool k565 = decltype(layout)::value;
        BlitRows(AreaSource(from, a), from.stride, AreaDestination(to, a), to.stride, a.width, a.height,
                 KeyShadowRule<k565>{key, shadow});
    });
}

void DrawSkipTwo(const PixelPlane& from, const PixelPlane& to, const BlitArea& a, uint16_t skipA, uint16_t skipB) {
    BlitRows(AreaSource(from, a), from.stride, AreaDestination(to, a), to.stride, a.width, a.height,
             SkipTwoRule{skipA, skipB});
}

void DrawMultiply(const PixelPlane& from, const PixelPlane& to, const BlitArea& a, uint16_t key) {
    ForLayout(g_rgb565, [&](auto layout) {
        constexpr bool k565 = decltype(layout)::value;
        BlitRows(AreaSource(from, a), from.stride, AreaDestination(to, a), to.stride, a.width, a.height,
                 MultiplyRule<k565>{key});
    });
}

void DrawMaskBlend(const PixelPlane& from, const PixelPlane& to, const BlitArea& a, const PixelPlane& other,
                   uint16_t skipA, uint16_t skipB) {
    // The rule only knows the RGB555 channel layout.
    if (g_rgb565) return;
    // other is read at the destination's coordinates, so each pixel blends with other's pixel at
    // the same position.
    BlitRowsWith(AreaSource(from, a), from.stride, AreaDestination(to, a), to.stride, other.at(a.dx, a.dy),
                 other.stride, a.width, a.height, MaskBlend555Rule{skipA, skipB});
}
