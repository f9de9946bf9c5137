// ListFiles and FileExists over FindFirstFileA.
#include "world/win32/file_list.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {
// Forms "folder\pattern"; false when it does not fit.
bool FormSearchPath(char (&path)[MAX_PATH], const char* folder, const char* pattern) {
    // snprintf returns the length it would have written. Example: a 300-byte result does not fit
    // the 260-byte buffer, so it is refused rather than used cut short.
    int n = std::snprintf(path, sizeof path, "%s\\%s", folder, pattern);
    return n >= 0 && size_t(n) < sizeof path;
}
}  // namespace

int ListFiles(const char* folder, const char* pattern, char (*names)[kListedNameSize], int capacity) {
    char path[MAX_PATH];
    if (capacity <= 0 || !FormSearchPath(path, folder, pattern)) return 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        // In a do-while, continue jumps to the loop condition. A folder is therefore skipped
        // without taking a slot, and the search still advances.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // At most 255 bytes are copied, which leaves room for the terminator in each 256-byte
        // slot.
        size_t length = strnlen(found.cFileName, kListedNameSize - 1);
        std::memcpy(names[count], found.cFileName, length);
        names[count][length] = 0;
        ++count;
    } while (count < capacity && FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

int FileExists(const char* folder, const char* pattern) {
    char path[MAX_PATH];
    if (!FormSearchPath(path, folder, pattern)) return 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    // Only the existence of a first match matters, so the search is closed at once.
    FindClose(search);
    return 1;
}
