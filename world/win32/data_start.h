// The settings and data step of the start-up, and the map cursors.
#pragma once
#include <windows.h>

// Reads `stage` and `Debug`, sizes the render image and binds it to the world and the battle,
// opens the fonts, sets the text colours, starts timer 1 at 10 ms and loads the tables.
void LoadSettingsAndTables(HWND mainWindow);

// Loads the map cursors 106, 107, 108 and 122 from the program's resources.
void LoadCursors(HINSTANCE instance);

// The loaded cursor for a resource number of LoadCursors; null for any other number.
HCURSOR MapCursor(int resourceId);
