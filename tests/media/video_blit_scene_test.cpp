// VIDEO blits onto pixel buffers against the per-pixel model: keyed buffer blits, depth-tested
// sprites and cells, the blends, the overlay and the screen DIB, with guard words around every
// buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "media/dirty_rect.h"
#include "media/video.h"
#include "media/video_display.h"
#include "tests/media/blit_reference.h"
#include "tests/media/media_fixtures.h"

namespace {
// 64 guard words sit before and after the pixels, so a blit running past either end of the buffer
// is caught.
constexpr int kGuard = 64;
constexpr uint16_t kGuardWord = 0xDEAD;

// A buffer of width x height pixels (rows of stride) between two guard bands.
class GuardedBuffer {
public:
    // A stride of 0 means rows are packed at the picture's width. All words start as kGuardWord,
    // so the padding columns between width and stride are guards too, and only the visible pixels
    // are overwritten with start.
    GuardedBuffer(const RefPicture& start, int stride = 0)
        : width_(start.width), height_(start.height), stride_(stride ? stride : start.width),
          words_(size_t(stride_) * height_ + 2 * kGuard, kGuardWord) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) data()[y * stride_ + x] = start.at(x, y);
    }
    // Skips the leading guard band; row y begins stride_ words further on.
    uint16_t* data() { return words_.data() + kGuard; }
    // Reads only the width_ visible columns of each row, leaving out the padding.
    RefPicture picture() {
        RefPicture p(width_, height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) p.at(x, y) = data()[y * stride_ + x];
        return p;
    }
    // True when nothing outside the pixels (guards and row padding) was written.
    bool untouchedOutside() {
        // Checks the leading and the trailing band together, kGuard words each.
        for (int i = 0; i < kGuard; ++i)
            if (words_[i] != kGuardWord || words_[words_.size() - 1 - i] != kGuardWord) return false;
        // Checks the padding columns from width_ to stride_ in every row.
        for (int y = 0; y < height_; ++y)
            for (int x = width_; x < stride_; ++x)
                if (data()[y * stride_ + x] != kGuardWord) return false;
        return true;
    }

private:
    int width_, height_, stride_;
    std::vector<uint16_t> words_;
};

using PixelRule = std::function<uint16_t(uint16_t s, uint16_t d, int dx, int dy)>;
using SceneBlit = std::function<void(const VIDEO& src, uint16_t* buffer, const RefGeometry& g)>;

// Where a scene check draws: the buffer's size, the bounds the model clips to (the whole buffer
// when not given) and a fixed source rectangle {l, t, r, b} for blits that pick their own.
struct SceneTarget {
    int width = kSceneWidth;
    int height = kSceneHeight;
    // When empty, the model clips to the whole buffer; a DIB or overlay limit and a depth map can
    // narrow it.
    std::function<RefBounds()> bounds;
    // Holds l, t, r, b when non-empty. It replaces only the geometry's source rectangle, while the
    // destination corner still comes from the geometry.
    std::vector<int> rect;
};

using RuleFor = std::function<PixelRule(const RefPicture&, const RefGeometry&, int rgb565)>;

// Runs blit for every placement and both layouts and compares the buffer with the model.
// rule(source picture, geometry, layout) gives the per-pixel rule.
void CheckInBothLayouts(const SceneBlit& blit, const RuleFor& rule, const SceneTarget& target) {
    for (int rgb565 : {1, 0}) {
        UseLayout(rgb565);
        RefPicture source = Source();
        for (const RefGeometry& g : RefGeometries(kSourceWidth, kSourceHeight, target.width, target.height)) {
            SCOPED_TRACE(g.name + (rgb565 ? " RGB565" : " RGB555"));
            VIDEO src;
            Fill(src, source);
            RefPicture expected = Destination(target.width, target.height);
            GuardedBuffer buffer(expected);
            blit(src, buffer.data(), g);
            // The bounds are asked for after the blit, so a bounds function can read state the
            // blit set.
            RefBounds b = target.bounds ? target.bounds() : RefBounds{0, 0, target.width, target.height};
            RefGeometry model = g;
            if (!target.rect.empty()) {
                model.l = target.rect[0];
                model.t = target.rect[1];
                model.r = target.rect[2];
                model.b = target.rect[3];
            }
            // The rule receives the model geometry, so a RefKey inside it uses the fixed
            // rectangle's corner when one is given.
            RefBlit(source, model.l, model.t, model.r, model.b, expected, b, g.x, g.y, rule(source, model, rgb565));
            // The guard check comes before the pixel check, so a write past the buffer is reported
            // even when the visible pixels match.
            EXPECT_TRUE(buffer.untouchedOutside());
            ExpectSamePixels(buffer.picture(), expected);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// CheckInBothLayouts with each set of row loops.
void CheckSceneBlit(const SceneBlit& blit, const RuleFor& rule, const SceneTarget& target = SceneTarget()) {
    ForEachLoopSet([&] { CheckInBothLayouts(blit, rule, target); });
}

PixelRule KeyShadow(uint16_t key, uint16_t shadow, int rgb565) {
    // Shadow is tested before key, so a pixel equal to both halves the destination.
    return [=](uint16_t s, uint16_t d, int, int) { return s == shadow ? RefHalf(d, rgb565) : (s == key ? d : s); };
}

// A channel-wise rule on (source, destination) -> channels, skipping the image's first pixel.
PixelRule ChannelRule(uint16_t key, int rgb565, std::function<RefRgb(RefRgb s, RefRgb d, uint16_t sp)> f) {
    return [=](uint16_t s, uint16_t d, int, int) {
        // The key test is on the raw pixel, before any splitting.
        if (s == key) return d;
        return RefJoin(f(RefSplit(s, rgb565), RefSplit(d, rgb565), s), rgb565);
    };
}
}  // namespace

TEST(SceneBlits, KeyedBlitsIntoBuffersAndTheScene) {
    // BlitToBuffer clips to its buffer's own size and takes key 1 as the image's pixel 0.
    for (int key : {1, 0, 0x0F0F}) {
        SCOPED_TRACE("key " + std::to_string(key));
        CheckSceneBlit(
            [&](const VIDEO& s, uint16_t* buffer, const RefGeometry& g) {
                // The last two arguments give the buffer's size, 41 x 7, and the blit clips to it.
                s.BlitToBuffer(g.x, g.y, buffer, g.l, g.t, g.r, g.b, key, 41, 7);
            },
            [&](const RefPicture& src, const RefGeometry&, int rgb565) {
                // This differs from the image blits: key 1 resolves to the image's pixel (0, 0)
                // whatever rectangle is drawn.
                return KeyShadow(key == 1 ? src.at(0, 0) : uint16_t(key), g_shadowKey, rgb565);
            },
            SceneTarget{41, 7, nullptr, {}});
    }
    // The scene blit keys on pixel 0 and halves under pure green.
    CheckSceneBlit([](const VIDEO& s, uint16_t* buffer,
                      const RefGeometry& g) { s.BlitToScreenBuffer(buffer, g.x, g.y, g.l, g.t, g.r, g.b); },
                   [](const RefPicture& src, const RefGeometry&, int rgb565) {
                       // The scene blit's shadow colour is g_pureGreen instead of g_shadowKey.
                       return KeyShadow(src.at(0, 0), g_pureGreen, rgb565);
                   });
}

TEST(SceneBlits, BlendsMatchTheirChannelFormulas) {
    CheckSceneBlit([](const VIDEO& s, uint16_t* buffer,
                      const RefGeometry& g) { s.MultiplyToBuffer(buffer, g.x, g.y, g.l, g.t, g.r, g.b); },
                   [](const RefPicture& src, const RefGeometry&, int rgb565) {
                       return ChannelRule(src.at(0, 0), rgb565, [=](RefRgb s, RefRgb d, uint16_t) {
                           // Each channel is multiplied and divided by its range: 32 for the 5-bit
                           // channels, and 64 for green in RGB565.
                           return RefRgb{d.r * s.r / 32, d.g * s.g / (rgb565 ? 64 : 32), d.b * s.b / 32};
                       });
                   });
    CheckSceneBlit([](const VIDEO& s, uint16_t* buffer,
                      const RefGeometry& g) { s.BlendArgb4444ToBuffer(buffer, g.x, g.y, g.l, g.t, g.r, g.b); },
                   [](const RefPicture& src, const RefGeometry&, int rgb565) {
                       return ChannelRule(src.at(0, 0), rgb565, [=](RefRgb, RefRgb d, uint16_t p) {
                           // The top nibble is alpha 0..15. Colour nibbles are scaled by 2 to 5
                           // bits, and green by 4 in RGB565. The step toward the colour uses int
                           // division, which truncates toward zero.
                           int a = p >> 12;
                           int r = ((p >> 8) & 15) * 2, g = ((p >> 4) & 15) * (rgb565 ? 4 : 2), b = (p & 15) * 2;
                           return RefRgb{d.r + (r - d.r) * a / 16, d.g + (g - d.g) * a / 16, d.b + (b - d.b) * a / 16};
                       });
                   });
    for (uint16_t colour : {uint16_t(0xFFFF), uint16_t(0x0000), uint16_t(0x4A69)}) {
        CheckSceneBlit(
            [&](const VIDEO& s, uint16_t* buffer, const RefGeometry& g) {
                s.TintToBuffer(buffer, g.x, g.y, g.l, g.t, g.r, g.b, colour);
            },
            [&](const RefPicture& src, const RefGeometry&, int rgb565) {
                RefRgb c = RefSplit(colour, rgb565);
                return ChannelRule(src.at(0, 0), rgb565, [=](RefRgb, RefRgb d, uint16_t p) {
                    // The weight is the source pixel shifted right by 11 in RGB565 or by 10 in
                    // RGB555. Each channel moves by the weighted difference passed through
                    // FloorDiv32.
                    int w = p >> (rgb565 ? 11 : 10);
                    return RefRgb{d.r + FloorDiv32((c.r - d.r) * w), d.g + FloorDiv32((c.g - d.g) * w),
                                  d.b + FloorDiv32((c.b - d.b) * w)};
                });
            });
    }
    CheckSceneBlit([](const VIDEO& s, uint16_t* buffer,
                      const RefGeometry& g) { s.DarkenToBuffer(buffer, g.x, g.y, g.l, g.t, g.r, g.b); },
                   [](const RefPicture& src, const RefGeometry&, int rgb565) -> PixelRule {
                       uint16_t key = src.at(0, 0);
                       return [=](uint16_t s, uint16_t d, int, int) {
                           // Key and pure-green pixels leave the scene, and every other pixel
                           // writes the source halved.
                           return (s == key || s == g_pureGreen) ? d : RefHalf(s, rgb565);
                       };
                   });
}

TEST(SceneBlits, MaskBlendMovesTowardTheSecondBufferOnRgb555Only) {
    std::vector<uint16_t> second = Destination(kSceneWidth, kSceneHeight).pixels;
    // Complementing the low 15 bits turns each RGB555 channel c into 31 - c, which always differs
    // from c, so every pixel has somewhere to move.
    for (uint16_t& p : second) p = uint16_t(~p & 0x7FFF);
    CheckSceneBlit(
        [&](const VIDEO& s, uint16_t* buffer, const RefGeometry& g) {
            s.MaskBlendToBuffer(buffer, g.x, g.y, g.l, g.t, g.r, g.b, second.data());
        },
        [&](const RefPicture& src, const RefGeometry&, int rgb565) -> PixelRule {
            uint16_t key = src.at(0, 0);
            return [=, &second](uint16_t s, uint16_t d, int dx, int dy) {
                // In RGB565 the blend is expected to change nothing at all.
                if (rgb565 || s == key) return d;
                // The second buffer is indexed like the scene, dy rows of kSceneWidth plus dx.
                RefRgb a = RefSplit(d, 0), b = RefSplit(second[size_t(dy) * kSceneWidth + dx], 0);
                int w = s >> 10;
                return RefJoin({a.r + FloorDiv32((b.r - a.r) * w), a.g + FloorDiv32((b.g - a.g) * w),
                                a.b + FloorDiv32((b.b - a.b) * w)},
                               0);
            };
        });
}

TEST(SceneBlits, NamedBlendCases) {
    UseLayout(1);
    VIDEO white;
    Fill(white, RefPicture(2, 1, 0xFFFF));
    white.PutPixel(0, 0, 0);  // pixel 0 is the key
    uint16_t scene[kSceneWidth * 2] = {};
    scene[1] = 0xFFFF;
    white.MultiplyToBuffer(scene, 0, 0, 0, 0, 2, 1);
    // White (31, 63, 31) times white gives 31*31/32 = 30 and 63*63/64 = 62. scene[0] stays 0
    // because source pixel 0 is the key.
    EXPECT_EQ(scene[1], RefJoin({30, 62, 30}, 1)) << "white lowers each channel by one step";

    // ARGB4444 with alpha 0 leaves the scene, alpha 15 moves 15/16 of the way.
    VIDEO argb;
    Fill(argb, RefPicture(3, 1, 0));
    argb.PutPixel(1, 0, 0x0FFF);
    argb.PutPixel(2, 0, 0xF000);
    // argb pixel 0 is 0 and acts as the key. Pixel 1 has alpha 0 and colour 0xFFF, and pixel 2 is
    // black with alpha 15.
    scene[1] = 0x1234;
    scene[2] = 0xFFFF;
    argb.BlendArgb4444ToBuffer(scene, 0, 0, 0, 0, 3, 1);
    EXPECT_EQ(scene[1], 0x1234);
    // Red moves from 31 toward 0 by 31*15/16 = 29, giving 2, and the same pattern applies to green
    // and blue.
    EXPECT_EQ(scene[2], RefJoin({31 - 31 * 15 / 16, 63 - 63 * 15 / 16, 31 - 31 * 15 / 16}, 1));
}

TEST(SceneBlits, MultiplyMarksTheDrawnRectangle) {
    UseLayout(1);
    VIDEO image;
    Fill(image, Destination(5, 4));
    std::vector<uint16_t> scene(kSceneWidth * kSceneHeight);
    // The flag is cleared first so the check sees only this blit's marking.
    g_dirtyRectPending = false;
    // The 5 x 4 image at (637, -1) is clipped to x 637..640 and y 0..3, and the dirty rectangle
    // must record the clipped block.
    image.MultiplyToBuffer(scene.data(), 637, -1, 0, 0, 5, 4);
    EXPECT_TRUE(g_dirtyRectPending);
    EXPECT_EQ(g_dirtyRect.left, 637);
    EXPECT_EQ(g_dirtyRect.top, 0);
    EXPECT_EQ(g_dirtyRect.right, 640);
    EXPECT_EQ(g_dirtyRect.bottom, 3);
    image.MultiplyToBuffer(scene.data(), 0, 0, 0, 0, 5, 4);
    // A second blit while a rectangle is pending must not replace it; its left edge stays 637.
    EXPECT_EQ(g_dirtyRect.left, 637) << "a pending rectangle is kept";
}

TEST(SceneBlits, OverlayLaysTheCompositionOverTheScene) {
    struct Limit {
        int width, height;
    } limits[] = {{kSceneWidth, kSceneHeight}, {600, 400}, {2000, 2000}, {3, 2}, {-1, 480}};
    for (const Limit& limit : limits) {
        SCOPED_TRACE(std::to_string(limit.width) + " x " + std::to_string(limit.height));
        CheckSceneBlit(
            [&](const VIDEO& s, uint16_t* buffer, const RefGeometry& g) {
                s.CopyOverlay(buffer, g.x, g.y, g.l, g.t, g.r, g.b, limit.width, limit.height);
            },
            [](const RefPicture&, const RefGeometry&, int rgb565) -> PixelRule {
                return [=](uint16_t s, uint16_t d, int, int) {
                    // The transparent colour is tested first and leaves the scene; both shadow
                    // colours then halve it.
                    if (s == g_transparentColour) return d;
                    return (s == g_shadowKey || s == g_pureGreen) ? RefHalf(d, rgb565) : s;
                };
            },
            SceneTarget{kSceneWidth, kSceneHeight, [&] {
                            return RefBounds{0, 0, std::min(limit.width, kSceneWidth), std::min(limit.height, kSceneHeight)};
                        }, {}});
    }
    UseLayout(0);
    VIDEO composition;
    Fill(composition, RefPicture(1, 1, g_shadowKey));
    uint16_t scene[1] = {0x7FFF};
    composition.CopyOverlay(scene, 0, 0, 0, 0, 1, 1, kSceneWidth, kSceneHeight);
    // In RGB555, white halves to 15 in each channel.
    EXPECT_EQ(scene[0], RefJoin({15, 15, 15}, 0));
}

namespace {
int32_t RefDepth(int32_t entry) {
    // Sign-extends the 24-bit depth field and drops the layer byte. For example, -5 is stored as
    // 0xFFFFFB and reads back as -5.
    int32_t d = entry & 0xFFFFFF;
    return (d & 0x800000) ? d - 0x1000000 : d;
}

// A depth map whose entries straddle the threshold of z = 100 (49900) in a pattern, with a layer
// byte that the test must ignore.
std::vector<int32_t> DepthMap() {
    std::vector<int32_t> map(size_t(kDepthMapWidth) * kDepthMapHeight);
    for (size_t i = 0; i < map.size(); ++i) {
        // The three depths straddle the 49900 threshold, so neighbouring pixels alternate between
        // drawing and not drawing.
        int32_t depth = 49900 + int32_t(i % 3) - 1;  // 49899, 49900, 49901
        // Every seventh entry is negative, which a depth read without sign extension would see as
        // very deep.
        if (i % 7 == 0) depth = -5;
        // The layer i % 5 goes in the top byte, and the model never reads it.
        map[i] = int32_t(uint32_t(i % 5) << 24 | (uint32_t(depth) & 0xFFFFFF));
    }
    return map;
}
}  // namespace

TEST(SceneBlits, DepthTestedSpritesAndCells) {
    const std::vector<int32_t> map = DepthMap();
    struct Offset {
        int mx, my;
    } offsets[] = {{0, 0}, {32, 32}, {40, 3}, {-6, 35}, {700, 0}, {0, -600}, {INT_MIN, INT_MAX}};
    for (const Offset& o : offsets) {
        SCOPED_TRACE("map offset " + std::to_string(o.mx) + "," + std::to_string(o.my));
        auto bounds = [&] {
            // The model draws only where both the scene and the depth map have pixels. Each edge
            // is worked in 64 bits so that an offset of INT_MIN can't overflow.
            return RefBounds{std::max<int64_t>(0, -int64_t(o.mx)), std::max<int64_t>(0, -int64_t(o.my)),
                             std::min<int64_t>(kSceneWidth, kDepthMapWidth - int64_t(o.mx)),
                             std::min<int64_t>(kSceneHeight, kDepthMapHeight - int64_t(o.my))};
        };
        auto depthRule = [&](bool dark, uint16_t key, int rgb565) -> PixelRule {
            return [=, &map](uint16_t s, uint16_t d, int dx, int dy) {
                int32_t entry = map[size_t(int64_t(dx) + o.mx + (int64_t(dy) + o.my) * kDepthMapWidth)];
                // The depth test comes first: where the stored depth is below 49900, even shadow
                // and key pixels leave the scene.
                if (RefDepth(entry) < 50000 - 100) return d;
                if (s == g_shadowKey) return RefHalf(d, rgb565);
                if (s == key) return d;
                return dark ? RefHalf(s, rgb565) : s;
            };
        };
        CheckSceneBlit(
            [&](const VIDEO& s, uint16_t* buffer, const RefGeometry& g) {
                // The key argument is 1, which the model resolves to the rectangle's first pixel
                // through RefKey.
                s.BlitDepth(buffer, g.x, g.y, o.mx, o.my, g.l, g.t, g.r, g.b, 1, map.data(), 100);
            },
            [&](const RefPicture& src, const RefGeometry& g, int rgb565) {
                return depthRule(false, RefKey(src, 1, g.l, g.t), rgb565);
            },
            SceneTarget{kSceneWidth, kSceneHeight, bounds, {}});
        // A sheet of cells of 18 x 2 pixels: column 1, row 1 is pixels (18, 2) to (36, 4).
        for (bool dark : {false, true}) {
            CheckSceneBlit(
                [&](const VIDEO& s, uint16_t* buffer, const RefGeometry& g) {
                    VIDEO sheet;
                    // The source is copied into sheet, so the cell size can be set without
                    // changing the shared const image.
                    Fill(sheet, Picture(s));
                    VdExtension ext{};
                    ext.cellWidth = 18;
                    ext.cellHeight = 2;
                    sheet.SetExtHeader(ext);
                    if (dark)
                        sheet.BlitCellDepthDark(buffer, g.x, g.y, o.mx, o.my, 1, 1, 0x0F0F, map.data(), 100);
                    else
                        sheet.BlitCellDepth(buffer, g.x, g.y, o.mx, o.my, 1, 1, 0x0F0F, map.data(), 100);
                },
                [&](const RefPicture&, const RefGeometry&, int rgb565) {
                    return depthRule(dark, 0x0F0F, rgb565);
                },
                SceneTarget{kSceneWidth, kSceneHeight, bounds, {18, 2, 36, 4}});
        }
    }
}

namespace {
RefPicture Flipped(const RefPicture& p) {
    RefPicture out(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) out.at(x, p.height - 1 - y) = p.at(x, y);
    return out;
}

// Every DIB blit mode against the model, for both displays and both image layouts.
void DibBlitsInEveryMode(int w, int h, int stride) {
    for (int rgb565 : {1, 0})
        for (int imageLayout : {1, 0})
            for (int mode = 0; mode < 3; ++mode) {
                UseLayout(rgb565);
                RefPicture source = Source();
                for (const RefGeometry& g : RefGeometries(kSourceWidth, kSourceHeight, w, h)) {
                    SCOPED_TRACE(g.name + " mode " + std::to_string(mode) + " display " + std::to_string(rgb565) +
                                 " image " + std::to_string(imageLayout));
                    VIDEO src;
                    Fill(src, source);
                    if (!imageLayout) {
                        uint16_t none[2] = {};
                        // The rectangle (0,0)-(0,0) has no area, so this call only marks the image
                        // RGB555.
                        ASSERT_TRUE(src.CopyFromDib(none, 0, 0, 0, 0, 0, 0, 1, 1));
                    }
                    RefPicture expected = Destination(w, h);  // top row first
                    // The DIB holds the rows flipped and padded to stride, and the padding is
                    // guarded.
                    GuardedBuffer dib(Flipped(expected), stride);
                    if (mode == 0) src.BlitToDib(dib.data(), g.x, g.y, g.l, g.t, g.r, g.b, w, h);
                    if (mode == 1) src.BlitToDibShadow(dib.data(), g.x, g.y, g.l, g.t, g.r, g.b, w, h);
                    if (mode == 2) src.BlitToDibDark(dib.data(), g.x, g.y, g.l, g.t, g.r, g.b, w, h);
                    const uint16_t key = source.at(0, 0);
                    // Pixels are converted only when both the display and the image are RGB565.
                    // The DIB is RGB555 in every mode, so all halving uses layout 0.
                    const bool convert = rgb565 && imageLayout;
                    RefBlit(source, g.l, g.t, g.r, g.b, expected, {0, 0, w, h}, g.x, g.y,
                            [&](uint16_t s, uint16_t d, int, int) -> uint16_t {
                                // This drops green's low bit: (s >> 6) << 5 | (s & 0x1F). For
                                // 0x1234 this gives 0x900 | 0x14 = 0x0914.
                                uint16_t converted = convert ? uint16_t((s >> 6) << 5 | (s & 0x1F)) : s;
                                bool shadow = s == g_shadowKey, keyed = s == key;
                                if (mode == 0) return shadow ? RefHalf(d, 0) : (keyed ? d : converted);
                                if (mode == 1) return (shadow || keyed) ? RefHalf(d, 0) : converted;
                                return RefHalf((shadow || keyed) ? d : converted, 0);
                            });
                    EXPECT_TRUE(dib.untouchedOutside());
                    // The buffer is flipped back to top-row-first before comparing with the model.
                    ExpectSamePixels(Flipped(dib.picture()), expected);
                    if (::testing::Test::HasFailure()) return;
                }
            }
}
}  // namespace

// The DIB is 41 x 7: an odd width, so its rows are padded to 42 pixels, stored bottom-up.
TEST(DibBlits, BlitsToTheDibMatchTheModel) {
    const int w = 41, h = 7, stride = 42;
    ForEachLoopSet([&] { DibBlitsInEveryMode(w, h, stride); });
}

TEST(DibBlits, TopPictureRowIsTheLastDibRow) {
    UseLayout(1);
    VIDEO image;
    Fill(image, RefPicture(2, 1, 0x1234));
    image.PutPixel(0, 0, 0);  // the key; the other pixel draws
    std::vector<uint16_t> dib(2 * 10, 0x5555);
    image.BlitToDib(dib.data(), 0, 0, 0, 0, 2, 1, 2, 10);
    // Picture row 0 lands in DIB row 9, the last of 10.
    EXPECT_EQ(dib[9 * 2 + 1], 0x0914) << "0x1234 in RGB555";
    EXPECT_EQ(dib[9 * 2 + 0], 0x5555);
    // Every other word, 19 of the 20, keeps 0x5555.
    EXPECT_EQ(std::count(dib.begin(), dib.end(), 0x5555), 19);
}

TEST(DibBlits, CopyFromDibReadsBottomUpAndMarksRgb555) {
    const int w = 41, h = 7;
    UseLayout(1);
    RefPicture logical = Destination(w, h);
    GuardedBuffer dib(Flipped(logical), 42);
    for (const RefGeometry& g : RefGeometries(w, h, kSourceWidth, kSourceHeight)) {
        SCOPED_TRACE(g.name);
        VIDEO image;
        RefPicture expected = Source();
        Fill(image, expected);
        ASSERT_EQ(image.GetLayout(), 1);
        // The DIB area at (dibX, dibY) = (g.l, g.t) of the rectangle's size lands on (l, t) = (g.x, g.y).
        int64_t r = int64_t(g.x) + (int64_t(g.r) - g.l), b = int64_t(g.y) + (int64_t(g.b) - g.t);
        // Cases whose right or bottom edge doesn't fit in int are skipped, since the call takes
        // them as int.
        if (r > INT_MAX || b > INT_MAX || r < INT_MIN || b < INT_MIN) continue;
        // The arguments are the DIB area corner (dibX, dibY), the destination rectangle, then the
        // DIB's size.
        EXPECT_TRUE(image.CopyFromDib(dib.data(), g.l, g.t, g.x, g.y, int(r), int(b), w, h));
        // A successful copy marks the image RGB555 even though the display is RGB565.
        EXPECT_EQ(image.GetLayout(), 0);
        RefBlit(logical, g.l, g.t, g.r, g.b, expected, {0, 0, kSourceWidth, kSourceHeight}, g.x, g.y,
                [](uint16_t s, uint16_t, int, int) { return s; });
        ExpectSamePixels(Picture(image), expected);
        EXPECT_TRUE(dib.untouchedOutside());
    }
    VIDEO empty;
    // An image with no buffer refuses the copy.
    EXPECT_FALSE(empty.CopyFromDib(dib.data(), 0, 0, 0, 0, 1, 1, w, h));
}
