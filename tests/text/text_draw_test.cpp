// Text drawing: glyph choice and colours, the ~ codes, positions and wrapping, the step
// operations, bold, shadow and double size, and texts that end in the middle of a code or pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/font_files.h"
#include "media/text.h"
#include "media/video.h"
#include "tests/support/test_files.h"
#include "tests/text/font_fixtures.h"

namespace {
// Replaces glyph number of a Big5 file on disk with the given 15 row words.
void PatchBig5Glyph(int font, int number, std::initializer_list<uint16_t> rows) {
    // number must lie within the file's glyph count, and at most 15 rows fit the 30-byte glyph.
    // Unlisted rows become 0. The change only shows after the fonts are reopened, which is why
    // callers close them first.
    std::vector<uint8_t> bytes = ReadTestFile(FixtureFontPath(font));
    uint8_t* g = &bytes[size_t(number) * 30];
    std::memset(g, 0, 30);
    int r = 0;
    for (uint16_t row : rows) {
        g[2 * r] = uint8_t(row >> 8);
        g[2 * r + 1] = uint8_t(row);
        ++r;
    }
    WriteTestFile(FixtureFontPath(font), bytes);
}

// A text in a heap block of exactly its length and terminator, so reading past it is caught.
std::unique_ptr<char[]> Exact(const std::string& s) {
    std::unique_ptr<char[]> p(new char[s.size() + 1]);
    std::memcpy(p.get(), s.c_str(), s.size() + 1);
    return p;
}

// Row word of a double-size glyph: one bit per 2 x 2 block.
unsigned DoubleRowBits(const VIDEO& image, int x, int y, int width) {
    unsigned bits = 0;
    // Samples the top-left pixel of each 2×2 block, most significant bit first.
    for (int i = 0; i < width; ++i) bits = bits << 1 | (image.GetBuffer()[x + 2 * i + y * image.GetWidth()] != 0);
    return bits;
}

uint16_t Pixel(const VIDEO& image, int x, int y) { return image.GetBuffer()[x + y * image.GetWidth()]; }

class TextDraw : public FontFixture {};
}  // namespace

TEST_F(TextDraw, GlyphsLandInOrderWithTheirRampColours) {
    // Entry i holds 0x4000 + i, so a pixel's value names the ramp entry that coloured it. A
    // single-byte pixel (col, row) uses 4 + 8·row + col, and a Big5 pixel uses 4 + 16·row + col.
    // 576 is the byte size of the 288 entries.
    uint16_t ramp[288];
    for (int i = 0; i < 288; ++i) ramp[i] = uint16_t(0x4000 + i);
    ASSERT_EQ(CopyTextColourRamp(0, ramp), 576);
    // A is 8 wide at x 10, 一 is 16 wide at 18, 功 starts at 34, and the text ends at 50.
    DrawTextAt(image, 10, 20, "A一功", true);
    EXPECT_EQ(RowBits(image, 10, 20, 8), 'A');
    // Row 15 of every fixture single-byte glyph is 0xFF, here at y 20 + 15.
    EXPECT_EQ(RowBits(image, 10, 35, 8), 0xFFu);
    EXPECT_EQ(Pixel(image, 10 + 1, 20), 0x4000 + 4 + 1) << "single-byte pixel (1, 0)";
    EXPECT_EQ(Pixel(image, 10 + 7, 20 + 15), 0x4000 + 4 + 15 * 8 + 7);
    DrawnBig5Glyph first = ReadDrawnBig5(image, 18, 20), second = ReadDrawnBig5(image, 34, 20);
    EXPECT_EQ(first.number, 0u);
    EXPECT_EQ(first.fileMark, MarkOf(kStandardFont));
    EXPECT_EQ(Pixel(image, 18, 21), 0x4000 + 4 + 16) << "Big5 pixel (0, 1)";
    EXPECT_EQ(second.number, 185u) << "功, whose trail byte is a backslash";
    EXPECT_EQ(RowBits(image, 50, 20, 16), 0u) << "nothing past the text";
}

TEST_F(TextDraw, TrailByteTildeIsPartOfTheCharacter) {
    // After 品's trail byte "~", the "C1" must draw as characters; g_textColour staying 0 shows
    // that no colour code was read.
    DrawTextAt(image, 0, 0, "品C1A", true);
    EXPECT_EQ(ReadDrawnBig5(image, 0, 0).number, 1161u);
    EXPECT_EQ(RowBits(image, 16, 0, 8), 'C');
    EXPECT_EQ(RowBits(image, 24, 0, 8), '1');
    EXPECT_EQ(g_textColour, 0);
}

TEST_F(TextDraw, CodesSwitchTheSettings) {
    struct Case {
        const char* text;
        int colour, bold, shadow, doubleSize;
    } cases[] = {
        {"~C1", 1, 0, 0, 0}, {"~c0", 0, 0, 0, 0}, {"~Cx", 2, 0, 0, 0}, {"~C2", 2, 0, 0, 0},
        {"~D1", 0, 1, 0, 0}, {"~d1~D0", 0, 0, 0, 0}, {"~D2", 0, 0, 0, 0}, {"~T1", 0, 0, 1, 0},
        {"~t1~t7", 0, 0, 0, 0}, {"~Z1", 0, 0, 0, 1}, {"~z1~zx", 0, 0, 0, 0}, {"~E3~Q1~N", 0, 0, 0, 0},
        {"~C1~D1~T1~Z1", 1, 1, 1, 1},
        // Cut short by the end of the text: nothing changes.
        {"~C", 0, 0, 0, 0}, {"~", 0, 0, 0, 0}, {"~D", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The settings are globals that persist between calls, so each case starts from zero. For
        // D, T and Z only the digit 1 switches on; other characters, such as 2, 7 or x, switch
        // off. Letter case does not matter.
        g_textColour = g_textBold = g_textShadow = g_textDouble = 0;
        auto text = Exact(c.text);
        DrawTextAt(image, 0, 0, text.get(), true);
        EXPECT_EQ(g_textColour, c.colour);
        EXPECT_EQ(g_textBold, c.bold);
        EXPECT_EQ(g_textShadow, c.shadow);
        EXPECT_EQ(g_textDouble, c.doubleSize);
        EXPECT_EQ(CountSet(image), 0) << "codes draw nothing";
    }
}

TEST_F(TextDraw, ColourCodeSelectsTheRampOfLaterCharacters) {
    // 'A' (0x41) has pixel 1 of row 0 set, so x 1, 9 and 17 hit ink of the first, second and third
    // A.
    DrawTextAt(image, 0, 0, "A~C1A~CxA", true);
    EXPECT_EQ(Pixel(image, 1, 0), 0x1111);
    EXPECT_EQ(Pixel(image, 9, 0), 0x2222) << "codes do not move x";
    EXPECT_EQ(Pixel(image, 17, 0), 0x3333);
    EXPECT_EQ(g_textColour, 2) << "settings persist after the call";
}

TEST_F(TextDraw, NewLineReturnsToTheStartingX) {
    // ~N and ~n both return to x 10, each 16 lower.
    DrawTextAt(image, 10, 20, "AB~NC~nD", true);
    EXPECT_EQ(RowBits(image, 18, 20, 8), 'B');
    EXPECT_EQ(RowBits(image, 10, 36, 8), 'C');
    EXPECT_EQ(RowBits(image, 10, 52, 8), 'D');
    image.Clear();
    DrawTextToImage(image, 10, 20, "A~NB", 0);
    EXPECT_EQ(RowBits(image, 18, 20, 8), 'B') << "DrawTextToImage reads ~N without breaking the line";
}

TEST_F(TextDraw, LinesWrapToTheClipLeft) {
    // A–E fill 600–639. F would start at 640, the clip's right edge, so it wraps to the clip's
    // left edge, 16 lower.
    DrawTextAt(image, 600, 20, "ABCDEF", true);
    EXPECT_EQ(RowBits(image, 632, 20, 8), 'E');
    EXPECT_EQ(RowBits(image, 0, 36, 8), 'F') << "wrapped to x = 0, not to the starting x";
    image.Clear();
    // Double-size Big5 cells are 32 wide: the first at 592, the second at 624, showing 8 blocks
    // before 640. Row 1 of a double glyph is at y 102, and A wraps one 32-pixel line down, to y
    // 132.
    DrawTextAt(image, 592, 100, "~Z1一一~Z0A", true);
    EXPECT_EQ(DoubleRowBits(image, 592, 102, 16), MarkOf(kStandardFont));
    EXPECT_EQ(DoubleRowBits(image, 624, 102, 8), MarkOf(kStandardFont) >> 8) << "the second, cut by the image edge";
    EXPECT_EQ(RowBits(image, 0, 132, 8), 'A') << "a double-size line wraps 32 lower";
}

TEST_F(TextDraw, WrappingPastTheBottomReturnsToTheTop) {
    SetTextClip(0, 0, 64, 48);
    // The eight As fill the 64-wide line at y 32 and the Bs wrap to y 48. C, whose line would
    // start at 64, goes back to the clip top at 0.
    DrawTextAt(image, 0, 32, "AAAAAAAABBBBBBBBC", true);
    EXPECT_EQ(RowBits(image, 0, 48, 8), 'B');
    EXPECT_EQ(RowBits(image, 0, 0, 8), 'C');
}

TEST_F(TextDraw, StartOutsideTheClipDrawsNothing) {
    // The start must leave room for a 16×16 cell inside the clip: x and y at least 0, x at most
    // 624, y at most 464. So 625 fails although an 8-wide A would fit.
    for (auto [x, y] : {std::pair{630, 0}, {625, 0}, {-1, 0}, {0, 465}, {0, -1}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        DrawTextAt(image, x, y, "A", true);
        EXPECT_EQ(CountSet(image), 0);
    }
    DrawTextAt(image, 624, 464, "A", true);
    EXPECT_EQ(RowBits(image, 624, 464, 8), 'A');
}

TEST_F(TextDraw, StepOperationsReportWhatTheyUsed) {
    struct Case {
        const char* text;
        int result, consumed, advance;
    } cases[] = {
        {"AB", -1, 1, 8},        {"一A", -1, 2, 16}, {"~E3", 3, 3, 77},  {"~e0x", 0, 3, 77}, {"~N", 1000, 2, 77},
        {"~C1", -1, 3, 77},      {"~Q1", -1, 3, 77}, {"~Ex", -1, 3, 77}, {"~E", -1, 2, 77},  {"~", -1, 1, 77},
        {"", -1, 0, 77},         {"\xA4", -1, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto text = Exact(c.text);
        int consumed = -5, advance = 77;
        // The result is −1 for characters and for codes with no value, the digit for ~E, and 1000
        // for ~N. consumed counts bytes read. advance is only written for drawn glyphs and keeps
        // 77 otherwise. A lone lead byte is drawn as a single-byte glyph.
        EXPECT_EQ(DrawTextStep(image, 0, 0, text.get(), 0, &consumed, &advance), c.result);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(advance, c.advance);
    }
    // Double size doubles the advances: 32 for Big5 and 16 for single-byte.
    g_textDouble = 1;
    int consumed = 0, advance = 0;
    DrawTextStep(image, 0, 0, "一", 0, &consumed, &advance);
    EXPECT_EQ(advance, 32);
    DrawTextStep(image, 0, 0, "A", 0, &consumed, &advance);
    EXPECT_EQ(advance, 16);
    g_textDouble = 0;
    image.Clear();
    // Null out pointers are accepted. At x 636 only 4 columns fit, and row 15 of 'A' is 0xFF, so
    // they read 0xF.
    DrawTextStep(image, 636, 0, "A", 0, nullptr, nullptr);
    EXPECT_EQ(RowBits(image, 636, 15, 4), 0xFu) << "no start test; cut at the image edge";
}

TEST_F(TextDraw, ClosingTheFontsKeepsTheSingleByteFont) {
    CloseFonts();
    CloseFonts();
    DrawTextAt(image, 0, 0, "A一", true);
    EXPECT_EQ(RowBits(image, 0, 0, 8), 'A') << "JAN8.FON stays in memory";
    EXPECT_EQ(RowBits(image, 8, 1, 16), 0u) << "the Big5 files are closed";
    // Reopening restores the fixture's state for TearDown and later steps.
    ASSERT_EQ(OpenFonts(), 1);
}

TEST_F(TextDraw, BoldThickensThinRowsOfBig5GlyphsOnly) {
    CloseFonts();
    // The rows have 4 set pixels, 5 set pixels, and two lone pixels. 0xF000 | 0x7800 = 0xF800 and
    // 0x8001 | 0x4000 = 0xC001, while 0xF800 is left as it is.
    PatchBig5Glyph(kStandardFont, 0, {0xF000, 0xF800, 0x8001});
    ASSERT_EQ(OpenFonts(), 1);
    DrawTextAt(image, 0, 0, "~D1一A", true);
    EXPECT_EQ(RowBits(image, 0, 0, 16), 0xF800u) << "4 pixels: row | row >> 1";
    EXPECT_EQ(RowBits(image, 0, 1, 16), 0xF800u) << "5 pixels stay";
    EXPECT_EQ(RowBits(image, 0, 2, 16), 0xC001u);
    EXPECT_EQ(RowBits(image, 16, 0, 8), 'A') << "single-byte glyphs are not made bold";
}

TEST_F(TextDraw, ShadowIsDrawnBelowRightAndCoveredByLaterPixels) {
    CloseFonts();
    // The glyph's pixels are (0, 0) and (1, 1). The 0x7777 fill tells untouched pixels from the
    // shadow's 0.
    PatchBig5Glyph(kStandardFont, 0, {0x8000, 0x4000});
    ASSERT_EQ(OpenFonts(), 1);
    image.FillRect(0, 0, 640, 480, 0x7777);
    DrawTextAt(image, 10, 10, "~T1一", true);
    EXPECT_EQ(Pixel(image, 10, 10), 0x1111);
    EXPECT_EQ(Pixel(image, 11, 11), 0x1111) << "the shadow of (0, 0) is covered by pixel (1, 1)";
    EXPECT_EQ(Pixel(image, 12, 12), 0) << "shadow of (1, 1)";
    EXPECT_EQ(Pixel(image, 11, 10), 0x7777);
    EXPECT_EQ(Pixel(image, 10, 11), 0x7777);
}

TEST_F(TextDraw, DoubleSizeDrawsBlocksAndAFivePixelShadow) {
    CloseFonts();
    PatchBig5Glyph(kStandardFont, 0, {0x8000});
    ASSERT_EQ(OpenFonts(), 1);
    image.FillRect(0, 0, 640, 480, 0x7777);
    DrawTextAt(image, 10, 10, "~Z1~T1一", true);
    // Pixel (0, 0) becomes the 2×2 block at 10–11. Its shadow of 0 covers the column x 12 and the
    // row y 12 out to (12, 12), five pixels, and leaves x 13 and y 13 untouched.
    const uint16_t expected[4][4] = {
        {0x1111, 0x1111, 0, 0x7777},
        {0x1111, 0x1111, 0, 0x7777},
        {0, 0, 0, 0x7777},
        {0x7777, 0x7777, 0x7777, 0x7777},
    };
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) EXPECT_EQ(Pixel(image, 10 + dx, 10 + dy), expected[dy][dx]) << dx << "," << dy;
}

TEST_F(TextDraw, PairOutsideTheRangesUsesThePreviousFile) {
    // 0xA3C0 is one past the symbol range.
    DrawTextAt(image, 0, 0, "\xA3\xC0" "A", true);
    EXPECT_EQ(RowBits(image, 0, 0, 16), 0u) << "before any Big5 character: nothing";
    EXPECT_EQ(RowBits(image, 16, 0, 8), 'A') << "but x moved on";
    image.Clear();
    // After a symbol-font character, the out-of-range pair is drawn from the symbol file.
    DrawTextAt(image, 0, 0, "\xA1\x40\xA3\xC0", true);
    DrawnBig5Glyph fallback = ReadDrawnBig5(image, 16, 0);
    EXPECT_EQ(fallback.number, 0xA3u) << "glyph number = lead byte";
    EXPECT_EQ(fallback.fileMark, MarkOf(kSymbolFont));
}

TEST_F(TextDraw, TextsEndingInTheMiddleReadNothingPastTheEnd) {
    auto lead = Exact("A\xA4");
    DrawTextAt(image, 0, 0, lead.get(), true);
    EXPECT_EQ(RowBits(image, 8, 0, 8), 0xA4u) << "a lone final lead byte is a single-byte glyph";
    // Each text is followed, past its zero, by bytes that would show if they were read: codes that
    // switch every setting and glyphs. Only what lies before the zero may be drawn.
    const char tail[] = "1~C2~D1~T1~Z1AB";
    for (const char* s : {"A~", "A~C", "A~E", "~Z"}) {
        SCOPED_TRACE(s);
        std::vector<char> text(s, s + std::strlen(s) + 1);
        text.insert(text.end(), tail, tail + sizeof tail);
        image.Clear();
        DrawTextAt(image, 0, 100, text.data(), true);
        EXPECT_EQ(g_textColour + g_textBold + g_textShadow + g_textDouble, 0) << "no code past the end was read";
        // Only texts starting with A draw anything; "~Z" draws nothing.
        const int drawn = s[0] == 'A' ? 1 : 0;
        EXPECT_EQ(RowBits(image, 0, 100, 8), drawn ? unsigned('A') : 0u);
        EXPECT_EQ(RowBits(image, 8, 100, 32), 0u) << "nothing past the first glyph";
        int consumed = 0;
        // Starts one byte in ("~", "~C", "~E" or "Z"): consumed may reach the zero but never pass
        // it.
        DrawTextStep(image, 0, 200, text.data() + 1, 0, &consumed, nullptr);
        EXPECT_LE(consumed, int(std::strlen(text.data() + 1)));
        EXPECT_EQ(g_textColour + g_textBold + g_textShadow + g_textDouble, 0);
    }
}

TEST_F(TextDraw, RampsAndColourSelection) {
    // Only ramps 0–2 exist; out-of-range indexes return 0 and change nothing.
    EXPECT_EQ(SetTextColourRamp(3, 1), 0);
    EXPECT_EQ(SetTextColourRamp(-1, 1), 0);
    EXPECT_EQ(CopyTextColourRamp(3, g_textColourRamps[0]), 0);
    for (auto [n, ramp] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 2}, {5, 1}, {-1, 2}, {-4, 0}}) {
        SelectTextColour(n);
        EXPECT_EQ(g_textColour, ramp) << n;
    }
    SelectTextColour(3);
    DrawTextAt(image, 0, 0, "A", true);
    EXPECT_EQ(Pixel(image, 1, 0), 0x3333);
    g_textBold = g_textShadow = g_textDouble = 1;
    CloseFonts();
    ASSERT_EQ(OpenFonts(), 1);
    EXPECT_EQ(g_textColour + g_textBold + g_textShadow + g_textDouble, 0) << "OpenFonts resets the settings";
}

TEST(TextWithoutFonts, DrawsNothingAndKeepsGoing) {
    ScopedWorkDir dir;
    // The working folder is empty, so no font opens. Drawing still reads codes: ~C1 sets the
    // colour while no pixel is drawn.
    EXPECT_EQ(OpenFonts(), 0);
    VIDEO image;
    ASSERT_TRUE(image.Create(64, 32));
    SetTextClip(0, 0, 640, 480);
    DrawTextAt(image, 0, 0, "A一~C1", true);
    EXPECT_EQ(CountSet(image), 0);
    EXPECT_EQ(g_textColour, 1);
    CloseFonts();
}
