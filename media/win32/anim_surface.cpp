// SpriteAnim's drawing onto DirectDraw surfaces.
#include "media/anim.h"
#include "media/video.h"

// Nothing is drawn without a frame to show or a surface. The frame's whole picture, from (0, 0) at
// the size of the frame rectangle, goes to that rectangle's top-left. A non-zero multiply selects
// the multiplying blit.
void SpriteAnim::DrawToSurfaceAt(int x, int y, IDirectDrawSurface4* surface, int multiply) const {
    if (DrawnFrame() < 0 || !surface) return;
    AnimRect r = GetFrameRect(x, y);
    if (multiply) frame_.MultiplyToSurface(surface, r.left, r.top, 0, 0, r.right - r.left, r.bottom - r.top);
    else frame_.BlitToSurface(surface, r.left, r.top, 0, 0, r.right - r.left, r.bottom - r.top);
}

void SpriteAnim::DrawToSurface(IDirectDrawSurface4* surface, int x, int y, int multiply) const {
    DrawToSurfaceAt(x, y, surface, multiply);
}

// The frame rectangle is taken for the point (0, 0), so only the frame's own offset places it.
void SpriteAnim::DrawToSurfaceAtOffset(IDirectDrawSurface4* surface, int multiply) const {
    DrawToSurfaceAt(0, 0, surface, multiply);
}

void SpriteAnim::DrawToSurfaceNoShadow(IDirectDrawSurface4* surface, int x, int y, int unclipped) const {
    if (DrawnFrame() < 0 || !surface) return;
    AnimRect r = GetFrameRect(x, y);
    // A non-zero unclipped selects the unclipped variant of the shadowless blit.
    if (unclipped) frame_.BlitToSurfaceNoShadowUnclipped(surface, r.left, r.top, 0, 0, r.right - r.left, r.bottom - r.top);
    else frame_.BlitToSurfaceNoShadow(surface, r.left, r.top, 0, 0, r.right - r.left, r.bottom - r.top);
}
