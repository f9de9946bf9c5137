// Making a folder on Windows.
#include <windows.h>

#include "base/file_io.h"

// An existing path succeeds only if it is a folder. A file of that name returns false without any
// attempt to create the folder.
bool MakeFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return CreateDirectoryA(path, nullptr) != 0;
}
