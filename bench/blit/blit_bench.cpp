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
#include <vector>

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
// colour or of ordinary colours, about 40 % key and 10 % shadow.
void MakeSprite(uint16_t* pixels) {
    size_t i = 0, n = size_t(kW) * kH;
    while (i < n) {
        size_t run = 1 + NextRandom() % 32;
        uint32_t kind = NextRandom() % 10;
        for (size_t k = 0; k < run && i < n; ++k, ++i) {
            if (kind < 4)
                pixels[i] = kKey;
            else if (kind < 5)
                pixels[i] = g_shadowKey;
            else
                pixels[i] = uint16_t(NextRandom() & 0xFFDF);  // never the key
        }
    }
    pixels[0] = kKey;
}

// Median time in microseconds of one call of f over batches of repeats.
double Median(const std::function<void()>& f, int repeats = 200, int batches = 9) {
    std::vector<double> times;
    for (int b = 0; b < batches; ++b) {
        auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < repeats; ++r) f();
        auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count() / repeats);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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

    VIDEO sprite;
    if (!sprite.Create(kW, kH)) return 1;
    MakeSprite(sprite.GetBuffer());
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

    double memcpyTime = Median([&] { std::memcpy(copyTarget.data(), sprite.GetBuffer(), pixelCount * 2); });
    double sdlTime = Median([&] {
        SDL_Rect dst = whole;
        SDL_BlitSurface(sdlSprite, &whole, sdlScene, &dst);
    });
    struct Row {
        const char* name;
        double time;
    } rows[] = {
        {"keyed (CopyKeyed into an image)",
         Median([&] { sceneImage.CopyKeyed(0, 0, sprite, 0, 0, kW, kH, kKey); })},
        {"shadowed (BlitToScreenBuffer)", Median([&] { sprite.BlitToScreenBuffer(scene.data(), 0, 0, 0, 0, kW, kH); })},
        {"shadowed (BlitFrom, key 1)", Median([&] { sceneImage.BlitFrom(0, 0, sprite, 0, 0, kW, kH, 1); })},
        {"depth-tested (BlitDepth)",
         Median([&] { sprite.BlitDepth(scene.data(), 0, 0, 16, 16, 0, 0, kW, kH, 1, depth.data(), 0); })},
    };
    reset();
    sink += Checksum(scene.data(), pixelCount) + Checksum(sceneImage.GetBuffer(), pixelCount) +
            Checksum(copyTarget.data(), pixelCount) + Checksum(static_cast<uint16_t*>(sdlScene->pixels), pixelCount);

    std::printf("640 x 480 RGB565 blits, median microseconds per blit (%zu pixels)\n", pixelCount);
    std::printf("  %-36s %9.1f\n", "memcpy of the same bytes", memcpyTime);
    std::printf("  %-36s %9.1f\n", "SDL2 colour-keyed SDL_BlitSurface", sdlTime);
    std::printf("  %-36s %9s  %12s  %12s\n", "VIDEO", "us", "ours / SDL2", "ours / memcpy");
    for (const Row& row : rows)
        std::printf("  %-36s %9.1f  %12.2f  %12.2f\n", row.name, row.time, row.time / sdlTime, row.time / memcpyTime);
    std::printf("(checksum %08x)\n", sink);

    SDL_FreeSurface(sdlSprite);
    SDL_FreeSurface(sdlScene);
    SDL_Quit();
    return 0;
}
