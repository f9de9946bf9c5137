// libFuzzer target for text with ~ codes: the input (up to its first NUL) drawn as a text held in a
// block of exactly its size, through DrawTextAt, DrawTextToImage and the step operations, which
// must consume at least one byte per step and never step past the terminator.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// Fonts whose glyph n shows n, written once into the working folder.
bool WriteFonts() {
    std::vector<uint8_t> single(4096);
    for (size_t i = 0; i < single.size(); ++i) single[i] = uint8_t(i * 7);
    bool ok = WriteWholeFile("JAN8.FON", single.data(), single.size());
    const char* paths[3] = {"stdfont.15f", "spcfont.15", "spcfsupp.15"};
    const int glyphs[3] = {13094, 408, 365};
    for (int f = 0; f < 3; ++f) {
        std::vector<uint8_t> bytes(size_t(glyphs[f]) * 30);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i / 30 + i % 30);
        ok = WriteWholeFile(paths[f], bytes.data(), bytes.size()) && ok;
    }
    return ok;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mkdir("text_codes_fuzz_work", 0777);  // a folder of this target's own
    if (chdir("text_codes_fuzz_work") != 0) std::abort();
    if (!WriteFonts() || !OpenFonts()) std::abort();
    for (int r = 0; r < 3; ++r) SetTextColourRamp(r, uint16_t(0x1111 * (r + 1)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Settings and position from the first three bytes.
    g_textColour = data[0] % 3;
    g_textBold = (data[0] >> 2) & 1;
    g_textShadow = (data[0] >> 3) & 1;
    g_textDouble = (data[0] >> 4) & 1;
    const int x = data[1] * 3 - 100, y = data[2] * 2 - 40;
    const size_t length = strnlen(reinterpret_cast<const char*>(data + 3), size - 3);
    std::unique_ptr<char[]> text(new char[length + 1]);
    std::memcpy(text.get(), data + 3, length);
    text[length] = 0;

    static VIDEO image;
    if (!image.GetBuffer()) image.Create(640, 480);
    DrawTextAt(image, x, y, text.get(), true);
    DrawTextToImage(image, x, y, text.get(), 0);
    for (size_t pos = 0; pos < length;) {
        int consumed = 0, advance = 0;
        const int result = DrawTextStep(image, x, y, text.get() + pos, 0, &consumed, &advance);
        Check(consumed >= 1 && pos + size_t(consumed) <= length);
        Check(result == -1 || result == 1000 || (result >= 0 && result <= 9));
        pos += size_t(consumed);
    }
    Check(g_textColour >= 0 && g_textColour <= 2);
    return 0;
}
