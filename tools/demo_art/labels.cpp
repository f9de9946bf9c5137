// Labels: glyphs of the label font laid side by side, a square cell each.
#include "tools/demo_art/labels.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/glyphs/outline_glyphs.h"

namespace {
// One font object for the whole run, opened by OpenLabelFont and used by every DrawLabel.
OutlineFont& LabelFont() {
    static OutlineFont font;
    return font;
}

// The code points of a UTF-8 text; false at a malformed sequence.
bool CodePoints(const std::string& utf8, std::vector<uint32_t>& out) {
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = utf8[i];
        // The lead byte gives the count of continuation bytes: 110xxxxx one, 1110xxxx two,
        // 11110xxx three; a stray continuation byte, or 0xF8 and up, gives -1.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= utf8.size()) return false;
        // 0x3F >> extra keeps the lead's payload bits: for C3 A9 it keeps 0x03, then (0x03 << 6) |
        // 0x29 gives 0xE9.
        uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = utf8[i + size_t(k)];
            if ((next >> 6) != 2) return false;
            cp = cp << 6 | (next & 0x3F);
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return true;
}
}  // namespace

bool OpenLabelFont(const char* path) { return LabelFont().Open(path); }

int LabelGlyphs(const std::string& utf8) {
    std::vector<uint32_t> text;
    return CodePoints(utf8, text) ? int(text.size()) : 0;
}

bool DrawLabel(Canvas& c, const std::string& utf8, int cx, int cy, int px, uint16_t ink) {
    std::vector<uint32_t> text;
    if (!LabelFont().IsOpen() || px <= 0 || px > 31 || !CodePoints(utf8, text)) return false;
    LabelFont().SetPixelSize(px);
    // Each glyph takes a px-wide cell: two glyphs at 15 pixels centred on x 70 start at 55.
    const int left = cx - int(text.size()) * px / 2, top = cy - px / 2;
    const uint16_t shadow = Rgb(20, 12, 8);
    for (size_t i = 0; i < text.size(); ++i) {
        GlyphInk glyph;
        if (!LabelFont().Render(text[i], px, px, px * 7 / 8, glyph)) return false;
        const int x0 = left + int(i) * px;
        // Pass 0 lays the shadow one pixel right and down, and pass 1 lays the ink over it, so the
        // ink wins where they overlap.
        for (int pass = 0; pass < 2; ++pass)
            for (int y = 0; y < px; ++y)
                for (int x = 0; x < px; ++x)
                    if (glyph.ink[y][x]) c.put(x0 + x + 1 - pass, top + y + 1 - pass, pass ? ink : shadow);
    }
    return true;
}
