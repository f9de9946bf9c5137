// DibBitmap: an 8-bit, 256-colour device-independent bitmap (a BITMAPINFO of header and colour
// table, and bottom-up pixel rows padded to four bytes), with a .bmp loader, drawing to a device
// context, a GDI palette from its colour table and pixel access.
//
// .bmp layout read by LoadBmp (little-endian):
//   0   2  "BM"                         14  4  info header size (40 or more)
//   2   4  file size (not used)         18  4  width (> 0)     22  4  height (> 0, bottom-up)
//   6   4  reserved                     26  2  planes          28  2  bits per pixel
//   10  4  offset of the pixels         30  4  compression (0, none)
//                                       46  4  colours used (0: all that the bit count allows)
//   14 + info header size: the colour table, 4 bytes (blue, green, red, 0) per colour
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct HDC__;
struct HPALETTE__;

// The 40-byte BITMAPINFOHEADER, field for field.
struct DibInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t coloursUsed;
    uint32_t coloursImportant;
};
// One RGBQUAD of the colour table.
struct DibColour {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};
// The BITMAPINFO block: header and 256 colours, 1064 bytes.
struct DibInfo {
    DibInfoHeader header;
    DibColour colours[256];
};
static_assert(sizeof(DibInfoHeader) == 40, "DibInfoHeader is BITMAPINFOHEADER");
static_assert(sizeof(DibInfo) == 1064, "DibInfo is the 1064-byte info block");

struct DibRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The last error of a DibBitmap.
enum DibError : int {
    kDibOk = 0,
    kDibCannotOpen = 1,
    kDibNoFileHeader = 3,
    kDibNotBitmap = 4,        // the file does not start with "BM"
    kDibNoInfoHeader = 5,     // the info header is short or describes no bitmap that can be held
    kDibNoColourTable = 6,    // the colour table is short or longer than 256 colours
    kDibNoMemoryForHeader = 8,
    kDibNoMemoryForPixels = 11,
    kDibNoPixels = 12,        // the pixels are missing or fewer than the header's rows need
};

class DibBitmap {
public:
    // A 640 x 480 bitmap (Create).
    DibBitmap();
    ~DibBitmap();
    DibBitmap(const DibBitmap&) = delete;
    DibBitmap& operator=(const DibBitmap&) = delete;

    // Replaces the bitmap with a width x height one: header {40, width, height, 1 plane, 8 bits},
    // clip (0, 0, width, height), a grey colour table (entry i = i, i, i) and zeroed rows of
    // (width + 3) rounded down to a multiple of 4 bytes. Returns false, with everything freed,
    // for a side below 1 or above 16384 or when memory runs out.
    bool Create(int width, int height);
    // Frees the info block and the pixels.
    void Free();
    // Loads a .bmp file. On failure sets the error code, returns false and keeps the bitmap as it
    // was. Pixels read are the (file size - pixel offset) bytes from the pixel offset; they must
    // cover the header's rows.
    bool LoadBmp(const char* path);
    // LoadBmp from bytes already in memory.
    bool LoadBmpBytes(const uint8_t* data, size_t size);
    // The header's colours-used field when not 0, else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
    static int ColourCount(const DibInfoHeader& header);

    // Drawing with StretchDIBits (DIB_RGB_COLORS, SRCCOPY; Win32 build only). Nothing is drawn
    // unless the pixels cover the header's rows.
    // The whole bitmap 1:1 at (x, y).
    void StretchToDc(HDC__* dc, int x, int y) const;
    // The rectangle's size from the bitmap's origin to the rectangle's left and top.
    void StretchRectToDc(HDC__* dc, const DibRect& rect) const;
    // The rectangle of the bitmap to (x, y).
    void StretchRectToDcAt(HDC__* dc, int x, int y, const DibRect& rect) const;
    // A GDI palette (version 0x300, 256 entries) whose first ColourCount entries take the colour
    // table's red, green and blue; null without a header. The caller deletes it.
    HPALETTE__* CreatePalette() const;

    // Copies other's colour entries (ColourCount of other) into this table.
    void CopyPalette(const DibBitmap& other);
    // Copy 8-bit pixels of rectangle (l, t)-(r, b) of source to (x, y) of this bitmap, clipped to
    // both; the keyed form skips pixels equal to key. Rows are bottom-up, each its padded length.
    void CopyRect(const DibBitmap& source, int l, int t, int r, int b, int x, int y);
    void CopyRectKeyed(const DibBitmap& source, int l, int t, int r, int b, int x, int y, uint8_t key);
    // The 8-bit pixel at (x, y) (rows bottom-up); 0 outside the bitmap or for a bitmap that is not
    // 8 bits per pixel.
    int GetPixel(int x, int y) const;
    uint8_t GetPixelByte(int x, int y) const;

    void SetClip(int left, int top, int right, int bottom);
    // Clip back to (0, 0, width, height).
    void ResetClip();
    const DibRect& Clip() const { return clip_; }
    // Size from the header; 0 without one.
    int Width() const;
    int Height() const;
    // The colour table, or null without a header.
    DibColour* ColourTable();
    // Replaces the info block by a copy of other's (nothing when other has none).
    void CopyHeader(const DibBitmap& other);

    // The palette cursor: the first entry of the colour table after each new header, or null
    // without one.
    DibColour* PaletteCursor() const { return paletteCursor_; }
    const DibInfo* Info() const { return info_.get(); }
    const uint8_t* Bits() const { return bits_.get(); }
    size_t BitsSize() const { return bitsSize_; }
    int Error() const { return error_; }
    // Bytes of one row of the header's width at its bit count, padded to four bytes.
    static size_t RowBytes(int width, int bitCount);
    // True when the header describes pixels that the pixel block holds whole.
    bool PixelsCoverHeader() const;

private:
    uint8_t* PixelAt(int x, int y) const;

    // The info block becomes info, with the palette cursor at the start of its colour table.
    void TakeInfo(std::unique_ptr<DibInfo> info);

    std::unique_ptr<DibInfo> info_;
    std::unique_ptr<uint8_t[]> bits_;
    size_t bitsSize_ = 0;
    DibColour* paletteCursor_ = nullptr;  // into the colour table; null without a header
    int error_ = kDibOk;
    DibRect clip_ = {0, 0, 0, 0};
};
