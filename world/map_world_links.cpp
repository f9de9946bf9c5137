// The story-flag reader, the map-file error box, the main-window sender and the map-load listener
// installed for the world map.
#include "world/map_world_links.h"

namespace {
// Each hook starts null and every call below tests it first, so a hook that is not installed makes
// its call do nothing.
StoryFlagReader g_storyFlagReader = nullptr;
MapFileErrorBox g_mapFileErrorBox = nullptr;
MainWindowSender g_mainWindowSender = nullptr;
MapLoadedListener g_mapLoadedListener = nullptr;
}  // namespace

void SetStoryFlagReader(StoryFlagReader reader) { g_storyFlagReader = reader; }

// With no reader every flag reads 0, so ReadMapPart leaves each box unopened.
int ReadStoryFlag(const char* name, int key) { return g_storyFlagReader ? g_storyFlagReader(name, key) : 0; }

void SetMapFileErrorBox(MapFileErrorBox box) { g_mapFileErrorBox = box; }

void ShowMapFileError(const char* path) {
    if (g_mapFileErrorBox) g_mapFileErrorBox(path);
}

void SetMainWindowSender(MainWindowSender sender) { g_mainWindowSender = sender; }

void SendMainWindowMessage(unsigned message, int wParam, int lParam) {
    if (g_mainWindowSender) g_mainWindowSender(message, wParam, lParam);
}

void SetMapLoadedListener(MapLoadedListener listener) { g_mapLoadedListener = listener; }

void TellMapLoaded(const MapWorld& world) {
    if (g_mapLoadedListener) g_mapLoadedListener(world);
}
