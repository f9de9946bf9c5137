// One frame at a time: the screen effects against their formulas on a small scene, and the
// composition of g_screenImage over the scene.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>
#include <vector>

#include "media/blit_clip.h"
#include "media/present.h"
#include "media/present_screen.h"
#include "media/video.h"
#include "media/video_display.h"
#include "media/video_pixels.h"
#include "tests/media/media_fixtures.h"

namespace {
// The plane is kW by kH, but each row is kStride long, so the last two pixels of every row lie
// outside it and must never change.
constexpr int kW = 5, kH = 8, kStride = 7;
// GuardsIntact checks that the out-of-plane columns still hold this value after an effect.
constexpr uint16_t kGuard = 0xBEEF;

// A small scene with two guard pixels at the end of each row.
struct Scene {
    // In-plane pixels also start as the guard; each test overwrites only the pixels it checks.
    std::vector<uint16_t> pixels = std::vector<uint16_t>(kStride * kH, kGuard);
    // Hands the effect only kW of every kStride pixels, which is what lets the guards catch writes
    // past the width.
    PixelPlane plane() { return {pixels.data(), kW, kH, kStride}; }
    uint16_t& at(int x, int y) { return pixels[size_t(y) * kStride + x]; }
    // Row y holds colours made from y, so moved rows can be told apart.
    void FillRows() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) at(x, y) = RowColour(x, y);
    }
    // Rows step by 0x0421 and x adds at most 4, so no two pixels in the scene are equal. Row 0
    // begins at 0x0421, and row 7 ends at 0x0421 * 8 + 4 = 0x210C.
    static uint16_t RowColour(int x, int y) { return uint16_t(0x0421 * (y + 1) + x); }
    bool GuardsIntact() const {
        for (int y = 0; y < kH; ++y)
            for (int x = kW; x < kStride; ++x)
                if (pixels[size_t(y) * kStride + x] != kGuard) return false;
        return true;
    }
};

// Sets the three globals ApplyScreenEffect reads. The steps count down by one per call, so each
// test starts from here.
void Start(int mode, int steps, int total) {
    g_screenEffectMode = mode;
    g_screenEffectSteps = steps;
    g_screenEffectTotal = total;
}

// The reference formulas, one channel at a time.
int Red(uint16_t p, int rgb565) { return (p >> (rgb565 ? 11 : 10)) & 0x1F; }
// Green has six bits in RGB565 and five in RGB555. Red sits above it at bit 11 or 10, and blue is
// always in the low five.
int Green(uint16_t p, int rgb565) { return (p >> 5) & (rgb565 ? 0x3F : 0x1F); }
int Blue(uint16_t p) { return p & 0x1F; }
// Nothing is masked, so a channel outside its width would spill into its neighbour; the formulas
// keep each channel inside.
uint16_t Pack(int r, int g, int b, int rgb565) { return uint16_t(r << (rgb565 ? 11 : 10) | g << 5 | b); }

// Moves each channel (t - s) / t of the way toward max. With s 3 and t 4, a red of 0 becomes 0 +
// 32 * 1 / 4 = 8; with s equal to t, the pixel is unchanged.
uint16_t Flashed(uint16_t p, int s, int t, int rgb565) {
    auto f = [&](int c, int max) { return c + (max - c) * (t - s) / t; };
    return Pack(f(Red(p, rgb565), 32), f(Green(p, rgb565), rgb565 ? 64 : 32), f(Blue(p), 32), rgb565);
}
// Scales each channel by s / t, truncated: a red of 31 at s 2 and t 4 gives 15.
uint16_t Faded(uint16_t p, int s, int t, int rgb565) {
    return Pack(Red(p, rgb565) * s / t, Green(p, rgb565) * s / t, Blue(p) * s / t, rgb565);
}

// The first five are white, black and the pure red, green and blue of each layout; the rest mix
// channels.
const uint16_t kSamples565[] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x8410, 0x1234, 0xA5A5};
const uint16_t kSamples555[] = {0x7FFF, 0x0000, 0x7C00, 0x03E0, 0x001F, 0x4210, 0x1234, 0x25A5};
}  // namespace

TEST(ScreenEffect, FlashAndFadeFollowTheirFormulas) {
    for (int rgb565 : {1, 0}) {
        UseLayout(rgb565);
        const uint16_t* samples = rgb565 ? kSamples565 : kSamples555;
        for (int mode : {kEffectFlash, kEffectFade}) {
            SCOPED_TRACE(testing::Message() << (rgb565 ? "565 mode " : "555 mode ") << mode);
            Start(mode, 4, 4);
            // The first four calls run with steps 4, 3, 2 and 1, and the mode stays set after the
            // fourth. The fifth call finds no steps left, leaves the pixels alone and ends the
            // effect.
            for (int frame = 0; frame < 5; ++frame) {
                Scene scene;
                // The eight samples fill row 0 and the first three pixels of row 1.
                for (int i = 0; i < 8; ++i) scene.at(i % kW, i / kW) = samples[i];
                // Read before the call, because the call lowers it.
                const int s = g_screenEffectSteps;
                ApplyScreenEffect(scene.plane());
                for (int i = 0; i < 8; ++i) {
                    uint16_t p = samples[i];
                    uint16_t expected = frame == 4 ? p : mode == kEffectFlash ? Flashed(p, s, 4, rgb565) : Faded(p, s, 4, rgb565);
                    EXPECT_EQ(scene.at(i % kW, i / kW), expected) << "frame " << frame << " pixel " << std::hex << p;
                }
                EXPECT_TRUE(scene.GuardsIntact());
                EXPECT_EQ(g_screenEffectMode, frame == 4 ? kEffectNone : mode);
            }
        }
    }
    UseLayout(1);
    // A second flash on the same scene shows that the second frame runs with steps 3.
    Start(kEffectFlash, 4, 4);
    Scene scene;
    scene.at(0, 0) = 0x0000;
    ApplyScreenEffect(scene.plane());
    EXPECT_EQ(scene.at(0, 0), 0x0000) << "the first frame is unchanged";
    scene.at(0, 0) = 0x0000;
    ApplyScreenEffect(scene.plane());
    EXPECT_EQ(scene.at(0, 0), Pack(8, 16, 8, 1)) << "a quarter of the way to 32 and 64";
}

// Every pixel value through one flash frame, for totals on both sides of the fast path's limit
// (1023 and 1024) and steps at both ends, against the formula.
TEST(ScreenEffect, FlashGivesTheFormulaForEveryPixelValue) {
    const struct { int s, t; } cases[] = {{1, 1}, {1, 2}, {1, 3}, {2, 7}, {5, 9}, {1, 1023}, {511, 1023},
                                          {1022, 1023}, {1, 1024}, {700, 1024}, {3, 100000}};
    // Every 16-bit value appears once, as a 256-by-256 plane whose stride equals its width, so
    // there are no guards here.
    std::vector<uint16_t> pixels(65536);
    for (int rgb565 : {1, 0}) {
        UseLayout(rgb565);
        for (const auto& c : cases) {
            // Refilled for each case, because the effect rewrites the plane in place.
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint16_t(i);
            Start(kEffectFlash, c.s, c.t);
            ApplyScreenEffect(PixelPlane{pixels.data(), 256, 256, 256});
            int wrong = 0;
            for (size_t i = 0; i < pixels.size(); ++i) {
                const auto p = uint16_t(i);
                const int64_t k = c.t - c.s;
                auto f = [&](int ch, int max) { return int(ch + int64_t(max - ch) * k / c.t); };
                const uint16_t expected =
                    Pack(f(Red(p, rgb565), 32), f(Green(p, rgb565), rgb565 ? 64 : 32), f(Blue(p), 32), rgb565);
                // Every mismatch is counted, but only the first three per case are reported; the
                // EXPECT_EQ after the loop gives the total.
                if (pixels[i] != expected && wrong++ < 3)
                    ADD_FAILURE() << "s " << c.s << " t " << c.t << " rgb565 " << rgb565 << " pixel " << std::hex << p
                                  << " gives " << pixels[i] << " not " << expected;
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(ScreenEffect, ShakeMovesByStepsModFour) {
    UseLayout(0);
    // Offsets over sixteen frames: 0, 3 down, 2 up, 1 down, 0, 3 down, ... (positive = down).
    const int expectedOffset[16] = {0, 3, -2, 1, 0, 3, -2, 1, 0, 3, -2, 1, 0, 3, -2, 1};
    // Frame f runs with steps 16 - f. Frame 1 has 15, and 15 mod 4 = 3 gives three rows down;
    // frame 2 has 14, which gives two rows up.
    for (int mode : {kEffectShake, kEffectShakeToo}) {
        Start(mode, 16, 16);
        // The seventeenth call finds no steps and leaves the rows where FillRows put them.
        for (int frame = 0; frame < 17; ++frame) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " frame " << frame);
            Scene scene;
            scene.FillRows();
            ApplyScreenEffect(scene.plane());
            const int offset = frame < 16 ? expectedOffset[frame] : 0;
            for (int y = 0; y < kH; ++y) {
                int from = y - offset;
                if (from < 0 || from >= kH) from = y;  // uncovered rows keep their content
                // ASSERT stops the test at the first wrong pixel, rather than reporting a whole
                // scene of them.
                for (int x = 0; x < kW; ++x) ASSERT_EQ(scene.at(x, y), Scene::RowColour(x, from)) << x << "," << y;
            }
            EXPECT_TRUE(scene.GuardsIntact());
            EXPECT_EQ(g_screenEffectMode, frame < 16 ? mode : kEffectNone);
        }
    }
}

TEST(ScreenEffect, RedShakeTakesTheRedOutEveryFourthStep) {
    for (int rgb565 : {1, 0}) {
        for (int mode : {kEffectShakeRed, kEffectShakeRedToo}) {
            UseLayout(rgb565);
            Start(mode, 16, 16);
            for (int frame = 0; frame < 16; ++frame) {
                const int s = g_screenEffectSteps;
                Scene scene;
                // Every pixel gets the same colour, so rows moved by the shake cannot show; only
                // the colour change is checked.
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) scene.at(x, y) = rgb565 ? 0xFFFF : 0x7FFF;
                ApplyScreenEffect(scene.plane());
                // Steps 13, 9, 5 and 1 are the ones whose remainder by four is 1.
                const bool noRed = s == 13 || s == 9 || s == 5 || s == 1;
                const uint16_t expected = !noRed ? (rgb565 ? 0xFFFF : 0x7FFF) : (rgb565 ? 0x07FF : 0x83FF);
                EXPECT_EQ(scene.at(2, 4), expected) << (rgb565 ? "565" : "555") << " mode " << mode << " steps " << s;
            }
        }
    }
}

TEST(ScreenEffect, EffectsWithoutStepsOrTotalEnd) {
    UseLayout(1);
    struct Case {
        int mode, steps, total;
    } cases[] = {{kEffectFlash, 0, 4}, {kEffectFlash, 4, 0}, {kEffectFade, -1, 4}, {kEffectFade, 2, -3},
                 {kEffectShake, 0, 16}, {kEffectShakeRed, -5, 16}};
    // With zero or negative steps or total, the call ends the effect and leaves every pixel as
    // FillRows made it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.steps << "/" << c.total);
        Start(c.mode, c.steps, c.total);
        Scene scene;
        scene.FillRows();
        // A full copy of the vector, taken before the call, so the comparison sees any change.
        Scene before = scene;
        ApplyScreenEffect(scene.plane());
        EXPECT_EQ(g_screenEffectMode, kEffectNone);
        EXPECT_EQ(scene.pixels, before.pixels);
    }
    Start(9, 5, 5);  // no such effect: nothing, and the steps stay
    Scene scene;
    scene.FillRows();
    ApplyScreenEffect(scene.plane());
    EXPECT_EQ(g_screenEffectSteps, 5);
    Start(kEffectFlash, 8, 4);  // more steps than the total: channels stay inside their widths
    scene.FillRows();
    ApplyScreenEffect(scene.plane());
    // 0x0421 is red 0, green 33, blue 1: 0 - 32 and 1 - 31 clamp at 0, green goes to 33 - 31.
    EXPECT_EQ(scene.at(0, 0), Pack(0, 2, 0, 1));
}

TEST(Composition, TransparentShadowAndOpaquePixels) {
    for (int rgb565 : {1, 0}) {
        SCOPED_TRACE(rgb565 ? "565" : "555");
        UseLayout(rgb565);
        ASSERT_TRUE(g_screenImage.Create(640, 480));
        // Magenta is the full red plus full blue of each layout: neither transparent nor a halving
        // key.
        const uint16_t white = rgb565 ? 0xFFFF : 0x7FFF, magenta = rgb565 ? 0xF81F : 0x7C1F;
        // Three pixels go in row 0 and one at the scene's last pixel (4, 7); the rest of the image
        // is left as Create made it.
        g_screenImage.PutPixel(1, 0, g_shadowKey);
        g_screenImage.PutPixel(2, 0, g_pureGreen);
        g_screenImage.PutPixel(3, 0, magenta);
        // A value as small as 1 is drawn as it is; only 0 is skipped.
        g_screenImage.PutPixel(4, 7, 1);
        Scene scene;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) scene.at(x, y) = white;
        // With no effect running, the scene shows the composition alone.
        Start(kEffectNone, 0, 0);
        ComposeFrame(scene.plane());
        EXPECT_EQ(scene.at(0, 0), white) << "colour 0 leaves the scene";
        EXPECT_EQ(scene.at(1, 0), HalfPixel(white, rgb565)) << "the shadow key halves";
        EXPECT_EQ(scene.at(2, 0), HalfPixel(white, rgb565)) << "pure green halves";
        EXPECT_EQ(scene.at(3, 0), magenta);
        EXPECT_EQ(scene.at(4, 7), 1);
        EXPECT_TRUE(scene.GuardsIntact());
        EXPECT_EQ(g_screenImage.GetBuffer()[1], g_shadowKey) << "the composition image is not changed";
        if (!rgb565) {
            // In RGB555, halving white's 31 gives 15 in each channel.
            EXPECT_EQ(HalfPixel(white, 0), Pack(15, 15, 15, 0));
        }
    }
    // The effect runs on the composed frame.
    Scene scene;
    scene.FillRows();
    // After clearing, only (0, 0) is drawn, so every other pixel keeps its FillRows colour.
    g_screenImage.Clear();
    g_screenImage.PutPixel(0, 0, 0x1234);
    Start(kEffectShake, 3, 16);  // 3 down
    ComposeFrame(scene.plane());
    // The image's (0, 0) is composed onto the scene first, then the shake moves it three rows down
    // to (0, 3).
    EXPECT_EQ(scene.at(0, 3), 0x1234);
    g_screenImage.Create(0, 0);
}
