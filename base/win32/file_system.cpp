// Folder creation, file deletion and file times on Windows.
#include "base/file_system.h"

#include <windows.h>

MakeFolderResult MakeFolder(const char* path) {
    if (CreateDirectoryA(path, nullptr)) return MakeFolderResult::kCreated;
    switch (GetLastError()) {
    case ERROR_ALREADY_EXISTS: return MakeFolderResult::kExists;
    case ERROR_PATH_NOT_FOUND: return MakeFolderResult::kNoParent;
    default: return MakeFolderResult::kFailed;
    }
}

bool DeleteFileAt(const char* path) { return DeleteFileA(path) != 0; }

bool SetFileDosTime(const char* path, uint32_t dosDateTime) {
    FILETIME local, utc;
    if (!DosDateTimeToFileTime(WORD(dosDateTime >> 16), WORD(dosDateTime & 0xFFFF), &local)) return false;
    if (!LocalFileTimeToFileTime(&local, &utc)) return false;
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = SetFileTime(file, &utc, nullptr, &utc) != 0;
    CloseHandle(file);
    return ok;
}
