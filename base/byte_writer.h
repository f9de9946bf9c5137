// Little-endian byte builder for the writers of the game's file formats.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteWriter {
public:
    std::vector<uint8_t>& data() { return data_; }
    const std::vector<uint8_t>& data() const { return data_; }
    size_t size() const { return data_.size(); }

    ByteWriter& u8(uint8_t v) { data_.push_back(v); return *this; }
    ByteWriter& u16(uint16_t v) { u8(uint8_t(v)); return u8(uint8_t(v >> 8)); }
    ByteWriter& u32(uint32_t v) { u16(uint16_t(v)); return u16(uint16_t(v >> 16)); }
    ByteWriter& i16(int16_t v) { return u16(uint16_t(v)); }
    ByteWriter& i32(int32_t v) { return u32(uint32_t(v)); }
    ByteWriter& bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data_.insert(data_.end(), b, b + n);
        return *this;
    }
    // Writes s into a field of exactly n bytes, NUL-padded (and cut to n).
    ByteWriter& fixed(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i) u8(i < s.size() ? uint8_t(s[i]) : 0);
        return *this;
    }
    ByteWriter& zeros(size_t n) { data_.insert(data_.end(), n, 0); return *this; }
    // Overwrites a 32-bit value written earlier (for sizes known only later).
    void patch32(size_t offset, uint32_t v) {
        for (size_t i = 0; i < 4; ++i) data_.at(offset + i) = uint8_t(v >> (8 * i));
    }

private:
    std::vector<uint8_t> data_;
};
