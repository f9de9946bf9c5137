// The game's windows, made once at start-up as hidden children of the main window and afterwards
// only shown and hidden: the shared windows numbered 1 to 7 and the fixed screens.
#pragma once
#include <windows.h>

// The shared windows by number: 1 to 3 the message boxes, 4 and 5 the battle's hot-spot groups
// on the monsters and on the party, 6 the sell view, 7 the buy view. Entry 0 is never used; an
// entry stays null when its window could not be made.
constexpr int kUserWindowCount = 8;
extern HWND g_userWindows[kUserWindowCount];

// The fixed windows; each stays null when it could not be made.
extern HWND g_titleWnd;   // title screen
extern HWND g_menuWnd;    // in-game menu with its four buttons
extern HWND g_fightWnd;   // battle command window
extern HWND g_thingWnd;   // item screen
extern HWND g_statusWnd;  // status screen
extern HWND g_saveWnd;    // save window
extern HWND g_systemWnd;  // system window
extern HWND g_menuButtons[4];

// Loads the portrait sheet and the message-box frames and makes the shared windows, all hidden.
// A window that cannot be made is reported in "error.log" and its entry stays null.
void CreateUserWindows(HWND parent, HINSTANCE instance);
// CreateMenuAndTitleWindows, then CreateScreenWindows.
void CreateFixedWindows(HINSTANCE instance, HWND parent);
// The menu window with its four buttons (the buttons shown, so that they show with the menu) and
// the title screen; stops at the first of the two windows that cannot be made.
void CreateMenuAndTitleWindows(HINSTANCE instance, HWND parent);
// The battle command window and the item, status, save and system screens, hidden.
void CreateScreenWindows(HINSTANCE instance, HWND parent);
