// libFuzzer target for the font files: four file sizes from the input's first 16 bytes, each file
// filled with the rest of the input, opened from memory with OpenFontsFrom and drawn from. A set
// of files that opens must have the sizes the formats require; drawing reads only whole glyphs.
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/font_files.h"
#include "media/text.h"
#include "media/video.h"

namespace {
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Sizes up to a little beyond what each file must hold.
const uint32_t kSizeRange[4] = {4100, (13094 + 2) * 30, (408 + 2) * 30, (365 + 2) * 30};
const uint32_t kGlyphsNeeded[4] = {0, 13094, 408, 365};

bool SizeIsValid(int file, uint32_t size) {
    if (file == 0) return size == 4096;
    return size % 30 == 0 && size / 30 >= kGlyphsNeeded[file];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16) return 0;
    const uint8_t* content = data + 16;
    const size_t contentSize = size - 16;
    bool allValid = true;
    static std::vector<uint8_t> files[4];
    for (int f = 0; f < 4; ++f) {
        uint32_t n;
        std::memcpy(&n, data + 4 * f, 4);
        n %= kSizeRange[f] + 1;
        allValid = allValid && SizeIsValid(f, n);
        files[f].assign(n, 0);
        // The content repeated: one copy, then the filled part doubled until the file is full.
        size_t filled = contentSize < n ? contentSize : n;
        if (filled) std::memcpy(files[f].data(), content, filled);
        while (filled && filled < n) {
            const size_t more = filled < n - filled ? filled : n - filled;
            std::memcpy(files[f].data() + filled, files[f].data(), more);
            filled += more;
        }
    }
    FontImages images;
    images.singleByte = files[0].data();
    images.singleByteSize = files[0].size();
    for (int f = 0; f < kBig5FontCount; ++f) {
        images.big5[f] = files[f + 1].data();
        images.big5Size[f] = files[f + 1].size();
    }
    const int opened = OpenFontsFrom(images);
    Check(opened == (allValid ? 1 : 0));

    static VIDEO image;
    if (!image.GetBuffer()) image.Create(640, 480);
    SetTextColourRamp(0, 0x7FFF);
    // Single-byte glyphs, each Big5 range's first and last characters, and a pair outside them.
    DrawTextAt(image, 0, 0, "Az\xA1\x40\xA3\xBF\xA4\x40\xC6\x7E\xC6\xA1\xC8\xD3\xC9\x40\xF9\xFE\xFA\x40~D1\xA5\x5C~Z1~T1A",
               true);
    CloseFonts();
    return 0;
}
