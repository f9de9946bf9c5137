// The editor's window procedure and its tile picker.
#pragma once
#include <windows.h>

// The main window's procedure of the walking state while g_editorMode is set: the common
// handling, the current tool, then the editor's own bindings. 1 for a message the common
// handling or the tool took; otherwise the default procedure's answer.
LRESULT CALLBACK EditorWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the tile picker's current page onto the back surface.
void DrawTilePicker();

// The map-object panel rebuilt when the map-file dialog is open (nothing calls it).
void RefreshPanelIfMapDialog();
