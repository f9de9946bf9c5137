// Work on existing surfaces: clearing, restoring, drawing on the back buffer, fast blits between
// the back buffer and the scratch surface, colour keys and palettes.
#include <windows.h>
#include <ddraw.h>

#include <cstdint>
#include <initializer_list>

#include "media/blit_clip.h"
#include "media/display_shapes.h"
#include "media/win32/display.h"
#include "media/win32/surface_lock.h"

// Fills the whole surface with colour 0 and retries while the blitter is still busy. On a lost
// surface it does not fill again but returns the result of RestoreSurfaces.
HRESULT ClearSurface(LPDIRECTDRAWSURFACE4 surface) {
    if (!surface) return DDERR_NOTINITIALIZED;
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0;
    for (;;) {
        HRESULT hr = surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        if (hr == DDERR_SURFACELOST) return RestoreSurfaces();
        if (hr != DDERR_WASSTILLDRAWING) return hr;
    }
}

HRESULT ClearPrimarySurface() { return ClearSurface(g_primarySurface); }

HRESULT ClearBackSurface() { return ClearSurface(g_backSurface); }

// Restores the primary, back and scratch surfaces in that order and skips null ones. The first
// failure is returned at once, and the surfaces after it are not restored.
HRESULT RestoreSurfaces() {
    for (LPDIRECTDRAWSURFACE4 surface : {g_primarySurface, g_backSurface, g_scratchSurface}) {
        if (!surface) continue;
        HRESULT hr = surface->Restore();
        if (hr != DD_OK) return hr;
    }
    return DD_OK;
}

HRESULT RestoreAllSurfaces() { return RestoreSurfaces(); }

// The lock gives an empty plane when the surface is missing, cannot be locked or is not 16-bit.
// Points outside the plane are dropped, so nothing is written in those cases.
void DrawPixelOnBackSurface(int x, int y, uint16_t colour) {
    SurfacePlaneLock back(g_backSurface);
    const PixelPlane& p = back.plane();
    if (!p.empty() && x >= 0 && y >= 0 && x < p.width && y < p.height) *p.at(x, y) = colour;
}

void DrawRectOnBackSurface(int left, int top, int right, int bottom, uint16_t colour) {
    // The whole outline must lie within 0..639 by 0..479; a rectangle with any edge outside is
    // dropped, not clipped.
    if (left < 0 || top < 0 || right > 639 || bottom > 479) return;
    SurfacePlaneLock back(g_backSurface);  // one lock for the whole outline
    DrawRectEdges(back.plane(), left, top, right, bottom, colour);
}

void BusyWait() {
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed count right across the tick counter's wraparound. The
    // loop ends once more than 93 ticks have passed.
    while (GetTickCount() - start <= 93) {
    }
}

// Returns 1 on success and 0 on null surfaces or any other error. A lost surface is restored and
// the blit tried again, and a busy blitter just retries, so the loop ends only on success or on
// another failure.
int BltFastRetry(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4 destination, int x, int y, RECT* rectangle,
                 DWORD flags) {
    if (!source || !destination) return 0;
    for (;;) {
        HRESULT hr = destination->BltFast(DWORD(x), DWORD(y), source, rectangle, flags);
        if (hr == DD_OK) return 1;
        if (hr == DDERR_SURFACELOST) {
            if (RestoreSurfaces() != DD_OK) return 0;
            continue;
        }
        if (hr != DDERR_WASSTILLDRAWING) return 0;
    }
}

int SaveBackToScratch(int x, int y, RECT* rectangle, int noKey) {
    // With noKey nonzero every pixel is copied; otherwise source pixels matching the source colour
    // key are skipped.
    const DWORD flags = DDBLTFAST_WAIT | (noKey ? 0 : DDBLTFAST_SRCCOLORKEY);
    return BltFastRetry(g_backSurface, g_scratchSurface, x, y, rectangle, flags);
}

int RestoreBackFromScratch(int x, int y, RECT* rectangle, int noKey) {
    const DWORD flags = DDBLTFAST_WAIT | (noKey ? 0 : DDBLTFAST_SRCCOLORKEY);
    return BltFastRetry(g_scratchSurface, g_backSurface, x, y, rectangle, flags);
}

// Low and high are the same value, so the key is a single colour for source-keyed blits.
int SetSurfaceColourKey(LPDIRECTDRAWSURFACE4 surface, DWORD colour) {
    if (!surface) return 0;
    DDCOLORKEY key;
    key.dwColorSpaceLowValue = colour;
    key.dwColorSpaceHighValue = colour;
    return surface->SetColorKey(DDCKEY_SRCBLT, &key) == DD_OK ? 1 : 0;
}

// *palette is cleared before the DirectDraw check, so callers see null on that failure as well.
// colours must hold 256 entries, copied in order with the flags byte zero.
HRESULT CreatePaletteFromColours(LPDIRECTDRAWPALETTE* palette, const RGBQUAD* colours) {
    if (!palette || !colours) return DDERR_INVALIDPARAMS;
    *palette = nullptr;
    if (!g_directDraw4) return DDERR_NOTINITIALIZED;
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i)
        entries[i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
    return g_directDraw4->CreatePalette(DDPCAPS_8BIT, entries, palette, nullptr);
}
