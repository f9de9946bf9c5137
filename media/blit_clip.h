// Clipping of VIDEO's blits: pixel planes, destination bounds and the clipped area of a blit.
#pragma once
#include <cstddef>
#include <cstdint>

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
