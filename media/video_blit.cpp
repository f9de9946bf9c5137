// VIDEO blits whose target is another image: pastes, keyed copies, map cells, fills, the swap
// and the window-blit copies into the composition image.
#include <algorithm>
#include <utility>

#include "media/blit_kernels.h"
#include "media/blit_loops.h"
#include "media/blit_rules.h"
#include "media/video.h"
#include "media/video_display.h"
#include "media/video_pixels.h"

namespace {
// Implements VIDEO blits that write into this image or into a caller's plane. Each method builds
// PixelPlane views of its source and target and clips the request into a BlitArea. Two-image blits
// clip with ClipPlanes; single-image fills use ClipToImage. The area then goes to a shared draw
// loop, or to BlitRows with a per-pixel rule that chooses from source s and destination d through
// Select. Nothing is drawn when clipping leaves an empty area. g_shadowKey and g_rgb565 are read
// at each call.
constexpr int kCellSide = 16;

// The const is cast away only because PixelPlane holds a mutable pointer; every cell in this file
// is used only as a source.
PixelPlane CellPlane(const uint16_t* cell) { return {const_cast<uint16_t*>(cell), kCellSide, kCellSide, kCellSide}; }

// Clips a rectangle of this image against itself; false when nothing is left.
bool ClipToImage(const PixelPlane& image, int64_t l, int64_t t, int64_t r, int64_t b, BlitArea& area) {
    // Bounds are int64 so callers can pass x + width sums that would overflow int. For example, l
    // = -5 and r = 10 on an 8-wide image become l = 0 and r = 8.
    l = std::max<int64_t>(l, 0);
    t = std::max<int64_t>(t, 0);
    r = std::min<int64_t>(r, image.width);
    b = std::min<int64_t>(b, image.height);
    if (image.empty() || r <= l || b <= t) return false;
    area = BlitArea{int(l), int(t), int(l), int(t), int(l), int(t), int(r - l), int(b - t)};
    return true;
}

void FillArea(const PixelPlane& image, const BlitArea& a, uint16_t colour) {
    for (int y = 0; y < a.height; ++y) std::fill_n(image.at(a.dx, a.dy + y), a.width, colour);
}

// Opaque window copy: 0 becomes 1 so that no transparent hole is left.
struct OpaqueRule {
    static constexpr bool kVectorised = true;
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P) const {
        return Select(s == 0, Splat<P>(1), s);
    }
};

// Key and shadow halve the destination in RGB555 fashion; others are copied.
struct KeyShadow555Rule {
    static constexpr bool kVectorised = true;
    uint16_t key;
    uint16_t shadow;
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P d) const {
        // If key equals g_shadowKey the two tests coincide. Halving is always RGB555, whatever the
        // layout.
        return Select((s == shadow) | (s == key), Half<false>(d), s);
    }
};

// The half of the source, or of the destination where the source is the key or the shadow.
template <bool k565>
struct DarkCopyRule {
    static constexpr bool kVectorised = true;
    uint16_t key;
    uint16_t shadow;
    template <class P>
    VELMORA_PIXEL_INLINE P operator()(P s, P d) const {
        // Selection happens before halving, so one Half call covers both cases: a shadow source
        // over destination X writes half(X).
        return Half<k565>(Select((s == shadow) | (s == key), d, s));
    }
};
}  // namespace

void VIDEO::PasteRect(int x, int y, const VIDEO& src, int l, int t, int r, int b) {
    PixelPlane from = ImagePlane(src), to = ImagePlane(*this);
    BlitArea a;
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    DrawCopy(from, to, a);
}

void VIDEO::BlitFrom(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key) {
    PixelPlane from = ImagePlane(src), to = ImagePlane(*this);
    BlitArea a;
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    // AreaKeyPixel supplies the clipped area's first source pixel for the key-1 case, so that
    // pixel is read only after clipping succeeds.
    DrawKeyShadow(from, to, a, ResolveKey(key, AreaKeyPixel(from, a)), g_shadowKey);
}

void VIDEO::BlitFromKeyed(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key, int) {
    BlitFrom(x, y, src, l, t, r, b, key);
}

void VIDEO::PutCellShadow(int x, int y, const uint16_t* cell) {
    if (!cell) return;
    PixelPlane from = CellPlane(cell), to = ImagePlane(*this);
    BlitArea a;
    if (!ClipPlanes(from, 0, 0, kCellSide, kCellSide, to, x, y, PlaneBounds(to), a)) return;
    DrawKeyShadow(from, to, a, 0, g_shadowKey);
}

void VIDEO::PutCellDepth(int x, int y, const uint16_t* cell, int32_t* map, int elevation, int layer, int originY) {
    if (!cell || !map) return;
    PixelPlane from = CellPlane(cell), to = ImagePlane(*this);
    BlitArea a;
    if (!ClipPlanes(from, 0, 0, kCellSide, kCellSide, to, x, y, PlaneBounds(to), a)) return;
    // Example: y = 100, originY = 20, elevation 2 give depth 50000 - 152 = 49848. With layer 1 the
    // limit is 49720, and written entries are layer 1 in the top byte with 49848 below it.
    const int64_t depth = 50000 - (int64_t(y) + originY + 16 * int64_t(elevation));
    const int64_t limit = depth - 128 * int64_t(layer);
    const int32_t entry = int32_t((uint32_t(layer) << 24) | (uint32_t(depth) & 0xFFFFFF));
    const uint16_t shadow = g_shadowKey;
    const int rgb565 = g_rgb565;
    for (int cy = 0; cy < a.height; ++cy) {
        const uint16_t* s = from.at(a.sx, a.sy + cy);
        uint16_t* d = to.at(a.dx, a.dy + cy);
        // The map uses this image's width as its row length. Clipping to this image therefore
        // keeps e inside a width_ x height_ map.
        int32_t* e = map + ptrdiff_t(a.dy + cy) * width_ + a.dx;
        for (int cx = 0; cx < a.width; ++cx) {
            // The depth test runs first, so a pixel that fails it leaves both image and map
            // untouched, shadow pixels included.
            if (EntryDepth(e[cx]) + 128 * int64_t(EntryLayer(e[cx])) < limit) continue;
            uint16_t p = s[cx];
            if (p == 0) continue;
            if (p == shadow || p == 0x0FC1 || p == 0x17C2) {
                // Shadow colours darken the image but do not claim the map entry, so later cells
                // still compare against the old depth.
                d[cx] = HalfPixel(d[cx], rgb565);
                continue;
            }
            d[cx] = p;
            e[cx] = entry;
        }
    }
}

void VIDEO::PutCell(int x, int y, const uint16_t* cell) {
    if (!cell) return;
    PixelPlane from = CellPlane(cell), to = ImagePlane(*this);
    BlitArea a;
    if (!ClipPlanes(from, 0, 0, kCellSide, kCellSide, to, x, y, PlaneBounds(to), a)) return;
    DrawCopy(from, to, a);
}

void VIDEO::PutCellWords(int x, int y, const uint16_t* cell, int) { PutCell(x, y, cell); }

void VIDEO::EraseRect(int x, int y, const VIDEO& src, int l, int t, int r, int b, int) {
    // src is only a guard: an empty src makes the erase do nothing, and its pixels are never read.
    if (!src.GetBuffer()) return;
    PixelPlane image = ImagePlane(*this);
    BlitArea a;
    // The block is (r - l) x (b - t) placed at (x, y), so l and t are not a position here.
    if (!ClipToImage(image, x, y, int64_t(x) + (int64_t(r) - l), int64_t(y) + (int64_t(b) - t), a)) return;
    FillArea(image, a, 0);
}

void VIDEO::FillRect(int l, int t, int r, int b, uint16_t colour) {
    PixelPlane image = ImagePlane(*this);
    BlitArea a;
    if (!ClipToImage(image, l, t, r, b, a)) return;
    FillArea(image, a, colour);
}

void VIDEO::Clear() {
    if (pixels_) std::fill_n(pixels_, size_t(width_) * size_t(height_), uint16_t(0));
}

void VIDEO::SwapRect(int l, int t, int r, int b, int x, int y, int, int) {
    PixelPlane image = ImagePlane(*this);
    BlitArea a;
    if (!ClipPlanes(image, l, t, r, b, image, x, y, PlaneBounds(image), a)) return;
    for (int row = 0; row < a.height; ++row) {
        uint16_t* first = image.at(a.sx, a.sy + row);
        uint16_t* second = image.at(a.dx, a.dy + row);
        for (int i = 0; i < a.width; ++i) std::swap(first[i], second[i]);
    }
}

bool VIDEO::CopyOpaque(int x, int y, const VIDEO& src, int l, int t, int r, int b) {
    PixelPlane from = ImagePlane(src), to = ImagePlane(*this);
    // An empty image returns false, but a clip that leaves nothing still returns true.
    if (from.empty() || to.empty()) return false;
    BlitArea a;
    if (ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a))
        BlitRows(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, a.width, a.height, OpaqueRule{});
    return true;
}

bool VIDEO::CopyKeyed(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key) {
    PixelPlane from = ImagePlane(src), to = ImagePlane(*this);
    if (from.empty() || to.empty()) return false;
    BlitArea a;
    if (ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a))
        DrawKeyed(from, to, a, ResolveKey(key, AreaKeyPixel(from, a)));
    return true;
}

bool VIDEO::CopyKeyedShadow(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key) {
    PixelPlane from = ImagePlane(src), to = ImagePlane(*this);
    if (from.empty() || to.empty()) return false;
    BlitArea a;
    if (ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a))
        BlitRows(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, a.width, a.height,
                 KeyShadow555Rule{ResolveKey(key, AreaKeyPixel(from, a)), g_shadowKey});
    return true;
}

bool VIDEO::CopyDark(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key) {
    PixelPlane from = ImagePlane(src), to = ImagePlane(*this);
    if (from.empty() || to.empty()) return false;
    BlitArea a;
    if (ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) {
        uint16_t k = ResolveKey(key, AreaKeyPixel(from, a));
        // The RGB565 rule is chosen only when the display and this image are both RGB565;
        // otherwise halving is RGB555.
        ForLayout(g_rgb565 && layout_, [&](auto layout) {
            constexpr bool k565 = decltype(layout)::value;
            BlitRows(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, a.width, a.height,
                     DarkCopyRule<k565>{k, g_shadowKey});
        });
    }
    return true;
}

void VIDEO::BlitToPlane(const PixelPlane& surface, int x, int y, int l, int t, int r, int b) const {
    if (!pixels_) return;
    const PixelPlane from = ImagePlane(*this);
    BlitArea a;
    // The key is always this image's first pixel, which is safe to read because pixels_ was
    // checked above. The target is clipped to the plane's first 640 x 480 pixels.
    if (ClipPlanes(from, l, t, r, b, surface, x, y, PlaneBounds(surface, kSceneWidth, kSceneHeight), a))
        DrawKeyShadow(from, surface, a, pixels_[0], g_shadowKey);
}
