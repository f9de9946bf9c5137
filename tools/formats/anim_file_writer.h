// Writer of animation files (.A16 and .ma) in the old and the new header layout.
#pragma once
#include <cstdint>
#include <vector>

// One frame: where it is drawn, its size, and its stored words (width x height pixels for a raw
// frame; the run-length words for an encoded one, whose width is stored negative).
struct AnimFileFrame {
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
    bool encoded = false;
    std::vector<uint16_t> words;
};

struct AnimFileContent {
    int32_t canvasWidth = 8, canvasHeight = 6;
    std::vector<int32_t> boundaries;  // the rest of the 50 are 0
    std::vector<AnimFileFrame> frames;
    bool newLayout = false;
};

// The file's bytes. In the old layout the table lies in the 4216-byte header with 200 entries per
// array; in the new layout a 4216-byte block starting with -1 precedes the 41176-byte table with
// 2048 entries per array. Frames follow in order; the entry after the last offset holds the end of
// the last frame when the table has room for it. Frames past the table's capacity and boundaries
// past the 50 are left out (a caller that needs them checks the counts first).
std::vector<uint8_t> AnimFile(const AnimFileContent& a);
