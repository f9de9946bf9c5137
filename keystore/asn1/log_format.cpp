// The log formatters over WriteLog, and WriteTrace.
#include "keystore/asn1/log_format.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "keystore/log_file.h"

// Failures, messages and comparisons log above level 0, codec and allocation details above 2, and
// values and hex dumps above 3.
void LogFailure(int level, const char* what, const char* where, const char* path) {
    if (level > 0) WriteLog(path, "%s >> %s failed\n", where, what);
}

void LogMessage(int level, const char* message, const char* where, const char* path) {
    if (level > 0) WriteLog(path, "%s >> %s\n", where, message);
}

void LogFailureCode(int level, const char* what, int code, const char* where, const char* path) {
    if (level > 0) WriteLog(path, "%s >> %s failed, Error code is %d\n", where, what, code);
}

void LogCompare(int level, const char* what, const char* name1, int value1, const char* name2, int value2,
                const char* where, const char* path) {
    if (level <= 0) return;
    char detail[600] = "";
    // Below level 3 the detail stays empty, so only the title line is written.
    if (level > 2) std::snprintf(detail, sizeof detail, "%s is %d & %s is %d\n", name1, value1, name2, value2);
    WriteLog(path, "%s >> %s\n%s", where, what, detail);
}

void LogCodecError(int level, const char* what, const char* message, const char* object, const char* where,
                   const char* path) {
    if (level > 2) WriteLog(path, "%s >> %s, Error Message is %s\nObject is %s\n", where, what, message, object);
}

void LogAllocFailure(int level, const char* what, int size, const char* where, const char* path) {
    if (level > 2) WriteLog(path, "%s >> alloc memory for %s failed, the req size is %d\n", where, what, size);
}

void LogValue(int level, const char* label, const char* text, const char* where, const char* path) {
    if (level > 3) WriteLog(path, "%s\n%s : %s\n", where, label, text);
}

void LogHex(int level, const char* label, const uint8_t* data, int length, const char* where, const char* path) {
    if (level <= 3) return;
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Two characters per octet; a non-positive length gives an empty text.
    hex.reserve(size_t(length > 0 ? length : 0) * 2);
    for (int i = 0; i < length; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 15];
    }
    WriteLog(path, "%s\n%s : %s\n", where, label, hex.c_str());
}

void WriteTrace(const char* path, const char* format, ...) {
    // A null or empty path writes nothing.
    if (!path || !path[0]) return;
    char message[4096];
    va_list args;
    va_start(args, format);
    // Messages longer than 4095 characters are cut.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Milliseconds within the second are taken from the same clock reading as the seconds, so the
    // two agree.
    int millis = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    // The result of localtime is copied at once, since it points to storage a later call reuses.
    std::tm local = *std::localtime(&seconds);
    // The thread id is hashed and narrowed to unsigned, used only to label lines.
    unsigned thread = unsigned(std::hash<std::thread::id>()(std::this_thread::get_id()));
    FILE* f = std::fopen(path, "a");
    if (!f) return;
    // Each entry is a header line of thread id and local time, then the message, which supplies
    // its own newline.
    std::fprintf(f, "(%X) %04d/%02d/%02d %02d:%02d:%02d.%03d\n%s", thread, local.tm_year + 1900, local.tm_mon + 1,
                 local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis, message);
    std::fclose(f);
}
