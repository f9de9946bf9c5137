// Quarlock's debug level, log path and log-file writer.
#include "keystore/log_file.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "keystore/asn1/large_list_trace.h"
#include "keystore/orbdex/orbdex.h"

namespace {

// Messages longer than this are cut by vsnprintf; the buffer adds one byte for the terminator.
constexpr size_t kMaxMessage = 4095;
// The large-list trace is capped at 1 << 20 bytes, that is 1 MiB.
constexpr int64_t kMaxLargeListTrace = 1 << 20;

// The large-list trace goes beside the log file, at the levels that dump values.
void ConfigureLargeListTrace(int level, const char* logPath) {
    // Below LOG_TRACE_LEVEL the large-list trace is switched off.
    if (level < LOG_TRACE_LEVEL) {
        SetLargeListTrace(nullptr, 0);
        return;
    }
    std::string path = logPath;
    size_t slash = path.find_last_of("/\\");
    // Example: "logs/q.log" gives "logs/large.log". A path with neither "/" nor "\" gives plain
    // "large.log".
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "large.log";
    SetLargeListTrace(path.c_str(), kMaxLargeListTrace);
}

int g_debugLevel = -1;
char g_logPath[ORBDEX_PATH_SIZE] = "";

}  // namespace

void InitDebugLevel() {
    // A negative level from Orbdex leaves the level unfetched, so the next call asks again.
    if (g_debugLevel >= 0) return;
    int level = -1;
    char path[ORBDEX_PATH_SIZE] = "";
    ORBDEX_GetDebug(&level, path);
    // Forces a terminator, whatever Orbdex wrote into the buffer.
    path[ORBDEX_PATH_SIZE - 1] = 0;
    std::memcpy(g_logPath, path, sizeof g_logPath);
    g_debugLevel = level;
    ConfigureLargeListTrace(level, g_logPath);
}

int DebugLevel() { return g_debugLevel; }

const char* LogPath() { return g_logPath; }

void ForgetDebugLevel() {
    g_debugLevel = -1;
    g_logPath[0] = 0;
    SetLargeListTrace(nullptr, 0);
}

void WriteLog(const char* path, const char* format, ...) {
    if (!path || !*path || !format) return;
    char message[kMaxMessage + 1];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // A formatting error still writes the entry, with its stamp and an empty message.
    if (length < 0) message[0] = 0;

    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char stamp[32] = "";
    // When localtime fails, the stamp stays empty.
    if (local) std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", local);

    FILE* file = std::fopen(path, "a");
    if (!file) return;
    std::fprintf(file, "%s at %s\n%s", "Quarlock", stamp, message);
    std::fclose(file);
}
