// Times one walking frame of the world against memcpy of the same 640 x 480 frame in the same run:
// the player walking diagonally across an 80 by 60 cell map and back with the view following it
// (as in the game, the view re-centres on the player while it walks), 19 more walkers stepping
// back and forth, the 40 by 30 cell view with overlays painted into a memory back buffer, the
// composition image laid over it and the frame copied to a memory primary surface; and the path
// search of a walker across the 42 by 32 cell window of a 240 by 180 map with a maze.
// Arguments: frames per round (default 300) and rounds (default 7); the best round counts.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/byte_writer.h"
#include "media/blit_clip.h"
#include "media/present.h"
#include "media/present_screen.h"
#include "media/video.h"
#include "media/video_display.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/map_world_access.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/step_list.h"
#include "world/tile_set.h"
#include "world/walker.h"
#include "world/world_surface.h"

namespace {
using Clock = std::chrono::steady_clock;
int g_rounds = 7;

template <class F>
double Per(int n, F&& f) {
    double best = 1e9;
    for (int round = 0; round < g_rounds; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < n; ++i) f(i);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / n);
    }
    return best;
}

class MemorySurface : public WorldSurface {
public:
    std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480);
    PixelPlane Lock() override { return {pixels.data(), 640, 480, 640}; }
    void Unlock() override {}
    void DrawTextLine(int, int, const char*) override {}
};

void WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A 4 by 4 sheet of 32 by 64 cells in the .vd extension form.
std::vector<uint8_t> WalkerSheet() {
    ByteWriter w;
    w.i32(-1).i32(1).i32(0);
    const int32_t ext[13] = {1, 128, 256, 4, 4, 32, 64, 0, 0, 0, 0, 0, 0};
    for (int32_t v : ext) w.i32(v);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 128; ++x) w.u16(uint16_t((x % 32 < 4 || y % 64 < 8) ? 0 : 0x1234 + x + y));
    return w.data();
}

FixtureMap WalkMap(int width, int height) {
    FixtureMap m(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            FixtureCell& c = m.cell(x, y);
            c.baseTile = (x * 7 + y * 3) % 1000;
            if ((x + y) % 3 == 0) c.overlays.push_back({uint8_t(x % 5), int8_t(x % 4), (x + y) % 1000});
            if ((x * y) % 7 == 0) c.overlays.push_back({uint8_t(y % 5), 2, (x * 3 + y) % 1000});
        }
    return m;
}

// Vertical walls every fourth column, open at the bottom and at the top in turn.
FixtureMap MazeMap() {
    FixtureMap m(240, 180);
    for (int x = 4; x < 240; x += 4)
        for (int y = 0; y < 180; ++y) {
            const bool gap = (x / 4) % 2 ? (y >= 28 && y <= 29) : (y >= 1 && y <= 2);
            if (!gap) m.attribute(x, y) = 0;
        }
    return m;
}
}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    g_rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    if (frames < 1 || g_rounds < 1) {
        std::fprintf(stderr, "usage: world_bench [frames [rounds]]\n");
        return 2;
    }
    EnsureDisplaySettings();
    ApplyDisplayLayout(1);
    for (int k = 0; k < kTileBankCount; ++k) {
        uint16_t* p = g_cellSets[k].Pixels();
        for (int i = 0; i < 1000 * kCellPixelCount; ++i) p[i] = uint16_t(i * 2654435761u >> 17) | 1;
        g_tileBanks[k] = p;
    }
    WriteFile("bench_walk.map", CurrentFormMapFile(WalkMap(80, 60)));
    WriteFile("bench_maze.map", CurrentFormMapFile(MazeMap()));
    WriteFile("bench_walker.vd", WalkerSheet());

    auto world = std::make_unique<MapWorld>();
    VIDEO render;
    render.Create(kRenderWidth, kRenderHeight);
    world->BindRenderImage(&render);
    (void)world->LoadMap("bench_walk.map");
    // 20 party walkers: the first is the player, which walks across the map; the others stand
    // on the screen and step back and forth.
    Walker* walkers[20];
    for (int i = 0; i < 20; ++i) {
        walkers[i] = &MapWorldTestAccess::Party(*world, i);
        WalkerSetup setup{};
        std::strcpy(setup.sheetName, "bench_walker.vd");
        setup.walkKind = kWalkParty;
        (void)walkers[i]->Setup(setup);
        walkers[i]->SetPosition((22 + (i % 10) * 3) * 16, (18 + (i / 10) * 6) * 16);
    }
    Walker& player = *walkers[0];
    constexpr int kNearCorner = 4 * 16, kFarCorner = 56 * 16;
    player.SetPosition(kNearCorner, kNearCorner);
    world->SetWorldMode(WMODE_WALK);
    MapWorldTestAccess::SetPlayer(*world, 0);
    for (int i = 0; i < 20; ++i) MapWorldTestAccess::AppendActor(*world, walkers[i], MAPOBJ_PARTY, i);
    world->CenterView(4, 4);

    g_screenImage.Create(kSceneWidth, kSceneHeight);
    uint16_t* overlay = g_screenImage.GetBuffer();
    for (int i = 0; i < kSceneWidth * kSceneHeight; ++i) overlay[i] = (i / 640 > 400) ? uint16_t(0x4321 + i) : 0;

    MemorySurface back;
    std::vector<uint16_t> primary(640 * 480), source(640 * 480);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint16_t(i * 40503u);
    const PixelPlane plane{back.pixels.data(), 640, 480, 640};
    constexpr size_t kFrameBytes = 640 * 480 * 2;

    // Before frame i: the player, once on its target, heads for the other corner; every eighth
    // frame the others get a target one cell away, alternately down-right and up-left. Counts the
    // frames after which the view had moved.
    int viewMoves = 0, lastViewX = -1, lastViewY = -1;
    auto walk = [&](int i) {
        if (player.AtTarget()) {
            int x, y;
            player.GetPosition(x, y);
            const int to = x < (kNearCorner + kFarCorner) / 2 ? kFarCorner : kNearCorner;
            player.SetTarget(to, to);
        }
        if (i % 8 == 0)
            for (int k = 1; k < 20; ++k) {
                int x, y;
                walkers[k]->GetPosition(x, y);
                walkers[k]->SetTarget(x + ((i / 8) % 2 ? -16 : 16), y + ((i / 8) % 2 ? -16 : 16));
            }
    };
    auto countViewMove = [&] {
        int vx, vy;
        world->GetViewOrigin(vx, vy);
        if (vx != lastViewX || vy != lastViewY) ++viewMoves;
        lastViewX = vx;
        lastViewY = vy;
    };

    const double copy = Per(frames, [&](int i) {
        source[size_t(i) % source.size()] ^= 1;
        std::memcpy(primary.data(), source.data(), kFrameBytes);
    });
    world->PaintFrame(&back, 0);  // the first frame redraws the render image whole
    const double paint = Per(frames, [&](int i) {
        walk(i);
        world->PaintFrame(&back, 0);
    });
    viewMoves = 0;
    const double frame = Per(frames, [&](int i) {
        walk(i);
        world->PaintFrame(&back, 0);
        ComposeFrame(plane);
        std::memcpy(primary.data(), back.pixels.data(), kFrameBytes);
        countViewMove();
    });

    auto maze = std::make_unique<MapWorld>();
    maze->BindRenderImage(&render);
    (void)maze->LoadMap("bench_maze.map");
    Walker& walker = *walkers[0];
    int queued = 0;
    const int searches = std::min(frames, 200);
    const double search = Per(searches, [&](int) {
        walker.SetPosition(1 * 16, 1 * 16);
        queued += maze->WalkActor(&walker, 0, 0, 39, 29);
    });

    std::printf("frame 640 x 480, %zu bytes; best of %d rounds of %d frames\n", kFrameBytes, g_rounds, frames);
    std::printf("%-40s %9.1f us  ratio %5.2f\n", "memcpy", copy * 1e6, 1.0);
    std::printf("%-40s %9.1f us  ratio %5.2f\n", "world paint (player walks, 20 walkers)", paint * 1e6, paint / copy);
    std::printf("%-40s %9.1f us  ratio %5.2f\n", "walking frame + compose + present", frame * 1e6, frame / copy);
    std::printf("  the view moved in %d of %d walking frames\n", viewMoves, frames * g_rounds);
    std::printf("%-40s %9.1f us  (%d of %d queued, %d steps)\n", "path search 240x180 maze, window corners",
                search * 1e6, queued, searches * g_rounds, walker.Steps().Count());
    return primary[7] == 0x1234 && queued < 0 ? 1 : 0;
}
