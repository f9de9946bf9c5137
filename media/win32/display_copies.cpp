// Pixel copies between two DirectDraw surfaces: shadowed, keyed on the whole surface, and keyed
// blocks.
#include <windows.h>
#include <ddraw.h>

#include <cstdint>

#include "media/blit_clip.h"
#include "media/blit_kernels.h"
#include "media/blit_loops.h"
#include "media/video_pixels.h"
#include "media/win32/display.h"
#include "media/win32/surface_lock.h"

namespace {
// 0 skipped, the RGB555 shadow colour halves the destination, anything else written.
struct Shadowed555Rule {
    uint16_t operator()(uint16_t s, uint16_t d) const {
        const uint16_t halved = Half555(d);
        return s == 0 ? d : s == 0x03E0 ? halved : s;
    }
};

// Where the source pixel is the key, the key colour; elsewhere the destination stays.
struct KeyMarkRule {
    uint16_t key;
    uint16_t operator()(uint16_t s, uint16_t d) const { return s == key ? key : d; }
};

// Both surfaces locked; false when either gives no plane (the same surface is refused).
struct TwoLocks {
    TwoLocks(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4 destination)
        : from(source), to(source == destination ? nullptr : destination) {}
    bool ready() const { return !from.plane().empty() && !to.plane().empty(); }
    SurfacePlaneLock from;
    SurfacePlaneLock to;
};

template <class Rule>
void Run(const TwoLocks& locks, int l, int t, int r, int b, int x, int y, const Rule& rule) {
    const PixelPlane& from = locks.from.plane();
    const PixelPlane& to = locks.to.plane();
    BlitArea a;
    if (!ClipPlanes(from, l, t, r, b, to, x, y, PlaneBounds(to), a)) return;
    BlitRows(from.at(a.sx, a.sy), from.stride, to.at(a.dx, a.dy), to.stride, a.width, a.height, rule);
}
}  // namespace

void CopySurfaceShadowed(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4 destination, int x, int y,
                         const RECT& rectangle) {
    TwoLocks locks(source, destination);
    if (!locks.ready()) return;
    Run(locks, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, x, y, Shadowed555Rule{});
}

void CopySurfaceKeyed(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4 destination, int x, int y) {
    TwoLocks locks(source, destination);
    if (!locks.ready()) return;
    const PixelPlane& from = locks.from.plane();
    Run(locks, 0, 0, from.width, from.height, x, y, KeyMarkRule{*from.pixels});
}

void CopySurfaceRectKeyed(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4 destination, int sx, int sy, int width,
                          int height, int x, int y) {
    TwoLocks locks(source, destination);
    if (!locks.ready()) return;
    const int64_t r = int64_t(sx) + width, b = int64_t(sy) + height;
    if (width <= 0 || height <= 0 || r > INT32_MAX || b > INT32_MAX) return;
    const PixelPlane& from = locks.from.plane();
    BlitArea a;
    if (!ClipPlanes(from, sx, sy, int(r), int(b), locks.to.plane(), x, y, PlaneBounds(locks.to.plane()), a)) return;
    DrawKeyed(from, locks.to.plane(), a, AreaKeyPixel(from, a));
}
