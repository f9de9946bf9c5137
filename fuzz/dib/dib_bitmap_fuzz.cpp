// libFuzzer target for the .bmp reader of DibBitmap: a loaded bitmap's pixels cover its header,
// a refused file leaves the bitmap as it was, and pixel access stays inside the pixel block.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "media/dib_bitmap.h"

namespace {
void Check(bool condition) {
    if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once: a bitmap starts at 640 x 480, whose allocation would cost more than the load.
    static DibBitmap dib, copy;
    Check(dib.Create(5, 3));
    if (!dib.LoadBmpBytes(data, size)) {
        Check(dib.Error() != kDibOk);
        Check(dib.Width() == 5 && dib.Height() == 3 && dib.BitsSize() == 8 * 3);
        return 0;
    }
    Check(dib.PixelsCoverHeader());
    Check(DibBitmap::ColourCount(dib.Info()->header) <= 256);
    const int w = dib.Width(), h = dib.Height();
    unsigned sum = 0;
    for (int y : {-1, 0, h / 2, h - 1, h})
        for (int x : {-1, 0, w / 2, w - 1, w}) sum += unsigned(dib.GetPixel(x, y));
    Check(copy.Create(9, 7));  // small: the copies clip to it
    copy.CopyRect(dib, -3, -3, w + 3, h + 3, 2, 2);
    copy.CopyRectKeyed(dib, 0, 0, w, h, -1, -1, uint8_t(sum));
    copy.CopyPalette(dib);
    copy.CopyHeader(dib);
    Check(copy.GetPixel(w - 1, h - 1) >= 0);
    return 0;
}
