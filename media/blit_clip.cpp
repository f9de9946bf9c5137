// Rectangle clipping for VIDEO's blits.
#include "media/blit_clip.h"

#include <algorithm>

bool ClipBlit(int sourceWidth, int sourceHeight, int l, int t, int r, int b, int x, int y, const ClipBounds& bounds,
              BlitArea& out) {
    // 64-bit throughout: callers pass rectangles straight from data files.
    int64_t sl = l, st = t, sr = r, sb = b, dx = x, dy = y;
    // Source rectangle inside the source image; the destination moves with its left and top.
    if (sl < 0) { dx -= sl; sl = 0; }
    if (st < 0) { dy -= st; st = 0; }
    sr = std::min<int64_t>(sr, sourceWidth);
    sb = std::min<int64_t>(sb, sourceHeight);
    if (sr <= sl || sb <= st) return false;
    out.keyX = int(sl);
    out.keyY = int(st);
    // Destination inside the bounds; the source moves with it.
    if (dx < bounds.left) { sl += bounds.left - dx; dx = bounds.left; }
    if (dy < bounds.top) { st += bounds.top - dy; dy = bounds.top; }
    int64_t w = std::min<int64_t>(sr - sl, int64_t(bounds.right) - dx);
    int64_t h = std::min<int64_t>(sb - st, int64_t(bounds.bottom) - dy);
    if (w <= 0 || h <= 0) return false;
    out.sx = int(sl);
    out.sy = int(st);
    out.dx = int(dx);
    out.dy = int(dy);
    out.width = int(w);
    out.height = int(h);
    return true;
}
