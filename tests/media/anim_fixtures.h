// Animation files for the tests, in the old and the new header layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/formats/anim_file_writer.h"

// The fixtures' frames and files are the tools' writer's (tools/formats/anim_file_writer.h).
using FixtureFrame = AnimFileFrame;
using FixtureAnim = AnimFileContent;

// A w x h raw frame whose pixels are seed, seed + 1, ... row by row (never 0).
inline FixtureFrame RawFrame(int32_t w, int32_t h, uint16_t seed, int32_t x = 0, int32_t y = 0) {
    FixtureFrame f;
    f.x = x;
    f.y = y;
    f.width = w;
    f.height = h;
    for (int32_t i = 0; i < w * h; ++i) f.words.push_back(uint16_t(seed + i));
    return f;
}

// A w x h frame of one colour, run-length encoded by hand: every row 0, -w, colour; a final 0.
inline FixtureFrame SolidEncodedFrame(int32_t w, int32_t h, uint16_t colour) {
    FixtureFrame f;
    f.width = w;
    f.height = h;
    f.encoded = true;
    for (int32_t y = 0; y < h; ++y) f.words.insert(f.words.end(), {0, uint16_t(-w), colour});
    f.words.push_back(0);
    return f;
}

inline std::vector<uint8_t> AnimFileBytes(const FixtureAnim& a) { return AnimFile(a); }

// The offset in a file's bytes of entry i of the table array at arrayOffset (216 x, 1016 or 8408
// y, ...), for patching fixtures.
inline size_t TableEntryOffset(bool newLayout, int arrayIndex, int i) {
    const int entries = newLayout ? 2048 : 200;
    return (newLayout ? 4216 : 0) + 216 + size_t(arrayIndex) * 4 * entries + 4 * size_t(i);
}

inline void PatchInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[offset + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}
