// Measures VIDEO's keyed, shadowed and depth-tested blits of a 640 x 480 scene beside SDL2's
// colour-keyed blit of the same RGB565 pixels and beside memcpy of the same bytes, in one run,
// and prints each time with its ratios to both.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "media/blit_loops.h"
#include "media/video.h"
#include "media/video_display.h"

namespace {
constexpr int kW = kSceneWidth, kH = kSceneHeight;
constexpr uint16_t kKey = 0xF81F;  // the sprite's transparent colour, also its pixel 0

uint32_t g_state = 12345;
uint32_t NextRandom() {
    g_state = g_state * 1664525u + 1013904223u;
    return g_state >> 8;
}

// A sprite as it looks in the game's pictures: runs of 1 to 32 pixels of the key, of the shadow
// colour the blit halves with or of ordinary colours, about 40 % key and 10 % shadow.
void MakeSprite(uint16_t* pixels, uint16_t shadow) {
    size_t i = 0, n = size_t(kW) * kH;
    while (i < n) {
        size_t run = 1 + NextRandom() % 32;
        uint32_t kind = NextRandom() % 10;
        for (size_t k = 0; k < run && i < n; ++k, ++i) {
            if (kind < 4)
                pixels[i] = kKey;
            else if (kind < 5)
                pixels[i] = shadow;
            else
                pixels[i] = uint16_t(NextRandom() & 0xFFDF);  // never the key
            if (kind >= 5 && (pixels[i] == g_shadowKey || pixels[i] == g_pureGreen)) pixels[i] ^= 1;
        }
    }
    pixels[0] = kKey;
}

// One measured operation and its times per call, in microseconds.
struct Candidate {
    const char* name;
    std::function<void()> run;
    std::vector<double> times;
    double median() const {
        std::vector<double> t = times;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
};

// Times every candidate in turn, batch after batch, so that a busy moment of the machine falls
// on all of them alike; each batch calls a candidate repeats times.
void Measure(std::vector<Candidate>& candidates, int batches = 15, int repeats = 100) {
    for (int b = 0; b < batches; ++b)
        for (Candidate& c : candidates) {
            auto start = std::chrono::steady_clock::now();
            for (int r = 0; r < repeats; ++r) c.run();
            auto end = std::chrono::steady_clock::now();
            c.times.push_back(std::chrono::duration<double, std::micro>(end - start).count() / repeats);
        }
}

// How many shadow pixels of sprite halved the background beneath them in scene (RGB565).
size_t HalvedShadowPixels(const uint16_t* sprite, uint16_t shadow, const uint16_t* background,
                          const uint16_t* scene, size_t n) {
    size_t halved = 0;
    for (size_t i = 0; i < n; ++i)
        if (sprite[i] == shadow && scene[i] == uint16_t((background[i] >> 1) & 0x7BEF)) ++halved;
    return halved;
}

uint32_t Checksum(const uint16_t* p, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum = sum * 31 + p[i];
    return sum;
}
}  // namespace

int main() {
    EnsureDisplaySettings();
    ApplyDisplayLayout(1);
    const size_t pixelCount = size_t(kW) * kH;

    // The scene-buffer blit halves beneath g_pureGreen, the image and depth blits beneath
    // g_shadowKey: each gets a sprite with its own shadow colour, the same runs otherwise.
    VIDEO sprite, sceneSprite;
    if (!sprite.Create(kW, kH) || !sceneSprite.Create(kW, kH)) return 1;
    const uint32_t spriteSeed = g_state;
    MakeSprite(sprite.GetBuffer(), g_shadowKey);
    g_state = spriteSeed;
    MakeSprite(sceneSprite.GetBuffer(), g_pureGreen);
    VIDEO sceneImage;
    if (!sceneImage.Create(kW, kH)) return 1;
    std::vector<uint16_t> background(pixelCount);
    for (uint16_t& p : background) p = uint16_t(NextRandom());
    std::vector<uint16_t> scene = background;
    // Depth map: bands of 24 rows that pass and fail the test in turn, as a map's overlays do.
    std::vector<int32_t> depth(size_t(kDepthMapWidth) * kDepthMapHeight);
    for (int y = 0; y < kDepthMapHeight; ++y)
        for (int x = 0; x < kDepthMapWidth; ++x)
            depth[size_t(y) * kDepthMapWidth + x] = ((y / 24 + x / 48) % 3) ? 0x6F6F6F6F : 100;

    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* sdlSprite = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* sdlScene = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    if (!sdlSprite || !sdlScene) return 1;
    for (int y = 0; y < kH; ++y)
        std::memcpy(static_cast<uint8_t*>(sdlSprite->pixels) + y * sdlSprite->pitch, sprite.GetBuffer() + y * kW, 2 * kW);
    SDL_SetColorKey(sdlSprite, SDL_TRUE, kKey);
    SDL_Rect whole{0, 0, kW, kH};

    std::vector<uint16_t> copyTarget(pixelCount);
    uint32_t sink = 0;
    auto reset = [&] { std::memcpy(scene.data(), background.data(), pixelCount * 2); };

    std::vector<Candidate> candidates = {
        {"memcpy of the same bytes", [&] { std::memcpy(copyTarget.data(), sprite.GetBuffer(), pixelCount * 2); }, {}},
        {"SDL2 colour-keyed SDL_BlitSurface",
         [&] {
             SDL_Rect dst = whole;
             SDL_BlitSurface(sdlSprite, &whole, sdlScene, &dst);
         },
         {}},
    };
    struct Blit {
        const char* name;
        std::function<void()> run;
    } blits[] = {
        {"keyed (CopyKeyed into an image)", [&] { sceneImage.CopyKeyed(0, 0, sprite, 0, 0, kW, kH, kKey); }},
        {"shadowed (BlitToScreenBuffer)", [&] { sceneSprite.BlitToScreenBuffer(scene.data(), 0, 0, 0, 0, kW, kH); }},
        {"shadowed (BlitFrom, key 1)", [&] { sceneImage.BlitFrom(0, 0, sprite, 0, 0, kW, kH, 1); }},
        {"depth-tested (BlitDepth)",
         [&] { sprite.BlitDepth(scene.data(), 0, 0, 16, 16, 0, 0, kW, kH, 1, depth.data(), 0); }},
    };
    // Each blit with the loops this machine takes, and (where those are wider) with the baseline.
    const LoopSet chosen = ChosenLoops();
    const bool wide = chosen != LoopSet::Baseline;
    for (const Blit& blit : blits) {
        candidates.push_back({blit.name, blit.run, {}});
        if (wide)
            candidates.push_back({"  the same, baseline loops",
                                  [run = blit.run] {
                                      SetWideLoopsAllowed(false);
                                      run();
                                      SetWideLoopsAllowed(true);
                                  },
                                  {}});
    }
    // Both shadowed blits really halve: one call each on the background shows it.
    reset();
    sceneSprite.BlitToScreenBuffer(scene.data(), 0, 0, 0, 0, kW, kH);
    const size_t sceneHalved =
        HalvedShadowPixels(sceneSprite.GetBuffer(), g_pureGreen, background.data(), scene.data(), pixelCount);
    std::memcpy(sceneImage.GetBuffer(), background.data(), pixelCount * 2);
    sceneImage.BlitFrom(0, 0, sprite, 0, 0, kW, kH, 1);
    const size_t imageHalved =
        HalvedShadowPixels(sprite.GetBuffer(), g_shadowKey, background.data(), sceneImage.GetBuffer(), pixelCount);
    size_t shadowPixels = 0;
    for (size_t i = 0; i < pixelCount; ++i) shadowPixels += sprite.GetBuffer()[i] == g_shadowKey;
    if (sceneHalved == 0 || imageHalved == 0) {
        std::fprintf(stderr, "a shadowed blit drew no shadow pixel\n");
        return 1;
    }
    Measure(candidates);
    const double memcpyTime = candidates[0].median(), sdlTime = candidates[1].median();
    reset();
    sink += Checksum(scene.data(), pixelCount) + Checksum(sceneImage.GetBuffer(), pixelCount) +
            Checksum(copyTarget.data(), pixelCount) + Checksum(static_cast<uint16_t*>(sdlScene->pixels), pixelCount);

    std::printf("640 x 480 RGB565 blits, median microseconds per blit (%zu pixels; VIDEO rows with %s loops)\n",
                pixelCount, chosen == LoopSet::Avx2 ? "AVX2" : chosen == LoopSet::Sse2 ? "SSE2" : "baseline");
    std::printf("  %-36s %9.1f\n", candidates[0].name, memcpyTime);
    std::printf("  %-36s %9.1f\n", candidates[1].name, sdlTime);
    std::printf("  %-36s %9s  %12s  %12s\n", "VIDEO", "us", "ours / SDL2", "ours / memcpy");
    for (size_t i = 2; i < candidates.size(); ++i) {
        double t = candidates[i].median();
        std::printf("  %-36s %9.1f  %12.2f  %12.2f\n", candidates[i].name, t, t / sdlTime, t / memcpyTime);
    }
    std::printf("(shadow pixels halved: BlitToScreenBuffer %zu, BlitFrom %zu, of %zu; checksum %08x)\n", sceneHalved,
                imageHalved, shadowPixels, sink);

    SDL_FreeSurface(sdlSprite);
    SDL_FreeSurface(sdlScene);
    SDL_Quit();
    return 0;
}
