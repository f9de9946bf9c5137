// Whole-file reads and atomic writes.
#include "base/file_io.h"

#include <cstdarg>

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    // A file longer than maxBytes is refused before anything is allocated for it.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        // ftell can fail and return -1. The size check is then skipped, and the read loop below
        // still enforces maxBytes.
        long length = std::ftell(f);
        if (length >= 0 && uint64_t(length) > maxBytes) {
            std::fclose(f);
            return false;
        }
        if (length > 0) out.reserve(size_t(length));
    }
    // The read starts from the beginning whether or not the seek to the end succeeded.
    std::rewind(f);
    bool ok = true;
    uint8_t block[65536];
    for (;;) {
        size_t got = std::fread(block, 1, sizeof block, f);
        if (got == 0) break;
        // If the data grows past maxBytes while it is read, for example because the file grew
        // after the length check, the whole read fails.
        if (out.size() + got > maxBytes) { ok = false; break; }
        out.insert(out.end(), block, block + got);
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    // On any failure out is left empty and never holds part of the file.
    if (!ok) out.clear();
    return ok;
}

// The temporary file sits beside the target, so the final rename stays on one volume.
AtomicFileWriter::AtomicFileWriter(const char* path) : path_(path), tempPath_(std::string(path) + ".tmp") {
    file_ = std::fopen(tempPath_.c_str(), "wb");
    if (!file_) failed_ = true;
}

// A writer that still holds its file was never committed. The temporary file is closed and
// deleted, and the target stays as it was.
AtomicFileWriter::~AtomicFileWriter() {
    if (file_) {
        std::fclose(file_);
        std::remove(tempPath_.c_str());
    }
}

bool AtomicFileWriter::write(const void* data, size_t n) {
    // Once a write has failed, every later write is refused, so failed_ stays set until commit
    // reports it.
    if (!file_ || failed_) return false;
    if (n && std::fwrite(data, 1, n, file_) != n) failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::printf(const char* format, ...) {
    if (!file_ || failed_) return false;
    va_list args;
    va_start(args, format);
    if (std::vfprintf(file_, format, args) < 0) failed_ = true;
    va_end(args);
    return !failed_;
}

bool AtomicFileWriter::commit() {
    if (!file_) return false;
    // Buffered data can fail only at flush or close, so both are checked before the rename.
    if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    // The pointer is cleared so the destructor does not close the file again. A second commit
    // returns false.
    file_ = nullptr;
    if (failed_ || !ReplaceFileWith(tempPath_.c_str(), path_.c_str())) {
        std::remove(tempPath_.c_str());
        return false;
    }
    return true;
}

bool WriteWholeFile(const char* path, const void* data, size_t n) {
    AtomicFileWriter w(path);
    // If the write fails, commit is not called, and the destructor deletes the temporary file.
    return w.write(data, n) && w.commit();
}
