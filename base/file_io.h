// Whole-file reads and writes that never leave a half-written file behind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Reads the whole file into out. Fails (out emptied) when the file cannot be opened or read, or
// when it is larger than maxBytes; its length is checked before anything is allocated.
[[nodiscard]] bool ReadWholeFile(const char* path, std::vector<uint8_t>& out, size_t maxBytes = 256u << 20);

// Writes a file through a temporary file in the same folder ("<path>.tmp"); commit() renames it
// over path only when every write succeeded. Destroying an uncommitted writer removes the
// temporary file, so a failed write keeps the old file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const char* path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // The stream to write to; null when the temporary file could not be created.
    FILE* stream() { return file_; }
    bool write(const void* data, size_t n);
    bool printf(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Flushes, closes and renames over the target. Returns false (old file kept) on any failure.
    [[nodiscard]] bool commit();

private:
    std::string path_;
    std::string tempPath_;
    FILE* file_ = nullptr;
    bool failed_ = false;
};

// Writes data to path through AtomicFileWriter.
[[nodiscard]] bool WriteWholeFile(const char* path, const void* data, size_t n);

// Replaces target with source (both on one volume: a rename), atomically where the platform can.
[[nodiscard]] bool ReplaceFileWith(const char* source, const char* target);
