// Font files built byte by byte in their layouts, with glyphs that tell themselves apart:
//   "JAN8.FON"   4096 bytes; glyph c has row 0 = c and row 15 = 0xFF, its other rows 0
//   Big5 files   30-byte glyphs of 15 big-endian row words; glyph n of file f has row 0 = n,
//                row 1 = 0x8000 >> f, its other rows 0
// and a reader that recovers row words from the pixels drawn into an image.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/font_files.h"
#include "media/text.h"
#include "media/video.h"
#include "tests/support/test_files.h"

// The glyph counts of "stdfont.15f", "spcfont.15" and "spcfsupp.15".
constexpr int kFixtureGlyphs[kBig5FontCount] = {13094, 408, 365};
inline const char* FixtureFontPath(int font) {
    static const char* const paths[kBig5FontCount] = {"stdfont.15f", "spcfont.15", "spcfsupp.15"};
    return paths[font];
}

inline std::vector<uint8_t> SingleByteFontBytes() {
    std::vector<uint8_t> bytes(4096, 0);
    for (int c = 0; c < 256; ++c) {
        bytes[size_t(c) * 16] = uint8_t(c);
        bytes[size_t(c) * 16 + 15] = 0xFF;
    }
    return bytes;
}

inline std::vector<uint8_t> Big5FontBytes(int font, int glyphs) {
    std::vector<uint8_t> bytes(size_t(glyphs) * 30, 0);
    for (int n = 0; n < glyphs; ++n) {
        uint8_t* g = &bytes[size_t(n) * 30];
        g[0] = uint8_t(n >> 8);  // row 0, big-endian
        g[1] = uint8_t(n);
        const uint16_t mark = uint16_t(0x8000 >> font);
        g[2] = uint8_t(mark >> 8);
        g[3] = uint8_t(mark);
    }
    return bytes;
}

// Writes all four font files into the working folder.
inline void WriteFixtureFonts() {
    WriteTestFile("JAN8.FON", SingleByteFontBytes());
    for (int f = 0; f < kBig5FontCount; ++f) WriteTestFile(FixtureFontPath(f), Big5FontBytes(f, kFixtureGlyphs[f]));
}

// The row word of `width` pixels at (x, y) of image: bit (width - 1 - i) set where pixel (x + i, y)
// is not 0.
inline unsigned RowBits(const VIDEO& image, int x, int y, int width) {
    unsigned bits = 0;
    const uint16_t* p = image.GetBuffer();
    for (int i = 0; i < width; ++i) {
        bits <<= 1;
        int px = x + i;
        if (px >= 0 && px < image.GetWidth() && y >= 0 && y < image.GetHeight() && p[px + y * image.GetWidth()]) bits |= 1;
    }
    return bits;
}

// Which glyph a Big5 character drawn at (x, y) shows: its glyph number (row 0) and file (row 1).
struct DrawnBig5Glyph {
    unsigned number;
    unsigned fileMark;
};
inline DrawnBig5Glyph ReadDrawnBig5(const VIDEO& image, int x, int y) {
    return {RowBits(image, x, y, 16), RowBits(image, x, y + 1, 16)};
}
inline unsigned MarkOf(int font) { return 0x8000u >> font; }

// The number of non-zero pixels of an image.
inline int CountSet(const VIDEO& image) {
    int n = 0;
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) n += image.GetBuffer()[i] != 0;
    return n;
}

// A working folder with the four fonts opened, the text settings reset and three distinct ramps.
class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFixtureFonts();
        ASSERT_EQ(OpenFonts(), 1);
        SetTextColourRamp(0, 0x1111);
        SetTextColourRamp(1, 0x2222);
        SetTextColourRamp(2, 0x3333);
        SetTextClip(0, 0, 640, 480);
        ASSERT_TRUE(image.Create(640, 480));
    }
    void TearDown() override { CloseFonts(); }

    ScopedWorkDir dir;
    VIDEO image;
};
