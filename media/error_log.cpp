// "error.log" and the small file utilities beside it.
#include "media/error_log.h"

#include <cstdarg>

#include "base/file_io.h"

FILE* g_errorLog = nullptr;

namespace {
bool g_logIsOurFile = false;  // "error.log", opened here; else a stream of LogErrorsTo
const char* g_logLineEnd = "\r\n";

void CloseOpenLog() {
    if (g_errorLog && g_logIsOurFile) std::fclose(g_errorLog);
    g_errorLog = nullptr;
}
}  // namespace

void OpenErrorLog() {
    CloseOpenLog();  // a second opening starts the file afresh
    // Binary mode keeps the CR LF line ends exactly as written.
    g_errorLog = std::fopen("error.log", "w+b");
    // Set even when fopen fails; CloseOpenLog tests the stream first, so nothing is closed.
    g_logIsOurFile = true;
    g_logLineEnd = "\r\n";
    if (!g_errorLog) return;
    std::fputs("Log error start", g_errorLog);
    std::fflush(g_errorLog);
}

void LogErrorsTo(FILE* stream) {
    CloseOpenLog();
    // The stream stays the caller's: with g_logIsOurFile false, CloseOpenLog only forgets it and
    // never closes it.
    g_errorLog = stream;
    g_logIsOurFile = false;
    g_logLineEnd = "\n";
}

void LogError(const char* message) {
    if (!g_errorLog) return;
    // Flushed after each line, so the file holds every report as soon as it is made.
    std::fprintf(g_errorLog, "%s%s", message, g_logLineEnd);
    std::fflush(g_errorLog);
}

void LogErrorf(const char* format, ...) {
    if (!g_errorLog) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the text to fit the 1024-byte buffer and terminates it.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LogError(text);
}

void CloseErrorLog() {
    // Only the file opened here gets the closing marker; a caller's stream gets none.
    if (g_errorLog && g_logIsOurFile) std::fputs("Log error End", g_errorLog);
    CloseOpenLog();
}

namespace {
// Copies the whole of path to out in blocks of 1024 bytes and a remainder.
bool AppendFile(AtomicFileWriter& out, const char* path, const char* openError) {
    FILE* in = std::fopen(path, "r+b");
    if (!in) {
        std::printf("%s", openError);
        return false;
    }
    bool ok = true;
    char block[1024];
    for (;;) {
        // A short read is not an error by itself; the loop ends when fread returns 0, at end of
        // file or on a read error, and ferror then tells the two apart.
        size_t got = std::fread(block, 1, sizeof block, in);
        if (got == 0) break;
        if (!out.write(block, got)) { ok = false; break; }
    }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    return ok;
}
}  // namespace

void JoinFiles(const char* first, const char* second, const char* target) {
    // The writer holds the new contents until commit, so every early return leaves an existing
    // target unchanged.
    AtomicFileWriter out(target);
    if (!out.isOpen()) {
        std::printf("open file Error tarfn");
        return;
    }
    if (!AppendFile(out, first, "Error open file fn1")) return;
    if (!AppendFile(out, second, "Error open file fn2")) return;
    if (!out.commit()) std::printf("open file Error tarfn");
}

void DumpWordsToLog(int width, int height, const uint16_t* words) {
    if (!g_errorLog || !words) return;
    std::fputs("\r\n\r\n", g_errorLog);
    for (int y = 0; y < height; ++y) {
        // Words are read row by row with width as the stride, so words must hold width x height
        // entries.
        for (int x = 0; x < width; ++x) std::fprintf(g_errorLog, " %5x", unsigned(words[x + width * y]));
        std::fputs("\r\n", g_errorLog);
    }
    std::fputs("\r\n\r\n", g_errorLog);
    std::fflush(g_errorLog);
}

void DumpWordsToFile(const char* path, const uint16_t* words, int stride, int left, int top, int right, int bottom) {
    if (!words) return;
    FILE* f = std::fopen(path, "w+b");
    if (!f) return;
    std::fputs("\n", f);
    for (int y = top; y < bottom; ++y) {
        // Each row starts at stride x y, so the rectangle can lie anywhere inside a wider buffer.
        for (int x = left; x < right; ++x) std::fprintf(f, "%4x ", unsigned(words[x + stride * y]));
        std::fputs("\n", f);
    }
    std::fclose(f);
}
