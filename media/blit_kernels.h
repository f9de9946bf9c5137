// The blit kernels that several kinds of target share (images, scene buffers, locked surfaces):
// each draws an already clipped BlitArea from one plane onto another.
#pragma once
#include <cstdint>

#include "media/blit_clip.h"
#include "media/video.h"

// The pixels of an image as a plane (empty for an empty image).
inline PixelPlane ImagePlane(const VIDEO& image) {
    return {image.GetBuffer(), image.GetWidth(), image.GetHeight(), image.GetWidth()};
}

// A 640 x 480 scene buffer with rows of 640 pixels.
inline PixelPlane ScenePlane(uint16_t* buffer) { return {buffer, kSceneWidth, kSceneHeight, kSceneWidth}; }

// Clips rectangle (l, t, r, b) of from, drawn at (x, y), to bounds. False when either plane is
// empty or nothing is left.
[[nodiscard]] inline bool ClipPlanes(const PixelPlane& from, int l, int t, int r, int b, const PixelPlane& to, int x,
                                     int y, const ClipBounds& bounds, BlitArea& area) {
    return !from.empty() && !to.empty() && ClipBlit(from.width, from.height, l, t, r, b, x, y, bounds, area);
}

// The pixel of from at the clipped rectangle's top-left, which a key argument of 1 stands for.
inline uint16_t AreaKeyPixel(const PixelPlane& from, const BlitArea& area) { return *from.at(area.keyX, area.keyY); }

// Every pixel copied (overlapping planes allowed).
void DrawCopy(const PixelPlane& from, const PixelPlane& to, const BlitArea& area);
// key skipped, everything else copied.
void DrawKeyed(const PixelPlane& from, const PixelPlane& to, const BlitArea& area, uint16_t key);
// shadow halves the destination in the display layout (tested first), key skipped, others copied.
void DrawKeyShadow(const PixelPlane& from, const PixelPlane& to, const BlitArea& area, uint16_t key, uint16_t shadow);
// Colours a and b skipped, everything else copied.
void DrawSkipTwo(const PixelPlane& from, const PixelPlane& to, const BlitArea& area, uint16_t a, uint16_t b);
// Each destination channel becomes destination x source / 32 (/ 64 for the RGB565 green) in the
// display layout; key skipped.
void DrawMultiply(const PixelPlane& from, const PixelPlane& to, const BlitArea& area, uint16_t key);
// On an RGB555 display each destination channel d moves toward the same channel d2 of other's
// pixel at the destination position: d + floor((d2 - d) x w / 32), w = source >> 10. Source
// pixels equal to skipA or skipB are skipped. On an RGB565 display nothing changes. other must
// cover the destination area.
void DrawMaskBlend(const PixelPlane& from, const PixelPlane& to, const BlitArea& area, const PixelPlane& other,
                   uint16_t skipA, uint16_t skipB);
