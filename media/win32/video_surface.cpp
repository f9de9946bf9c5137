// VIDEO blits whose target or source is a DirectDraw surface.
#include <ddraw.h>

#include <cstdint>

#include "media/blit_clip.h"
#include "media/blit_kernels.h"
#include "media/video.h"
#include "media/video_display.h"
#include "media/win32/surface_lock.h"

namespace {
// The surface cut to the 640 x 480 scene, for the blits that clip to it.
ClipBounds SceneBounds(const PixelPlane& surface) { return PlaneBounds(surface, kSceneWidth, kSceneHeight); }

// The surface cut to the size of a second image that a mask blend reads at the same positions.
ClipBounds SharedBounds(const PixelPlane& surface, const PixelPlane& second) {
    return PlaneBounds(surface, second.width, second.height);
}
}  // namespace

// Here the locked surface is the source and this image the destination, clipped to the image; the
// lock lasts until the function returns, so the surface is unlocked only after the copy.
void VIDEO::GrabFromSurface(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b) {
    // Without a pixel buffer the surface is not even locked.
    if (!pixels_) return;
    SurfacePlaneLock locked(surface);
    PixelPlane to = ImagePlane(*this);
    BlitArea a;
    if (ClipPlanes(locked.plane(), l, t, r, b, to, x, y, PlaneBounds(to), a)) DrawCopy(locked.plane(), to, a);
}

// This is the reverse direction: the image is copied onto the surface and clipped to the whole
// surface.
void VIDEO::PutToSurface(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b) const {
    if (!pixels_) return;
    SurfacePlaneLock locked(surface);
    PixelPlane from = ImagePlane(*this);
    BlitArea a;
    if (ClipPlanes(from, l, t, r, b, locked.plane(), x, y, PlaneBounds(locked.plane()), a))
        DrawCopy(from, locked.plane(), a);
}

void VIDEO::BlitToSurface(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b) const {
    if (!pixels_) return;
    SurfacePlaneLock locked(surface);
    // Clipping and drawing are left to BlitToPlane on the locked plane.
    BlitToPlane(locked.plane(), x, y, l, t, r, b);
}

void VIDEO::MultiplyToSurface(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b) const {
    if (!pixels_) return;
    SurfacePlaneLock locked(surface);
    PixelPlane from = ImagePlane(*this);
    BlitArea a;
    if (ClipPlanes(from, l, t, r, b, locked.plane(), x, y, PlaneBounds(locked.plane()), a))
        DrawMultiply(from, locked.plane(), a, pixels_[0]);
}

// Both images need buffers. The destination is clipped to the surface cut to the second image's
// size, because DrawMaskBlend reads the second image at the same positions.
void VIDEO::MaskBlendToSurface(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b,
                               const VIDEO& second) const {
    if (!pixels_ || !second.GetBuffer()) return;
    SurfacePlaneLock locked(surface);
    PixelPlane from = ImagePlane(*this), other = ImagePlane(second);
    BlitArea a;
    // The image's first pixel fills both key arguments, where MaskBlendToSurfaceNoShadow passes
    // g_shadowKey and g_pureGreen.
    if (ClipPlanes(from, l, t, r, b, locked.plane(), x, y, SharedBounds(locked.plane(), other), a))
        DrawMaskBlend(from, locked.plane(), a, other, pixels_[0], pixels_[0]);
}

// This matches BlitToSurfaceNoShadowUnclipped except that the destination is clipped to the 640 x
// 480 scene and not to the whole surface.
void VIDEO::BlitToSurfaceNoShadow(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b) const {
    if (!pixels_) return;
    SurfacePlaneLock locked(surface);
    PixelPlane from = ImagePlane(*this);
    BlitArea a;
    if (ClipPlanes(from, l, t, r, b, locked.plane(), x, y, SceneBounds(locked.plane()), a))
        DrawSkipTwo(from, locked.plane(), a, g_shadowKey, g_pureGreen);
}

void VIDEO::BlitToSurfaceNoShadowUnclipped(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r,
                                           int b) const {
    if (!pixels_) return;
    SurfacePlaneLock locked(surface);
    PixelPlane from = ImagePlane(*this);
    BlitArea a;
    if (ClipPlanes(from, l, t, r, b, locked.plane(), x, y, PlaneBounds(locked.plane()), a))
        DrawSkipTwo(from, locked.plane(), a, g_shadowKey, g_pureGreen);
}

// This matches MaskBlendToSurface but passes g_shadowKey and g_pureGreen in place of the image's
// first pixel.
void VIDEO::MaskBlendToSurfaceNoShadow(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b,
                                       const VIDEO& second) const {
    if (!pixels_ || !second.GetBuffer()) return;
    SurfacePlaneLock locked(surface);
    PixelPlane from = ImagePlane(*this), other = ImagePlane(second);
    BlitArea a;
    if (ClipPlanes(from, l, t, r, b, locked.plane(), x, y, SharedBounds(locked.plane(), other), a))
        DrawMaskBlend(from, locked.plane(), a, other, g_shadowKey, g_pureGreen);
}
