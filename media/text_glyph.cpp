// Glyph expansion and the bold rule.
#include "media/text_glyph.h"

namespace {
int SetPixels(uint16_t row) {
    int n = 0;
    // Each pass clears the lowest set bit, so the loop runs once per set pixel.
    for (; row; row &= uint16_t(row - 1)) ++n;
    return n;
}
}  // namespace

void MakeBold(uint16_t rows[kBig5GlyphRows]) {
    for (int r = 0; r < kBig5GlyphRows; ++r)
        if (SetPixels(rows[r]) < 5) rows[r] = uint16_t(rows[r] | (rows[r] >> 1));
}

void Big5GlyphRows(const uint8_t glyph[kBig5GlyphBytes], uint16_t rows[kBig5GlyphRows]) {
    // Byte 2r is the high byte, so it holds the leftmost 8 pixels.
    for (int r = 0; r < kBig5GlyphRows; ++r) rows[r] = uint16_t(glyph[2 * r] << 8 | glyph[2 * r + 1]);
}

ExpandedGlyph ExpandBig5Glyph(const uint16_t rows[kBig5GlyphRows]) {
    ExpandedGlyph g;
    g.width = 16;
    g.height = kBig5GlyphRows;
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c) g.mask[r * g.width + c] = (rows[r] >> (15 - c)) & 1 ? 255 : 0;
    return g;
}

ExpandedGlyph ExpandSingleByteGlyph(const uint8_t* rows) {
    ExpandedGlyph g;
    // A null glyph stays 0 by 0, so ForEachGlyphPixel puts nothing.
    if (!rows) return g;
    g.width = 8;
    g.height = kSingleByteGlyphBytes;
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c) g.mask[r * g.width + c] = (rows[r] >> (7 - c)) & 1 ? 255 : 0;
    return g;
}
