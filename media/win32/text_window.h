// Text drawing for windows: Big5 text with ~ codes into the composition image at window-relative
// positions, and a glyph drawn through GDI.
#pragma once
#include <windows.h>

#include "media/text_glyph.h"

// DrawTextAt into g_screenImage at window-relative (x, y) (the window's screen origin added), ~N
// breaking lines. The device context, length and style are not used.
void DrawTextInWindow(HWND window, HDC dc, int x, int y, const char* text, int length, int style);

// DrawTextStep into g_screenImage at window-relative (x, y).
int DrawTextStepInWindow(HWND window, HDC dc, int x, int y, const char* text, int style, int* consumed,
                         int* advance);

// Draws an expanded glyph at (x, y) of a device context with SetPixel, colours from ramp 0 to 2
// (16-bit display layout) and the same pixel order as the text drawing.
void DrawGlyphToDc(HDC dc, int x, int y, const ExpandedGlyph& glyph, int ramp, int style, int doubleSize,
                   int shadow);
