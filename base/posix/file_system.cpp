// Folder creation and listing, file deletion and file times on POSIX systems.
#include "base/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

MakeFolderResult MakeFolder(const char* path) {
    // The mode 0777 is narrowed by the process umask.
    if (mkdir(path, 0777) == 0) return MakeFolderResult::kCreated;
    // EEXIST also covers a file of that name, not only a folder.
    if (errno == EEXIST) return MakeFolderResult::kExists;
    if (errno == ENOENT) return MakeFolderResult::kNoParent;
    return MakeFolderResult::kFailed;
}

bool FileIsThere(const char* path) {
    struct stat info {};
    if (stat(path, &info) == 0) return true;
    // Only errors saying the path is absent count as absent. Others, such as EACCES, answer true
    // because the path may be there.
    return errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG;
}

// unlink refuses folders, so only a non-folder entry is removed.
bool DeleteFileAt(const char* path) { return unlink(path) == 0; }

bool IsPlainFile(const char* path) {
    struct stat info {};
    // lstat does not follow links, so a link to a file is not a plain file.
    return lstat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool RemoveEmptyFolder(const char* path) { return rmdir(path) == 0; }

bool SetFileDosTime(const char* path, uint32_t dosDateTime) {
    const unsigned date = dosDateTime >> 16, time = dosDateTime & 0xFFFF;
    std::tm tm{};
    // The DOS date holds the years since 1980 in bits 9 to 15, the month in bits 5 to 8 and the
    // day in bits 0 to 4. tm_year counts from 1900, hence the +80.
    tm.tm_year = int((date >> 9) & 0x7F) + 80;
    tm.tm_mon = int((date >> 5) & 0x0F) - 1;
    tm.tm_mday = int(date & 0x1F);
    tm.tm_hour = int((time >> 11) & 0x1F);
    tm.tm_min = int((time >> 5) & 0x3F);
    // The DOS time stores seconds halved, so a field of 29 gives 58 seconds.
    tm.tm_sec = int(time & 0x1F) * 2;
    // A value of -1 lets mktime decide whether daylight saving applies to this local time.
    tm.tm_isdst = -1;
    // mktime would silently normalise out-of-range fields, such as month 13 into the next year, so
    // those fields are refused first.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59)
        return false;
    const std::time_t when = std::mktime(&tm);
    if (when == std::time_t(-1)) return false;
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // last access stays
    times[1].tv_sec = when;
    times[1].tv_nsec = 0;
    // With flags 0, a symbolic link is followed and its target's times change.
    return utimensat(AT_FDCWD, path, times, 0) == 0;
}

bool ListFolder(const char* path, std::vector<FolderEntry>& out) {
    out.clear();
    DIR* folder = opendir(path);
    if (!folder) return false;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        // Each entry is checked by its full path with lstat, so links are reported as links rather
        // than as their targets.
        const std::string full = std::string(path) + "/" + name;
        // If any entry cannot be checked, the whole listing fails and out is emptied.
        if (lstat(full.c_str(), &info) != 0) {
            closedir(folder);
            out.clear();
            return false;
        }
        const bool link = S_ISLNK(info.st_mode);
        out.push_back(FolderEntry{name, !link && S_ISDIR(info.st_mode), link});
    }
    closedir(folder);
    return true;
}
