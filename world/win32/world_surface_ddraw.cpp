// The world's surface over DirectDraw and its pointer over the cursor.
#include "world/win32/world_surface_ddraw.h"

#include <windows.h>

#include <cstddef>
#include <cstring>

#include "media/win32/display.h"
#include "media/win32/surface_lock.h"

// locked_ is recorded before the format checks so that Unlock can release a surface that is
// rejected. A surface is refused unless it is 16-bit with a pitch of at least 2 bytes per pixel of
// width. The byte pitch is halved into a stride in pixels: 1280 bytes gives 640.
PixelPlane DirectDrawWorldSurface::Lock() {
    DDSURFACEDESC2 desc;
    auto* pixels = static_cast<uint16_t*>(LockSurface(surface_, &desc));
    if (!pixels) return {};
    locked_ = surface_;
    if (desc.ddpfPixelFormat.dwRGBBitCount != 16 || desc.lPitch < LONG(2 * desc.dwWidth)) {
        Unlock();
        return {};
    }
    return PixelPlane{pixels, int(desc.dwWidth), int(desc.dwHeight), ptrdiff_t(desc.lPitch / 2)};
}

void DirectDrawWorldSurface::Unlock() {
    // The surface that was locked is the one released, even if surface_ now refers to another;
    // resetting to null makes a second Unlock do nothing.
    if (locked_) UnlockSurface(locked_);
    locked_ = nullptr;
}

void DirectDrawWorldSurface::DrawTextLine(int x, int y, const char* text) {
    HDC dc = nullptr;
    // Without a surface or its device context nothing is drawn.
    if (!surface_ || surface_->GetDC(&dc) != DD_OK || !dc) return;
    TextOutA(dc, x, y, text, int(std::strlen(text)));
    surface_->ReleaseDC(dc);
}

void DirectDrawWorldSurface::DrawColouredText(int x, int y, const char* text, uint32_t colour) {
    HDC dc = nullptr;
    if (!surface_ || surface_->GetDC(&dc) != DD_OK || !dc) return;
    // The background mode and colour are set on the context before the text and go back with it in
    // ReleaseDC.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(colour));
    TextOutA(dc, x, y, text, int(std::strlen(text)));
    surface_->ReleaseDC(dc);
}

WorldSurface* BackWorldSurface() {
    // Built on the first call around a reference to g_backSurface, so later changes to that
    // pointer are seen.
    static DirectDrawWorldSurface back(g_backSurface);
    return &back;
}

namespace {
class CursorPointer : public WorldPointer {
public:
    void Get(int& x, int& y) override {
        // Preset far outside the window, so a failed GetCursorPos leaves nothing under the
        // pointer.
        POINT p{-100000, -100000};
        GetCursorPos(&p);
        x = int(p.x);
        y = int(p.y);
    }
};
CursorPointer g_cursorPointer;
}  // namespace

void InstallWorldPointer() { SetWorldPointer(&g_cursorPointer); }
