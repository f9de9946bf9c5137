// The map files of a folder as the editor's dialogs list them, and the current map's folder and
// bare name.
#pragma once
#include <string>

constexpr int kMaxMapFileNames = 100;
constexpr int kMapFileNameSize = 20;  // a name with its extension and terminator

struct MapFileNames {
    char names[kMaxMapFileNames][kMapFileNameSize];
    int count;
};

// The list ListMapFiles fills (world/win32/map_file_listing.h).
extern MapFileNames g_mapFileNames;

// Empties the list.
void ClearMapFileNames();
// Appends a file name; a name that does not fit its 20-byte slot is skipped (a cut name could not
// be opened again), as is every name once 100 are listed. True when appended.
bool AddMapFileName(const char* name);
// The index of the first listed name equal to name, ASCII letters ignoring case (the trail bytes
// of Big5 characters compared exactly); -1 when none.
[[nodiscard]] int FindMapName(const char* name);

// Splits g_mapPath into the folder (g_mapFolder) and the map's name without its ".map": the part
// after the folder and one separator when g_mapPath starts with the folder, else the part after
// its last separator. The extension is cut only when the path ends in ".map" (any letter case).
// Each output is cut to its capacity (terminator included) at a character boundary.
void SplitMapPath(char* outFolder, int folderSize, char* outName, int nameSize);

// True for a map path g_mapPath holds whole, exactly as given: not empty, and shorter than its
// field. The map reader refuses any other, and no object file goes with it.
[[nodiscard]] bool FitsMapPath(const char* mapPath);
// The object file that goes with a map file, the one the map's loader reads: the map path with its
// last four characters (its ".map") replaced by ".npc"; none (empty) for a path FitsMapPath refuses.
[[nodiscard]] std::string ObjectFileOfMap(const char* mapPath);
// True when "<folder>\<name>.npc" is the object file of the map loaded from mapPath, both named as
// Windows resolves them (IsSameArchivePath: "/" and "\", letter case and "." folders alike); false
// when no object file goes with mapPath (an empty g_mapPath: no map path loaded).
[[nodiscard]] bool IsObjectFileOfMap(const char* folder, const char* name, const char* mapPath);
