// What the world map paints on and reads from its platform: a surface it can lock as 16-bit
// pixels and draw a line of text on, and the pointer position. The Win32 shell provides both over
// DirectDraw and the window; tests provide memory surfaces and a fixed pointer.
#pragma once
#include <cstdint>

#include "media/blit_clip.h"

class WorldSurface {
public:
    virtual ~WorldSurface() = default;
    // Locks the surface for reading and writing; an empty plane when it cannot be locked (then
    // Unlock is not called).
    virtual PixelPlane Lock() = 0;
    virtual void Unlock() = 0;
    // Draws one line of text at (x, y) (GDI on the surface); nothing when it cannot.
    virtual void DrawTextLine(int x, int y, const char* text) = 0;
    // Draws one line of text in colour (0x00BBGGRR) on a transparent background; surfaces without
    // colours draw it as DrawTextLine.
    virtual void DrawColouredText(int x, int y, const char* text, uint32_t colour) { DrawTextLine(x, y, text); }
};

class WorldPointer {
public:
    virtual ~WorldPointer() = default;
    // The pointer position, taken as client coordinates of the 640 x 480 main window.
    virtual void Get(int& x, int& y) = 0;
};

// Installs the pointer the world reads (not owned; null removes it). Without one the pointer lies
// far outside the window, so nothing is under it.
void SetWorldPointer(WorldPointer* pointer);
// The pointer position through the installed pointer.
void GetWorldPointer(int& x, int& y);
