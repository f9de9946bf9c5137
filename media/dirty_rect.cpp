// The scene's dirty rectangle.
#include "media/dirty_rect.h"

DirtyRect g_dirtyRect{0, 0, 640, 480};
bool g_dirtyRectPending = true;

void MarkDirtyRect(int left, int top, int right, int bottom) {
    // A pending rectangle wins: later marks are dropped until the frame presentation clears the
    // flag.
    if (g_dirtyRectPending) return;
    g_dirtyRect = DirtyRect{left, top, right, bottom};
    g_dirtyRectPending = true;
}
