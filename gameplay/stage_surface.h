// What the battle stage draws on: a surface it can lock as 16-bit pixels. The Win32 shell locks
// DirectDraw surfaces; tests hand out memory planes.
#pragma once
#include "media/blit_clip.h"

struct IDirectDrawSurface4;

class StageSurface {
public:
    virtual ~StageSurface() = default;
    // Locks surface for writing; an empty plane when it cannot be locked (Unlock is then not
    // called).
    virtual PixelPlane Lock(IDirectDrawSurface4* surface) = 0;
    virtual void Unlock(IDirectDrawSurface4* surface) = 0;
};
