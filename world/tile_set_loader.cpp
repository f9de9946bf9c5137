// The tile banks' and pattern tables' published pointers, and the loader that fills the banks and
// tables from the map folder (g_cellSets and g_tileTables are built with the program's other
// global objects, in world/app_globals.cpp).
#include <cstdint>
#include <string>

#include "world/stage.h"
#include "world/tile_set.h"

uint16_t* g_tileBanks[kTileBankCount] = {};
int g_tilePatternCounts[kTilePatternTableCount] = {};
const TilePattern* g_tilePatternEntries[kTilePatternTableCount] = {};

namespace {
std::string TilePath(const char* name, const char* extension) {
    return std::string(g_mapFolder) + "\\tile\\" + name + extension;
}
}  // namespace

int LoadTileSet(int k, const char* name) {
    if (k < 1 || k > kTileBankCount || !name) return 0;
    const int bank = k - 1;
    int ok = g_cellSets[bank].Load(TilePath(name, ".cel").c_str());
    g_tileBanks[bank] = g_cellSets[bank].Pixels();
    if (bank < kTilePatternTableCount) {
        TileTable& table = g_tileTables[bank];
        if (!table.Load(TilePath(name, ".tab").c_str())) ok = 0;
        g_tilePatternCounts[bank] = table.Count();
        g_tilePatternEntries[bank] = table.Entries();
    }
    return ok;
}
