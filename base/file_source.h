// Where a reader's bytes come from: a file opened for reading, or a file image held in memory.
#pragma once
#include <cstdint>
#include <cstdio>

class FileSource {
public:
    // Opens path for reading ("rb"); the file is closed when the source goes.
    explicit FileSource(const char* path);
    // Reads size bytes at data in place; data must outlive the source. Null data opens nothing.
    FileSource(const uint8_t* data, size_t size);
    ~FileSource();
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool isOpen() const { return file_ || data_; }
    // The length in bytes; false when unknown.
    [[nodiscard]] bool length(uint64_t& out);
    // Reads n bytes at offset; false when fewer are there.
    [[nodiscard]] bool read(uint64_t offset, void* out, size_t n);

private:
    std::FILE* file_ = nullptr;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};
