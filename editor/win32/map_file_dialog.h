// The editor's map-file dialog: the map folder's .map files loaded and the current map saved
// while the tile tool is in use. Opened once, it stays, and shows the map loaded after every
// map load.
#pragma once
#include <windows.h>

void OpenMapFileDialog(HINSTANCE instance, HWND owner);
HWND MapFileDialogWindow();
INT_PTR CALLBACK MapFileDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
