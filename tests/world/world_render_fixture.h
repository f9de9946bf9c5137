// World rendering fixtures: memory surfaces with any row pitch, a fixed pointer, tile banks
// filled with pixels that name their bank, cell and place, and a world loaded from a map file
// built byte by byte.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/blit_clip.h"
#include "media/video.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/tile_set.h"
#include "world/world_surface.h"

// A 640 x 480 surface in memory whose rows are `stride` pixels long.
class MemorySurface : public WorldSurface {
public:
    explicit MemorySurface(int stride = 640) : stride_(stride), pixels_(size_t(stride) * 480, 0) {}
    PixelPlane Lock() override {
        ++locks;
        return failLock ? PixelPlane{} : PixelPlane{pixels_.data(), 640, 480, stride_};
    }
    void Unlock() override { ++unlocks; }
    void DrawTextLine(int x, int y, const char* text) override { texts.push_back({x, y, text}); }

    uint16_t& at(int x, int y) { return pixels_[size_t(y) * size_t(stride_) + size_t(x)]; }
    struct Text {
        int x, y;
        std::string text;
    };
    std::vector<Text> texts;
    int locks = 0, unlocks = 0;
    bool failLock = false;

private:
    ptrdiff_t stride_;
    std::vector<uint16_t> pixels_;
};

class FixedPointer : public WorldPointer {
public:
    FixedPointer(int x, int y) : x_(x), y_(y) { SetWorldPointer(this); }
    ~FixedPointer() override { SetWorldPointer(nullptr); }
    void Get(int& x, int& y) override {
        x = x_;
        y = y_;
    }

private:
    int x_, y_;
};

// Pixel i of cell n of tile bank k: never 0 and never a shadow colour, so every overlay pixel is
// drawn where the depth test lets it.
inline uint16_t TilePixel(int bank, int cell, int i) {
    uint16_t p = uint16_t((bank * 7919 + cell * 131 + i * 17) & 0x7FFF);
    if (p == 0 || p == 0x07C0 || p == 0x03E0 || p == 0x0FC1 || p == 0x17C2) p = 1;
    return p;
}

// Fills cells 0 to cells - 1 of every tile bank and publishes the banks.
inline void FillTileBanks(int cells) {
    for (int k = 0; k < kTileBankCount; ++k) {
        uint16_t* pixels = g_cellSets[k].Pixels();
        for (int n = 0; n < cells; ++n)
            for (int i = 0; i < kCellPixelCount; ++i) pixels[n * kCellPixelCount + i] = TilePixel(k, n, i);
        g_tileBanks[k] = pixels;
    }
}

inline void ClearTileBanks() {
    for (auto& bank : g_tileBanks) bank = nullptr;
}

// A world with a bound 672 x 512 render image, loaded from "m.map" and "m.npc" in the test's
// working folder.
struct RenderedWorld {
    ScopedWorkDir dir;
    std::unique_ptr<MapWorld> world = std::make_unique<MapWorld>();
    VIDEO image;

    RenderedWorld() {
        image.Create(kRenderWidth, kRenderHeight);
        world->BindRenderImage(&image);
    }
    void Load(const FixtureMap& map, const std::vector<std::vector<uint8_t>> (&objects)[5] = {}) {
        WriteTestFile("m.map", CurrentFormMapFile(map));
        WriteTestFile("m.npc", ObjectFile(objects));
        ASSERT_TRUE(world->LoadMap("m.map"));
    }
    std::vector<uint16_t> Pixels() const {
        return std::vector<uint16_t>(image.GetBuffer(), image.GetBuffer() + kRenderWidth * kRenderHeight);
    }
    std::vector<int32_t> Depth() const {
        const int32_t* d = world->GetDepthBuffer();
        return std::vector<int32_t>(d, d + kRenderWidth * kRenderHeight);
    }
};
