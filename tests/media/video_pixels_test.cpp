// The RGB565 and RGB555 layouts: conversions and halving, checked channel by channel on every word.
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <memory>

#include "media/video_pixels.h"

namespace {
struct Rgb {
    unsigned r, g, b;
};
Rgb Split565(unsigned p) { return {p >> 11, (p >> 5) & 63, p & 31}; }
Rgb Split555(unsigned p) { return {(p >> 10) & 31, (p >> 5) & 31, p & 31}; }
unsigned Join565(Rgb c) { return c.r << 11 | c.g << 5 | c.b; }
unsigned Join555(Rgb c) { return c.r << 10 | c.g << 5 | c.b; }
}  // namespace

TEST(PixelLayouts, ConversionsMoveEachChannel) {
    for (unsigned p = 0; p < 0x10000; ++p) {
        Rgb c = Split565(p);
        ASSERT_EQ(Rgb565To555(uint16_t(p)), Join555({c.r, c.g >> 1, c.b})) << std::hex << p;
        // The loaders' formula as written: ((c >> 6) << 5) & 0x7FFF | (c & 0x1F).
        ASSERT_EQ(Rgb565To555(uint16_t(p)), (((p >> 6) << 5) & 0x7FFF) | (p & 0x1F)) << std::hex << p;
    }
    for (unsigned p = 0; p < 0x8000; ++p) {
        Rgb c = Split555(p);
        ASSERT_EQ(Rgb555To565(uint16_t(p)), Join565({c.r, c.g << 1, c.b})) << std::hex << p;
        ASSERT_EQ(Rgb565To555(Rgb555To565(uint16_t(p))), p) << std::hex << p;
    }
}

TEST(PixelLayouts, NamedColoursConvert) {
    EXPECT_EQ(Rgb565To555(0xFFFF), 0x7FFF);
    EXPECT_EQ(Rgb565To555(0x07C0), 0x03E0);  // the stored shadow colour becomes the RGB555 shadow key
    EXPECT_EQ(Rgb565To555(0x07E0), 0x03E0);
    EXPECT_EQ(Rgb565To555(0xF800), 0x7C00);
    EXPECT_EQ(Rgb565To555(0x001F), 0x001F);
}

TEST(PixelLayouts, HalvingShiftsEachChannelInItsLayout) {
    for (unsigned p = 0; p < 0x10000; ++p) {
        Rgb c = Split565(p);
        ASSERT_EQ(Half565(uint16_t(p)), Join565({c.r >> 1, c.g >> 1, c.b >> 1})) << std::hex << p;
        // The halving formulas as written.
        ASSERT_EQ(Half565(uint16_t(p)), ((p >> 12) << 11) | (((p >> 6) & 0x1F) << 5) | ((p >> 1) & 0x0F));
        ASSERT_EQ(Half555(uint16_t(p)), ((p >> 11) << 10) | (((p >> 6) & 0x0F) << 5) | ((p >> 1) & 0x0F));
        ASSERT_EQ(HalfPixel(uint16_t(p), 1), Half565(uint16_t(p)));
    }
    for (unsigned p = 0; p < 0x8000; ++p) {
        Rgb c = Split555(p);
        ASSERT_EQ(Half555(uint16_t(p)), Join555({c.r >> 1, c.g >> 1, c.b >> 1})) << std::hex << p;
        ASSERT_EQ(HalfPixel(uint16_t(p), 0), Half555(uint16_t(p)));
    }
    EXPECT_EQ(Half555(0x7FFF), Join555({15, 15, 15}));
    // A word with bit 15 set keeps it as red bit 4: red is taken as bits 10-15.
    for (unsigned p = 0x8000; p < 0x10000; ++p)
        ASSERT_EQ(Half555(uint16_t(p)), ((p >> 10) >> 1) << 10 | (((p >> 5) & 31) >> 1) << 5 | ((p & 31) >> 1));
}
