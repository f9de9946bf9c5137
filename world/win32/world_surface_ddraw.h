// The world's surface and pointer over DirectDraw and the window: a DirectDraw surface locked as
// 16-bit pixels with GDI text on it, and the pointer read with GetCursorPos.
#pragma once
#include <ddraw.h>

#include <cstdint>

#include "media/blit_clip.h"
#include "world/world_surface.h"

class DirectDrawWorldSurface : public WorldSurface {
public:
    // The surface is read at each call (it may be made or replaced later); null paints nothing.
    explicit DirectDrawWorldSurface(IDirectDrawSurface4* const& surface) : surface_(surface) {}
    PixelPlane Lock() override;
    void Unlock() override;
    // TextOutA through the surface's device context; nothing when there is none.
    void DrawTextLine(int x, int y, const char* text) override;
    void DrawColouredText(int x, int y, const char* text, uint32_t colour) override;

private:
    IDirectDrawSurface4* const& surface_;
    IDirectDrawSurface4* locked_ = nullptr;
};

// The back buffer g_backSurface as a world surface.
WorldSurface* BackWorldSurface();

// Installs the cursor position (GetCursorPos) as the world's pointer.
void InstallWorldPointer();
