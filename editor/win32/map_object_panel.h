// The map-object panel, the editor's main control window: the loaded map's objects by kind, new
// objects, the map and object files, and the editor's settings (current script, picture rows,
// auto-check, point type, brush). It lives from its first opening until the program ends.
#pragma once
#include <windows.h>

// Opens the panel when it is not open: reads the picture tables, creates it, fills it and shows
// it without activating it; from then every map load shows the map loaded: its objects, its object
// file, the folder and the map chosen.
void OpenMapObjectPanel(HINSTANCE instance, HWND owner);
// Hides and destroys the panel (nothing calls it).
void CloseMapObjectPanel();
// Rebuilds the panel's six object lists; 0 when it is closed.
int RefreshMapObjectPanel();
// The cell readout: "(x,y)", or with the name of the event's script; then the entry point. 0 when
// the panel is closed.
int ShowCellReadout(int event, int x, int y);
// "(x,y)F(facing)" in the entry-point readout; 0 when the panel is closed.
int ShowEntryPointReadout(int x, int y, int facing);
HWND MapObjectPanelWindow();

INT_PTR CALLBACK MapObjectPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
