// Text layout, the ~ codes and glyph drawing into images.
#include "media/text.h"

#include <cstring>

#include "media/font_files.h"
#include "media/text_glyph.h"

int g_textColour = 0;
int g_textBold = 0;
int g_textShadow = 0;
int g_textDouble = 0;
uint16_t g_textColourRamps[kTextRampCount][kTextRampLength] = {};
TextClip g_textClip = {0, 0, 640, 480};

namespace {
// The Big5 file of the last Big5 character drawn, for pairs outside the fonts' ranges; -1 before
// the first.
int g_lastBig5Font = -1;

enum class ItemKind { End, Big5, SingleByte, Code };

// One character or code at the start of a text.
struct TextItem {
    ItemKind kind = ItemKind::End;
    int consumed = 0;
    uint8_t first = 0;   // the byte, or the lead byte of a pair
    uint8_t second = 0;  // the trail byte of a pair
    char letter = 0;     // the code letter
    char argument = 0;   // the code's argument, 0 when the text ended before it
};

// Reads one item without looking past the text's terminator.
TextItem NextItem(const char* text) {
    // A default item is End with consumed 0, which is what DrawTextStep reports for an empty or
    // null text.
    TextItem item;
    const uint8_t c = uint8_t(text[0]);
    if (c == 0) return item;
    item.first = c;
    // Code lengths: "~" alone consumes 1, "~N" always 2, and any other letter reads one argument
    // byte. For example, "~C1ab" consumes 3, while "~C" at the end consumes 2 with argument 0.
    if (c == '~') {
        item.kind = ItemKind::Code;
        item.letter = text[1];
        if (item.letter == 0) {
            item.consumed = 1;
        } else if (item.letter == 'N' || item.letter == 'n') {
            item.consumed = 2;
        } else {
            item.argument = text[2];
            item.consumed = item.argument ? 3 : 2;
        }
        return item;
    }
    // The trail byte's range is not checked. A high byte just before the terminator falls through
    // and is read as a single-byte character.
    if (c >= 0x80 && text[1] != 0) {
        item.kind = ItemKind::Big5;
        item.second = uint8_t(text[1]);
        item.consumed = 2;
        return item;
    }
    item.kind = ItemKind::SingleByte;
    item.consumed = 1;
    return item;
}

// Applies a code to the settings; returns the step result (-1, a ~E digit or 1000 for ~N). A code
// whose argument is missing does nothing.
int ApplyCode(const TextItem& item) {
    const char a = item.argument;
    switch (item.letter) {
    case 'N': case 'n': return kTextStepNewLine;
    // For example, "~C0" gives ramp 0, "~C1" ramp 1, and "~Cx" or "~C9" ramp 2.
    case 'C': case 'c': if (a) g_textColour = a == '0' ? 0 : a == '1' ? 1 : 2; break;
    case 'D': case 'd': if (a) g_textBold = a == '1'; break;
    case 'T': case 't': if (a) g_textShadow = a == '1'; break;
    case 'Z': case 'z': if (a) g_textDouble = a == '1'; break;
    // Only '0' to '9' return a digit, so "~E0" returns 0, which differs from kTextStepPlain. A
    // non-digit argument falls through to -1.
    case 'E': case 'e': if (a >= '0' && a <= '9') return a - '0'; break;
    default: break;
    }
    return kTextStepPlain;
}

// Coordinates reach the lambda as 64-bit values, so a glyph starting near the int limit is clipped
// pixel by pixel instead of wrapping round.
void DrawGlyph(VIDEO& image, int x, int y, const ExpandedGlyph& glyph) {
    const int w = image.GetWidth(), h = image.GetHeight();
    ForEachGlyphPixel(glyph, x, y, CurrentTextRamp(), g_textDouble != 0, g_textShadow != 0,
                      [&](int64_t px, int64_t py, uint16_t colour) {
                          if (px >= 0 && py >= 0 && px < w && py < h) image.PutPixel(int(px), int(py), colour);
                      });
}

void DrawBig5(VIDEO& image, int x, int y, uint8_t lead, uint8_t trail) {
    Big5Glyph glyph;
    // g_lastBig5Font changes only when a pair is found in the fonts. The fallback uses the lead
    // byte as the glyph number in that last file, and draws nothing before the first found pair.
    if (FindBig5Glyph(lead, trail, glyph)) {
        g_lastBig5Font = glyph.font;
    } else if (g_lastBig5Font >= 0) {
        glyph = {g_lastBig5Font, lead};
    } else {
        return;
    }
    uint8_t bytes[kBig5GlyphBytes];
    if (!ReadBig5Glyph(glyph.font, glyph.number, bytes)) return;
    uint16_t rows[kBig5GlyphRows];
    Big5GlyphRows(bytes, rows);
    // Bold applies only to Big5 glyphs; single-byte glyphs ignore g_textBold.
    if (g_textBold == 1) MakeBold(rows);
    DrawGlyph(image, x, y, ExpandBig5Glyph(rows));
}

void DrawSingleByte(VIDEO& image, int x, int y, uint8_t c) {
    const uint8_t* rows = SingleByteGlyph(c);
    if (rows) DrawGlyph(image, x, y, ExpandSingleByteGlyph(rows));
}

// Draws a character item at (x, y); returns its advance.
int DrawCharacter(VIDEO& image, int x, int y, const TextItem& item) {
    // The advance is returned even when no glyph was drawn (pair not found, unreadable glyph or no
    // single-byte glyph).
    const int scale = g_textDouble == 1 ? 2 : 1;
    if (item.kind == ItemKind::Big5) {
        DrawBig5(image, x, y, item.first, item.second);
        return 16 * scale;
    }
    DrawSingleByte(image, x, y, item.first);
    return 8 * scale;
}
}  // namespace

namespace {
// Leaves the colour ramps and the clip box as they are.
void ResetTextSettings() {
    g_textColour = g_textBold = g_textShadow = g_textDouble = 0;
    g_lastBig5Font = -1;
}
}  // namespace

int OpenFonts() {
    ResetTextSettings();
    return OpenFontFiles() ? 1 : 0;
}

int OpenFontsFrom(const FontImages& images) {
    ResetTextSettings();
    return OpenFontImages(images) ? 1 : 0;
}

void CloseFonts() {
    CloseFontFiles();
    // The four settings survive; only the Big5 fallback font is forgotten.
    g_lastBig5Font = -1;
}

int SetTextColourRamp(int ramp, uint16_t colour) {
    if (ramp < 0 || ramp >= kTextRampCount) return 0;
    for (uint16_t& c : g_textColourRamps[ramp]) c = colour;
    return kTextRampLength;
}

int CopyTextColourRamp(int ramp, const void* bytes) {
    if (ramp < 0 || ramp >= kTextRampCount || !bytes) return 0;
    // kTextRampLength counts bytes here, so only the first 288 colours are written and the rest
    // keep their values.
    std::memcpy(g_textColourRamps[ramp], bytes, kTextRampLength);
    return kTextRampLength;
}

void SelectTextColour(int n) {
    // % truncates toward zero: 5 gives 1, 3 gives 2 through the range test, and -1 gives -1 and so
    // ramp 2.
    const int ramp = n % 4;
    g_textColour = (ramp >= 0 && ramp < kTextRampCount) ? ramp : 2;
}

void SetTextClip(int left, int top, int right, int bottom) { g_textClip = {left, top, right, bottom}; }

const uint16_t* CurrentTextRamp() {
    // Guards against g_textColour having been set directly to a value outside 0 to 2.
    const int ramp = (g_textColour >= 0 && g_textColour < kTextRampCount) ? g_textColour : 2;
    return g_textColourRamps[ramp];
}

void DrawTextAt(VIDEO& image, int x, int y, const char* text, bool newLines) {
    if (!text) return;
    const TextClip clip = g_textClip;
    // With the default clip, x = 625 is refused (625 > 624), while x = 624 draws. Only the
    // starting position is tested; later wrapped positions are not.
    if (x > clip.right - 16 || x < clip.left || y > clip.bottom - 16 || y < clip.top) return;
    const int startX = x;
    // Set by any double-size character on the current line, so the wrap drops 32 instead of 16. A
    // ~N break does not clear it.
    bool tall = false;
    for (size_t pos = 0;;) {
        const TextItem item = NextItem(text + pos);
        if (item.kind == ItemKind::End) break;
        pos += size_t(item.consumed);
        if (item.kind == ItemKind::Code) {
            // Every code's settings apply even when newLines is false; only the ~N break is
            // skipped.
            if (ApplyCode(item) == kTextStepNewLine && newLines) {
                x = startX;
                y += 16;
            }
        } else {
            x += DrawCharacter(image, x, y, item);
            if (g_textDouble == 1) tall = true;
        }
        // Checked after codes as well. With the default clip, a character ending at x = 640 (>
        // 632) wraps to clip left, not to startX.
        if (x > clip.right - 8) {
            x = clip.left;
            y += tall ? 32 : 16;
            tall = false;
        }
        // Text past the bottom restarts at the top, over the lines drawn there.
        if (y > clip.bottom) y = clip.top;
    }
}

void DrawTextToImage(VIDEO& image, int x, int y, const char* text, int) { DrawTextAt(image, x, y, text, false); }

int DrawTextStep(VIDEO& image, int x, int y, const char* text, int, int* consumed, int* advance) {
    const TextItem item = text ? NextItem(text) : TextItem{};
    if (consumed) *consumed = item.consumed;
    switch (item.kind) {
    case ItemKind::End: return kTextStepPlain;
    // Settings changed here persist into later steps and calls.
    case ItemKind::Code: return ApplyCode(item);
    default: {
        const int width = DrawCharacter(image, x, y, item);
        // Written only for characters, so a code leaves the caller's value unchanged.
        if (advance) *advance = width;
        return kTextStepPlain;
    }
    }
}
