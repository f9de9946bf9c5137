// Locking DirectDraw surfaces for the game's own pixel loops.
#pragma once
#include <windows.h>
#include <ddraw.h>

#include <cstddef>
#include <cstdint>

#include "media/blit_clip.h"

// Restores the surface when it reports that it was lost, then locks all of it for reading and
// writing, waiting while it is busy, and fills desc (size, pitch, pixel format). Returns the first
// pixel, or null when the surface is null or cannot be locked. Every successful lock is paired
// with UnlockSurface within the same drawing operation.
void* LockSurface(IDirectDrawSurface4* surface, DDSURFACEDESC2* desc);

// Releases a lock taken by LockSurface.
void UnlockSurface(IDirectDrawSurface4* surface);

// A surface locked for the length of one drawing operation, seen as a plane of 16-bit pixels.
class SurfacePlaneLock {
public:
    // Locks surface (restoring it when lost); plane() is empty when the surface is null, cannot be
    // locked or does not hold 16-bit pixels.
    explicit SurfacePlaneLock(LPDIRECTDRAWSURFACE4 surface) {
        DDSURFACEDESC2 desc;
        auto* pixels = static_cast<uint16_t*>(LockSurface(surface, &desc));
        if (!pixels) return;
        locked_ = surface;
        if (desc.ddpfPixelFormat.dwRGBBitCount == 16 && desc.lPitch >= LONG(2 * desc.dwWidth))
            plane_ = PixelPlane{pixels, int(desc.dwWidth), int(desc.dwHeight), ptrdiff_t(desc.lPitch / 2)};
    }
    ~SurfacePlaneLock() {
        if (locked_) UnlockSurface(locked_);
    }
    SurfacePlaneLock(const SurfacePlaneLock&) = delete;
    SurfacePlaneLock& operator=(const SurfacePlaneLock&) = delete;

    bool locked() const { return locked_ != nullptr; }
    const PixelPlane& plane() const { return plane_; }

private:
    LPDIRECTDRAWSURFACE4 locked_ = nullptr;
    PixelPlane plane_;
};
