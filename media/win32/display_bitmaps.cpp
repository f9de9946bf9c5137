// Palette pictures on DirectDraw surfaces: DIB bitmaps drawn through a surface's device context,
// a .bmp shown on the screen, and a colour key found through GDI.
#include <windows.h>
#include <ddraw.h>

#include <cstring>

#include "media/dib_bitmap.h"
#include "media/win32/display.h"
#include "media/win32/surface_lock.h"

namespace {
// Calls draw(dc) with the surface's GDI device context.
template <class Draw>
void WithSurfaceDc(LPDIRECTDRAWSURFACE4 surface, Draw&& draw) {
    // A null surface draws nothing. A lost surface gets one Restore whose result is not checked,
    // so a failed restore only shows up as GetDC failing below.
    if (!surface) return;
    if (surface->IsLost() == DDERR_SURFACELOST) surface->Restore();
    HDC dc = nullptr;
    // When GetDC fails the callback never runs, so callers must cope with it not running.
    // SetColourKeyFromPoint does this by keeping CLR_INVALID in its captured variables.
    if (surface->GetDC(&dc) != DD_OK) return;
    draw(dc);
    // ReleaseDC runs only after a successful GetDC, so each device context obtained here is handed
    // back exactly once.
    surface->ReleaseDC(dc);
}

// DibRect and RECT list their fields in the same order (left, top, right, bottom), so both
// conversions copy member for member.
RECT ToRect(const DibRect& r) { return {r.left, r.top, r.right, r.bottom}; }
DibRect ToDibRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
}  // namespace

void StretchDibToSurface(LPDIRECTDRAWSURFACE4 surface, const DibBitmap& dib, const RECT& rectangle) {
    WithSurfaceDc(surface, [&](HDC dc) { dib.StretchRectToDc(dc, ToDibRect(rectangle)); });
}

void StretchDibToSurfaceAt(LPDIRECTDRAWSURFACE4 surface, const DibBitmap& dib, int x, int y, const RECT& rectangle) {
    WithSurfaceDc(surface, [&](HDC dc) { dib.StretchRectToDcAt(dc, x, y, ToDibRect(rectangle)); });
}

void StretchDibToSurfaceOrigin(LPDIRECTDRAWSURFACE4 surface, const DibBitmap& dib) {
    WithSurfaceDc(surface, [&](HDC dc) { dib.StretchToDc(dc, 0, 0); });
}

int ShowBitmapFile(const char* path) {
    // Both surfaces must exist; after ReleaseDirectDraw they are null and this returns 0 before
    // the file is even read.
    if (!g_primarySurface || !g_backSurface) return 0;
    DibBitmap dib;
    if (!dib.LoadBmp(path)) return 0;
    LPDIRECTDRAWPALETTE palette = nullptr;
    RGBQUAD colours[256];
    static_assert(sizeof colours == sizeof(DibInfo::colours), "the colour table is 256 RGBQUADs");
    // The static_assert ties the copy size to the DIB's 256-entry table, so the memcpy can neither
    // overrun nor truncate it.
    std::memcpy(colours, dib.ColourTable(), sizeof colours);
    if (CreatePaletteFromColours(&palette, colours) == DD_OK) {
        g_primarySurface->SetPalette(palette);  // palettes matter only on a palette display
        // SetPalette keeps its own reference, so dropping this one leaves the palette attached to
        // the primary. When CreatePaletteFromColours fails, the picture is still drawn without a
        // new palette.
        palette->Release();
    }
    StretchDibToSurfaceOrigin(g_backSurface, dib);
    // The copied area is the bitmap's own size from the origin; for example, a 320 x 200 bitmap
    // copies (0, 0, 320, 200). BltFastRetry's result is ignored, so 1 is returned even when that
    // copy fails.
    RECT whole = ToRect(DibRect{0, 0, dib.Width(), dib.Height()});
    BltFastRetry(g_backSurface, g_primarySurface, 0, 0, &whole, DDBLTFAST_WAIT);
    return 1;
}

int SetColourKeyFromPoint(LPDIRECTDRAWSURFACE4 surface, int x, int y) {
    if (!surface || !g_primarySurface) return 0;
    COLORREF wanted = CLR_INVALID;
    WithSurfaceDc(surface, [&](HDC dc) { wanted = GetPixel(dc, x, y); });
    // wanted stays CLR_INVALID when GetDC failed, and GetPixel also returns CLR_INVALID for a
    // point outside the clip region; both end the call with 0.
    if (wanted == CLR_INVALID) return 0;
    COLORREF old = CLR_INVALID;
    WithSurfaceDc(g_primarySurface, [&](HDC dc) {
        // The primary's corner pixel is saved so that it can be put back once the probe colour has
        // been read.
        old = GetPixel(dc, 0, 0);
        SetPixel(dc, 0, 0, wanted);
    });
    DWORD value = 0;
    bool read = false;
    DDSURFACEDESC2 desc;
    if (void* pixels = LockSurface(g_primarySurface, &desc)) {
        const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
        // value starts at 0, and only as many bytes as one pixel occupies are copied. For example,
        // 16 bits copies 2 bytes and masks with 0xFFFF; 24 bits copies 3 bytes and masks with
        // 0xFFFFFF; 32 bits copies 4 bytes unmasked.
        std::memcpy(&value, pixels, bits >= 32 ? 4 : (bits + 7) / 8);
        if (bits < 32) value &= (DWORD(1) << bits) - 1;
        read = true;
        // The primary is unlocked before the corner pixel is restored through GetDC below.
        UnlockSurface(g_primarySurface);
    }
    if (old != CLR_INVALID) WithSurfaceDc(g_primarySurface, [&](HDC dc) { SetPixel(dc, 0, 0, old); });
    // The key is set only when the lock gave a value; otherwise the result is 0 even though the
    // probe pixel was written and put back.
    return read ? SetSurfaceColourKey(surface, value) : 0;
}
