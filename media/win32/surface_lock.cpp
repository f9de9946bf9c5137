// Locking DirectDraw surfaces.
#include "media/win32/surface_lock.h"

#include <cstring>

void* LockSurface(IDirectDrawSurface4* surface, DDSURFACEDESC2* desc) {
    if (!surface || !desc) return nullptr;
    if (surface->IsLost() == DDERR_SURFACELOST) surface->Restore();
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof *desc;
    // Not write-only: the blits read the pixels they halve and blend.
    if (surface->Lock(nullptr, desc, DDLOCK_WAIT, nullptr) != DD_OK) return nullptr;
    return desc->lpSurface;
}

void UnlockSurface(IDirectDrawSurface4* surface) {
    if (surface) surface->Unlock(nullptr);
}
