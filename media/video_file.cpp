// VIDEO's .vd picture loaders and writer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/byte_writer.h"
#include "base/file_io.h"
#include "base/file_source.h"
#include "media/error_log.h"
#include "media/vd_format.h"
#include "media/video.h"
#include "media/video_display.h"

namespace {
// Reads and checks the header of a .vd file against its length.
bool ReadLayout(FileSource& source, VdLayout& out) {
    uint64_t size = 0;
    if (!source.length(size)) return false;
    uint8_t head[kVdExtendedHeaderBytes];
    // A file shorter than the extended header is read whole. ParseVdLayout gets the bytes read and
    // the full length, so it can check both.
    size_t want = size < sizeof head ? size_t(size) : sizeof head;
    if (!source.read(0, head, want)) return false;
    return ParseVdLayout(head, want, size, out);
}

// Reads frame n of a checked file into pixels (width x height words), in the display's layout.
bool ReadFrame(FileSource& source, const VdLayout& layout, int n, uint16_t* pixels) {
    // The count is computed in size_t so width × height cannot overflow int; each pixel is 2
    // bytes.
    size_t count = size_t(layout.width) * size_t(layout.height);
    if (!source.read(layout.frameOffset(n), pixels, 2 * count)) return false;
    // The last argument is true on an RGB555 display, so the file's pixels are decoded for the
    // current layout.
    DecodeVdPixels(pixels, count, g_rgb565 == 0);
    return true;
}

void LogOpenError(const char* path) { LogErrorf("%s file open error in VIDEO::Load()", path); }
void LogFormatError(const char* path) { LogErrorf("%s file format error in VIDEO::Load()", path); }
}  // namespace

bool VIDEO::LoadFile(const char* path) { return LoadFirstFrame(path, nullptr, 0); }

// Sheets share the pictures' layout: pixels follow the header (and the extension) directly.
bool VIDEO::LoadSheet(const char* path) { return LoadFirstFrame(path, nullptr, 0); }

bool VIDEO::LoadFileImage(const char* path, const uint8_t* data, size_t size) {
    // A non-null pointer with size 0 makes LoadFirstFrame read an empty memory source instead of
    // the path, so null data fails as a format error and never touches the disk.
    static const uint8_t kNoBytes = 0;  // no image: an empty file
    return data ? LoadFirstFrame(path, data, size) : LoadFirstFrame(path, &kNoBytes, 0);
}

// data: the file's bytes in memory, or null to read the file at path.
bool VIDEO::LoadFirstFrame(const char* path, const uint8_t* data, size_t size) {
    // Freed first, so a failed load never keeps the previous picture.
    FreeOwnedPixels();
    path_[0] = 0;
    if (!path || !path[0]) return false;
    size_t length = std::strlen(path);
    // The path must fit with its terminator, so a length equal to sizeof path_ is also rejected.
    if (length >= sizeof path_) {  // a cut path would name another file for Load (n)
        LogOpenError(path);
        return false;
    }
    // Kept for LoadFrame, which reopens this path on every call that does not pass data.
    std::memcpy(path_, path, length + 1);

    std::unique_ptr<FileSource> file(data ? new FileSource(data, size) : new FileSource(path));
    if (!file->isOpen()) {
        LogOpenError(path);
        return false;
    }
    VdLayout layout;
    if (!ReadLayout(*file, layout)) {
        LogFormatError(path);
        return false;
    }
    if (!Create(layout.width, layout.height)) {
        LogFormatError(path);
        return false;
    }
    // Frames are numbered from 1.
    if (!ReadFrame(*file, layout, 1, pixels_)) {
        FreeOwnedPixels();
        LogFormatError(path);
        return false;
    }
    extension_ = layout.extension;
    currentFrame_ = 1;
    // Records the layout the pixels were decoded for; SaveBytes encodes with it.
    layout_ = g_rgb565;
    return true;
}

bool VIDEO::Load(int n) { return LoadFrame(n, nullptr, 0); }

// Null data fails here rather than falling back to reading path_.
bool VIDEO::LoadFrameImage(int n, const uint8_t* data, size_t size) { return data && LoadFrame(n, data, size); }

bool VIDEO::LoadFrame(int n, const uint8_t* data, size_t size) {
    if (!pixels_) return false;
    // Asking for the frame already shown returns true without reading, whatever data holds.
    if (n == currentFrame_) return true;
    std::unique_ptr<FileSource> file(data ? new FileSource(data, size) : new FileSource(path_));
    if (!file->isOpen()) {
        LogOpenError(path_);
        return false;
    }
    VdLayout layout;
    // The file must still match this image's size, since its frames are copied over pixels_.
    if (!ReadLayout(*file, layout) || layout.width != width_ || layout.height != height_) {
        LogFormatError(path_);
        return false;
    }
    if (n < 1 || n > layout.frameCount) {
        LogErrorf("%s frame %d error in VIDEO::Load()", path_, n);
        return false;
    }
    // Read aside first, so a failed read leaves the shown frame whole.
    std::vector<uint16_t> frame(size_t(width_) * size_t(height_));
    if (!ReadFrame(*file, layout, n, frame.data())) {
        LogFormatError(path_);
        return false;
    }
    // Copied only after the whole frame was read and decoded.
    std::memcpy(pixels_, frame.data(), frame.size() * sizeof(uint16_t));
    currentFrame_ = n;
    layout_ = g_rgb565;
    return true;
}

bool VIDEO::SaveFile(const char* path, int tileWidth, int tileHeight, int mode) {
    if (!path) return false;
    std::vector<uint8_t> bytes;
    return SaveBytes(tileWidth, tileHeight, mode, bytes, path);
}

bool VIDEO::SaveFileImage(int tileWidth, int tileHeight, int mode, std::vector<uint8_t>& out) {
    return SaveBytes(tileWidth, tileHeight, mode, out, nullptr);
}

// Encodes the file into out, then writes it to path unless path is null.
bool VIDEO::SaveBytes(int tileWidth, int tileHeight, int mode, std::vector<uint8_t>& out, const char* path) {
    out.clear();
    if (!pixels_) return false;
    // Zero in either tile size means a single tile covering the whole image.
    if (tileWidth == 0 || tileHeight == 0) {
        tileWidth = width_;
        tileHeight = height_;
    }
    if (tileWidth <= 0 || tileHeight <= 0 || tileWidth > width_ || tileHeight > height_) return false;
    // Integer division drops the leftover edge. For example, a width of 100 with 32-wide tiles
    // gives 3 columns, and the last 4 pixel columns are not written.
    const int columns = width_ / tileWidth;
    const int rows = height_ / tileHeight;
    const int tiles = columns * rows;

    VdHeader header{tiles, tileWidth, tileHeight};
    VdExtension extension = extension_;
    ByteWriter head;
    // Mode -1 writes the header as -1, 1, 0 and puts the tile count and size into the extension
    // words that follow.
    if (mode == -1) {
        header = VdHeader{-1, 1, 0};
        extension.frameCount = tiles;
        extension.frameWidth = tileWidth;
        extension.frameHeight = tileHeight;
    }
    head.i32(header.frameCount).i32(header.width).i32(header.height);
    if (mode == -1) {
        int32_t words[kVdExtensionBytes / 4];
        std::memcpy(words, &extension, sizeof words);
        for (int32_t w : words) head.i32(w);
    }

    out = head.data();
    const size_t rowBytes = 2 * size_t(tileWidth);
    out.reserve(out.size() + size_t(tiles) * size_t(tileHeight) * rowBytes);
    // Tiles are written row by row, each tile's rows top to bottom, each row 2 × tileWidth bytes.
    // Encoding follows layout_, the layout the pixels were loaded in, not the current display.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            for (int k = 0; k < tileHeight; ++k) {
                const uint16_t* from = pixels_ + ptrdiff_t(i * tileHeight + k) * width_ + j * tileWidth;
                out.resize(out.size() + rowBytes);
                EncodeVdPixels(from, size_t(tileWidth), layout_ == 0, out.data() + out.size() - rowBytes);
            }
    // On a write failure out still holds the encoded bytes, and the header and extension are left
    // unchanged.
    if (path && !WriteWholeFile(path, out.data(), out.size())) return false;
    *header_ = header;
    if (mode == -1) extension_ = extension;
    return true;
}
