// Bounded little-endian reader over a byte view, for every reader of the game's file formats.
#pragma once
#include <cstdint>
#include <cstring>

// A view of bytes with a read position. Every read checks the bytes that remain; a read past the
// end fails, leaves the output zeroed and marks the reader failed for good, so a parser may read a
// whole record and test ok() once at the end.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    bool ok() const { return ok_; }
    size_t size() const { return size_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
    bool atEnd() const { return remaining() == 0; }
    const uint8_t* current() const { return data_ + pos_; }

    // Reads n raw bytes into out; on failure out is zeroed.
    bool bytes(void* out, size_t n) {
        if (!take(n)) {
            if (n) std::memset(out, 0, n);
            return false;
        }
        if (n) std::memcpy(out, data_ + pos_ - n, n);
        return true;
    }
    uint8_t u8() { uint8_t v = 0; bytes(&v, 1); return v; }
    uint16_t u16() { uint8_t b[2]; bytes(b, 2); return uint16_t(b[0] | (b[1] << 8)); }
    uint32_t u32() {
        uint8_t b[4]; bytes(b, 4);
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    int16_t i16() { return int16_t(u16()); }
    int32_t i32() { return int32_t(u32()); }
    bool skip(size_t n) { return take(n); }

    // Moves to an absolute offset inside the view.
    bool seek(size_t offset) {
        if (!ok_ || offset > size_) return fail();
        pos_ = offset;
        return true;
    }
    // Hands out the next n bytes as a reader of their own and moves past them.
    ByteReader child(size_t n) {
        if (!take(n)) return failedReader();
        return ByteReader(data_ + pos_ - n, n);
    }
    // A reader of n bytes at an absolute offset, without moving this one.
    ByteReader at(size_t offset, size_t n) const {
        if (!ok_ || offset > size_ || n > size_ - offset) return failedReader();
        return ByteReader(data_ + offset, n);
    }
    bool fail() { ok_ = false; return false; }

private:
    static ByteReader failedReader() { ByteReader r; r.ok_ = false; return r; }
    bool take(size_t n) {
        if (!ok_ || n > size_ - pos_) return fail();
        pos_ += n;
        return true;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool ok_ = true;
};
