// File replacement on Windows: MoveFileEx replaces an existing target.
#include "base/file_io.h"

#include <windows.h>

bool ReplaceFileWith(const char* source, const char* target) {
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
