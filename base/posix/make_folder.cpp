// Making a folder on POSIX systems.
#include <sys/stat.h>

#include "base/file_io.h"

bool MakeFolder(const char* path) {
    struct stat st;
    if (stat(path, &st) == 0) return S_ISDIR(st.st_mode);
    return mkdir(path, 0777) == 0;
}
