// Locking DirectDraw surfaces for the game's own pixel loops.
#pragma once
#include <windows.h>

#include <ddraw.h>

// Restores the surface when it reports that it was lost, then locks all of it for reading and
// writing, waiting while it is busy, and fills desc (size, pitch, pixel format). Returns the first
// pixel, or null when the surface is null or cannot be locked. Every successful lock is paired
// with UnlockSurface within the same drawing operation.
void* LockSurface(IDirectDrawSurface4* surface, DDSURFACEDESC2* desc);

// Releases a lock taken by LockSurface.
void UnlockSurface(IDirectDrawSurface4* surface);
