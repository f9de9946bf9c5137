// Cell sets (.cel) and pattern tables (.tab): reading, writing and the old cell-file conversion.
#include "world/tile_set.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/file_io.h"

namespace {

// The 64-byte header shared by .cel and .tab files; both loaders read its fields through a child
// reader of this size.
constexpr size_t kHeaderBytes = 64;
constexpr int kOldCellWidth = 32;  // old cell files hold cells of 32 by 16 pixels
// Each old cell becomes two new cells, so 5000 old cells fill the 10000-cell bank exactly.
constexpr int kOldCellMaxCount = kCellsPerBank / 2;

// Reads path whole; prints the loaders' open message when that fails.
// A cell file holds at most a full bank: its header and 10000 cells (an old cell file less).
constexpr size_t kMaxCellFileBytes = 64 + size_t(kCellsPerBank) * kCellBytes;

// Reads a tile file of at most maxBytes. A file that cannot be opened prints the open error; a
// longer one the read error, before anything is allocated for it.
bool ReadTileFile(const char* path, std::vector<uint8_t>& bytes, size_t maxBytes = 256u << 20) {
    // The probe open separates the two messages: a file that will not open prints the open error,
    // and any later failure of ReadWholeFile, such as a file over maxBytes, prints the read error.
    std::FILE* probe = std::fopen(path, "rb");
    if (!probe) {
        std::printf("Error open file %s\n", path);
        return false;
    }
    std::fclose(probe);
    if (ReadWholeFile(path, bytes, maxBytes)) return true;
    std::printf("Error read file %s\n", path);
    return false;
}

void CopyPixels(uint16_t* dst, const uint8_t* src, size_t pixelCount) {
    // Pixels are assembled from little-endian byte pairs, so bytes 0x34, 0x12 give 0x1234 whatever
    // the host's byte order or the source's alignment.
    for (size_t i = 0; i < pixelCount; ++i) dst[i] = uint16_t(src[2 * i] | (src[2 * i + 1] << 8));
}

void AppendPixels(ByteWriter& out, const uint16_t* pixels, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) out.u16(pixels[i]);
}

}  // namespace

CellSet::CellSet() {
    std::memset(header_, 0, sizeof header_);
    // Word 5 is 1 in every header this class builds, so a set that was never loaded still saves a
    // well-shaped header with count 0.
    header_[5] = 1;
    std::memset(pixels_, 0, sizeof pixels_);
}

bool CellSet::LoadBytes(const uint8_t* data, size_t size) {
    ByteReader file(data, size);
    ByteReader header = file.child(kHeaderBytes);
    // Word 0 is skipped unchecked.
    header.skip(4);
    int32_t count = header.i32();
    int32_t width = header.i32();
    int32_t height = header.i32();
    int32_t bytesPerPixel = header.i32();
    // Only 16 by 16 cells of 2 bytes per pixel are accepted; header.ok() turns false when the file
    // is too short for these fields.
    if (!header.ok() || width != kCellSide || height != kCellSide || bytesPerPixel != 2) return false;
    if (count < 0 || count > kCellsPerBank) return false;
    // Count is capped at 10000 first, so the product is at most 5,120,000 bytes; for example,
    // count 3 needs exactly 1536 bytes after the header.
    size_t cellBytes = size_t(count) * kCellBytes;
    if (file.remaining() != cellBytes) return false;  // short, or bytes after the last cell

    // Reached only after every check has passed, so a refused file leaves the pixels alone; cells
    // past count keep whatever an earlier load or conversion left.
    CopyPixels(pixels_, file.current(), size_t(count) * kCellPixelCount);
    // This runs after the copy and even when count is below 2, so cells 0 and 1 are blank after
    // every successful load.
    std::memset(pixels_, 0, 2 * kCellBytes);  // cells 0 and 1 are always empty
    // The header is rebuilt from constants and the count rather than copied, so words 0 and 5 are
    // normalised whatever the file held.
    header_[0] = 0;
    header_[1] = count;
    header_[2] = kCellSide;
    header_[3] = kCellSide;
    header_[4] = 2;
    header_[5] = 1;
    return true;
}

int CellSet::Load(const char* path) {
    std::vector<uint8_t> bytes;
    if (!ReadTileFile(path, bytes, kMaxCellFileBytes)) return 0;
    // A file that opened and read but fails validation also prints the read message.
    if (!LoadBytes(bytes.data(), bytes.size())) {
        std::printf("Error read file %s\n", path);
        return 0;
    }
    return 1;
}

int CellSet::Save(const char* path) const {
    ByteWriter out;
    // All 16 words go out as the 64-byte header, then only CellCount() cells, which is the size
    // LoadBytes expects.
    for (int32_t v : header_) out.i32(v);
    AppendPixels(out, pixels_, size_t(CellCount()) * kCellPixelCount);
    std::printf("儲存 %s\n", path);
    return WriteWholeFile(path, out.data().data(), out.size()) ? 1 : 0;
}

int CellSet::ConvertOld(const char* path) {
    std::vector<uint8_t> bytes;
    if (!ReadTileFile(path, bytes, kMaxCellFileBytes)) return 0;
    return ConvertOldBytes(path, bytes.data(), bytes.size());
}

int CellSet::ConvertOldBytes(const char* path, const uint8_t* data, size_t size) {
    ByteReader file(data, size);
    // The old format has no 64-byte header: the int32 count comes first and the cells follow
    // directly.
    int32_t oldCount = file.i32();
    if (!file.ok() || oldCount < 0) {
        std::printf("Error read file %s\n", path);
        return 0;
    }
    // A count of exactly 5000 warns but still converts; only counts above 5000 are refused below.
    if (oldCount > kOldCellMaxCount - 1) std::printf("Warrning %s 的cell數有問題,超過5000個\n", path);
    const size_t oldCellPixels = size_t(kOldCellWidth) * kCellSide;
    // An old cell is 32 x 16 pixels of 2 bytes, 1024 bytes, so 10 old cells need exactly 10240
    // bytes after the count; short files and trailing bytes are refused before any pixel is
    // written.
    if (oldCount > kOldCellMaxCount || file.remaining() != size_t(oldCount) * oldCellPixels * 2) {
        std::printf("Error read file %s\n", path);
        return 0;
    }
    for (int32_t n = 0; n < oldCount; ++n) {
        const uint8_t* oldCell = file.current() + size_t(n) * oldCellPixels * 2;
        // Old cell n fills new cells 2n (left) and 2n + 1 (right); for example, old cell 3 becomes
        // cells 6 and 7.
        uint16_t* left = pixels_ + size_t(2 * n) * kCellPixelCount;
        uint16_t* right = left + kCellPixelCount;
        for (int row = 0; row < kCellSide; ++row) {
            // Each old row is 32 pixels (64 bytes): its first 16 pixels go to the left cell's row,
            // and the 16 starting 32 bytes in go to the right cell's.
            const uint8_t* src = oldCell + size_t(row) * kOldCellWidth * 2;
            CopyPixels(left + row * kCellSide, src, kCellSide);
            CopyPixels(right + row * kCellSide, src + kCellSide * 2, kCellSide);
        }
    }
    // Unlike LoadBytes, cells 0 and 1 are not cleared here; they hold old cell 0's two halves.
    std::memset(header_, 0, sizeof header_);
    header_[1] = 2 * oldCount;
    header_[2] = kCellSide;
    header_[3] = kCellSide;
    header_[4] = 2;
    header_[5] = 1;
    std::printf("轉換 %s  Cell %d ==> %d\n", path, int(oldCount), int(2 * oldCount));
    return 1;
}

bool TileTable::LoadBytes(const uint8_t* data, size_t size) {
    ByteReader file(data, size);
    ByteReader header = file.child(kHeaderBytes);
    header.skip(4);
    int32_t count = header.i32();
    if (!header.ok() || count < 0 || count > kMaxTilePatterns) return false;

    // Entries are parsed into a fresh vector and moved in only after the whole file checks out, so
    // a bad file leaves the table unchanged.
    std::vector<TilePattern> fresh(static_cast<size_t>(count));
    for (TilePattern& entry : fresh) {
        entry.width = file.i16();
        entry.height = file.i16();
        file.skip(4);
        if (!file.ok() || entry.width < 0 || entry.height < 0) return false;
        // Computed in 64 bits from non-negative int16 values, so width x height x 12 cannot
        // overflow; for example, a 3 x 2 entry needs 72 bytes, checked against the bytes left
        // before copying.
        uint64_t recordBytes = uint64_t(entry.width) * uint64_t(entry.height) * kTilePatternRecordBytes;
        if (recordBytes > file.remaining()) return false;
        entry.records.assign(file.current(), file.current() + size_t(recordBytes));
        file.skip(size_t(recordBytes));
    }
    // Any bytes after the last entry refuse the file.
    if (!file.atEnd()) return false;

    Clear();
    for (int i = 0; i < count; ++i) entries_[i] = std::move(fresh[size_t(i)]);
    count_ = count;
    return true;
}

int TileTable::Load(const char* path) {
    std::vector<uint8_t> bytes;
    if (!ReadTileFile(path, bytes)) return 0;
    if (!LoadBytes(bytes.data(), bytes.size())) {
        std::printf("Error read file %s\n", path);
        return 0;
    }
    return 1;
}

void TileTable::Clear() {
    // Entries at or past count_ are already default, so resetting the first count_ frees every
    // record vector.
    for (int i = 0; i < count_; ++i) entries_[i] = TilePattern();
    count_ = 0;
}

int TileTable::Save(const char* path) const {
    ByteWriter out;
    // Header: word 0 is zero and word 1 is the count, then 56 zero bytes pad it to 64.
    out.i32(0).i32(count_).zeros(kHeaderBytes - 8);
    for (int i = 0; i < count_; ++i) {
        const TilePattern& entry = entries_[i];
        uint64_t recordBytes = uint64_t(entry.width) * uint64_t(entry.height) * kTilePatternRecordBytes;
        // The size check comes before WriteWholeFile, so a mismatched entry leaves the file on
        // disk untouched.
        if (entry.records.size() != recordBytes) {
            std::printf("Data Error\n");
            return 0;
        }
        out.i16(entry.width).i16(entry.height).zeros(4).bytes(entry.records.data(), entry.records.size());
    }
    return WriteWholeFile(path, out.data().data(), out.size()) ? 1 : 0;
}
