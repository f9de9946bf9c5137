// Animation files for the tests, laid out byte by byte in the old and the new header layout.
#pragma once
#include <cstdint>
#include <vector>

#include "tests/media/media_fixtures.h"

// One frame of a fixture: where it is drawn, its size, and its stored words (width x height
// pixels for a raw frame; the run-length words for an encoded one, whose width is stored
// negative).
struct FixtureFrame {
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
    bool encoded = false;
    std::vector<uint16_t> words;
};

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

struct FixtureAnim {
    int32_t canvasWidth = 8, canvasHeight = 6;
    std::vector<int32_t> boundaries;  // the rest of the 50 are 0
    std::vector<FixtureFrame> frames;
    bool newLayout = false;
};

// The file's bytes. In the old layout the table lies in the 4216-byte header with 200 entries per
// array; in the new layout a 4216-byte block starting with -1 precedes the 41176-byte table with
// 2048 entries per array. Frames follow in order; the entry after the last offset holds the end of
// the last frame when the table has room for it.
inline std::vector<uint8_t> AnimFileBytes(const FixtureAnim& a) {
    const int entries = a.newLayout ? 2048 : 200;
    const uint32_t headerBytes = a.newLayout ? 45392 : 4216;
    std::vector<uint32_t> offsets;
    uint32_t at = headerBytes;
    for (const FixtureFrame& f : a.frames) {
        offsets.push_back(at);
        at += uint32_t(2 * f.words.size());
    }
    offsets.push_back(at);

    std::vector<uint8_t> out;
    if (a.newLayout) {
        PutInt32(out, -1);
        out.resize(4216, 0);
    }
    PutInt32(out, int32_t(a.frames.size()));
    PutInt32(out, 0);
    PutInt32(out, a.canvasWidth);
    PutInt32(out, a.canvasHeight);
    for (int i = 0; i < 50; ++i) PutInt32(out, i < int(a.boundaries.size()) ? a.boundaries[size_t(i)] : 0);
    auto array = [&](auto field) {
        for (int i = 0; i < entries; ++i) PutInt32(out, i < int(a.frames.size()) ? field(a.frames[size_t(i)]) : 0);
    };
    array([](const FixtureFrame& f) { return f.x; });
    array([](const FixtureFrame& f) { return f.y; });
    array([](const FixtureFrame& f) { return f.encoded ? -f.width : f.width; });
    array([](const FixtureFrame& f) { return f.height; });
    for (int i = 0; i < entries; ++i) PutInt32(out, i < int(offsets.size()) ? int32_t(offsets[size_t(i)]) : 0);
    EXPECT_EQ(out.size(), headerBytes);
    for (const FixtureFrame& f : a.frames) PutPixels(out, f.words);
    return out;
}

// The offset in a file's bytes of entry i of the table array at arrayOffset (216 x, 1016 or 8408
// y, ...), for patching fixtures.
inline size_t TableEntryOffset(bool newLayout, int arrayIndex, int i) {
    const int entries = newLayout ? 2048 : 200;
    return (newLayout ? 4216 : 0) + 216 + size_t(arrayIndex) * 4 * entries + 4 * size_t(i);
}

inline void PatchInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[offset + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}
