// Listing the files of a folder that match a pattern.
#pragma once

// Capacity of one name of ListFiles, terminator included.
constexpr int kListedNameSize = 256;

// Writes the names (not the paths) of the files matching "folder\pattern" that are not folders
// into names, in the order the system lists them, at most capacity of them, each cut to 255
// bytes. Returns how many were written: 0 when nothing matches or the path is too long.
int ListFiles(const char* folder, const char* pattern, char (*names)[kListedNameSize], int capacity);

// 1 when anything (a file or a folder) matches "folder\pattern", else 0.
int FileExists(const char* folder, const char* pattern);
