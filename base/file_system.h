// Folder creation and listing, file deletion and file times, the few file-system calls that stdio
// lacks.
// Paths are passed to the platform as they are (Big5 bytes reach Win32 in the ANSI code page).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What MakeFolder reports.
enum class MakeFolderResult {
    kCreated,
    kExists,         // a folder or file of that name is there already
    kNoParent,       // a folder on the way does not exist
    kFailed,         // any other failure
};

// Creates one folder (its parent must exist).
[[nodiscard]] MakeFolderResult MakeFolder(const char* path);

// True when the file system holds a file or folder at path, told by its attributes and never by
// opening it, so that a file another program holds is there all the same. True as well when the
// file system cannot tell (the path may be there); false only when it says nothing is there.
bool FileIsThere(const char* path);

// True when path is a file: neither a folder nor a link (on Windows any reparse point), which is
// not followed.
bool IsPlainFile(const char* path);

// Removes an empty folder (a link itself, never what it points to). Returns false when it is not
// there, not empty, or the removal failed.
bool RemoveEmptyFolder(const char* path);

// Deletes a file (never a folder). Returns false when there was nothing to delete or it failed.
bool DeleteFileAt(const char* path);

// Sets a file's creation (where the platform keeps one) and last-write times to an MS-DOS date
// and time in local time (date in the high 16 bits, time in the low 16, as ZIP entries store
// them); the last-access time is left as it is. Returns false when the file cannot be changed or
// the date is not valid.
bool SetFileDosTime(const char* path, uint32_t dosDateTime);

// A name found in a folder. A symbolic link (on Windows any reparse point: a link or a junction)
// is reported as a link, neither file nor folder, whatever it points to.
struct FolderEntry {
    std::string name;
    bool isFolder = false;
    bool isLink = false;
};

// Lists the names in a folder ("." and ".." left out) into out, in no particular order. Returns
// false (out emptied) when the folder cannot be read.
[[nodiscard]] bool ListFolder(const char* path, std::vector<FolderEntry>& out);
