// The log line of a failure caught at an export's boundary.
#include "keystore/export_guard.h"

#include "keystore/log_file.h"

void LogExportFailure(const char* label, const char* what) noexcept {
    if (DebugLevel() >= 1) WriteLog(LogPath(), "%s >> %s failed\n", label, what);
}
