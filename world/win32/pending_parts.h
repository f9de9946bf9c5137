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

// The editor.
void OpenMapObjectDialog(HINSTANCE instance, HWND owner, int kind, void* record);  // object dialogs
void CloseMapObjectDialog(void* storeInto);                 // object dialogs
void SendObjectDialog(void* record);                        // object dialogs
void StoreObjectDialog(void* record);                       // object dialogs
void RefreshMapObjectPanel();                               // object panel
void ShowCellReadout(int event, int x, int y);              // object panel
void ShowEntryPointReadout(int x, int y, int facing);       // object panel
void OpenScriptSettingsDialog(HINSTANCE instance);          // script settings (dialog 103)
void OpenMapObjectPanel(HINSTANCE instance, HWND owner);    // editor
