// The story-flag reader and the map-file error box installed for the world map.
#include "world/map_world_links.h"

namespace {
StoryFlagReader g_storyFlagReader = nullptr;
MapFileErrorBox g_mapFileErrorBox = nullptr;
}  // namespace

void SetStoryFlagReader(StoryFlagReader reader) { g_storyFlagReader = reader; }

int ReadStoryFlag(const char* name, int key) { return g_storyFlagReader ? g_storyFlagReader(name, key) : 0; }

void SetMapFileErrorBox(MapFileErrorBox box) { g_mapFileErrorBox = box; }

void ShowMapFileError(const char* path) {
    if (g_mapFileErrorBox) g_mapFileErrorBox(path);
}
