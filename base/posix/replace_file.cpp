// File replacement on POSIX systems: rename is atomic.
#include "base/file_io.h"

#include <cstdio>

bool ReplaceFileWith(const char* source, const char* target) { return std::rename(source, target) == 0; }
