// DibBitmap: creation, the .bmp loader and pixel access.
#include "media/dib_bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "base/byte_reader.h"
#include "base/file_io.h"

namespace {
// Caps each side so a row of 32-bit pixels is 65536 bytes and a whole bitmap at most 1 GiB, which
// fits a 32-bit size_t.
constexpr int kMaxDibSide = 16384;
// Largest .bmp file that LoadBmp reads into memory.
constexpr size_t kMaxBmpBytes = 64u << 20;
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;

// Reads the 40-byte info header's fields in file order; a short read shows in r.ok(), which the
// caller checks.
DibInfoHeader ReadInfoHeader(ByteReader& r) {
    DibInfoHeader h;
    h.size = r.u32();
    h.width = r.i32();
    h.height = r.i32();
    h.planes = r.u16();
    h.bitCount = r.u16();
    h.compression = r.u32();
    h.sizeImage = r.u32();
    h.xPelsPerMeter = r.i32();
    h.yPelsPerMeter = r.i32();
    h.coloursUsed = r.u32();
    h.coloursImportant = r.u32();
    return h;
}

// A header this class can hold and draw: uncompressed rows of a common bit count, sane sides.
bool UsableHeader(const DibInfoHeader& h) {
    // Compression 0 alone is accepted, and a positive height, so only uncompressed bottom-up rows
    // are taken.
    const bool bits = h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 16 ||
                      h.bitCount == 24 || h.bitCount == 32;
    return h.size >= kInfoHeaderBytes && bits && h.compression == 0 && h.width > 0 && h.height > 0 &&
           h.width <= kMaxDibSide && h.height <= kMaxDibSide;
}
}  // namespace

// Starts as a 640 x 480 8-bit bitmap with a grey palette and all pixels 0.
DibBitmap::DibBitmap() { Create(640, 480); }

DibBitmap::~DibBitmap() = default;

size_t DibBitmap::RowBytes(int width, int bitCount) {
    if (width <= 0 || bitCount <= 0) return 0;
    // Rows are padded to whole 4-byte words. Example: width 3 at 8 bits gives (24 + 31) / 32 x 4 =
    // 4 bytes; at 24 bits, 12 bytes.
    return ((size_t(width) * size_t(bitCount) + 31) / 32) * 4;
}

bool DibBitmap::Create(int width, int height) {
    // Freeing first leaves an empty bitmap when the sides are out of range or memory runs out.
    Free();
    if (width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide) return false;
    std::unique_ptr<DibInfo> info(new (std::nothrow) DibInfo());
    if (!info) {
        error_ = kDibNoMemoryForHeader;
        return false;
    }
    info->header.size = kInfoHeaderBytes;
    info->header.width = width;
    info->header.height = height;
    info->header.planes = 1;
    info->header.bitCount = 8;
    for (int i = 0; i < 256; ++i) info->colours[i] = DibColour{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    const size_t size = RowBytes(width, 8) * size_t(height);
    // The () zero-fills the pixels; info and bits become members only after both allocations
    // succeed.
    std::unique_ptr<uint8_t[]> bits(new (std::nothrow) uint8_t[size]());
    if (!bits) {
        error_ = kDibNoMemoryForPixels;
        return false;
    }
    TakeInfo(std::move(info));
    bits_ = std::move(bits);
    bitsSize_ = size;
    clip_ = {0, 0, width, height};
    return true;
}

// Every change of info_ goes through here, so paletteCursor_ keeps pointing into the colour table
// now owned, or is null.
void DibBitmap::TakeInfo(std::unique_ptr<DibInfo> info) {
    info_ = std::move(info);
    paletteCursor_ = info_ ? info_->colours : nullptr;
}

void DibBitmap::Free() {
    TakeInfo(nullptr);
    bits_.reset();
    bitsSize_ = 0;
}

// A nonzero coloursUsed wins, clamped to int; otherwise 1, 4 and 8 bits get 2, 16 and 256 entries,
// and other depths none.
int DibBitmap::ColourCount(const DibInfoHeader& header) {
    if (header.coloursUsed != 0) return int(std::min<uint32_t>(header.coloursUsed, 0x7FFFFFFF));
    switch (header.bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

bool DibBitmap::LoadBmp(const char* path) {
    std::vector<uint8_t> bytes;
    if (!path || !ReadWholeFile(path, bytes, kMaxBmpBytes)) {
        error_ = kDibCannotOpen;
        return false;
    }
    return LoadBmpBytes(bytes.data(), bytes.size());
}

// Every check runs before anything is replaced, so a failing load keeps the current bitmap and
// only sets error_.
bool DibBitmap::LoadBmpBytes(const uint8_t* data, size_t size) {
    ByteReader file(data, size);
    // The child reader spans the 14-byte file header, so a file shorter than that fails ok().
    ByteReader fileHeader = file.child(kFileHeaderBytes);
    const uint16_t type = fileHeader.u16();
    fileHeader.skip(8);  // file size and the reserved words
    const uint32_t pixelOffset = fileHeader.u32();
    if (!fileHeader.ok()) {
        error_ = kDibNoFileHeader;
        return false;
    }
    if (type != 0x4D42) {
        error_ = kDibNotBitmap;
        return false;
    }
    ByteReader infoReader = file.at(kFileHeaderBytes, kInfoHeaderBytes);
    DibInfoHeader header = ReadInfoHeader(infoReader);
    if (!infoReader.ok() || !UsableHeader(header)) {
        error_ = kDibNoInfoHeader;
        return false;
    }
    // The colour table follows the info header, whatever its size; the copy kept is 40 bytes.
    const int colours = ColourCount(header);
    // header.size may exceed 40 for larger info headers, so the table starts after the whole
    // header; the 64-bit sum cannot wrap.
    const uint64_t tableOffset = uint64_t(kFileHeaderBytes) + header.size;  // never wraps, on 32 bits either
    // colours entries of 4 bytes each; an offset past the data yields an empty reader, which is
    // not ok().
    ByteReader table = tableOffset <= size ? file.at(size_t(tableOffset), size_t(std::max(colours, 0)) * 4) : ByteReader();
    // More than 256 entries would not fit the table filled by Create. Example: an 8-bit file with
    // coloursUsed 0 needs 256 entries, 1024 bytes.
    if (colours > 256 || tableOffset > size || !table.ok()) {
        error_ = kDibNoColourTable;
        return false;
    }
    // Only the first 40 header bytes are kept, so the copy's size says 40.
    header.size = kInfoHeaderBytes;
    const size_t needed = RowBytes(header.width, header.bitCount) * size_t(header.height);
    // Comparing with size - pixelOffset avoids an overflowing pixelOffset + needed. Example: 3 x 2
    // at 8 bits needs 4 x 2 = 8 bytes.
    if (pixelOffset > size || size - pixelOffset < needed) {
        error_ = kDibNoPixels;
        return false;
    }
    std::unique_ptr<DibInfo> info(new (std::nothrow) DibInfo());
    if (!info) {
        error_ = kDibNoMemoryForHeader;
        return false;
    }
    info->header = header;
    for (int i = 0; i < colours; ++i) {
        DibColour& c = info->colours[i];
        c.blue = table.u8();
        c.green = table.u8();
        c.red = table.u8();
        c.reserved = table.u8();
    }
    // Everything from the pixel offset to the end is kept, which may exceed the header's needs;
    // bitsSize_ records the real amount.
    const size_t pixelBytes = size - pixelOffset;
    std::unique_ptr<uint8_t[]> bits(new (std::nothrow) uint8_t[pixelBytes ? pixelBytes : 1]);
    if (!bits) {
        error_ = kDibNoMemoryForPixels;
        return false;
    }
    std::memcpy(bits.get(), data + pixelOffset, pixelBytes);
    TakeInfo(std::move(info));
    bits_ = std::move(bits);
    bitsSize_ = pixelBytes;
    clip_ = {0, 0, header.width, header.height};
    error_ = kDibOk;
    return true;
}

// CopyHeader can replace the header without the pixels, so each pixel access checks again that the
// bytes cover the header.
bool DibBitmap::PixelsCoverHeader() const {
    if (!info_ || !bits_) return false;
    const DibInfoHeader& h = info_->header;
    if (!UsableHeader(h)) return false;
    return RowBytes(h.width, h.bitCount) * size_t(h.height) <= bitsSize_;
}

void DibBitmap::CopyPalette(const DibBitmap& other) {
    if (!info_ || !other.info_) return;
    // The count comes from other's header, capped at the 256 entries held; a 16-, 24- or 32-bit
    // source copies none.
    const int n = std::min(ColourCount(other.info_->header), 256);
    std::memcpy(info_->colours, other.info_->colours, size_t(std::max(n, 0)) * sizeof(DibColour));
}

uint8_t* DibBitmap::PixelAt(int x, int y) const {
    if (!PixelsCoverHeader() || info_->header.bitCount != 8) return nullptr;
    const DibInfoHeader& h = info_->header;
    if (x < 0 || y < 0 || x >= h.width || y >= h.height) return nullptr;
    // Rows are stored bottom-up, so y is flipped. Example: height 480, y 0 is the last row in
    // memory, at 479 x row bytes.
    return bits_.get() + size_t(h.height - 1 - y) * RowBytes(h.width, 8) + size_t(x);
}

namespace {
// Right and bottom are exclusive; 64-bit sums keep extreme coordinates from overflowing. Example:
// l = -2, x = 10 gives sl 0 and dx 12; x = -3 with l 0 moves the source start to 3 and dx to 0.
template <class Copy>
void CopyPixels(const DibBitmap& source, int l, int t, int r, int b, int x, int y, int width, int height,
                Copy&& copy) {
    // Source rectangle cut to the source, destination moving with it, then cut to this bitmap.
    int64_t sl = std::max(l, 0), st = std::max(t, 0);
    int64_t sr = std::min<int64_t>(r, source.Width()), sb = std::min<int64_t>(b, source.Height());
    int64_t dx = int64_t(x) + (sl - l), dy = int64_t(y) + (st - t);
    if (dx < 0) { sl -= dx; dx = 0; }
    if (dy < 0) { st -= dy; dy = 0; }
    sr = std::min<int64_t>(sr, sl + (width - dx));
    sb = std::min<int64_t>(sb, st + (height - dy));
    for (int64_t sy = st; sy < sb; ++sy)
        for (int64_t sx = sl; sx < sr; ++sx) copy(int(sx), int(sy), int(dx + sx - sl), int(dy + sy - st));
}
}  // namespace

void DibBitmap::CopyRect(const DibBitmap& source, int l, int t, int r, int b, int x, int y) {
    CopyPixels(source, l, t, r, b, x, y, Width(), Height(), [&](int sx, int sy, int dx, int dy) {
        uint8_t* to = PixelAt(dx, dy);
        // PixelAt is null for non-8-bit bitmaps and out-of-range points, and then nothing is
        // written.
        if (to) *to = source.GetPixelByte(sx, sy);
    });
}

void DibBitmap::CopyRectKeyed(const DibBitmap& source, int l, int t, int r, int b, int x, int y, uint8_t key) {
    CopyPixels(source, l, t, r, b, x, y, Width(), Height(), [&](int sx, int sy, int dx, int dy) {
        uint8_t* to = PixelAt(dx, dy);
        const uint8_t p = source.GetPixelByte(sx, sy);
        // Source pixels equal to key leave the destination.
        if (to && p != key) *to = p;
    });
}

int DibBitmap::GetPixel(int x, int y) const { return GetPixelByte(x, y); }

uint8_t DibBitmap::GetPixelByte(int x, int y) const {
    const uint8_t* p = PixelAt(x, y);
    // Out-of-range points and non-8-bit bitmaps read as 0.
    return p ? *p : 0;
}

// Stored as given, with no check against the bitmap's size.
void DibBitmap::SetClip(int left, int top, int right, int bottom) { clip_ = {left, top, right, bottom}; }

void DibBitmap::ResetClip() { clip_ = {0, 0, Width(), Height()}; }

int DibBitmap::Width() const { return info_ ? info_->header.width : 0; }

int DibBitmap::Height() const { return info_ ? info_->header.height : 0; }

DibColour* DibBitmap::ColourTable() { return info_ ? info_->colours : nullptr; }

// Copies other's header and palette but keeps this bitmap's pixels, so PixelAt returns null until
// the pixels cover the new header.
void DibBitmap::CopyHeader(const DibBitmap& other) {
    if (!other.info_) return;
    std::unique_ptr<DibInfo> info(new (std::nothrow) DibInfo(*other.info_));
    if (!info) {
        error_ = kDibNoMemoryForHeader;
        return;
    }
    TakeInfo(std::move(info));
}
