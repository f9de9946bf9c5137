// Glyphs of an outline font (.ttf, .ttc) rendered in one colour through FreeType: the game's
// bitmap fonts and the demo's button and screen labels are drawn from the same font.
#pragma once
#include <cstdint>

// Up to 32 rows of 32 columns of a glyph, true where ink is.
struct GlyphInk {
    bool ink[32][32] = {};
};

class OutlineFont {
public:
    OutlineFont() = default;
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    bool Open(const char* path);
    bool IsOpen() const { return face_ != nullptr; }
    void SetPixelSize(int pixels);
    // Renders code point cp into a cell of width x height (at most 32 each) with the baseline at
    // baseline, centred across the cell (a glyph wider than the cell keeps its left part).
    bool Render(uint32_t cp, int width, int height, int baseline, GlyphInk& out) const;

private:
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
};
