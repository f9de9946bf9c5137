// The editor's map-file dialog: the map folder's .map files loaded and the current map saved
// while the tile tool is in use. Opened once, it stays.
#pragma once
#include <windows.h>

class MapWorld;

void OpenMapFileDialog(HINSTANCE instance, HWND owner);
HWND MapFileDialogWindow();
// The map-object panel rebuilt when the map-file dialog is open (nothing calls it).
void RefreshPanelIfMapDialog();
// The listener of the game's world that this dialog and the map-object panel install when they
// open: after every map load of g_mapWorld (either window's 載入MAP, a map change in play, a saved
// game's load) each open window shows the map loaded, the panel its objects and object file too.
void ShowLoadedMapInEditor(const MapWorld& world);

// What the map-file dialog and the map-object panel share: the map folder into folderEdit and its
// .map files into mapCombo with the current map chosen (ShowLoadedMapName: the folder and the
// choice alone, the list as it is); the chosen map loaded (the selection and the object dialog
// dropped first) with the view at its top-left cell and every object shown, true when one was
// chosen; the current map saved after a question that names its file, and "儲存完畢" told once it
// is written.
void ShowMapFolder(HWND dialog, int folderEdit, int mapCombo);
void ShowLoadedMapName(HWND dialog, int folderEdit, int mapCombo);
bool LoadChosenMap(HWND dialog, int mapCombo);
void AskAndSaveMap(HWND dialog);
INT_PTR CALLBACK MapFileDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
