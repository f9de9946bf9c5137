// WinMain of zonewright: the start order, then the main loop.
#include <windows.h>

#include "gameplay/settings_file.h"
#include "gameplay/win32/game_windows.h"
#include "media/error_log.h"
#include "world/win32/app_start.h"
#include "world/win32/frame_tick.h"
#include "world/win32/game_screens.h"
#include "world/win32/main_window.h"
#include <ddraw.h>
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "common/win32/mesgbox.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "editor/win32/map_object_panel.h"
#include "editor/win32/object_dialogs.h"
#include "editor/win32/script_settings_dialog.h"
#include "gameplay/tables_records.h"
#include "media/video.h"
#include "world/editor_state.h"
#include "world/map_world.h"
#include "media/present_screen.h"
#include "media/text.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    bool introRan = RunIntroProgram();
    OpenErrorLog();
    if (!introRan) LogError("title.exe start error");
    ReadSettings();
    RegisterGrClasses(instance, 0);
    RegisterGraphicMessage(instance, 0);
    if (!InitApplication(instance, showCommand)) return 0;

    ShowWindow(g_mainWnd, showCommand);
    CreateUserWindows(g_mainWnd, instance);
    SetFocus(g_mainWnd);
    g_instance = instance;
    ShowTitleScreen();
    return RunMainLoop(g_mainWnd, FrameTick);
}
