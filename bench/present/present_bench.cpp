// Times the pixel path of PresentFrame on a 640 x 480 back buffer (g_screenImage laid over the
// scene, with and without a running screen effect) against memcpy of the same frame in the same
// run, and prints the time per frame and the ratio to memcpy.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/blit_clip.h"
#include "media/present.h"
#include "media/present_screen.h"
#include "media/video.h"
#include "media/video_display.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 200;
constexpr int kRounds = 7;

// Seconds per frame of f, best of the rounds.
template <class F>
double PerFrame(F&& f) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i) f(i);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / kFrames);
    }
    return best;
}

// A composition like a menu screen: mostly transparent, a window of opaque pixels with a shadow
// band and keyed holes.
void FillComposition() {
    g_screenImage.Create(kSceneWidth, kSceneHeight);
    uint16_t* p = g_screenImage.GetBuffer();
    for (int y = 0; y < kSceneHeight; ++y)
        for (int x = 0; x < kSceneWidth; ++x) {
            uint16_t c = 0;
            if (x >= 100 && x < 540 && y >= 280 && y < 460) c = uint16_t(0x1234 + x * 7 + y);
            if (x >= 100 && x < 540 && y >= 272 && y < 280) c = g_shadowKey;
            if ((x * 31 + y * 17) % 53 == 0) c = 0;
            p[x + y * kSceneWidth] = c;
        }
}
}  // namespace

int main() {
    EnsureDisplaySettings();
    ApplyDisplayLayout(1);
    FillComposition();
    std::vector<uint16_t> source(size_t(kSceneWidth) * kSceneHeight), back(source.size());
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint16_t(i * 2654435761u >> 16);
    const PixelPlane plane{back.data(), kSceneWidth, kSceneHeight, kSceneWidth};
    const size_t frameBytes = source.size() * sizeof(uint16_t);

    const double copy = PerFrame([&](int i) {
        source[size_t(i)] ^= 1;  // keeps the copy from being hoisted
        std::memcpy(back.data(), source.data(), frameBytes);
    });
    std::memcpy(back.data(), source.data(), frameBytes);
    g_screenEffectMode = kEffectNone;
    const double compose = PerFrame([&](int) { ComposeFrame(plane); });
    // Each effect plays out whole, frame after frame, and starts again when it ends: every shift
    // of the shake and every step of the flash is timed in its share.
    auto playing = [](int mode, int total) {
        if (g_screenEffectMode != mode || g_screenEffectSteps < 1) {
            g_screenEffectMode = mode;
            g_screenEffectSteps = total;
            g_screenEffectTotal = total;
        }
    };
    const double shake = PerFrame([&](int) {
        playing(kEffectShake, 16);
        ComposeFrame(plane);
    });
    const double flash = PerFrame([&](int) {
        playing(kEffectFlash, 4);
        ComposeFrame(plane);
    });
    g_screenEffectMode = kEffectNone;

    const double flashAlone = PerFrame([&](int) {
        g_screenEffectMode = kEffectFlash;
        g_screenEffectSteps = 2;
        g_screenEffectTotal = 4;
        ApplyScreenEffect(plane);
    });

    std::printf("frame 640 x 480, %zu bytes; best of %d rounds of %d frames\n", frameBytes, kRounds, kFrames);
    std::printf("%-28s %9.1f us  ratio %5.2f\n", "memcpy", copy * 1e6, 1.0);
    std::printf("%-28s %9.1f us  ratio %5.2f\n", "compose", compose * 1e6, compose / copy);
    std::printf("%-28s %9.1f us  ratio %5.2f\n", "compose + shake", shake * 1e6, shake / copy);
    std::printf("%-28s %9.1f us  ratio %5.2f\n", "compose + flash", flash * 1e6, flash / copy);
    std::printf("%-28s %9.1f us  ratio %5.2f\n", "flash alone", flashAlone * 1e6, flashAlone / copy);
    return back[12345] == 0xFFFF && source[0] == 0 ? 1 : 0;  // results are used
}
