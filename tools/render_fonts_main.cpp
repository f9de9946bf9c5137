// render_fonts: renders the game's four bitmap font files from an outline font through FreeType:
// "JAN8.FON" (8 x 16 single-byte glyphs) and the Big5 files "stdfont.15f", "spcfont.15" and
// "spcfsupp.15" (16 x 15 glyphs), into a folder.
//   render_fonts <font file (.ttf, .ttc)> <folder>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "media/font_files.h"
#include "tools/glyphs/outline_glyphs.h"

namespace {
// The Unicode code point of a Big5 pair, or 0.
uint32_t Big5CodePoint(iconv_t cd, uint8_t lead, uint8_t trail) {
    // A single conversion of the two bytes counts only when it yields exactly four bytes, one
    // UTF-32 code point. On an error or any other length, the call with null arguments resets the
    // converter's state so the next pair starts clean.
    char in[2] = {char(lead), char(trail)};
    unsigned char out[8] = {};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t inLeft = 2, outLeft = sizeof out;
    if (iconv(cd, &src, &inLeft, &dst, &outLeft) == size_t(-1) || sizeof out - outLeft != 4) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return 0;
    }
    // The bytes are read as little-endian, matching the converter's UTF-32LE output: 00 4E 00 00
    // gives 0x4E00.
    return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (WriteWholeFile(path.c_str(), bytes.data(), bytes.size())) return true;
    std::fprintf(stderr, "render_fonts: cannot write %s\n", path.c_str());
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_fonts <font file> <folder>\n");
        return 2;
    }
    OutlineFont font;
    if (!font.Open(argv[1])) {
        std::fprintf(stderr, "render_fonts: cannot open the font %s\n", argv[1]);
        return 1;
    }
    // The target encoding's byte order must match the assembly in Big5CodePoint.
    iconv_t cd = iconv_open("UTF-32LE", "CP950");
    if (cd == iconv_t(-1)) {
        std::fprintf(stderr, "render_fonts: no CP950 converter\n");
        return 1;
    }
    const std::string folder = argv[2];

    // Single-byte glyphs: 8 x 16, bit 7 the leftmost pixel.
    std::vector<uint8_t> single(kSingleByteFontBytes, 0);
    // Only the printable characters 0x21 to 0x7E are drawn; every other glyph, and any that fails
    // to render, stays blank. Row y of character c is byte c * kSingleByteGlyphBytes + y, and
    // pixel x sets bit 0x80 >> x, so x = 2 sets 0x20.
    font.SetPixelSize(14);
    for (int c = 0x21; c < 0x7F; ++c) {
        GlyphInk b;
        if (!font.Render(uint32_t(c), 8, 16, 12, b)) continue;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (b.ink[y][x]) single[size_t(c) * kSingleByteGlyphBytes + y] |= uint8_t(0x80 >> x);
    }

    // Big5 glyphs: 16 x 15, a big-endian word a row, bit 15 the leftmost pixel.
    const size_t minimum[kBig5FontCount] = {13094, 408, 365};
    std::vector<uint8_t> big5[kBig5FontCount];
    // Each Big5 file starts zeroed at a minimum glyph count and grows whenever a glyph's number
    // lies beyond it.
    for (int f = 0; f < kBig5FontCount; ++f) big5[f].assign(minimum[f] * kBig5GlyphBytes, 0);
    font.SetPixelSize(15);
    int rendered = 0;
    // Every lead and trail pair in the ranges is tried; FindBig5Glyph decides which file a pair
    // belongs to and its glyph number there, and pairs it rejects are skipped.
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            Big5Glyph glyph;
            if (!FindBig5Glyph(uint8_t(lead), uint8_t(trail), glyph)) continue;
            std::vector<uint8_t>& file = big5[glyph.font];
            const size_t at = size_t(glyph.number) * kBig5GlyphBytes;
            // The slot is made before rendering, so a glyph that cannot be rendered still takes
            // its place as a blank.
            if (at + kBig5GlyphBytes > file.size()) file.resize(at + kBig5GlyphBytes, 0);
            const uint32_t cp = Big5CodePoint(cd, uint8_t(lead), uint8_t(trail));
            GlyphInk b;
            // A pair with no code point, or one the font cannot render, stays blank and is not
            // counted.
            if (cp == 0 || !font.Render(cp, 16, kBig5GlyphRows, 13, b)) continue;
            for (int y = 0; y < kBig5GlyphRows; ++y) {
                uint16_t word = 0;
                for (int x = 0; x < 16; ++x)
                    if (b.ink[y][x]) word |= uint16_t(0x8000 >> x);
                // The high byte is written first, so a row with only its leftmost pixel set gives
                // the word 0x8000, stored as 80 00.
                file[at + size_t(y) * 2] = uint8_t(word >> 8);
                file[at + size_t(y) * 2 + 1] = uint8_t(word);
            }
            ++rendered;
        }
    iconv_close(cd);

    const char* names[kBig5FontCount] = {"stdfont.15f", "spcfont.15", "spcfsupp.15"};
    bool ok = Write(folder + "/JAN8.FON", single);
    // Write comes before && ok, so each file is still attempted after an earlier failure.
    for (int f = 0; f < kBig5FontCount; ++f) ok = Write(folder + "/" + names[f], big5[f]) && ok;
    std::printf("render_fonts: %d Big5 glyphs\n", rendered);
    return ok ? 0 : 1;
}
