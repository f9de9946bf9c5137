// The map-file error box of the game, shown through the display layer.
#include "world/win32/map_file_error_box.h"

#include "media/win32/display.h"
#include "world/map_world_links.h"
#include "world/win32/main_window.h"

namespace {
// The box releases DirectDraw before it shows the path; a missing map is no display failure, so
// the display is built again for the frames that follow.
void ShowMapFileErrorBox(const char* path) {
    ShowDirectDrawError(path);
    ReopenDirectDraw(g_mainWnd);
}
}  // namespace

void InstallMapFileErrorBox() { SetMapFileErrorBox(ShowMapFileErrorBox); }
