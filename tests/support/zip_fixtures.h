// Hostile variants of archives our zip writer made, byte by byte from the ZIP layout: false stored
// sizes, end-record comments and zip64 end records.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Sets the uncompressed size that entry i's local and central headers give.
inline void SetStoredSize(std::vector<uint8_t>& zip, int i, uint32_t size) {
    for (const auto& [signature, offset] : {std::pair{std::string("PK\3\4", 4), 22}, {std::string("PK\1\2", 4), 24}}) {
        auto at = zip.begin();
        for (int n = 0; n <= i; ++n) at = std::search(n ? at + 4 : at, zip.end(), signature.begin(), signature.end());
        ASSERT_NE(at, zip.end());
        for (int b = 0; b < 4; ++b) at[offset + b] = uint8_t(size >> (8 * b));
    }
}

// zip (which ends in its end record, without a comment) with comment as the end record's comment.
inline std::vector<uint8_t> WithComment(std::vector<uint8_t> zip, const std::vector<uint8_t>& comment) {
    zip[zip.size() - 2] = uint8_t(comment.size());
    zip[zip.size() - 1] = uint8_t(comment.size() >> 8);
    zip.insert(zip.end(), comment.begin(), comment.end());
    return zip;
}

// A zip64 end record of no entries, to lie at file offset at, followed by the locator that points
// to it: 56 + 20 bytes.
inline std::vector<uint8_t> Zip64RecordAndLocator(uint64_t at) {
    std::vector<uint8_t> b;
    auto le = [&](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    b.insert(b.end(), {'P', 'K', 6, 6});
    le(44, 8);              // size of the rest of the record
    le(45, 2), le(45, 2);   // versions made by and needed
    le(0, 4), le(0, 4);     // this disk, the directory's disk
    le(0, 8), le(0, 8);     // entries on this disk, in all
    le(0, 8), le(0, 8);     // directory size and offset
    b.insert(b.end(), {'P', 'K', 6, 7});
    le(0, 4);               // the zip64 record's disk
    le(at, 8);
    le(1, 4);               // disks in all
    return b;
}
