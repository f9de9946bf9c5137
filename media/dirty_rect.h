// The dirty rectangle of the scene: the area a blend last marked as changed.
#pragma once

struct DirtyRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The recorded rectangle, initially (0, 0, 640, 480), and whether it is pending (initially set).
// The frame presentation clears the pending flag.
extern DirtyRect g_dirtyRect;
extern bool g_dirtyRectPending;

// Records the rectangle and sets the pending flag when no rectangle is pending; otherwise keeps
// the pending one.
void MarkDirtyRect(int left, int top, int right, int bottom);
