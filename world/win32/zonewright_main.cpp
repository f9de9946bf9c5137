// WinMain of zonewright: the start order, then the main loop.
#include <windows.h>

#include "common/win32/grcmctrl.h"
#include "common/win32/mesgbox.h"
#include "gameplay/settings_file.h"
#include "gameplay/win32/game_windows.h"
#include "media/error_log.h"
#include "world/win32/app_start.h"
#include "world/win32/frame_tick.h"
#include "world/win32/game_screens.h"
#include "world/win32/main_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    // The intro program runs before the error log exists, so its failure is logged only
    // afterwards, and start-up goes on either way.
    bool introRan = RunIntroProgram();
    OpenErrorLog();
    if (!introRan) LogError("title.exe start error");
    ReadSettings();
    RegisterGrClasses(instance, 0);
    RegisterGraphicMessage(instance, 0);
    // A failed InitApplication ends the program with 0 before any window is shown.
    if (!InitApplication(instance, showCommand)) return 0;

    ShowWindow(g_mainWnd, showCommand);
    CreateUserWindows(g_mainWnd, instance);
    SetFocus(g_mainWnd);
    // g_instance is set only after the main window and the user windows exist.
    g_instance = instance;
    ShowTitleScreen();
    // The program's exit code is whatever RunMainLoop returns; FrameTick is handed to it.
    return RunMainLoop(g_mainWnd, FrameTick);
}
