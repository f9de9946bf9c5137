// The two 16-bit pixel layouts: conversions, halving and channel access.
//
//   layout  red          green        blue
//   RGB565  bits 11-15   bits 5-10    bits 0-4
//   RGB555  bits 10-14   bits 5-9     bits 0-4   (bit 15 is 0)
#pragma once
#include <cstdint>

// RGB565 to RGB555: red and the upper five bits of green move down one bit, the lowest green bit
// is dropped, blue stays.
inline uint16_t Rgb565To555(uint16_t c) { return uint16_t(((unsigned(c) >> 6) << 5 & 0x7FFF) | (c & 0x1F)); }

// RGB555 to RGB565: red and green move up one bit, the new lowest green bit is 0, blue stays.
// Rgb565To555(Rgb555To565(c)) == c for every RGB555 pixel c.
inline uint16_t Rgb555To565(uint16_t c) { return uint16_t(((unsigned(c) & 0x7FE0) << 1) | (c & 0x1F)); }

// Each channel shifted right by one, in the RGB565 layout:
// ((p >> 12) << 11) | (((p >> 6) & 0x1F) << 5) | ((p >> 1) & 0x0F), computed as one shift of the
// word with the bits that cross into the channel below masked off.
inline uint16_t Half565(uint16_t p) { return uint16_t((p >> 1) & 0x7BEF); }

// Each channel shifted right by one, in the RGB555 layout:
// ((p >> 11) << 10) | (((p >> 6) & 0x0F) << 5) | ((p >> 1) & 0x0F), so bit 15 of a word becomes
// red bit 4.
inline uint16_t Half555(uint16_t p) { return uint16_t((p >> 1) & 0x7DEF); }

// Halving in the given layout (1 = RGB565).
inline uint16_t HalfPixel(uint16_t p, int rgb565) { return rgb565 ? Half565(p) : Half555(p); }

// Channel positions and widths of a layout, for the blending operations.
struct PixelLayout {
    int redShift;
    int greenBits;  // 6 on RGB565, 5 on RGB555
    int redBits;    // 5 in both layouts
};
constexpr PixelLayout kLayout565{11, 6, 5};
constexpr PixelLayout kLayout555{10, 5, 5};
