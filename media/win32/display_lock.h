// A surface locked for the length of one drawing operation, seen as a plane of 16-bit pixels.
#pragma once
#include "media/blit_clip.h"
#include "media/win32/surface_lock.h"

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
