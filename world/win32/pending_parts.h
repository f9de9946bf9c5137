// Stand-ins for the Win32 functions, windows and objects that the start-up and the game states
// call in subsystems not built yet. Each does nothing (or reports failure or nothing handled)
// until its owner lands; the owner's real declaration then replaces the line here.
#pragma once
#include <windows.h>
#include <ddraw.h>

#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "common/win32/mesgbox.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "world/pending_parts.h"

// The game screens' window classes: each stand-in registers its class name with the default
// window procedure, so that the start-up creates its window, which shows nothing.
constexpr UINT GSM_SAVEMODE = 1031;         // save window
constexpr UINT GSM_LOADMODE = 1032;         // save window
bool RegisterGrFightWindow(HINSTANCE instance, int reserved);    // battle command window
void UnregisterGrFightWindow(HINSTANCE instance);                // battle command window
bool RegisterGrThingWindow(HINSTANCE instance, int reserved);    // item screen
void UnregisterGrThingWindow(HINSTANCE instance);                // item screen
bool RegisterGrUserListView(HINSTANCE instance, int reserved);   // icon list
void UnregisterGrUserListView(HINSTANCE instance);               // icon list
bool RegisterGrUserBuyView(HINSTANCE instance, int reserved);    // shop views
void UnregisterGrUserBuyView(HINSTANCE instance);                // shop views
bool RegisterGrUserSellView(HINSTANCE instance, int reserved);   // shop views
void UnregisterGrUserSellView(HINSTANCE instance);               // shop views
bool RegisterGrSaveWindow(HINSTANCE instance, int reserved);     // save window
void UnregisterGrSaveWindow(HINSTANCE instance);                 // save window
bool RegisterGrSystemWindow(HINSTANCE instance, int reserved);   // system window
void UnregisterGrSystemWindow(HINSTANCE instance);               // system window
bool RegisterGrGAMEENDWindow(HINSTANCE instance, int reserved);  // title screen
void UnregisterGrGAMEENDWindow(HINSTANCE instance);              // title screen
constexpr UINT WM_SHOP_OPEN = 1027;         // shop views: wParam the shop kind
constexpr UINT WM_SHOP_REFRESH = 1028;      // shop views
extern int g_shopGoods[256];                // shop views: item or weapon index per slot
extern int g_shopGoodsCount;                // shop views

// The editor.
#include "editor/win32/map_object_panel.h"
#include "editor/win32/object_dialogs.h"
#include "editor/win32/script_settings_dialog.h"
