// Writes ZIP archives (stored or deflated entries), as the stage archives are made.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ZipWriter {
public:
    // Adds an entry; name is used as it is (Big5 bytes, "/" or "\\" as the caller gives them).
    void add(const std::string& name, const std::vector<uint8_t>& data, bool deflate = true);
    void add(const std::string& name, const std::string& text, bool deflate = true);
    // The whole archive: local headers with data, the central directory and its end record.
    std::vector<uint8_t> finish() const;

private:
    struct Entry {
        std::string name;
        uint32_t crc = 0;
        uint32_t size = 0;
        uint16_t method = 0;
        std::vector<uint8_t> packed;
    };
    std::vector<Entry> entries_;
};
