// What the map-file dialog and the map-object panel share: the map folder and its .map files
// shown in a window's controls, the chosen map loaded, and the current map saved.
#pragma once
#include <windows.h>

// The map folder into folderEdit and its .map files into mapCombo with the current map chosen.
void ShowMapFolder(HWND dialog, int folderEdit, int mapCombo);
// The folder and the choice alone: the list as the combo holds it.
void ShowLoadedMapName(HWND dialog, int folderEdit, int mapCombo);
// The chosen map loaded (the selection and the object dialog dropped first) with the view at its
// top-left cell and every object shown; true when one was chosen. The load shows itself in every
// window that asked to be told (TellOnMapLoad).
bool LoadChosenMap(HWND dialog, int mapCombo);
// The current map saved after a question that names its file, and "儲存完畢" told once it is
// written.
void AskAndSaveMap(HWND dialog);
