// The story-flag reader, the map-file error box and the main-window sender installed for the world
// map.
#include "world/map_world_links.h"

namespace {
StoryFlagReader g_storyFlagReader = nullptr;
MapFileErrorBox g_mapFileErrorBox = nullptr;
MainWindowSender g_mainWindowSender = nullptr;
}  // namespace

void SetStoryFlagReader(StoryFlagReader reader) { g_storyFlagReader = reader; }

int ReadStoryFlag(const char* name, int key) { return g_storyFlagReader ? g_storyFlagReader(name, key) : 0; }

void SetMapFileErrorBox(MapFileErrorBox box) { g_mapFileErrorBox = box; }

void ShowMapFileError(const char* path) {
    if (g_mapFileErrorBox) g_mapFileErrorBox(path);
}

void SetMainWindowSender(MainWindowSender sender) { g_mainWindowSender = sender; }

void SendMainWindowMessage(unsigned message, int wParam, int lParam) {
    if (g_mainWindowSender) g_mainWindowSender(message, wParam, lParam);
}
