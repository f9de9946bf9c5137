// VIDEO transfers to and from the screen DIB: 16-bit RGB555 with bottom-up rows.
#include <algorithm>
#include <cstdint>

#include "media/blit_kernels.h"
#include "media/blit_loops.h"
#include "media/video.h"
#include "media/video_display.h"

namespace {
// Rows of a 16-bit DIB are padded to four bytes.
ptrdiff_t DibStride(int width) { return (ptrdiff_t(width) + 1) & ~ptrdiff_t(1); }

// The DIB as a plane addressed top-down: its top picture row is the last row in memory.
PixelPlane DibPlane(const uint16_t* dib, int width, int height) {
    if (!dib || width <= 0 || height <= 0) return {};
    ptrdiff_t stride = DibStride(width);
    return {const_cast<uint16_t*>(dib) + (height - 1) * stride, width, height, -stride};
}

// How a DIB blit treats its pixels.
enum class DibMode { Plain, KeyHalves, Dark };

template <DibMode mode, bool convert>
struct DibRule {
    static constexpr bool kVectorised = true;
    uint16_t key;
    uint16_t shadow;
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P d) const {
        // RGB565 to RGB555: (p >> 6) << 5 | (p & 0x1F).
        P source = convert ? P((((s >> 6) << 5) & 0x7FFF) | (s & 0x1F)) : s;
        if (mode == DibMode::Plain) return Select(s == shadow, Half<false>(d), Select(s == key, d, source));
        if (mode == DibMode::KeyHalves) return Select((s == shadow) | (s == key), Half<false>(d), source);
        return Half<false>(Select((s == shadow) | (s == key), d, source));
    }
};

template <DibMode mode>
void BlitImageToDib(const VIDEO& image, uint16_t* dib, int x, int y, int l, int t, int r, int b, int dibWidth,
                    int dibHeight) {
    PixelPlane from = ImagePlane(image), to = DibPlane(dib, dibWidth, dibHeight);
    BlitArea a;
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    const uint16_t key = from.pixels[0];
    auto run = [&](const auto& rule) {
        BlitRows(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, a.width, a.height, rule);
    };
    if (g_rgb565 && image.GetLayout())
        run(DibRule<mode, true>{key, g_shadowKey});
    else
        run(DibRule<mode, false>{key, g_shadowKey});
}
}  // namespace

void VIDEO::BlitToDib(uint16_t* dib, int x, int y, int l, int t, int r, int b, int dibWidth, int dibHeight) const {
    BlitImageToDib<DibMode::Plain>(*this, dib, x, y, l, t, r, b, dibWidth, dibHeight);
}

void VIDEO::BlitToDibShadow(uint16_t* dib, int x, int y, int l, int t, int r, int b, int dibWidth,
                            int dibHeight) const {
    BlitImageToDib<DibMode::KeyHalves>(*this, dib, x, y, l, t, r, b, dibWidth, dibHeight);
}

void VIDEO::BlitToDibDark(uint16_t* dib, int x, int y, int l, int t, int r, int b, int dibWidth, int dibHeight) const {
    BlitImageToDib<DibMode::Dark>(*this, dib, x, y, l, t, r, b, dibWidth, dibHeight);
}

bool VIDEO::CopyFromDib(const uint16_t* dib, int dibX, int dibY, int l, int t, int r, int b, int dibWidth,
                        int dibHeight) {
    PixelPlane from = DibPlane(dib, dibWidth, dibHeight), to = ImagePlane(*this);
    if (from.empty() || to.empty()) return false;
    BlitArea a;
    // The DIB area of the rectangle's size at (dibX, dibY) lands on (l, t) of this image, clipped
    // to the rectangle and the image.
    ClipBounds bounds = PlaneBounds(to);
    bounds.left = std::max(bounds.left, l);
    bounds.top = std::max(bounds.top, t);
    bounds.right = std::min(bounds.right, r);
    bounds.bottom = std::min(bounds.bottom, b);
    int64_t right = int64_t(dibX) + (int64_t(r) - l), bottom = int64_t(dibY) + (int64_t(b) - t);
    layout_ = 0;
    if (r <= l || b <= t || right > INT32_MAX || bottom > INT32_MAX) return true;
    if (ClipPlanes(from, dibX, dibY, int(right), int(bottom), to, l, t, bounds, a)) DrawCopy(from, to, a);
    return true;
}
