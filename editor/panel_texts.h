// The texts the map-object panel makes: the names of new objects, its cell and entry-point
// readouts, and why 儲存動畫資料 refuses the file its fields name.
#pragma once
#include <string>

// A new object's name: the picture row's name followed by suffix ("_多點", "_定點", "_區域",
// "_F定點"), cut to 19 bytes without splitting a character.
void NewObjectName(const char* rowName, const char* suffix, char (&out)[20]);

// "(%d,%d)" for a cell without event; "(%d,%d)劇本:%s" with the name of script event - 1 for an
// event of the open library (its names bounded to their field); an event past the library shows
// the cell alone.
[[nodiscard]] std::string CellReadout(int event, int x, int y);
// "(%d,%d)F(%d)".
[[nodiscard]] std::string EntryPointReadout(int x, int y, int facing);

// Why 儲存動畫資料 must not write the object file the panel's fields name (the folder, the name less
// its ".npc"): empty when it is the object file of the map loaded from mapPath (IsObjectFileOfMap),
// else a message naming both (or, with no map path loaded, the one named), so that one map's
// objects never go under another map's name.
[[nodiscard]] std::string ObjectFileMismatch(const char* folder, const char* name, const char* mapPath);
