// The world map's messages to the main window, sent and handled at once.
#include "world/win32/main_window_sender.h"

#include <windows.h>

#include "world/map_world_links.h"
#include "world/win32/main_window.h"

namespace {
void SendToMainWindow(unsigned message, int wParam, int lParam) {
    SendMessageA(g_mainWnd, message, WPARAM(wParam), LPARAM(lParam));
}
}  // namespace

void InstallMainWindowSender() { SetMainWindowSender(SendToMainWindow); }
