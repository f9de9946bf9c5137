// libFuzzer target for the font files: four file sizes from the input's first 16 bytes, each file
// filled with the rest of the input, opened with OpenFonts and drawn from. A set of files that
// opens must have the sizes the formats require; drawing reads only whole glyphs.
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "base/file_io.h"
#include "media/text.h"
#include "media/video.h"

namespace {
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

const char* const kPaths[4] = {"JAN8.FON", "stdfont.15f", "spcfont.15", "spcfsupp.15"};
// Sizes up to a little beyond what each file must hold.
const uint32_t kSizeRange[4] = {4100, (13094 + 2) * 30, (408 + 2) * 30, (365 + 2) * 30};
const uint32_t kGlyphsNeeded[4] = {0, 13094, 408, 365};

bool SizeIsValid(int file, uint32_t size) {
    if (file == 0) return size == 4096;
    return size % 30 == 0 && size / 30 >= kGlyphsNeeded[file];
}
}  // namespace

// A folder of this target's own, so no other target's font files are touched.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mkdir("font_files_fuzz_work", 0777);
    return chdir("font_files_fuzz_work");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16) return 0;
    const uint8_t* content = data + 16;
    const size_t contentSize = size - 16;
    bool allValid = true;
    for (int f = 0; f < 4; ++f) {
        uint32_t n;
        std::memcpy(&n, data + 4 * f, 4);
        n %= kSizeRange[f] + 1;
        allValid = allValid && SizeIsValid(f, n);
        std::vector<uint8_t> bytes(n, 0);
        for (uint32_t i = 0; contentSize && i < n; ++i) bytes[i] = content[i % contentSize];
        if (!WriteWholeFile(kPaths[f], bytes.data(), bytes.size())) return 0;
    }
    const int opened = OpenFonts();
    Check(opened == (allValid ? 1 : 0));

    VIDEO image;
    image.Create(640, 480);
    SetTextColourRamp(0, 0x7FFF);
    // Single-byte glyphs, each Big5 range's first and last characters, and a pair outside them.
    DrawTextAt(image, 0, 0, "Az\xA1\x40\xA3\xBF\xA4\x40\xC6\x7E\xC6\xA1\xC8\xD3\xC9\x40\xF9\xFE\xFA\x40~D1\xA5\x5C~Z1~T1A",
               true);
    CloseFonts();
    return 0;
}
