// Program start-up: the intro program, the main window with the display and sound, and the main
// loop.
#pragma once
#include <windows.h>

// Starts "title.exe" in the working folder with the one argument of four blanks and waits until
// it ends. Returns false when it could not be started.
bool RunIntroProgram();

// Registers "VelmGameAppClass", creates the main window and starts the display, the sound and
// the data; sets g_ticksEnabled at the end. Returns 1, or 0 when the main window could not be
// created.
int InitApplication(HINSTANCE instance, int showCommand);

// Dispatches messages while any wait; when the queue is empty and g_ticksEnabled is set, runs
// tick(window) once. In a window (g_fullscreen 0) ticks come at most once per
// kWindowedTickMs: full screen's Flip waits for the display, a window's blit does not, and the
// walking, the battle and the animations count frames. Returns the wParam of WM_QUIT as soon as
// it arrives.
constexpr DWORD kWindowedTickMs = 16;
int RunMainLoop(HWND window, void (*tick)(HWND));
int RunMainLoop(HWND window, void (*tick)(HWND));
