// Outlines and lines in scene buffers.
#include "media/display_shapes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "media/blit_kernels.h"
#include "media/video.h"

PixelPlane CutToScene(const PixelPlane& plane) {
    PixelPlane cut = plane;
    cut.width = std::min(cut.width, kSceneWidth);
    cut.height = std::min(cut.height, kSceneHeight);
    return cut;
}

namespace {
void Put(const PixelPlane& p, int64_t x, int64_t y, uint16_t colour) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) *p.at(int(x), int(y)) = colour;
}

// offset x span / length rounded toward zero, for 0 <= offset < length and |span| <= length; the
// product's magnitude stays below length^2 < 2^64 for any int end points.
int64_t Interpolate(int64_t offset, int64_t span, int64_t length) {
    uint64_t magnitude = uint64_t(offset) * uint64_t(span < 0 ? -span : span) / uint64_t(length);
    return span < 0 ? -int64_t(magnitude) : int64_t(magnitude);
}
}  // namespace

void DrawRectEdges(const PixelPlane& plane, int left, int top, int right, int bottom, uint16_t colour) {
    PixelPlane p = CutToScene(plane);
    if (p.empty()) return;
    // Only the part of each run that can land inside the plane is walked.
    for (int64_t x = std::max<int64_t>(left, 0), end = std::min<int64_t>(right, p.width); x < end; ++x) {
        Put(p, x, top, colour);
        Put(p, x, bottom, colour);
    }
    for (int64_t y = std::max<int64_t>(top, 0), end = std::min<int64_t>(bottom, p.height); y < end; ++y) {
        Put(p, left, y, colour);
        Put(p, right, y, colour);
    }
}

void DrawRectOutline(uint16_t* buffer, int left, int top, int right, int bottom, uint16_t colour) {
    DrawRectEdges(ScenePlane(buffer), left, top, right, bottom, colour);
}

void DrawLineInBuffer(uint16_t* buffer, int x1, int y1, int x2, int y2, uint16_t colour) {
    PixelPlane p = ScenePlane(buffer);
    if (p.empty()) return;
    int64_t ax = x1, ay = y1, bx = x2, by = y2;
    bool xMajor = std::llabs(bx - ax) >= std::llabs(by - ay);
    if (xMajor ? ax > bx : ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    if (xMajor) {
        // Pixels left of the scene are skipped by starting at column 0; the span stays the line's.
        for (int64_t x = std::max<int64_t>(ax, 0), end = std::min<int64_t>(bx, p.width); x < end; ++x)
            Put(p, x, ay + Interpolate(x - ax, by - ay, bx - ax), colour);
    } else {
        for (int64_t y = std::max<int64_t>(ay, 0), end = std::min<int64_t>(by, p.height); y < end; ++y)
            Put(p, ax + Interpolate(y - ay, bx - ax, by - ay), y, colour);
    }
}
