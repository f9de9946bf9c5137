// Animation file headers: both layouts into one frame table, its checks, and frame reading.
#include "media/anim_file.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/byte_reader.h"
#include "media/anim_rle.h"
#include "media/video.h"

namespace {

// The count, reserved word, canvas size and boundaries, then the five per-frame arrays of
// entries each.
void ReadTable(ByteReader& r, int entries, AnimFrameTable& t) {
    t.frameCount = r.i32();
    t.reserved = r.i32();
    t.canvasWidth = r.i32();
    t.canvasHeight = r.i32();
    for (int32_t& b : t.boundaries) b = r.i32();
    // Each array takes entries words in turn. With 200 entries the arrays match the old layout's
    // offsets, and entries 200 onward keep the zeros ParseAnimHeader wrote. Whether the reader ran
    // short is left to the caller's ok() check.
    for (int32_t* array : {t.x, t.y, t.width, t.height, t.offset})
        for (int i = 0; i < entries; ++i) array[i] = r.i32();
}

}  // namespace

int ParseAnimHeader(const uint8_t* data, size_t size, AnimHeader& out) {
    // Zeroing first makes an old header's entries past 200 read as zero and leaves nothing behind
    // when the parse fails.
    std::memset(&out, 0, sizeof out);
    ByteReader r(data, size);
    ByteReader block = r.child(kAnimOldHeaderBytes);
    if (!block.ok()) return 0;
    std::memcpy(out.block, data, kAnimOldHeaderBytes);
    // The first int32 taken as signed picks the layout: negative means the 41176-byte table
    // follows the block.
    if (int32_t(block.i32()) < 0) {
        ByteReader table = r.child(kAnimTableBytes);
        ReadTable(table, kAnimMaxFrames, out.table);
        // Data too short for the new table gives a zeroed header and 0.
        if (!table.ok()) {
            std::memset(&out, 0, sizeof out);
            return 0;
        }
        out.headerBytes = kAnimNewHeaderBytes;
        out.tableEntries = kAnimMaxFrames;
    } else {
        // For the old layout the table is read again from the start of the block, where the frame
        // count is the first int32.
        ByteReader old(data, kAnimOldHeaderBytes);
        ReadTable(old, kAnimOldMaxFrames, out.table);
        out.headerBytes = kAnimOldHeaderBytes;
        out.tableEntries = kAnimOldMaxFrames;
    }
    return out.headerBytes;
}

uint64_t AnimFrameEnd(const AnimHeader& header, int n, uint64_t fileSize) {
    // The next entry is read unsigned. In an old header, n = 199 has no entry after it and gets
    // fileSize; with 10 frames, n = 9 gets offset[10], the end of the last frame.
    if (n + 1 < header.tableEntries) return uint64_t(uint32_t(header.table.offset[n + 1]));
    return fileSize;
}

bool CheckAnimFrames(const AnimHeader& header, uint64_t fileSize) {
    const AnimFrameTable& t = header.table;
    if (header.headerBytes == 0 || t.frameCount < 0 || t.frameCount > header.tableEntries) return false;
    if (t.canvasWidth <= 0 || t.canvasHeight <= 0 || t.canvasWidth > kMaxImageSide || t.canvasHeight > kMaxImageSide ||
        int64_t(t.canvasWidth) * t.canvasHeight > kMaxImagePixels)
        return false;
    for (int n = 0; n < t.frameCount; ++n) {
        int32_t width = t.width[n], height = t.height[n];
        if (t.x[n] < -kMaxImageSide || t.x[n] > kMaxImageSide || t.y[n] < -kMaxImageSide || t.y[n] > kMaxImageSide)
            return false;
        // A negative width, down to -canvasWidth, marks an encoded frame.
        if (width < -t.canvasWidth || width > t.canvasWidth || height < 0 || height > t.canvasHeight) return false;
        if (width == 0 || height == 0) continue;
        int64_t start = t.offset[n];
        // Pixels must start after the header and within the file.
        if (start < header.headerBytes || uint64_t(start) > fileSize) return false;
        if (width > 0) {
            // A raw frame takes 2 bytes per pixel, so width 10 and height 4 at 5000 need a file of
            // at least 5080 bytes. The 64-bit sum cannot overflow.
            if (uint64_t(start) + 2 * uint64_t(width) * uint64_t(height) > fileSize) return false;
        } else {
            uint64_t end = AnimFrameEnd(header, n, fileSize);
            // An encoded frame runs to the next entry and must be non-empty and end inside the
            // file.
            if (end <= uint64_t(start) || end > fileSize) return false;
        }
    }
    return true;
}

AnimFrameRead ReadAnimFrame(FileSource& file, const AnimHeader& header, int n, uint64_t fileSize,
                            uint16_t* destination, int stride) {
    const AnimFrameTable& t = header.table;
    if (n < 0 || n >= t.frameCount || t.width[n] == 0 || t.height[n] == 0) return AnimFrameRead::Empty;
    const int width = AnimFrameWidth(t, n);
    const int height = t.height[n];
    const uint64_t start = uint32_t(t.offset[n]);
    const size_t bytes = t.width[n] > 0 ? 2 * size_t(width) * size_t(height)
                                        : size_t(AnimFrameEnd(header, n, fileSize) - start);
    // One spare word lets an odd byte count fit.
    std::unique_ptr<uint16_t[]> words(new (std::nothrow) uint16_t[bytes / 2 + 1]);
    if (!words) return AnimFrameRead::NoTempBuffer;
    if (!file.read(start, words.get(), bytes)) return AnimFrameRead::Failed;
    // File words are little-endian, so rebuilding each one from its two bytes gives the right
    // value on any host.
    for (size_t i = 0; i < bytes / 2; ++i) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&words[i]);
        words[i] = uint16_t(b[0] | (b[1] << 8));
    }
    if (t.width[n] > 0) {
        for (int y = 0; y < height; ++y)
            std::memcpy(destination + ptrdiff_t(stride) * y, &words[size_t(y) * size_t(width)], 2 * size_t(width));
    } else {
        // Rows are cleared first, so pixels the stream never reaches are 0. A decode that stops
        // early still returns Loaded.
        for (int y = 0; y < height; ++y) std::memset(destination + ptrdiff_t(stride) * y, 0, 2 * size_t(width));
        (void)DecodeAnimRle(words.get(), bytes / 2, destination, stride, width, height);
    }
    return AnimFrameRead::Loaded;
}
