// The font files: the single-byte font in memory and the Big5 glyph files read on demand.
#include "media/font_files.h"

#include <cstdio>
#include <cstring>

#include "media/error_log.h"

namespace {
// One Big5 source: path and glyphsNeeded are fixed, while file or image is set by opening, never
// both, and glyphCount bounds the glyph numbers that ReadBig5Glyph accepts.
struct Big5File {
    const char* path;
    int glyphsNeeded;
    FILE* file;
    const uint8_t* image;  // the file's bytes in memory, in place of the open file
    long glyphCount;       // whole glyphs the open file holds
};

// The order must follow Big5FontFile, since the font numbers of FindBig5Glyph index this array.
Big5File g_big5Files[kBig5FontCount] = {
    {"stdfont.15f", 13094, nullptr, nullptr, 0},
    {"spcfont.15", 408, nullptr, nullptr, 0},
    {"spcfsupp.15", 365, nullptr, nullptr, 0},
};

const char kSingleBytePath[] = "JAN8.FON";
// Static storage, so the bytes remain after CloseFontFiles; only g_singleByteLoaded says whether
// they are valid.
uint8_t g_singleByteFont[kSingleByteFontBytes];
bool g_singleByteLoaded = false;

void ReportBadFontFile(const char* path) { LogErrorf("%s font file error in OpenFonts()", path); }

bool UseSingleByteFont(const uint8_t* bytes, size_t size) {
    if (size != size_t(kSingleByteFontBytes)) {
        ReportBadFontFile(kSingleBytePath);
        return false;
    }
    std::memcpy(g_singleByteFont, bytes, kSingleByteFontBytes);
    g_singleByteLoaded = true;
    return true;
}

bool LoadSingleByteFont() {
    FILE* f = std::fopen(kSingleBytePath, "rb");
    if (!f) return false;
    // One byte more than the font tells a longer file from an exact one.
    static uint8_t bytes[kSingleByteFontBytes + 1];
    // got is 4097 for a longer file, so UseSingleByteFont rejects it just as it rejects a short
    // one.
    size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    return UseSingleByteFont(bytes, got);
}

// A Big5 file must hold whole glyphs, at least those of its range.
bool Big5SizeFits(const Big5File& font, long long size) {
    // Example: a standard file of 392820 bytes holds 13094 glyphs and passes; one of 392819 bytes
    // fails the whole-glyph test.
    return size >= 0 && size % kBig5GlyphBytes == 0 && size / kBig5GlyphBytes >= font.glyphsNeeded;
}

bool OpenBig5File(Big5File& font) {
    FILE* f = std::fopen(font.path, "rb");
    if (!f) return false;
    // size stays -1 when seeking fails, and ftell returns -1 on failure; either way the size >= 0
    // test of Big5SizeFits rejects it.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (!Big5SizeFits(font, size)) {
        std::fclose(f);
        ReportBadFontFile(font.path);
        return false;
    }
    // The file stays open for ReadBig5Glyph until CloseFontFiles.
    font.file = f;
    font.glyphCount = size / kBig5GlyphBytes;
    return true;
}

bool UseBig5Image(Big5File& font, const uint8_t* data, size_t size) {
    if (!data) return false;
    if (!Big5SizeFits(font, (long long)size)) {
        ReportBadFontFile(font.path);
        return false;
    }
    // The caller's bytes are kept in place, not copied.
    font.image = data;
    font.glyphCount = long(size / kBig5GlyphBytes);
    return true;
}

// The two trail ranges are packed into 0 to 156: 0x40-0x7E give 0-62 and 0xA1-0xFE give 63-156
// (0xA1 - 0x62 = 63).
bool TrailIndex(uint8_t trail, int& t) {
    if (trail >= 0x40 && trail <= 0x7E) {
        t = trail - 0x40;
        return true;
    }
    if (trail >= 0xA1 && trail <= 0xFE) {
        t = trail - 0x62;
        return true;
    }
    return false;
}
}  // namespace

bool FindBig5Glyph(uint8_t lead, uint8_t trail, Big5Glyph& out) {
    int t = 0;
    if (!TrailIndex(trail, t)) return false;
    const unsigned code = unsigned(lead) << 8 | trail;
    if (code >= 0xA140 && code <= 0xA3BF) {
        // Example: A1 40 gives glyph 0, and A3 BF gives 2 x 157 + 93 = 407, the last of the 408
        // symbols.
        out = {kSymbolFont, (lead - 0xA1) * 157 + t};
        return true;
    }
    if (code >= 0xC6A1 && code <= 0xC8D3) {
        // The range starts at trail 0xA1, where t is 63, so 63 is taken off: C6 A1 becomes 0 and
        // C8 D3 becomes 2 x 157 + 113 - 63 = 364.
        out = {kSupplementFont, (lead - 0xC6) * 157 + t - 63};
        return true;
    }
    if ((code > 0xA43F && code < 0xC67F) || (code > 0xC93F && code <= 0xF9FE)) {
        // Taking off 408 skips the cells C6A1 to C8FE (94 in lead C6, 157 each in C7 and C8), so
        // C940 becomes 5401, right after 5400 for C67E.
        out = {kStandardFont, (lead - 0xA4) * 157 + t - (code > 0xC93F ? 408 : 0)};
        return true;
    }
    return false;
}

bool OpenFontFiles() {
    // Closing first and clearing the loaded flag mean that a failed opening leaves no earlier font
    // in use.
    CloseFontFiles();
    g_singleByteLoaded = false;
    if (!LoadSingleByteFont()) return false;
    for (Big5File& font : g_big5Files)
        if (!OpenBig5File(font)) return false;
    return true;
}

bool OpenFontImages(const FontImages& images) {
    CloseFontFiles();
    g_singleByteLoaded = false;
    // A null single-byte image counts as missing and is not reported, like a file that will not
    // open; a null Big5 image is likewise silent.
    if (!images.singleByte || !UseSingleByteFont(images.singleByte, images.singleByteSize)) return false;
    for (int f = 0; f < kBig5FontCount; ++f)
        if (!UseBig5Image(g_big5Files[f], images.big5[f], images.big5Size[f])) return false;
    return true;
}

void CloseFontFiles() {
    for (Big5File& font : g_big5Files) {
        if (font.file) std::fclose(font.file);
        font.file = nullptr;
        font.image = nullptr;
        // With glyphCount cleared too, ReadBig5Glyph refuses every number until the fonts are
        // opened again.
        font.glyphCount = 0;
    }
}

const uint8_t* SingleByteGlyph(uint8_t c) {
    // Glyph c starts 16 x c bytes in; for example 0x41 starts at 1040.
    return g_singleByteLoaded ? g_singleByteFont + size_t(c) * kSingleByteGlyphBytes : nullptr;
}

bool ReadBig5Glyph(int font, int number, uint8_t out[kBig5GlyphBytes]) {
    // out is zeroed first, so every false return leaves it blank.
    std::memset(out, 0, kBig5GlyphBytes);
    if (font < 0 || font >= kBig5FontCount) return false;
    Big5File& f = g_big5Files[font];
    if ((!f.file && !f.image) || number < 0 || number >= f.glyphCount) return false;
    if (f.image) {
        std::memcpy(out, f.image + size_t(number) * kBig5GlyphBytes, kBig5GlyphBytes);
        return true;
    }
    // Each read seeks to its glyph, since the one file position is moved by every read of this
    // file.
    if (std::fseek(f.file, long(number) * kBig5GlyphBytes, SEEK_SET) != 0) return false;
    if (std::fread(out, 1, kBig5GlyphBytes, f.file) != size_t(kBig5GlyphBytes)) {
        // A short read may have filled part of out, so it is blanked again.
        std::memset(out, 0, kBig5GlyphBytes);
        return false;
    }
    return true;
}
