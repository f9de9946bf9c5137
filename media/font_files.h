// The game's bitmap font files: "JAN8.FON", 256 single-byte glyphs of 8 x 16 kept in memory, and
// the three Big5 glyph files "stdfont.15f", "spcfont.15" and "spcfsupp.15", 16 x 15 glyphs kept
// open from OpenFontFiles to CloseFontFiles and read one glyph at a time.
//
//   "JAN8.FON"   4096 bytes: glyph c at 16 x c, one byte per row, bit 7 the leftmost pixel
//   Big5 files   glyph n at 30 x n: 15 rows of a big-endian 16-bit word, bit 15 the leftmost pixel
#pragma once
#include <cstddef>
#include <cstdint>

// The Big5 glyph files, in the order they are opened.
enum Big5FontFile : int {
    kStandardFont = 0,    // "stdfont.15f": A440-C67E and C940-F9FE, 13094 glyphs
    kSymbolFont = 1,      // "spcfont.15": A140-A3BF, 408 glyphs
    kSupplementFont = 2,  // "spcfsupp.15": C6A1-C8D3, 365 glyphs
    kBig5FontCount = 3,
};

constexpr int kSingleByteGlyphBytes = 16;
constexpr int kSingleByteFontBytes = 256 * kSingleByteGlyphBytes;
constexpr int kBig5GlyphBytes = 30;
constexpr int kBig5GlyphRows = 15;

// A glyph of one of the Big5 files.
struct Big5Glyph {
    int font;    // Big5FontFile
    int number;  // glyph number inside the file
};

// The file and glyph of a Big5 pair (code = lead x 256 + trail). The trail index t is trail -
// 0x40 for 0x40-0x7E and trail - 0x62 for 0xA1-0xFE, 157 cells per lead byte:
//   A140-A3BF  symbols     (lead - 0xA1) x 157 + t
//   C6A1-C8D3  supplement  (lead - 0xC6) x 157 + t - 63
//   A440-C67E, C940-F9FE   standard (lead - 0xA4) x 157 + t, less 408 above C93F
// Returns false for a pair outside these ranges or with a trail byte outside both trail ranges.
[[nodiscard]] bool FindBig5Glyph(uint8_t lead, uint8_t trail, Big5Glyph& out);

// Reads "JAN8.FON" whole and opens the three Big5 files from the working folder, in that order,
// closing any font files opened before. Stops with false at the first file that cannot be opened
// (the later ones stay closed, the earlier ones open), and equally at a file of the wrong size:
// "JAN8.FON" must hold exactly 4096 bytes, a Big5 file whole 30-byte glyphs and at least the
// glyphs of its range. A file of the wrong size is reported in the error log and not used; a
// missing file is not reported.
[[nodiscard]] bool OpenFontFiles();

// The four font files' bytes held in memory by the caller (null: the file is missing), in the
// order OpenFontFiles opens them.
struct FontImages {
    const uint8_t* singleByte = nullptr;
    size_t singleByteSize = 0;
    const uint8_t* big5[kBig5FontCount] = {};
    size_t big5Size[kBig5FontCount] = {};
};

// OpenFontFiles on the files' bytes in memory, with the same checks and reports. The Big5 images
// are read in place until CloseFontFiles and must outlive that; "JAN8.FON" is copied.
[[nodiscard]] bool OpenFontImages(const FontImages& images);

// Closes the Big5 files that are open; "JAN8.FON" stays in memory. Safe to call more than once.
void CloseFontFiles();

// The 16 rows of single-byte glyph c, or null when "JAN8.FON" is not loaded.
const uint8_t* SingleByteGlyph(uint8_t c);

// Reads glyph number of a Big5 file into out. Returns false, with out zeroed, when the file is not
// open or the glyph cannot be read whole.
bool ReadBig5Glyph(int font, int number, uint8_t out[kBig5GlyphBytes]);
