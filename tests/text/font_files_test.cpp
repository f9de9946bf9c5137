// The font files: the Big5 glyph numbering, opening with its size checks, and glyph reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ios>
#include <string>
#include <vector>

#include "media/font_files.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/text/font_fixtures.h"

// Worked numbers: standard-font rows hold 157 glyphs (trail 0x40–0x7E, then 0xA1–0xFE). So 0xA4A1
// is 63, 0xA55C is 157 + 28 = 185, and 0xAB7E is 7·157 + 62 = 1161. The symbol font starts at
// 0xA140, so 0xA3BF is 2·157 + 63 + 30 = 407. The supplement starts at 0xC6A1, whose row keeps
// only 94 glyphs, so 0xC8D3 is 94 + 157 + 63 + 50 = 364. Each last number is its fixture file's
// final glyph.
TEST(Big5GlyphLookup, RangesFilesAndNumbers) {
    struct Case {
        unsigned code;
        int font;
        int number;
    } cases[] = {
        {0xA440, kStandardFont, 0},     {0xC67E, kStandardFont, 5400},  {0xC940, kStandardFont, 5401},
        {0xF9FE, kStandardFont, 13093}, {0xA55C, kStandardFont, 185},   // 功: trail byte "\"
        {0xAB7E, kStandardFont, 1161},  // 品: trail byte "~"
        {0xA4A1, kStandardFont, 63},    {0xA140, kSymbolFont, 0},       {0xA17E, kSymbolFont, 62},
        {0xA1A1, kSymbolFont, 63},      {0xA3BF, kSymbolFont, 407},     {0xC6A1, kSupplementFont, 0},
        {0xC740, kSupplementFont, 94},  {0xC8D3, kSupplementFont, 364},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        Big5Glyph g{-1, -1};
        ASSERT_TRUE(FindBig5Glyph(uint8_t(c.code >> 8), uint8_t(c.code), g));
        EXPECT_EQ(g.font, c.font);
        EXPECT_EQ(g.number, c.number);
    }
}

// The codes lie one past a range edge, use a lead byte below every range, or use a trail byte
// below 0x40, in the 0x7F–0xA0 gap or at 0xFF.
TEST(Big5GlyphLookup, PairsOutsideTheRangesOrWithBadTrailBytes) {
    for (unsigned code : {0xA3C0u, 0xA43Fu, 0xC67Fu, 0xC6A0u, 0xC8D4u, 0xC93Fu, 0xFA40u, 0x8140u, 0xA47Fu, 0xA4A0u,
                          0xA430u, 0xA4FFu, 0xA230u, 0xC7A0u}) {
        SCOPED_TRACE(testing::Message() << std::hex << code);
        Big5Glyph g{-1, -1};
        EXPECT_FALSE(FindBig5Glyph(uint8_t(code >> 8), uint8_t(code), g));
    }
}

// This only passes when the source is compiled with Big5 as the execution character set. The other
// tests' literals such as "一" rely on the same setting.
TEST(Big5GlyphLookup, SourceLiteralsAreBig5) {
    // 功 and 品 end in the bytes of "\" and "~"; the text drawing must see them as pairs.
    EXPECT_EQ(std::string("功品"), std::string("\xA5\x5C\xAB\x7E"));
}

namespace {
// Glyph 0 is a probe: any file accepted at its fixture size has it.
bool CanRead(int font) {
    uint8_t glyph[kBig5GlyphBytes];
    return ReadBig5Glyph(font, 0, glyph);
}

// Which of the four files the last OpenFontFiles left usable.
std::string Usable() {
    // "J" stands for the single-byte font, and each digit for a readable Big5 file. So "J01-"
    // means only the supplement is unusable.
    std::string s = SingleByteGlyph('A') ? "J" : "-";
    for (int f = 0; f < kBig5FontCount; ++f) s += CanRead(f) ? char('0' + f) : '-';
    return s;
}
// The font files of the working folder read into memory; a file that is not there stays null.
struct FolderImages {
    // Index 0 is JAN8.FON and index f + 1 is Big5 file f, matching the order of paths.
    std::vector<uint8_t> bytes[4];
    FontImages images;
    FolderImages() {
        const char* paths[4] = {"JAN8.FON", "stdfont.15f", "spcfont.15", "spcfsupp.15"};
        const uint8_t* data[4] = {};
        for (int i = 0; i < 4; ++i) {
            if (!TestFileExists(paths[i])) continue;
            bytes[i] = ReadTestFile(paths[i]);
            // A present but empty file gets a non-null pointer of size 0. OpenFontImages then sees
            // a file of the wrong size, which is reported, unlike a missing file, which stays null
            // and is silent.
            static const uint8_t empty = 0;
            data[i] = bytes[i].empty() ? &empty : bytes[i].data();
        }
        images.singleByte = data[0];
        images.singleByteSize = bytes[0].size();
        for (int f = 0; f < kBig5FontCount; ++f) {
            images.big5[f] = data[f + 1];
            images.big5Size[f] = bytes[f + 1].size();
        }
    }
};
}  // namespace

// Fixture glyphs carry their number in bytes 0–1 and their file's mark in bytes 2–3, so the
// returned bytes prove which glyph of which file was read.
TEST(FontFiles, ExactFilesOpenAndGlyphsReadWhole) {
    ScopedWorkDir dir;
    WriteFixtureFonts();
    ASSERT_TRUE(OpenFontFiles());
    EXPECT_EQ(Usable(), "J012");
    EXPECT_EQ(SingleByteGlyph('A')[0], 'A');
    EXPECT_EQ(SingleByteGlyph(0xFF)[15], 0xFF);
    uint8_t glyph[kBig5GlyphBytes];
    ASSERT_TRUE(ReadBig5Glyph(kStandardFont, 13093, glyph));
    EXPECT_EQ(glyph[0] << 8 | glyph[1], 13093);
    EXPECT_EQ(glyph[2] << 8 | glyph[3], int(MarkOf(kStandardFont)));
    ASSERT_TRUE(ReadBig5Glyph(kSupplementFont, 364, glyph));
    EXPECT_EQ(glyph[0] << 8 | glyph[1], 364);
    // Past the file's glyphs, or a file that is not there: nothing, zeroed.
    std::memset(glyph, 0xAB, sizeof glyph);
    // Glyph 365 is one past the supplement's 365. The 0xAB fill shows that a failed read zeroes
    // the buffer.
    EXPECT_FALSE(ReadBig5Glyph(kSupplementFont, 365, glyph));
    EXPECT_EQ(glyph[0], 0);
    EXPECT_FALSE(ReadBig5Glyph(kSymbolFont, -1, glyph));
    // 3 is past the three Big5 files.
    EXPECT_FALSE(ReadBig5Glyph(3, 0, glyph));
    CloseFontFiles();
    // A second close must leave the same state as the first.
    CloseFontFiles();
    EXPECT_EQ(Usable(), "J---") << "JAN8.FON stays in memory";
}

TEST(FontFiles, MissingFileStopsTheOpeningSilently) {
    const char* names[] = {"JAN8.FON", "stdfont.15f", "spcfont.15", "spcfsupp.15"};
    // Opening goes in file order and stops at the first missing one, leaving earlier files usable.
    // Missing spcfont.15 gives "J0--", and missing JAN8.FON gives nothing.
    const char* expected[] = {"----", "J---", "J0--", "J01-"};
    for (int missing = 0; missing < 4; ++missing) {
        SCOPED_TRACE(names[missing]);
        ScopedWorkDir dir;
        LogCapture log;
        WriteFixtureFonts();
        std::remove(names[missing]);
        EXPECT_FALSE(OpenFontFiles());
        EXPECT_EQ(Usable(), expected[missing]);
        EXPECT_EQ(log.Reports(), "");
        CloseFontFiles();
        // The images are read after the removal, so the missing file's pointer is null. The memory
        // path must stop at the same place, also without a report.
        FolderImages images;
        EXPECT_FALSE(OpenFontImages(images.images));
        EXPECT_EQ(Usable(), expected[missing]) << "from memory";
        EXPECT_EQ(log.Reports(), "");
        CloseFontFiles();
    }
}

// JAN8.FON must be exactly 4096 bytes. A Big5 file must hold at least its fixture glyph count in
// whole 30-byte glyphs. The cases are one byte off either way, one glyph short, one stray byte,
// and an empty file.
TEST(FontFiles, FileOfTheWrongSizeIsReportedAndNotUsed) {
    struct Case {
        const char* path;
        std::vector<uint8_t> bytes;
        const char* usable;
    } cases[] = {
        {"JAN8.FON", std::vector<uint8_t>(4095, 1), "----"},
        {"JAN8.FON", std::vector<uint8_t>(4097, 1), "----"},
        {"stdfont.15f", Big5FontBytes(kStandardFont, 13093), "J---"},  // one glyph short
        {"spcfont.15", [] {
             auto b = Big5FontBytes(kSymbolFont, 408);
             b.push_back(0);  // not whole glyphs
             return b;
         }(),
         "J0--"},
        {"spcfsupp.15", Big5FontBytes(kSupplementFont, 364), "J01-"},
        {"spcfsupp.15", {}, "J01-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " of " + std::to_string(c.bytes.size()) + " bytes");
        ScopedWorkDir dir;
        LogCapture log;
        // All four files are written first, then the one under test is overwritten, so only that
        // file is wrong.
        WriteFixtureFonts();
        WriteTestFile(c.path, c.bytes);
        EXPECT_FALSE(OpenFontFiles());
        EXPECT_EQ(Usable(), c.usable);
        EXPECT_EQ(log.Reports(), std::string(c.path) + " font file error in OpenFonts()\r\n");
        CloseFontFiles();
        FolderImages images;
        EXPECT_FALSE(OpenFontImages(images.images));
        EXPECT_EQ(Usable(), c.usable) << "from memory";
        // The capture accumulates, so the memory path adds a second, identical line.
        EXPECT_EQ(log.Reports(), std::string(c.path) + " font file error in OpenFonts()\r\n" + c.path +
                                     " font file error in OpenFonts()\r\n");
        CloseFontFiles();
    }
}

TEST(FontFiles, ImagesInMemoryReadAsTheFilesDo) {
    ScopedWorkDir dir;
    WriteFixtureFonts();
    // A 500-glyph symbol file checks that a larger image is accepted with its extra glyphs
    // readable.
    WriteTestFile("spcfont.15", Big5FontBytes(kSymbolFont, 500));
    FolderImages images;
    // The files are deleted after being read, so every success below must come from memory.
    for (const char* path : {"JAN8.FON", "stdfont.15f", "spcfont.15", "spcfsupp.15"}) std::remove(path);
    ASSERT_TRUE(OpenFontImages(images.images));
    EXPECT_EQ(Usable(), "J012");
    EXPECT_EQ(SingleByteGlyph('A')[0], 'A');
    uint8_t glyph[kBig5GlyphBytes];
    ASSERT_TRUE(ReadBig5Glyph(kSymbolFont, 499, glyph));
    EXPECT_EQ(glyph[0] << 8 | glyph[1], 499);
    EXPECT_EQ(glyph[2] << 8 | glyph[3], int(MarkOf(kSymbolFont)));
    EXPECT_FALSE(ReadBig5Glyph(kSymbolFont, 500, glyph));
    EXPECT_EQ(glyph[0], 0);
    CloseFontFiles();
    EXPECT_EQ(Usable(), "J---");
}

// 500 glyphs is above the 408 expected: extra glyphs are read, not rejected.
TEST(FontFiles, LargerBig5FilesAreAccepted) {
    ScopedWorkDir dir;
    WriteFixtureFonts();
    WriteTestFile("spcfont.15", Big5FontBytes(kSymbolFont, 500));
    ASSERT_TRUE(OpenFontFiles());
    uint8_t glyph[kBig5GlyphBytes];
    EXPECT_TRUE(ReadBig5Glyph(kSymbolFont, 499, glyph));
    EXPECT_EQ(glyph[0] << 8 | glyph[1], 499);
    CloseFontFiles();
}
