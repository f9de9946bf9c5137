// Listing a folder's map files for the editor's dialogs, and re-saving all of them.
#pragma once
#include <windows.h>

// Fills g_mapFileNames with the "*.map" files (not folders) of folder, at most 100; names that do
// not fit a 20-byte slot are left out.
void ListMapFiles(const char* folder);

// Asks "開始重新儲存MAPFILE"; on Yes loads every map file of g_mapFolder and writes it again
// (RebuildAndSaveMap), then shows "儲存完畢".
void ResaveAllMaps(HWND owner);
