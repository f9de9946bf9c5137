// Stand-ins for the Win32 functions, windows and objects that the start-up and the game states
// call in subsystems not built yet. Each does nothing (or reports failure or nothing handled)
// until its owner lands; the owner's real declaration then replaces the line here.
#pragma once
#include <windows.h>
#include <ddraw.h>

#include "common/win32/grcmctrl.h"
#include "common/win32/mesgbox.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "world/pending_parts.h"

// The windows made at start-up.
constexpr UINT GSM_SAVEMODE = 1031;         // save window
constexpr UINT GSM_LOADMODE = 1032;         // save window
void CreateFixedWindows(HINSTANCE instance, HWND parent);      // game windows
void CreateUserWindows(HWND parent, HINSTANCE instance);       // game windows
extern HWND g_userWindows[8];               // game windows: entries 1-7, 0 unused
extern HWND g_titleWnd;                     // game windows
extern HWND g_menuWnd;                      // game windows
extern HWND g_fightWnd;                     // game windows
extern HWND g_thingWnd;                     // game windows
extern HWND g_statusWnd;                    // game windows
extern HWND g_saveWnd;                      // game windows
extern HWND g_systemWnd;                    // game windows
constexpr UINT WM_SHOP_OPEN = 1027;         // shop views: wParam the shop kind
constexpr UINT WM_SHOP_REFRESH = 1028;      // shop views
extern int g_shopGoods[256];                // shop views: item or weapon index per slot
extern int g_shopGoodsCount;                // shop views

// The editor.
LRESULT CALLBACK EditorWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);  // editor
void OpenMapObjectPanel(HINSTANCE instance, HWND owner);    // editor
void OpenMapFileDialog(HINSTANCE instance, HWND owner);     // editor
void OpenSaveDialog(HINSTANCE instance, HWND owner);        // editor
void OpenFightTestDialog(HINSTANCE instance, HWND owner);   // editor
void OpenWeaponDialog(HINSTANCE instance, HWND owner);      // editor
void OpenCharacterDialog(HINSTANCE instance, HWND owner);   // editor
