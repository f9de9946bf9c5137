// Drawing into the composition image: clearing, window blits, gradients and screen captures.
#include "media/present_screen.h"

#include <algorithm>

#include "media/video_display.h"
#include "media/video_pixels.h"

// Covers the whole scene area, 640 x 480 from the origin.
void ClearScreenImage() { g_screenImage.FillRect(0, 0, kSceneWidth, kSceneHeight, g_transparentColour); }

bool BlitToScreenImage(int mode, const VIDEO& image, int x, int y, int l, int t, int r, int b) {
    switch (mode) {
    case kWindowBlitDark: return g_screenImage.CopyDark(x, y, image, l, t, r, b, 1);
    case kWindowBlitKeyed: return g_screenImage.CopyKeyed(x, y, image, l, t, r, b, 1);
    case kWindowBlitKeyedShadow: return g_screenImage.CopyKeyedShadow(x, y, image, l, t, r, b, 1);
    case kWindowBlitOpaque: return g_screenImage.CopyOpaque(x, y, image, l, t, r, b);
    default: return false;
    }
}

void FillScreenGradient(int left, int top, int right, int bottom, int width) {
    uint16_t* pixels = g_screenImage.GetBuffer();
    const int w = g_screenImage.GetWidth(), h = g_screenImage.GetHeight();
    if (!pixels || width < 1) return;
    const int redShift = g_rgb565 ? 11 : 10;
    // Green 4 sits at bit 5 and up; only RGB555 adds bit 15.
    const uint16_t fixedBits = uint16_t((4 << 5) | (g_rgb565 ? 0 : 0x8000));
    // Clipping is done in 64 bits, so extreme rectangle edges cannot overflow the comparisons.
    const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(right, w);
    const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(bottom, h);
    for (int64_t i = x0; i < x1; ++i) {
        // Worked example, left 0 and width 64: column 10 gives f = 320 / 64 = 5, red 5 and blue
        // 27, while column 0 gives red 0 and blue 32 mod 32 = 0.
        const int f = int(std::min<int64_t>(32 * (i - left) / width, 31));
        const uint16_t colour = uint16_t((f << redShift) | fixedBits | ((32 - f) % 32));
        // Indexes i + row x w, so the buffer's rows are taken to be exactly w pixels apart.
        for (int64_t row = y0; row < y1; ++row) pixels[i + row * w] = colour;
    }
}

bool CopyDibToImage(VIDEO& image, const uint16_t* dib, int dibWidth, int dibHeight, int l, int t, int r, int b) {
    // On RGB555 the DIB's pixels already match, so they are copied straight in.
    if (!g_rgb565) return image.CopyFromDib(dib, 0, 0, l, t, r, b, dibWidth, dibHeight);
    if (!image.GetBuffer() || !dib || dibWidth <= 0 || dibHeight <= 0) return false;
    // Through an image of the rectangle's size, converted, then pasted: the target keeps RGB565.
    VIDEO captured;
    // The copy is at most the DIB's size; the subtraction is done in 64 bits.
    const int64_t w = std::min<int64_t>(int64_t(r) - l, dibWidth), h = std::min<int64_t>(int64_t(b) - t, dibHeight);
    // An empty rectangle, or a failed Create, returns true with nothing copied.
    if (w <= 0 || h <= 0 || !captured.Create(int(w), int(h))) return true;
    captured.CopyFromDib(dib, 0, 0, 0, 0, captured.GetWidth(), captured.GetHeight(), dibWidth, dibHeight);
    uint16_t* p = captured.GetBuffer();
    // Converts every captured pixel in place before it reaches the target image.
    for (int64_t i = 0, n = int64_t(captured.GetWidth()) * captured.GetHeight(); i < n; ++i) p[i] = Rgb555To565(p[i]);
    image.PasteRect(l, t, captured, 0, 0, captured.GetWidth(), captured.GetHeight());
    return true;
}
