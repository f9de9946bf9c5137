// DibBitmap's drawing to device contexts and its GDI palette.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "media/dib_bitmap.h"

namespace {
// GDI reads DibInfo as a BITMAPINFO: header followed by the colour table.
const BITMAPINFO* AsBitmapInfo(const DibInfo* info) { return reinterpret_cast<const BITMAPINFO*>(info); }
}  // namespace

void DibBitmap::StretchToDc(HDC dc, int x, int y) const {
    // Nothing is drawn unless PixelsCoverHeader holds. Equal source and destination sizes make
    // StretchDIBits copy without scaling.
    if (!PixelsCoverHeader()) return;
    StretchDIBits(dc, x, y, Width(), Height(), 0, 0, Width(), Height(), bits_.get(), AsBitmapInfo(info_.get()),
                  DIB_RGB_COLORS, SRCCOPY);
}

void DibBitmap::StretchRectToDc(HDC dc, const DibRect& rect) const {
    if (!PixelsCoverHeader()) return;
    // The rectangle gives the destination position and the size. The source always starts at the
    // DIB's origin.
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    StretchDIBits(dc, rect.left, rect.top, w, h, 0, 0, w, h, bits_.get(), AsBitmapInfo(info_.get()), DIB_RGB_COLORS,
                  SRCCOPY);
}

void DibBitmap::StretchRectToDcAt(HDC dc, int x, int y, const DibRect& rect) const {
    if (!PixelsCoverHeader()) return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // Here the rectangle is the source area, drawn at (x, y).
    StretchDIBits(dc, x, y, w, h, rect.left, rect.top, w, h, bits_.get(), AsBitmapInfo(info_.get()), DIB_RGB_COLORS,
                  SRCCOPY);
}

HPALETTE DibBitmap::CreatePalette() const {
    if (!info_) return nullptr;
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[256];
    } palette{};
    // Laid out as a LOGPALETTE of version 0x300. It always has 256 entries; those past the DIB's
    // colour count stay zero.
    palette.version = 0x300;
    palette.count = 256;
    // Limited to 256 so a larger colour count cannot run past the entries array.
    const int n = std::min(ColourCount(info_->header), 256);
    for (int i = 0; i < n; ++i) {
        const DibColour& c = info_->colours[i];
        palette.entries[i] = PALETTEENTRY{c.red, c.green, c.blue, 0};
    }
    return ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(&palette));
}
