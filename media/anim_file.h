// Animation files (.A16 and .ma): their two header layouts, the frame table and frame reading.
//
// All integers are little-endian int32, pixels uint16.
//
// Old layout (first int32 >= 0), 4216 bytes of header, frames from 4216:
//   0 frame count (at most 200)   4 reserved   8 canvas width   12 canvas height
//   16 50 action boundaries
//   216 x offsets, 1016 y offsets, 1816 widths, 2616 heights, 3416 file offsets (200 each)
// New layout (first int32 < 0): a 4216-byte block of which only the first int32 counts, then the
// 41176-byte AnimFrameTable at 4216 (the same fields with 2048 entries per array at 216, 8408,
// 16600, 24792, 32984); frames from 45392.
//
// A negative width marks a run-length frame (anim_rle.h) whose width is the absolute value; a raw
// frame is width x height pixels, row-major. Offsets are absolute file positions, and the entry
// after the last frame's offset holds the end of the last frame. Action n is the frame range
// boundary[n] (first) to boundary[n + 1] (exclusive).
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/file_source.h"

constexpr int kAnimOldHeaderBytes = 4216;
constexpr int kAnimTableBytes = 41176;
constexpr int kAnimNewHeaderBytes = kAnimOldHeaderBytes + kAnimTableBytes;  // 45392
constexpr int kAnimOldMaxFrames = 200;
constexpr int kAnimMaxFrames = 2048;
constexpr int kAnimBoundaries = 50;
constexpr int kAnimActions = kAnimBoundaries - 1;

struct AnimFrameTable {
    int32_t frameCount;
    int32_t reserved;
    int32_t canvasWidth;
    int32_t canvasHeight;
    int32_t boundaries[kAnimBoundaries];
    int32_t x[kAnimMaxFrames];
    int32_t y[kAnimMaxFrames];
    int32_t width[kAnimMaxFrames];   // negative: run-length encoded
    int32_t height[kAnimMaxFrames];
    int32_t offset[kAnimMaxFrames];
};
static_assert(sizeof(AnimFrameTable) == kAnimTableBytes, "AnimFrameTable is the file's 41176-byte table");

// The pixel width of frame n of t, whether raw or run-length encoded.
inline int AnimFrameWidth(const AnimFrameTable& t, int n) { return t.width[n] < 0 ? -t.width[n] : t.width[n]; }

// A file's header as read: the first 4216 bytes and the frame table (an old header widened into
// it, the entries past 200 zero).
struct AnimHeader {
    uint8_t block[kAnimOldHeaderBytes];
    AnimFrameTable table;
    int headerBytes;   // 4216 or 45392
    int tableEntries;  // 200 or 2048: how many offsets the file's table holds
};

// Parses the header at the start of data (size bytes) into out. Returns the header size, 4216 or
// 45392, or 0 when the data is too short for its layout (out is then zeroed).
int ParseAnimHeader(const uint8_t* data, size_t size, AnimHeader& out);

// Checks a parsed header against a file of fileSize bytes: a frame count within the layout's
// capacity, a canvas of positive size within what an image can hold, and every frame inside the
// canvas (width and height at most the canvas's, height not negative, x and y offsets within
// kMaxImageSide either way) with its pixels inside the file after the header. A frame whose width or height is 0 holds nothing and passes.
[[nodiscard]] bool CheckAnimFrames(const AnimHeader& header, uint64_t fileSize);

// The end of frame n's bytes: the next table entry, or the end of the file for a frame whose table
// has no entry after it.
uint64_t AnimFrameEnd(const AnimHeader& header, int n, uint64_t fileSize);

// What ReadAnimFrame did.
enum class AnimFrameRead {
    Loaded,
    Empty,       // n outside the frames, or a frame of no pixels: nothing read
    Failed,      // the file gave fewer bytes than the table promised
    NoTempBuffer // no memory for the encoded bytes ("zipbuf NULL")
};

// Reads frame n of a checked header from file (or its image) into destination, whose rows lie stride pixels
// apart and which holds at least (height - 1) x stride + width pixels of the frame. A run-length
// frame is decoded; a raw frame copied row by row. The frame's area is written only once all its
// bytes were read.
AnimFrameRead ReadAnimFrame(FileSource& file, const AnimHeader& header, int n, uint64_t fileSize,
                            uint16_t* destination, int stride);
