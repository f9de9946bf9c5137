// The main window and its procedures: MainWndProc routes every message by game state and editor
// mode; the walking, menu and result states each have a procedure of their own.
#pragma once
#include <windows.h>

// The main window, parent of every game window and editor dialog.
extern HWND g_mainWnd;
// The program's instance, set by WinMain once the main window exists.
extern HINSTANCE g_instance;

// The class procedure of "VelmGameAppClass". Handles WM_ERASEBKGND, WM_CLOSE and the MWM_
// messages itself, then hands the message to the procedure of the current state.
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// GS_WALK outside editor mode: paint, timer, destroy, menu commands, keys and the mouse. Every
// message ends in the default window procedure.
LRESULT GameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// GS_MENU: paint, keys to the active message window, GRN_CLOSED back to walking.
LRESULT MenuStateWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// GS_RESULT: paint, keys to the active message window, GRN_CLOSED shows the next result line.
LRESULT ResultStateWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Ends the game session: closes the walking sound, the timer, the fonts and the script files and
// posts WM_QUIT with 0. Safe to run more than once.
void CloseDownGame(HWND window);
