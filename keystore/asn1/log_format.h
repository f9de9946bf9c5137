// The key store's log formatters: each builds one entry and hands it to WriteLog when the debug
// level is above its threshold; and WriteTrace, the thread-stamped trace of signature checks.
#pragma once
#include <cstdint>

// Level > 0: "%s >> %s failed\n" (where, what).
void LogFailure(int level, const char* what, const char* where, const char* path);
// Level > 0: "%s >> %s\n" (where, message).
void LogMessage(int level, const char* message, const char* where, const char* path);
// Level > 0: "%s >> %s failed, Error code is %d\n" (where, what, code).
void LogFailureCode(int level, const char* what, int code, const char* where, const char* path);
// Level > 0: "%s >> %s\n" (where, what), followed above level 2 by
// "%s is %d & %s is %d\n" (name1, value1, name2, value2).
void LogCompare(int level, const char* what, const char* name1, int value1, const char* name2, int value2,
                const char* where, const char* path);
// Level > 2: "%s >> %s, Error Message is %s\nObject is %s\n" (where, what, the codec failure's
// message and object path).
void LogCodecError(int level, const char* what, const char* message, const char* object, const char* where,
                   const char* path);
// Level > 2: "%s >> alloc memory for %s failed, the req size is %d\n" (where, what, size).
void LogAllocFailure(int level, const char* what, int size, const char* where, const char* path);
// Level > 3: "%s\n%s : %s\n" (where, label, text).
void LogValue(int level, const char* label, const char* text, const char* where, const char* path);
// Level > 3: "%s\n%s : %s\n" (where, label, the data as upper-case hexadecimal).
void LogHex(int level, const char* label, const uint8_t* data, int length, const char* where, const char* path);

// When path is given and not empty, appends "(%X) %s\n%s" (the calling thread's identifier, the
// local time as "%04d/%02d/%02d %02d:%02d:%02d.%03d", the message cut at 4095 characters).
void WriteTrace(const char* path, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
