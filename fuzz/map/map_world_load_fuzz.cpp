// Fuzz target: MapWorld::LoadMapImages on the input as a map file with a player placed at its
// entry cell, then a reload, the player's cell and a view centring, so that the copy into the
// grids, the border rule, the boxes and the entry point run on every accepted file; then the
// editor's writer on the loaded map, whose file the reader must take.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/file_io.h"
#include "tests/world/map_world_access.h"
#include "world/map_file.h"
#include "world/map_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MapWorld* world = [] {
        MapWorld* w = new MapWorld();
        MapWorldTestAccess::SetPlayer(*w, 0);
        return w;
    }();
    const MapFileImages images{data, size, nullptr, 0};
    if (world->LoadMapImages("fuzz_input.map", images)) {
        int x = 0, y = 0;
        world->GetPlayerCell(x, y);
        if (x < 0 || x >= world->GetWidth() || y < 0 || y >= world->GetHeight()) __builtin_trap();
        world->GetPlayerScreenPos(x, y);
        world->RecenterOnPlayer();
        world->CenterView(world->GetWidth() - 1, world->GetHeight() - 1);
        int passable = 0;
        for (int y = -1; y <= world->GetHeight(); ++y)
            for (int x = -1; x <= world->GetWidth(); ++x) passable += world->IsPassable(x, y);
        if (passable < 0) __builtin_trap();

        if (!world->SaveMap()) __builtin_trap();
        std::vector<uint8_t> saved;
        MapFileView view;
        if (!ReadWholeFile("fuzz_input.map", saved, size_t(64) << 20) ||
            ReadMapFile(saved.data(), saved.size(), view) != MapFileError::None ||
            view.width != world->GetWidth() || view.height != world->GetHeight() || view.boxCount != world->BoxCount())
            __builtin_trap();
    }
    return 0;
}
