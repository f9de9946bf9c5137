// Rectangle outlines and lines drawn into 640 x 480 scene buffers (a locked back buffer).
#pragma once
#include <cstdint>

#include "media/blit_clip.h"

// The plane cut to the 640 x 480 scene: the part of a back buffer that the scene's drawing uses.
PixelPlane CutToScene(const PixelPlane& plane);

// Draws the four edges of (left, top, right, bottom) into a plane cut to 640 x 480: for x from
// left while x < right the pixels (x, top) and (x, bottom); for y from top while y < bottom the
// pixels (left, y) and (right, y). The corner (right, bottom) stays undrawn; pixels outside the
// plane are not written.
void DrawRectEdges(const PixelPlane& plane, int left, int top, int right, int bottom, uint16_t colour);

// DrawRectEdges into a 640 x 480 buffer with rows of 640 pixels.
void DrawRectOutline(uint16_t* buffer, int left, int top, int right, int bottom, uint16_t colour);

// Draws the line from (x1, y1) toward (x2, y2) into a 640 x 480 buffer with rows of 640 pixels,
// the end point excluded. The end points are ordered so that the major axis (x when
// |x2 - x1| >= |y2 - y1|) increases; each minor coordinate is start + offset x span / length,
// rounded toward zero. Pixels outside 640 x 480 are not written.
void DrawLineInBuffer(uint16_t* buffer, int x1, int y1, int x2, int y2, uint16_t colour);
