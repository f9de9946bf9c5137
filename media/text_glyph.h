// Glyphs of the text drawing: expansion of font rows into pixel masks, the bold rule, and the
// pixel order in which a glyph, its double size and its shadow are drawn.
#pragma once
#include <cstdint>

#include "media/font_files.h"

// A glyph expanded into one mask word per pixel, 255 set and 0 clear, rows of width words. The
// colour ramps are indexed as the glyph's word array with its four leading size words: the pixel at
// (column, row) takes ramp[kGlyphRampOffset + row x width + column].
struct ExpandedGlyph {
    int width = 0;
    int height = 0;
    uint16_t mask[16 * 16] = {};
};
constexpr int kGlyphRampOffset = 4;

// Bold: each row word with fewer than 5 set pixels becomes row | (row >> 1).
void MakeBold(uint16_t rows[kBig5GlyphRows]);

// The 15 big-endian row words of a 30-byte Big5 glyph.
void Big5GlyphRows(const uint8_t glyph[kBig5GlyphBytes], uint16_t rows[kBig5GlyphRows]);

// 16 x 15 mask of Big5 row words, bit 15 the leftmost pixel.
ExpandedGlyph ExpandBig5Glyph(const uint16_t rows[kBig5GlyphRows]);

// 8 x 16 mask of a single-byte glyph (16 rows, bit 7 the leftmost pixel); an empty glyph when rows
// is null.
ExpandedGlyph ExpandSingleByteGlyph(const uint8_t* rows);

// Calls put(x, y, colour) for every pixel of the glyph drawn at (x, y), row by row, so a later
// glyph pixel covers an earlier shadow pixel. A set mask pixel (c, r) with colour k from the ramp:
//   normal size: (x + c, y + r) = k; with shadow, (x + c + 1, y + r + 1) = 0;
//   double size: the 2 x 2 block at (x + 2c, y + 2r) = k; with shadow, (x + 2c, y + 2r + 2),
//   (x + 2c + 1, y + 2r + 2), (x + 2c + 2, y + 2r), (x + 2c + 2, y + 2r + 1) and
//   (x + 2c + 2, y + 2r + 2) = 0.
// Positions are 64-bit, so no start position overflows.
template <class Put>
void ForEachGlyphPixel(const ExpandedGlyph& glyph, int64_t x, int64_t y, const uint16_t* ramp, bool doubleSize,
                       bool shadow, Put&& put) {
    for (int r = 0; r < glyph.height; ++r) {
        for (int c = 0; c < glyph.width; ++c) {
            const int index = r * glyph.width + c;
            if (!glyph.mask[index]) continue;
            const uint16_t k = ramp[kGlyphRampOffset + index];
            if (!doubleSize) {
                put(x + c, y + r, k);
                if (shadow) put(x + c + 1, y + r + 1, uint16_t(0));
                continue;
            }
            const int64_t px = x + 2 * c, py = y + 2 * r;
            put(px, py, k);
            put(px + 1, py, k);
            put(px, py + 1, k);
            put(px + 1, py + 1, k);
            if (shadow) {
                put(px, py + 2, uint16_t(0));
                put(px + 1, py + 2, uint16_t(0));
                put(px + 2, py, uint16_t(0));
                put(px + 2, py + 1, uint16_t(0));
                put(px + 2, py + 2, uint16_t(0));
            }
        }
    }
}
