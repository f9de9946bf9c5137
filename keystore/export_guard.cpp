// The log line of a failure caught at an export's boundary.
#include "keystore/export_guard.h"

#include <atomic>

#include "keystore/log_file.h"

namespace {
// Counts every export call begun; being atomic, calls running on several threads at once are each
// counted once.
std::atomic<unsigned long> g_exportCalls{0};
}  // namespace

void CountExportCall() noexcept { ++g_exportCalls; }

unsigned long ExportCallsBegun() noexcept { return g_exportCalls; }

void LogExportFailure(const char* label, const char* what) noexcept {
    if (DebugLevel() >= 1) WriteLog(LogPath(), "%s >> %s failed\n", label, what);
}

void LogEscapedCodecFailure(const char* label, const EXCEPTION_HANDLE* failure) noexcept {
    // A null failure is logged with the same "memory allocation" text that a std::bad_alloc caught
    // at the boundary gets.
    if (!failure) {
        LogExportFailure(label, "memory allocation");
        return;
    }
    // The codec's message and object path are written only at debug level 1 and above, like every
    // other boundary log line.
    if (DebugLevel() >= 1)
        WriteLog(LogPath(), "%s >> a decoding or encoding step failed, Error Message is %s\nObject is %s\n", label,
                 failure->Message(), failure->Object());
}
