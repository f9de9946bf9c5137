// The composition image g_screenImage: the layer of windows, menus and text laid over the scene
// each frame, in screen coordinates, colour 0 transparent. The window blits, the gradient and the
// screen captures that draw into it.
#pragma once
#include <cstdint>

#include "media/video.h"

// The composition image; its size is set when the screen DIB is created (640 x 480).
extern VIDEO g_screenImage;

// How a window blit draws into the composition image; the key of modes 0 to 2 is the top-left
// pixel of the source rectangle.
enum WindowBlitMode : int {
    kWindowBlitDark = 0,          // VIDEO::CopyDark: every pixel at half brightness
    kWindowBlitKeyed = 1,         // VIDEO::CopyKeyed
    kWindowBlitKeyedShadow = 2,   // VIDEO::CopyKeyedShadow
    kWindowBlitOpaque = 3,        // VIDEO::CopyOpaque: 0 written as 1
    kWindowBlitModeCount = 4,
};

// Fills all of g_screenImage with g_transparentColour.
void ClearScreenImage();

// Copies rectangle (l, t, r, b) of image to (x, y) of g_screenImage (screen coordinates) by mode.
// Returns the copy's result: false when an image is empty or mode is not a WindowBlitMode.
[[nodiscard]] bool BlitToScreenImage(int mode, const VIDEO& image, int x, int y, int l, int t, int r, int b);

// The horizontal ramp of the gauges, over (left, top)-(right, bottom) of g_screenImage in screen
// coordinates: column i gets f = 32 x (i - left) / width (at most 31), and its pixels red f,
// green 4, blue (32 - f) mod 32, with bit 15 set on RGB555. Clipped to the image; nothing for a
// width below 1.
void FillScreenGradient(int left, int top, int right, int bottom, int width);

// Copies the screen DIB's area at (0, 0) (RGB555, bottom-up rows of dibWidth pixels rounded up to
// an even count) into rectangle (l, t)-(r, b) of image. On an RGB555 display the image is marked
// RGB555 (VIDEO::CopyFromDib); on an RGB565 display the pixels are converted to RGB565 and the
// image keeps its layout, so that a captured background is drawn back in the display's colours.
// Returns false when an image or the DIB is empty.
bool CopyDibToImage(VIDEO& image, const uint16_t* dib, int dibWidth, int dibHeight, int l, int t, int r, int b);
