// Fuzz target: MapWorld::LoadMap on the input as a map file, then a reload and a view centring,
// so that the copy into the grids, the border rule and the boxes run on every accepted file.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "world/map_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MapWorld* world = new MapWorld();
    FILE* f = std::fopen("fuzz_input.map", "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (world->LoadMap("fuzz_input.map")) {
        world->CenterView(world->GetWidth() - 1, world->GetHeight() - 1);
        int passable = 0;
        for (int y = -1; y <= world->GetHeight(); ++y)
            for (int x = -1; x <= world->GetWidth(); ++x) passable += world->IsPassable(x, y);
        if (passable < 0) __builtin_trap();
    }
    (void)world->ReloadMap("fuzz_input.map");
    return 0;
}
