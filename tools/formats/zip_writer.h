// Writes ZIP archives (stored or deflated entries), as the stage archives are made.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZipWriter {
public:
    static constexpr uint32_t kDefaultDosTime = 0x00210000;

    // Adds an entry; name is used as it is (Big5 bytes, "/" or "\\" as the caller gives them).
    // dosDateTime: the entry's MS-DOS date (high 16 bits) and time (low 16 bits); 1980-01-01 00:00
    // by default.
    void add(const std::string& name, const std::vector<uint8_t>& data, bool deflate = true,
             uint32_t dosDateTime = kDefaultDosTime);
    void add(const std::string& name, const std::string& text, bool deflate = true,
             uint32_t dosDateTime = kDefaultDosTime);
    // Changes the stored CRC of entry i (for damaged fixtures).
    void corruptCrc(size_t i) { entries_.at(i).crc ^= 0x5A5A5A5A; }
    // The whole archive: local headers with data, the central directory and its end record.
    std::vector<uint8_t> finish() const;

private:
    struct Entry {
        std::string name;
        uint32_t crc = 0;
        uint32_t size = 0;
        uint16_t method = 0;
        uint32_t dosDateTime = kDefaultDosTime;
        std::vector<uint8_t> packed;
    };
    std::vector<Entry> entries_;
};
