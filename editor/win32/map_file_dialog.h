// The editor's map-file dialog: the map folder's .map files loaded and the current map saved
// while the tile tool is in use. Opened once, it stays.
#pragma once
#include <windows.h>

void OpenMapFileDialog(HINSTANCE instance, HWND owner);
HWND MapFileDialogWindow();
// The map-object panel rebuilt when the map-file dialog is open (nothing calls it).
void RefreshPanelIfMapDialog();

// What the map-file dialog and the map-object panel share: the map folder into folderEdit and its
// .map files into mapCombo with the current map chosen; the chosen map loaded (the selection and
// the object dialog dropped first) with the view at its top-left cell and every object shown, true
// when one was chosen; the current map saved after a question, and "儲存完畢" told once it is
// written.
void ShowMapFolder(HWND dialog, int folderEdit, int mapCombo);
bool LoadChosenMap(HWND dialog, int mapCombo);
void AskAndSaveMap(HWND dialog);
INT_PTR CALLBACK MapFileDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
