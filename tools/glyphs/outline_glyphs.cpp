// Outline glyphs through FreeType, rendered monochrome.
#include "tools/glyphs/outline_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>

namespace {
// Matches the 32 x 32 array of GlyphInk.
constexpr int kMaxSide = 32;
}

OutlineFont::~OutlineFont() {
    // The face is released before the library that created it.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool OutlineFont::Open(const char* path) {
    FT_Library library;
    // A second Open on an already open font fails.
    if (face_ || FT_Init_FreeType(&library) != 0) return false;
    // The library is kept even when the face fails to load, so the destructor still releases it.
    library_ = library;
    FT_Face face;
    if (FT_New_Face(library, path, 0, &face) != 0) return false;
    face_ = face;
    return true;
}

void OutlineFont::SetPixelSize(int pixels) {
    // A width of 0 lets FreeType derive the width from the height.
    if (face_) FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, FT_UInt(pixels));
}

bool OutlineFont::Render(uint32_t cp, int width, int height, int baseline, GlyphInk& out) const {
    // Cleared first, so any false return leaves no ink.
    out = GlyphInk();
    FT_Face face = static_cast<FT_Face>(face_);
    if (!face || width > kMaxSide || height > kMaxSide) return false;
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    // Index 0 means the font has no glyph for cp, which is reported as false.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return false;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& b = g->bitmap;
    // For example, a 10-wide bitmap in a 16-wide cell gives left 3. A 20-wide bitmap gives -2,
    // clamped to 0, and the right part is then cut by px < width.
    int left = (width - int(b.width)) / 2;
    if (left < 0) left = 0;
    // bitmap_top is the distance from the baseline up to the first row. With baseline 14 and
    // bitmap_top 12, rows start at 2.
    const int top = baseline - g->bitmap_top;
    for (unsigned y = 0; y < b.rows; ++y)
        for (unsigned x = 0; x < b.width; ++x) {
            // The signed product keeps a negative pitch stepping rows correctly.
            const unsigned char* row = b.buffer + ptrdiff_t(y) * b.pitch;
            // Mono bitmaps pack eight pixels per byte, high bit first. Other modes count as ink
            // above 127.
            const bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] > 127;
            const int px = left + int(x), py = top + int(y);
            if (on && px >= 0 && px < width && py >= 0 && py < height) out.ink[py][px] = true;
        }
    // A glyph without ink, such as a space, still returns true.
    return true;
}
