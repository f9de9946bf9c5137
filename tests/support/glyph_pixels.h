// What a font draws, read back as pixels, for the Wine tests of the text the programs show: text
// drawn black on white through GDI, how dark it comes out, and whether each Chinese character of
// a set gets a glyph of its own (a font without them draws one and the same empty box for every
// character, or nothing).
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// text (code page 950) drawn black on white at (2, 2) in font, or in a device context's default
// font when font is null, into a width by height 32-bit bitmap; 0x00RRGGBB pixels, rows top-down.
inline std::vector<uint32_t> DrawnTextPixels(HFONT font, const char* text, int width = 200, int height = 40) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 2, 2, text, int(std::strlen(text)));
    GdiFlush();
    std::vector<uint32_t> pixels(size_t(width) * height, 0xFFFFFF);
    if (bits) std::memcpy(pixels.data(), bits, pixels.size() * 4);
    if (oldFont) SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

// The darkest channel value of the pixels: 0 where some text is solid black, 255 on blank white.
inline int DarkestChannel(const std::vector<uint32_t>& pixels) {
    int darkest = 255;
    for (uint32_t p : pixels)
        for (int shift : {0, 8, 16}) darkest = std::min(darkest, int((p >> shift) & 0xFF));
    return darkest;
}

// The pixels that are not white.
inline int InkPixels(const std::vector<uint32_t>& pixels) {
    int ink = 0;
    for (uint32_t p : pixels) ink += (p & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

// The characters the tests draw: Chinese ones of the game's own lines (地圖, 訊息檔), in code page 950.
inline const std::vector<std::string>& ChineseTestCharacters() {
    static const std::vector<std::string> characters = {"地", "圖", "訊", "息"};
    return characters;
}

// Succeeds when draw, called with each character alone (drawn black at one place on white), gives
// each some ink and pixels unlike every other's.
inline ::testing::AssertionResult EachCharacterHasItsOwnGlyph(
    const std::function<std::vector<uint32_t>(const char*)>& draw) {
    const std::vector<std::string>& characters = ChineseTestCharacters();
    std::vector<std::vector<uint32_t>> drawn;
    for (const std::string& c : characters) {
        drawn.push_back(draw(c.c_str()));
        if (InkPixels(drawn.back()) < 8) return ::testing::AssertionFailure() << "character " << drawn.size() << " drew nothing";
        for (size_t earlier = 0; earlier + 1 < drawn.size(); ++earlier)
            if (drawn[earlier] == drawn.back())
                return ::testing::AssertionFailure() << "characters " << earlier + 1 << " and " << drawn.size()
                                                     << " drew the same pixels (an empty box for a missing glyph)";
    }
    return ::testing::AssertionSuccess();
}

// Succeeds when font draws Chinese characters each with a glyph of its own and Latin letters
// (latin) as solid as its Chinese ones, not thin and grey beside them.
inline ::testing::AssertionResult DrawsChineseAndSolidLatin(HFONT font, const char* latin) {
    ::testing::AssertionResult glyphs =
        EachCharacterHasItsOwnGlyph([font](const char* c) { return DrawnTextPixels(font, c); });
    if (!glyphs) return glyphs;
    const int chinese = DarkestChannel(DrawnTextPixels(font, "地圖訊息"));
    const int letters = DarkestChannel(DrawnTextPixels(font, latin));
    if (chinese >= 128) return ::testing::AssertionFailure() << "Chinese drawn no darker than " << chinese;
    if (letters > chinese + 32)
        return ::testing::AssertionFailure() << "Latin letters drawn at " << letters << ", Chinese at " << chinese;
    return ::testing::AssertionSuccess();
}
