// The text layer of the data tables: a scanner with the formatted-read rules the table files are
// written for ("%d", "%s", white space, caption lines), and the text builder of the writers.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__GNUC__)
#define VELMORA_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define VELMORA_PRINTF(f, a)
#endif

// Reads a table's text. Every read checks what remains; the first failure is reported to
// "error.log" as "<file> line <n>: <what> in <reader>()" and fails the scan for good, so a reader
// may read a whole table and test ok() once.
class TableScanner {
public:
    // file names the table in messages, reader the reading function.
    TableScanner(const char* file, const char* reader, const uint8_t* data, size_t size);

    bool ok() const { return ok_; }
    int line() const { return line_; }

    // Skips the rest of the current line through its line feed (a caption line).
    void skipLine();
    // Skips white space, line ends included: the "\n" that ends a format.
    void skipSpace();
    // "%d": skips white space and reads a decimal int; fails unless one in int's range follows.
    bool number(int& out, const char* column);
    // "%s": skips white space and reads one blank-separated token.
    bool token(std::string_view& out, const char* column);
    // A token into a text field of cap bytes: NUL-terminated, "#" read as an empty text, a longer
    // token cut at a character boundary (and reported).
    bool text(char* field, size_t cap, const char* column);
    template <size_t N>
    bool text(char (&field)[N], const char* column) { return text(field, N, column); }
    // A row count: fails when negative; above capacity it reports that only the first capacity
    // rows are kept (the reader still reads the others).
    bool count(int& out, int capacity, const char* what);

    // Reports a failure at the current line and fails the scan. Returns false.
    bool fail(const char* format, ...) VELMORA_PRINTF(2, 3);
    // Reports, at the current line and without failing, text of the file the table leaves out (a
    // text cut, rows beyond a capacity, text after the last row).
    void note(const char* format, ...) VELMORA_PRINTF(2, 3);
    // Reports text left after the last row.
    void noteTrailing();

private:
    void report(const char* format, va_list args);

    const char* file_;
    const char* reader_;
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    int line_ = 1;
    bool ok_ = true;
};

// Builds a table's text and writes it through a temporary file, so that a failed write keeps
// the old file. Failures are reported to "error.log" as "<file> ...: <what> in <writer>()".
class TableWriter {
public:
    TableWriter(const char* path, const char* writer) : path_(path), writer_(writer) {}

    void printf(const char* format, ...) VELMORA_PRINTF(2, 3);
    // The token that stands for a text field when it is read back: "#" for an empty text. A text
    // holding white space would not read back as one token, and a text "#" would read back empty,
    // so either fails the table.
    std::string text(const char* field, size_t cap, const char* column);
    template <size_t N>
    std::string text(const char (&field)[N], const char* column) { return text(field, N, column); }
    // A row count to write: count itself when it lies in 0 to capacity, else 0 with the table
    // failed (memory that no reader could have produced).
    int count(int value, int capacity, const char* what);
    // Reports a failure at the line being written; the table will not be written. Returns false.
    bool fail(const char* format, ...) VELMORA_PRINTF(2, 3);
    // Writes the file. False, with the old file kept, when the table failed, the file could not
    // be written, or the last read of the file (ReadTableFile) could not read it, refused it or
    // left some of it out while it is still there.
    [[nodiscard]] bool commit();

    const std::string& contents() const { return out_; }

private:
    const char* path_;
    const char* writer_;
    std::string out_;
    bool ok_ = true;
};

// Reads the whole file at path and hands it to load; a file that cannot be read is reported
// ("<path> file open error in <reader>()") and gives false. A file there (FileIsThere) that
// cannot be read (held by another program, a read error) or loaded is remembered as kept from
// the writers, and one loaded with a note (TableScanner::note) as read in part, until a later
// read loads it whole or finds it gone.
bool ReadTableFile(const char* path, const char* reader, bool (*load)(const char*, const uint8_t*, size_t));

// True for the bytes that "%s" and "%d" treat as white space.
inline bool IsTableSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
