// Drawing into the composition image: the four window-blit modes, clearing, the gauge gradient and
// screen captures from the RGB555 DIB in both display layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/present_screen.h"
#include "media/video.h"
#include "media/video_display.h"
#include "media/video_pixels.h"
#include "tests/media/media_fixtures.h"

namespace {
// A fresh 640 x 480 composition image filled with fill.
void ResetScreen(uint16_t fill = 0) {
    // An ASSERT in a helper returns only from the helper, so the test goes on after a failed
    // Create.
    ASSERT_TRUE(g_screenImage.Create(640, 480));
    g_screenImage.FillRect(0, 0, 640, 480, fill);
}

// The composition image is 640 wide with no padding, so (x, y) is at x + y * 640.
uint16_t Screen(int x, int y) { return g_screenImage.GetBuffer()[x + y * 640]; }

// A 3 x 2 picture whose top-left pixel (the key of modes 0 to 2) is magenta.
void MakePicture(VIDEO& picture, uint16_t key, uint16_t other) {
    ASSERT_TRUE(picture.Create(3, 2));
    // Row 0 is key, other, key; row 1 is 0, the shadow key and key. Each mode therefore meets all
    // four kinds of pixel.
    const uint16_t pixels[6] = {key, other, key, 0, g_shadowKey, key};
    std::copy(pixels, pixels + 6, picture.GetBuffer());
}
}  // namespace

// In the layout g_screenImage was built with (from the settings the program found), so that the
// dark mode's halving follows the display.
TEST(ScreenImage, WindowBlitModes) {
    // Read before ResetScreen, so the image's existing layout decides the halving.
    const int rgb565 = g_screenImage.GetLayout();
    UseLayout(rgb565);
    // under has channels 16, 32, 16 in RGB565 and 16 in each channel in RGB555, so halving changes
    // every channel.
    const uint16_t magenta = rgb565 ? 0xF81F : 0x7C1F, blue = 0x001F, under = rgb565 ? 0x8410 : 0x4210;
    VIDEO picture;
    MakePicture(picture, magenta, blue);
    auto half = [&](uint16_t p) { return HalfPixel(p, rgb565); };
    struct Case {
        int mode;
        uint16_t expected[6];  // the 3 x 2 block at (100, 50) after the blit over `under`
    } cases[] = {
        {kWindowBlitDark, {half(under), half(blue), half(under), 0, half(under), half(under)}},
        {kWindowBlitKeyed, {under, blue, under, 0, g_shadowKey, under}},
        {kWindowBlitKeyedShadow, {Half555(under), blue, Half555(under), 0, Half555(under), Half555(under)}},
        {kWindowBlitOpaque, {magenta, blue, magenta, 1, g_shadowKey, magenta}},
    };
    // In the opaque mode the source's 0 arrives as 1, which composition draws rather than skipping
    // as transparent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ResetScreen(under);
        EXPECT_TRUE(BlitToScreenImage(c.mode, picture, 100, 50, 0, 0, 3, 2));
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Screen(100 + i % 3, 50 + i / 3), c.expected[i]) << i;
        // The pixel just left of the block, and the one just right of its lower row, are
        // untouched.
        EXPECT_EQ(Screen(99, 50), under);
        EXPECT_EQ(Screen(103, 51), under);
    }
    ResetScreen(under);
    // Modes outside 0 to 3 return false before drawing.
    EXPECT_FALSE(BlitToScreenImage(4, picture, 0, 0, 0, 0, 3, 2));
    EXPECT_FALSE(BlitToScreenImage(-1, picture, 0, 0, 0, 0, 3, 2));
    EXPECT_EQ(Screen(0, 0), under);
    VIDEO empty;
    // A VIDEO that was never created is refused as a source.
    EXPECT_FALSE(BlitToScreenImage(kWindowBlitKeyed, empty, 0, 0, 0, 0, 3, 2));
}

TEST(ScreenImage, KeyIsTheTopLeftOfTheSourceRectangle) {
    UseLayout(0);
    ResetScreen(0x0011);
    VIDEO picture;
    ASSERT_TRUE(picture.Create(4, 1));
    const uint16_t magenta = 0x7C1F, pixels[4] = {0x0001, magenta, 0x0222, magenta};
    std::copy(pixels, pixels + 4, picture.GetBuffer());
    // The rectangle starts at x 1, so its key is magenta: x 1 and x 3 leave the screen as it was,
    // and x 2 draws 0x0222 at (11, 10). The width of 4 reaches past the picture's last column, yet
    // the call succeeds.
    ASSERT_TRUE(BlitToScreenImage(kWindowBlitKeyed, picture, 10, 10, 1, 0, 4, 1));
    EXPECT_EQ(Screen(10, 10), 0x0011);
    EXPECT_EQ(Screen(11, 10), 0x0222);
    EXPECT_EQ(Screen(12, 10), 0x0011);
}

TEST(ScreenImage, ClearMakesEverythingTransparent) {
    UseLayout(1);
    ResetScreen(0x1234);
    ClearScreenImage();
    // Checks every 997th pixel plus the last one.
    for (int i = 0; i < 640 * 480; i += 997) ASSERT_EQ(g_screenImage.GetBuffer()[i], 0);
    EXPECT_EQ(Screen(639, 479), 0);
}

TEST(ScreenImage, GradientRampsRedUpAndBlueDown) {
    for (int rgb565 : {1, 0}) {
        SCOPED_TRACE(rgb565 ? "565" : "555");
        UseLayout(rgb565);
        ResetScreen(0x0F0F);
        // Covers columns 112 to 215 and rows 49 to 56, with f = 32 * i / 104; column 164 (i 52)
        // therefore has red 16 and blue 16.
        FillScreenGradient(112, 49, 112 + 104, 57, 104);
        const int redShift = rgb565 ? 11 : 10;
        const uint16_t bit15 = rgb565 ? 0 : 0x8000;
        for (int i = 0; i < 104; ++i) {
            const int f = 32 * i / 104;
            const uint16_t expected = uint16_t(f << redShift | 4 << 5 | (32 - f) % 32 | bit15);
            ASSERT_EQ(Screen(112 + i, 49), expected) << i;
            ASSERT_EQ(Screen(112 + i, 56), expected) << i;
        }
        EXPECT_EQ(Screen(112, 49), uint16_t(4 << 5 | bit15)) << "the first column is red 0, green 4, blue 0";
        EXPECT_EQ(Screen(111, 49), 0x0F0F);
        EXPECT_EQ(Screen(112 + 104, 49), 0x0F0F);
        EXPECT_EQ(Screen(112, 57), 0x0F0F);
    }
    UseLayout(1);
    ResetScreen(0x0F0F);
    // Column 639 is i 9: 32 * 9 / 5 = 57, held at 31, so blue is 32 - 31 = 1.
    FillScreenGradient(630, 470, 700, 500, 5);  // clipped; f stops at 31
    EXPECT_EQ(Screen(639, 479), uint16_t(31 << 11 | 4 << 5 | 1));
    FillScreenGradient(0, 0, 10, 10, 0);
    EXPECT_EQ(Screen(0, 0), 0x0F0F) << "a width below 1 draws nothing";
}

TEST(ScreenImage, CapturesComeBackInTheDisplayLayout) {
    // A 4 x 3 DIB (rows of 4, bottom-up): picture row y is DIB row 2 - y.
    const int w = 4, h = 3;
    std::vector<uint16_t> dib(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dib[size_t(h - 1 - y) * w + x] = uint16_t(0x7C00 * (x == 0) + 0x03E0 * (y == 1) + x + y);
    for (int rgb565 : {0, 1}) {
        SCOPED_TRACE(rgb565 ? "565" : "555");
        UseLayout(rgb565);
        VIDEO image;
        ASSERT_TRUE(image.Create(6, 5));
        image.FillRect(0, 0, 6, 5, 0x0101);
        // The picture's top-left 3 by 2 lands at image (2, 1); the pixels around it are checked to
        // stay 0x0101.
        ASSERT_TRUE(CopyDibToImage(image, dib.data(), w, h, 2, 1, 5, 3));
        EXPECT_EQ(image.GetLayout(), rgb565) << "an RGB565 display keeps its layout";
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const uint16_t p555 = dib[size_t(h - 1 - y) * w + x];
                EXPECT_EQ(image.GetBuffer()[(2 + x) + (1 + y) * 6], rgb565 ? Rgb555To565(p555) : p555) << x << "," << y;
            }
        EXPECT_EQ(image.GetBuffer()[1 + 1 * 6], 0x0101);
        EXPECT_EQ(image.GetBuffer()[5 + 1 * 6], 0x0101);
        EXPECT_EQ(image.GetBuffer()[2 + 3 * 6], 0x0101);
        // A null DIB, or an image that was never created, is refused.
        EXPECT_FALSE(CopyDibToImage(image, nullptr, w, h, 0, 0, 2, 2));
        VIDEO empty;
        EXPECT_FALSE(CopyDibToImage(empty, dib.data(), w, h, 0, 0, 2, 2));
    }
}
