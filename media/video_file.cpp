// VIDEO's .vd picture loaders and writer.
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/byte_writer.h"
#include "base/file_io.h"
#include "media/error_log.h"
#include "media/vd_format.h"
#include "media/video.h"
#include "media/video_display.h"

namespace {
// A stdio file closed when it goes out of scope.
class InputFile {
public:
    explicit InputFile(const char* path) : file_(std::fopen(path, "rb")) {}
    ~InputFile() {
        if (file_) std::fclose(file_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    FILE* get() const { return file_; }

private:
    FILE* file_;
};

// Reads and checks the header of an open .vd file against its length.
bool ReadLayout(FILE* f, VdLayout& out) {
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    long size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) return false;
    uint8_t head[kVdExtendedHeaderBytes];
    size_t want = size < long(sizeof head) ? size_t(size) : sizeof head;
    if (std::fread(head, 1, want, f) != want) return false;
    return ParseVdLayout(head, want, uint64_t(size), out);
}

// Reads frame n of a checked file into pixels (width x height words), in the display's layout.
bool ReadFrame(FILE* f, const VdLayout& layout, int n, uint16_t* pixels) {
    if (std::fseek(f, long(layout.frameOffset(n)), SEEK_SET) != 0) return false;
    size_t count = size_t(layout.width) * size_t(layout.height);
    if (std::fread(pixels, 2, count, f) != count) return false;
    DecodeVdPixels(pixels, count, g_rgb565 == 0);
    return true;
}

void LogOpenError(const char* path) { LogErrorf("%s file open error in VIDEO::Load()", path); }
void LogFormatError(const char* path) { LogErrorf("%s file format error in VIDEO::Load()", path); }
}  // namespace

bool VIDEO::LoadFile(const char* path) { return LoadFirstFrame(path); }

// Sheets share the pictures' layout: pixels follow the header (and the extension) directly.
bool VIDEO::LoadSheet(const char* path) { return LoadFirstFrame(path); }

bool VIDEO::LoadFirstFrame(const char* path) {
    FreeOwnedPixels();
    path_[0] = 0;
    if (!path || !path[0]) return false;
    size_t length = std::strlen(path);
    if (length >= sizeof path_) {  // a cut path would name another file for Load (n)
        LogOpenError(path);
        return false;
    }
    std::memcpy(path_, path, length + 1);

    InputFile file(path);
    if (!file.get()) {
        LogOpenError(path);
        return false;
    }
    VdLayout layout;
    if (!ReadLayout(file.get(), layout)) {
        LogFormatError(path);
        return false;
    }
    if (!Create(layout.width, layout.height)) {
        LogFormatError(path);
        return false;
    }
    if (!ReadFrame(file.get(), layout, 1, pixels_)) {
        FreeOwnedPixels();
        LogFormatError(path);
        return false;
    }
    extension_ = layout.extension;
    currentFrame_ = 1;
    layout_ = g_rgb565;
    return true;
}

bool VIDEO::Load(int n) {
    if (!pixels_) return false;
    if (n == currentFrame_) return true;
    InputFile file(path_);
    if (!file.get()) {
        LogOpenError(path_);
        return false;
    }
    VdLayout layout;
    if (!ReadLayout(file.get(), layout) || layout.width != width_ || layout.height != height_) {
        LogFormatError(path_);
        return false;
    }
    if (n < 1 || n > layout.frameCount) {
        LogErrorf("%s frame %d error in VIDEO::Load()", path_, n);
        return false;
    }
    // Read aside first, so a failed read leaves the shown frame whole.
    std::vector<uint16_t> frame(size_t(width_) * size_t(height_));
    if (!ReadFrame(file.get(), layout, n, frame.data())) {
        LogFormatError(path_);
        return false;
    }
    std::memcpy(pixels_, frame.data(), frame.size() * sizeof(uint16_t));
    currentFrame_ = n;
    layout_ = g_rgb565;
    return true;
}

bool VIDEO::SaveFile(const char* path, int tileWidth, int tileHeight, int mode) {
    if (!pixels_ || !path) return false;
    if (tileWidth == 0 || tileHeight == 0) {
        tileWidth = width_;
        tileHeight = height_;
    }
    if (tileWidth <= 0 || tileHeight <= 0 || tileWidth > width_ || tileHeight > height_) return false;
    const int columns = width_ / tileWidth;
    const int rows = height_ / tileHeight;
    const int tiles = columns * rows;

    VdHeader header{tiles, tileWidth, tileHeight};
    VdExtension extension = extension_;
    ByteWriter head;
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

    AtomicFileWriter out(path);
    if (!out.write(head.data().data(), head.size())) return false;
    std::vector<uint8_t> row(2 * size_t(tileWidth));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            for (int k = 0; k < tileHeight; ++k) {
                const uint16_t* from = pixels_ + ptrdiff_t(i * tileHeight + k) * width_ + j * tileWidth;
                EncodeVdPixels(from, size_t(tileWidth), layout_ == 0, row.data());
                if (!out.write(row.data(), row.size())) return false;
            }
    if (!out.commit()) return false;
    *header_ = header;
    if (mode == -1) extension_ = extension;
    return true;
}
