// FileSource: a file or a file image, read by offset.
#include "base/file_source.h"

#include <climits>
#include <cstddef>
#include <cstring>

FileSource::FileSource(const char* path) : file_(path ? std::fopen(path, "rb") : nullptr) {}

// Null data forces a size of 0, so isOpen is false and every read fails.
FileSource::FileSource(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

FileSource::~FileSource() {
    if (file_) std::fclose(file_);
}

bool FileSource::length(uint64_t& out) {
    if (!file_) {
        out = size_;
        return data_ != nullptr;
    }
    // Measuring a file moves its position to the end. This is harmless because read always seeks
    // before reading.
    if (std::fseek(file_, 0, SEEK_END) != 0) return false;
    long size = std::ftell(file_);
    if (size < 0) return false;
    out = uint64_t(size);
    return true;
}

bool FileSource::read(uint64_t offset, void* out, size_t n) {
    if (!file_) {
        // The test is written as n > size_ - offset after offset <= size_ is known, so the sum
        // cannot overflow.
        if (!data_ || offset > size_ || n > size_ - offset) return false;
        if (n) std::memcpy(out, data_ + offset, n);
        return true;
    }
    // An offset past LONG_MAX cannot be passed to fseek, so it fails instead of wrapping.
    if (offset > uint64_t(LONG_MAX) || std::fseek(file_, long(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, n, file_) == n;
}
