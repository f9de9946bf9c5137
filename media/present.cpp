// Composition of the frame and the screen effects.
#include "media/present.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "media/blit_rules.h"
#include "media/display_shapes.h"
#include "media/present_screen.h"
#include "media/video.h"
#include "media/video_display.h"

int g_screenEffectMode = kEffectNone;
int g_screenEffectSteps = 0;
int g_screenEffectTotal = 0;

namespace {
// A channel value mapped through one frame of a flash or fade, for each possible value.
struct ChannelTable {
    uint8_t value[64];
};

template <class F>
ChannelTable MakeTable(int bits, F&& f) {
    ChannelTable table{};
    const int max = 1 << bits;
    for (int c = 0; c < max; ++c) table.value[c] = uint8_t(std::clamp<int64_t>(f(c, max), 0, max - 1));
    return table;
}

template <bool k565, class F>
void MapChannels(const PixelPlane& p, F&& f) {
    using C = Channels<k565>;
    const ChannelTable five = MakeTable(5, f), green = MakeTable(k565 ? 6 : 5, f);
    for (int y = 0; y < p.height; ++y) {
        uint16_t* row = p.at(0, y);
        for (int x = 0; x < p.width; ++x) {
            uint16_t c = row[x];
            row[x] = C::pack(five.value[C::red(c)], green.value[C::green(c)], five.value[C::blue(c)]);
        }
    }
}

template <class F>
void MapChannelsInLayout(const PixelPlane& p, F&& f) {
    if (g_rgb565)
        MapChannels<true>(p, f);
    else
        MapChannels<false>(p, f);
}

// Moves the picture k rows down (or up), leaving the rows it uncovers as they were.
void ShiftRows(const PixelPlane& p, int k, bool down) {
    if (k <= 0 || k >= p.height) return;
    const size_t rowBytes = size_t(p.width) * sizeof(uint16_t);
    if (down) {
        for (int y = p.height - 1; y >= k; --y) std::memcpy(p.at(0, y), p.at(0, y - k), rowBytes);
    } else {
        for (int y = 0; y + k < p.height; ++y) std::memcpy(p.at(0, y), p.at(0, y + k), rowBytes);
    }
}

void RemoveRed(const PixelPlane& p) {
    for (int y = 0; y < p.height; ++y) {
        uint16_t* row = p.at(0, y);
        if (g_rgb565) {
            for (int x = 0; x < p.width; ++x) row[x] = uint16_t(row[x] & 0x07FF);
        } else {
            for (int x = 0; x < p.width; ++x) row[x] = uint16_t((row[x] & 0x03FF) | 0x8000);
        }
    }
}

// One flash frame when 1 <= s <= t < 1024: each channel c becomes c + floor((max - c) x k / t),
// k = t - s. With m = ceil(65536 k / t), floor((max - c) x m / 65536) is that quotient exactly
// for these t, so a row takes 16-bit multiplies only, which the compiler turns into vector code
// (with an AVX2 clone where the platform can pick one at load time).
#if defined(__x86_64__) && defined(__ELF__) && !defined(__clang__)  // clang clones no templates
#define VELMORA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VELMORA_VECTOR_CLONES
#endif
template <bool k565>
VELMORA_VECTOR_CLONES void FlashRow(uint16_t* row, int n, uint16_t m) {
    using C = Channels<k565>;
    constexpr uint16_t kGreenMax = k565 ? 64 : 32;
    for (int x = 0; x < n; ++x) {
        const uint16_t c = row[x];
        uint16_t r = uint16_t((c >> C::kRedShift) & 0x1F), g = uint16_t((c >> 5) & C::kGreenMask),
                 b = uint16_t(c & 0x1F);
        r = uint16_t(r + uint16_t((uint32_t(uint16_t(32 - r)) * m) >> 16));
        g = uint16_t(g + uint16_t((uint32_t(uint16_t(kGreenMax - g)) * m) >> 16));
        b = uint16_t(b + uint16_t((uint32_t(uint16_t(32 - b)) * m) >> 16));
        row[x] = uint16_t(r << C::kRedShift | g << 5 | b);
    }
}

template <bool k565>
void FlashRows(const PixelPlane& p, int s, int t) {
    const uint32_t k = uint32_t(t - s), tt = uint32_t(t);
    const auto m = uint16_t((k * 65536u + tt - 1) / tt);
    for (int y = 0; y < p.height; ++y) FlashRow<k565>(p.at(0, y), p.width, m);
}

void Flash(const PixelPlane& p, int s, int t) {
    if (s <= t && t < 1024) {
        if (g_rgb565)
            FlashRows<true>(p, s, t);
        else
            FlashRows<false>(p, s, t);
        return;
    }
    MapChannelsInLayout(p, [&](int c, int max) { return c + int64_t(max - c) * (t - s) / t; });
}

void EndEffect() { g_screenEffectMode = kEffectNone; }
}  // namespace

void ApplyScreenEffect(const PixelPlane& scene) {
    const PixelPlane p = CutToScene(scene);
    const int s = g_screenEffectSteps, t = g_screenEffectTotal;
    switch (g_screenEffectMode) {
    case kEffectFlash:
        if (s < 1 || t < 1) return EndEffect();
        if (!p.empty()) Flash(p, s, t);
        break;
    case kEffectFade:
        if (s < 1 || t < 1) return EndEffect();
        if (!p.empty()) MapChannelsInLayout(p, [&](int c, int) { return int64_t(c) * s / t; });
        break;
    case kEffectShake:
    case kEffectShakeToo:
    case kEffectShakeRed:
    case kEffectShakeRedToo:
        if (s < 1) return EndEffect();
        if (!p.empty()) {
            ShiftRows(p, s % 4, s % 2 == 1);
            if (g_screenEffectMode >= kEffectShakeRed && s % 4 == 1) RemoveRed(p);
        }
        break;
    default:
        return;
    }
    g_screenEffectSteps = s - 1;
}

void ComposeFrame(const PixelPlane& scene) {
    const PixelPlane p = CutToScene(scene);
    if (p.empty()) return;
    // CopyOverlay takes rows of 640 pixels; one row at a time honours any pitch.
    for (int y = 0; y < p.height; ++y) g_screenImage.CopyOverlay(p.at(0, y), 0, 0, 0, y, kSceneWidth, y + 1, p.width, 1);
    ApplyScreenEffect(p);
}
