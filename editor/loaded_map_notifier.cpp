// Tells the editor's windows that asked of every map load of the game's world.
#include "editor/loaded_map_notifier.h"

#include <algorithm>
#include <vector>

#include "world/map_world.h"
#include "world/map_world_links.h"

namespace {
std::vector<LoadedMapShower> g_showers;

void TellShowers(const MapWorld& world) {
    if (&world != &g_mapWorld) return;
    for (LoadedMapShower show : g_showers) show();
}
}  // namespace

void TellOnMapLoad(LoadedMapShower show) {
    if (std::find(g_showers.begin(), g_showers.end(), show) == g_showers.end()) g_showers.push_back(show);
    SetMapLoadedListener(TellShowers);
}
