// Text in windows: window-relative text drawing and glyphs through GDI.
#include "media/win32/text_window.h"

#include <cstdint>

#include "media/present_screen.h"
#include "media/text.h"
#include "media/video_display.h"
#include "media/win32/display_present.h"

namespace {
// A 16-bit colour of the display layout as a GDI colour.
COLORREF ToColorRef(uint16_t c) {
    // When g_rgb565 is set, red starts at bit 11 and green has 6 bits. Otherwise red starts at bit
    // 10 and green has 5 bits, while green always starts at bit 5 and blue holds the low 5 bits.
    const int redShift = g_rgb565 ? 11 : 10, greenBits = g_rgb565 ? 6 : 5;
    const int r = (c >> redShift) & 0x1F, g = (c >> 5) & ((1 << greenBits) - 1), b = c & 0x1F;
    // Each channel is scaled from its own bit range to 0..255. For example, 6-bit green 63 gives
    // 63*255/63 = 255, and 5-bit red 16 gives 16*255/31 = 131.
    return RGB(r * 255 / 31, g * 255 / ((1 << greenBits) - 1), b * 255 / 31);
}
}  // namespace

void DrawTextInWindow(HWND window, HDC, int x, int y, const char* text, int, int) {
    // Window-relative coordinates become screen coordinates, because the text goes into the
    // composition image of the whole screen and not into the device context.
    const POINT origin = WindowScreenOrigin(window);
    DrawTextAt(g_screenImage, x + origin.x, y + origin.y, text, true);
}

int DrawTextStepInWindow(HWND window, HDC, int x, int y, const char* text, int style, int* consumed, int* advance) {
    const POINT origin = WindowScreenOrigin(window);
    return DrawTextStep(g_screenImage, x + origin.x, y + origin.y, text, style, consumed, advance);
}

void DrawGlyphToDc(HDC dc, int x, int y, const ExpandedGlyph& glyph, int ramp, int, int doubleSize, int shadow) {
    // A null context or a ramp outside 0 to kTextRampCount-1 draws nothing.
    if (!dc || ramp < 0 || ramp >= kTextRampCount) return;
    ForEachGlyphPixel(glyph, x, y, g_textColourRamps[ramp], doubleSize != 0, shadow != 0,
                      [&](int64_t px, int64_t py, uint16_t colour) {
                          // Positions come as 64-bit values, and pixels whose coordinates do not
                          // fit an int are skipped instead of being truncated.
                          if (px >= INT32_MIN && px <= INT32_MAX && py >= INT32_MIN && py <= INT32_MAX)
                              SetPixel(dc, int(px), int(py), ToColorRef(colour));
                      });
}
