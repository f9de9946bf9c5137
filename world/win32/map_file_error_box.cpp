// The map-file error box of the game, shown through the display layer.
#include "world/win32/map_file_error_box.h"

#include "world/map_world_links.h"
#include "world/win32/display_error.h"

namespace {
void ShowMapFileErrorBox(const char* path) { ShowDirectDrawError(path); }
}  // namespace

void InstallMapFileErrorBox() { SetMapFileErrorBox(ShowMapFileErrorBox); }
