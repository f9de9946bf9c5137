// The editor's script settings (F7) and its number dialog.
#pragma once
#include <windows.h>

// Creates and shows dialog 103 without owner (the editor's F7).
void OpenScriptSettingsDialog(HINSTANCE instance);
// Dialog 103: the current script and the auto-check switch.
INT_PTR CALLBACK ScriptSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog 104: the editor's layer number (nothing opens it).
INT_PTR CALLBACK LevelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
