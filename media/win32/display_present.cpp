// PresentFrame and the presentation of the back buffer without the composition image.
#include "media/win32/display_present.h"

#include <ddraw.h>

#include <algorithm>

#include "media/blit_clip.h"
#include "media/dirty_rect.h"
#include "media/present.h"
#include "media/video_display.h"
#include "media/win32/display.h"
#include "media/win32/surface_lock.h"

namespace {
ScenePixelConverter g_presentConverter;

// Converts the locked back buffer into the present surface.
void ConvertForDesktop(const PixelPlane& back) {
    if (!g_presentSurface || !g_presentConverter.ready()) return;
    DDSURFACEDESC2 desc;
    auto* pixels = static_cast<uint8_t*>(LockSurface(g_presentSurface, &desc));
    if (!pixels) return;
    PixelPlane area = back;
    area.width = std::min<int>(area.width, int(desc.dwWidth));
    area.height = std::min<int>(area.height, int(desc.dwHeight));
    g_presentConverter.ConvertPlane(area, pixels, desc.lPitch);
    UnlockSurface(g_presentSurface);
}

// Locks the back buffer for the frame's pixel work: the composition and the effect when compose
// is set, and the conversion for the desktop.
void PrepareBackBuffer(bool compose) {
    if (!compose && !g_presentSurface) return;
    SurfacePlaneLock back(g_backSurface);
    if (compose) ComposeFrame(back.plane());
    ConvertForDesktop(back.plane());
}

// Step 5 of the presentation: the flip, or the blit to the client area.
HRESULT ShowBackBuffer(int topAreaOnly) {
    if (g_fullscreen) return g_primarySurface->Flip(nullptr, DDFLIP_WAIT);
    RECT source = g_backRect, destination = g_clientRect;
    if (topAreaOnly) {
        source = {0, 0, 640, 360};
        destination.bottom -= 120;
    }
    LPDIRECTDRAWSURFACE4 from = g_presentSurface ? g_presentSurface : g_backSurface;
    HRESULT hr = g_primarySurface->Blt(&destination, from, &source, DDBLT_WAIT, nullptr);
    if (hr != DD_OK) return hr;
    g_dirtyRect = DirtyRect{0, 0, 640, 480};
    g_dirtyRectPending = false;
    return DD_OK;
}

bool DisplayReady() { return g_directDraw4 && g_primarySurface && g_backSurface; }

HRESULT Present(bool compose, int topAreaOnly) {
    if (!DisplayReady()) return DDERR_NOTINITIALIZED;
    PrepareBackBuffer(compose);
    HRESULT hr = ShowBackBuffer(topAreaOnly);
    if (hr != DD_OK) return hr;
    return g_directDraw4->FlipToGDISurface();
}
}  // namespace

bool PreparePresentConversion(int rgb565, const RgbPixelFormat& desktop) {
    return g_presentConverter.Prepare(rgb565, desktop);
}

void ResetPresentConversion() { g_presentConverter.Reset(); }

HRESULT PresentFrame(int topAreaOnly) { return Present(true, topAreaOnly); }

HRESULT PresentBackBuffer(int topAreaOnly) { return Present(false, topAreaOnly); }

void PresentBackBufferNoGdi(int topAreaOnly) {
    if (!DisplayReady()) return;
    PrepareBackBuffer(false);
    ShowBackBuffer(topAreaOnly);
}
