// The scanner and the text builder of the data tables.
#include "gameplay/tables_text.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/big5.h"
#include "base/file_io.h"
#include "base/file_system.h"
#include "media/error_log.h"

namespace {
// The limits are held in 64 bits so that number() can hold a digit run at kIntMax + 1 and still
// tell "-2147483648", which fits, from "2147483648", which does not.
constexpr int64_t kIntMax = 2147483647;
constexpr int64_t kIntMin = -kIntMax - 1;

int CountLines(const std::string& text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

// Set while ReadTableFile's loader runs: becomes true when a scan leaves out some of the file.
bool* g_readLeavesOut = nullptr;
}  // namespace

// The scanner keeps the data pointer, so the bytes must stay valid for as long as it reads.
TableScanner::TableScanner(const char* file, const char* reader, const uint8_t* data, size_t size)
    : file_(file), reader_(reader), data_(data), size_(size) {}

// Counts each line feed it passes, so that messages name the right line. It moves on even after a
// failure, but every read that follows returns at once.
void TableScanner::skipSpace() {
    while (pos_ < size_ && IsTableSpace(data_[pos_])) {
        if (data_[pos_] == '\n') ++line_;
        ++pos_;
    }
}

// Stops at the end of the data when the last line has no line feed.
void TableScanner::skipLine() {
    if (!ok_) return;
    while (pos_ < size_) {
        if (data_[pos_++] == '\n') {
            ++line_;
            return;
        }
    }
}

// out is 0 on every failure, and pos_ moves only on success. A sign with no digit after it, such
// as "-x", fails as "number expected" with the position still before the sign.
bool TableScanner::number(int& out, const char* column) {
    out = 0;
    if (!ok_) return false;
    skipSpace();
    if (pos_ >= size_) return fail("%s expected, end of file", column);
    size_t p = pos_;
    bool negative = false;
    if (p < size_ && (data_[p] == '+' || data_[p] == '-')) negative = data_[p++] == '-';
    size_t digits = p;
    int64_t value = 0;
    bool inRange = true;
    for (; p < size_ && data_[p] >= '0' && data_[p] <= '9'; ++p) {
        value = value * 10 + (data_[p] - '0');
        // Holding the sum at 2147483648 keeps "-2147483648" in range once negated, while
        // "2147483648" or a longer run such as "99999999999" fails below.
        if (value > kIntMax + 1) {  // held there: long digit runs must not overflow the sum
            inRange = false;
            value = kIntMax + 1;
        }
    }
    if (p == digits) return fail("number expected for %s", column);
    if (negative) value = -value;
    if (!inRange || value > kIntMax || value < kIntMin) return fail("number out of range for %s", column);
    pos_ = p;
    out = int(value);
    return true;
}

// A token always holds at least one byte, because white space has been skipped and the end was not
// reached.
bool TableScanner::token(std::string_view& out, const char* column) {
    out = {};
    if (!ok_) return false;
    skipSpace();
    if (pos_ >= size_) return fail("%s expected, end of file", column);
    size_t start = pos_;
    while (pos_ < size_ && !IsTableSpace(data_[pos_])) ++pos_;
    out = std::string_view(reinterpret_cast<const char*>(data_ + start), pos_ - start);
    return true;
}

// The field is cleared first, so it is empty after a failure and NUL-padded after a short text. A
// cut is detected by comparing the bytes kept with the token's length.
bool TableScanner::text(char* field, size_t cap, const char* column) {
    std::memset(field, 0, cap);
    std::string_view t;
    if (!token(t, column)) return false;
    std::string copy(t);  // a NUL inside the token ends the text, as it would in C
    if (std::strcmp(copy.c_str(), "#") == 0) return true;
    CopyBig5Field(field, cap, copy.c_str());
    size_t kept = std::strlen(field);
    if (kept < t.size()) note("%s cut to %d bytes", column, int(kept));
    return true;
}

// out is not lowered to capacity, so the reader still reads every row and drops the extras. For
// example, 305 rows against 300 gives a note, and rows 300 to 304 are read and thrown away.
bool TableScanner::count(int& out, int capacity, const char* what) {
    if (!number(out, what)) return false;
    if (out < 0) return fail("%s %d below 0", what, out);
    if (out > capacity) note("%s %d above %d, the first %d kept", what, out, capacity, capacity);
    return true;
}

// A detail longer than 511 bytes is truncated by vsnprintf.
void TableScanner::report(const char* format, va_list args) {
    char detail[512];
    std::vsnprintf(detail, sizeof detail, format, args);
    LogErrorf("%s line %d: %s in %s()", file_, line_, detail, reader_);
}

// Only the first failure is logged; later ones return false without a message.
bool TableScanner::fail(const char* format, ...) {
    if (!ok_) return false;
    va_list args;
    va_start(args, format);
    report(format, args);
    va_end(args);
    ok_ = false;
    return false;
}

// The scan goes on. The flag set here is what ReadTableFile records as "was read in part".
void TableScanner::note(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report(format, args);
    va_end(args);
    if (g_readLeavesOut) *g_readLeavesOut = true;
}

void TableScanner::noteTrailing() {
    if (!ok_) return;
    skipSpace();
    if (pos_ < size_) note("text after the last row ignored");
}

// The first va_list is used up by the first vsnprintf, so a result that does not fit starts it
// again. For example, a 1500-byte line is formatted into 1501 bytes and only the 1500 text bytes
// are appended.
void TableWriter::printf(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        fail("formatting failed");
        return;
    }
    if (size_t(n) < sizeof buffer) {
        out_.append(buffer, size_t(n));
    } else {
        std::string longer(size_t(n) + 1, '\0');
        va_start(args, format);
        std::vsnprintf(&longer[0], longer.size(), format, args);
        va_end(args);
        out_.append(longer, 0, size_t(n));
    }
}

// The NUL search stops at cap, so a field filled to the end, such as a 20-byte name with no NUL,
// gives all 20 bytes.
std::string TableWriter::text(const char* field, size_t cap, const char* column) {
    const void* end = std::memchr(field, 0, cap);
    size_t n = end ? size_t(static_cast<const char*>(end) - field) : cap;
    if (n == 0) return "#";
    if (n == 1 && field[0] == '#') {
        fail("%s \"#\" would read back as an empty text", column);
        return "#";
    }
    for (size_t i = 0; i < n; ++i) {
        if (IsTableSpace(uint8_t(field[i]))) {
            fail("%s \"%.*s\" holds white space", column, int(n), field);
            return "#";
        }
    }
    return std::string(field, n);
}

namespace {
// The paths whose file the last read found there and did not take whole, with why: unreadable
// (held by another program, a read error) or refused, the table in memory holds none of its
// rows; read in part, it lacks what the read left out. Writing the table would replace the file
// with less than it holds.
std::map<std::string, const char*>& KeptTableFiles() {
    // A function-local static, built on first use.
    static std::map<std::string, const char*> paths;
    return paths;
}
}  // namespace

// Reports the line that CountLines gives for the text built so far, and only for the first
// failure.
bool TableWriter::fail(const char* format, ...) {
    if (!ok_) return false;
    char detail[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(detail, sizeof detail, format, args);
    va_end(args);
    LogErrorf("%s line %d: %s in %s(); table not written", path_, CountLines(out_), detail, writer_);
    ok_ = false;
    return false;
}

// A kept path whose file has since gone no longer blocks the write.
bool TableWriter::commit() {
    if (!ok_) return false;
    const auto kept = KeptTableFiles().find(path_);
    if (kept != KeptTableFiles().end() && FileIsThere(path_)) {
        LogErrorf("%s %s when last read; table not written in %s()", path_, kept->second, writer_);
        return false;
    }
    if (!WriteWholeFile(path_, out_.data(), out_.size())) {
        LogErrorf("%s file create error in %s()", path_, writer_);
        return false;
    }
    return true;
}

int TableWriter::count(int value, int capacity, const char* what) {
    if (value >= 0 && value <= capacity) return value;
    fail("%s %d outside 0 to %d", what, value, capacity);
    return 0;
}

// g_readLeavesOut points at leftOut only while load runs, so notes from scans outside a read mark
// nothing.
bool ReadTableFile(const char* path, const char* reader, bool (*load)(const char*, const uint8_t*, size_t)) {
    std::vector<uint8_t> bytes;
    const bool read = ReadWholeFile(path, bytes);
    bool loaded = false, leftOut = false;
    if (!read) {
        LogErrorf("%s file open error in %s()", path, reader);
    } else {
        g_readLeavesOut = &leftOut;
        loaded = load(path, bytes.data(), bytes.size());
        g_readLeavesOut = nullptr;
    }
    // Why the writers must keep the file; none when the read took it whole or found nothing there.
    const char* why = nullptr;
    // A load with no notes, or a file not there, clears the record. A load with notes becomes "was
    // read in part". A file that is there but failed becomes "was refused" when its bytes were
    // read and the load refused them, and "could not be read" otherwise.
    if (loaded)
        why = leftOut ? "was read in part" : nullptr;
    else if (FileIsThere(path))
        why = read ? "was refused" : "could not be read";
    if (why)
        KeptTableFiles()[path] = why;
    else
        KeptTableFiles().erase(path);
    return loaded;
}
