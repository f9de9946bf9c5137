// Folder creation and listing, file deletion and file times on Windows.
#include "base/file_system.h"

#include <windows.h>

MakeFolderResult MakeFolder(const char* path) {
    if (CreateDirectoryA(path, nullptr)) return MakeFolderResult::kCreated;
    switch (GetLastError()) {
    // ERROR_ALREADY_EXISTS is also reported when a file has that name.
    case ERROR_ALREADY_EXISTS: return MakeFolderResult::kExists;
    case ERROR_PATH_NOT_FOUND: return MakeFolderResult::kNoParent;
    default: return MakeFolderResult::kFailed;
    }
}

bool FileIsThere(const char* path) {
    // Only the attributes are queried and nothing is opened, so a file another program holds still
    // counts.
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return true;
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    // These errors mean nothing is at the path. Any other error, such as access denied, counts as
    // there.
    case ERROR_BAD_NET_NAME: return false;
    default: return true;
    }
}

// DeleteFileA fails on folders, so only a file is removed.
bool DeleteFileAt(const char* path) { return DeleteFileA(path) != 0; }

bool IsPlainFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    // Device entries are excluded along with folders and reparse points.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool RemoveEmptyFolder(const char* path) { return RemoveDirectoryA(path) != 0; }

bool SetFileDosTime(const char* path, uint32_t dosDateTime) {
    FILETIME local, utc;
    // DosDateTimeToFileTime rejects an invalid date. Its result is in local time, and
    // LocalFileTimeToFileTime converts it to UTC.
    if (!DosDateTimeToFileTime(WORD(dosDateTime >> 16), WORD(dosDateTime & 0xFFFF), &local)) return false;
    if (!LocalFileTimeToFileTime(&local, &utc)) return false;
    // Share mode 0 asks for exclusive access, so a file another program holds open fails here.
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // Creation and last-write times are set. The null last-access argument leaves that time
    // unchanged.
    const bool ok = SetFileTime(file, &utc, nullptr, &utc) != 0;
    CloseHandle(file);
    return ok;
}

bool ListFolder(const char* path, std::vector<FolderEntry>& out) {
    out.clear();
    const std::string pattern = std::string(path) + "\\*";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const std::string name = found.cFileName;
        // In a do-while, continue jumps to the condition, so FindNextFileA still runs for skipped
        // names.
        if (name == "." || name == "..") continue;
        const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        out.push_back(FolderEntry{name, !link && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, link});
    } while (FindNextFileA(search, &found));
    // FindNextFileA can stop for a reason other than reaching the end. Then the listing is
    // incomplete and is emptied.
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(search);
    if (!complete) out.clear();
    return complete;
}
