// VIDEO: the game's 16-bit image, with its .vd picture loaders and writer and its blit operations.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct IDirectDrawSurface4;
struct PixelPlane;

// The 12-byte header of a .vd file, and an image's own copy of it: frame count (-1 in a file when
// an extension follows), frame width, frame height.
struct VdHeader {
    int32_t frameCount;
    int32_t width;
    int32_t height;
};

// The 52-byte extension of a .vd file in its extension form.
struct VdExtension {
    int32_t frameCount;
    int32_t frameWidth;
    int32_t frameHeight;
    int32_t columns;     // cells per row of a sprite sheet
    int32_t rows;        // cell rows of a sprite sheet
    int32_t cellWidth;
    int32_t cellHeight;
    int32_t ext7;        // kept and written back; no meaning here
    int32_t reserved[5]; // kept and written back; no meaning here
};
static_assert(sizeof(VdHeader) == 12, "VdHeader is the 12-byte file header");
static_assert(sizeof(VdExtension) == 52, "VdExtension is the 52-byte file extension");

// Scene buffers (a locked back buffer, the composition image's pixels) are 640 x 480 pixels with
// rows of 640; depth maps are 672 x 512 int32 entries with rows of 672.
constexpr int kSceneWidth = 640;
constexpr int kSceneHeight = 480;
constexpr int kDepthMapWidth = 672;
constexpr int kDepthMapHeight = 512;

// Largest image the loaders and Create accept: 16384 pixels a side and 2^24 pixels in all.
constexpr int kMaxImageSide = 16384;
constexpr int32_t kMaxImagePixels = 1 << 24;

// A rectangle of 16-bit pixels in memory with its .vd header. An image whose pixels are null is
// empty: every blit and fill on it, or from it, does nothing. Rectangles are (left, top, right,
// bottom) of the source, right and bottom exclusive; (x, y) is where the rectangle's top-left
// pixel lands. Every blit clips the source rectangle to its image and the destination to its
// target, so no operation reads or writes outside a buffer. A key argument of 1 stands for the
// first pixel of the source rectangle; any other value is the colour key itself.
//
// Not copyable: an image owns its buffer (or borrows an attached one) and its header pointer points
// into the object itself.
class VIDEO {
public:
    // An empty image with layout g_rgb565. The first construction in the process reads the display
    // settings (EnsureDisplaySettings).
    VIDEO();
    virtual ~VIDEO();
    VIDEO(const VIDEO&) = delete;
    VIDEO& operator=(const VIDEO&) = delete;

    // The pixels (width x height words, row-major), or null when the image is empty.
    uint16_t* GetBuffer() const { return pixels_; }
    // 1-based number of the file's frame that the pixels hold.
    int GetCurrentFrame() const { return currentFrame_; }
    // 1 when the pixels are RGB565, 0 when RGB555.
    int GetLayout() const { return layout_; }
    const VdHeader& GetHeader() const { return *header_; }
    const VdExtension& GetExtension() const { return extension_; }
    // The file the image was last loaded from ("" when none).
    const char* GetPath() const { return path_; }
    bool OwnsBuffer() const { return ownsBuffer_ != 0; }

    // Writes the image as a .vd file of tileWidth x tileHeight frames, tiles taken left to right,
    // then top to bottom; a remainder narrower than a tile is not written. A tile size of 0 means
    // the whole image. Mode -1 writes the extension form (header {-1, 1, 0} and the extension with
    // {tiles, tileWidth, tileHeight} in its first words), any other mode the plain form; the
    // image's header (and, for mode -1, its extension) is updated to what was written. Pixels are
    // written as RGB565 (an RGB555 image is converted). The file is replaced only when every write
    // succeeded. Returns false, with the old file kept, for an empty image, a tile larger than the
    // image or a failed write.
    [[nodiscard]] bool SaveFile(const char* path, int tileWidth, int tileHeight, int mode);
    // SaveFile into memory: out receives the file's bytes (emptied on failure).
    [[nodiscard]] bool SaveFileImage(int tileWidth, int tileHeight, int mode, std::vector<uint8_t>& out);

    // --- Pictures and management (the virtual operations, in the order of their table) ---

    // Loads frame 1 of a .vd file: frees owned pixels, stores path (at most 79 characters; a longer
    // path is refused), reads the header (and the extension in the extension form) and the first
    // frame, converted to RGB555 on an RGB555 display. A file that cannot be opened, or whose
    // header, size or length is inconsistent, is logged and leaves the image empty (an attached
    // buffer stays attached). An empty path stores "" and leaves the image empty without a report.
    // Returns true when a frame was loaded.
    virtual bool LoadFile(const char* path);
    // Loads frame 1 of an icon or portrait sheet; the same as LoadFile.
    virtual bool LoadSheet(const char* path);
    // Reloads frame n of the file last loaded into the existing buffer. Nothing when the image is
    // empty or n is the current frame. A file that cannot be opened, a frame number outside the
    // file's frames or a file whose frame size no longer matches the image is logged and leaves
    // pixels and current frame as they were. Returns true when frame n is now shown.
    virtual bool Load(int n);
    // LoadFile and Load (n) on a file image in memory (size bytes at data, read in place): path
    // names the picture in reports and for later reloads, but nothing is read from a file.
    bool LoadFileImage(const char* path, const uint8_t* data, size_t size);
    bool LoadFrameImage(int n, const uint8_t* data, size_t size);
    // Sizes the image to (r - l) x (b - t) and copies that rectangle of src into it (parts of the
    // rectangle outside src stay 0). Returns false (image empty) for an empty or oversized rectangle.
    virtual bool CreateFromRect(const VIDEO& src, int l, int t, int r, int b);
    // Uses a caller-owned buffer of w x h pixels, which the image never frees. Frees owned pixels.
    // Returns false (image empty) when buffer is null or a side is not positive.
    virtual bool Attach(int w, int h, uint16_t* buffer);
    // Allocates an owned, zeroed w x h buffer (freeing owned pixels first); header {1, w, h}.
    // Returns false (image empty) for a non-positive or oversized size or a failed allocation.
    virtual bool Create(int w, int h);
    // Copies the 52-byte extension.
    virtual void SetExtHeader(const VdExtension& ext);
    // Extension words 3 to 7 as they stand (0 for an image whose file had no extension).
    virtual int GetColumns() const;
    virtual int GetRows() const;
    virtual int GetCellWidth() const;
    virtual int GetCellHeight() const;
    virtual int GetExt7() const;
    // Stores one pixel; a position outside the image is ignored.
    virtual void PutPixel(int x, int y, uint16_t colour);

    // --- Blits between images, cells and fills ---

    // Copies rectangle (l, t, r, b) of src to (x, y) of this image, every pixel, no key.
    virtual void PasteRect(int x, int y, const VIDEO& src, int l, int t, int r, int b);
    // Draws a rectangle of this image into a buffer of bufferWidth x bufferHeight pixels (rows of
    // bufferWidth): g_shadowKey halves the buffer pixel, the key (1 = this image's pixel 0) is
    // skipped, other pixels are written.
    virtual void BlitToBuffer(int x, int y, uint16_t* buffer, int l, int t, int r, int b, int key, int bufferWidth,
                              int bufferHeight) const;
    // Draws a rectangle of src into this image: g_shadowKey halves, the key is skipped.
    virtual void BlitFrom(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key);
    // Draws a rectangle of this image into a scene buffer where the depth map allows: the map entry
    // of destination (dx, dy) is map[(dx + mapX) + (dy + mapY) * 672]; the pixel is considered only
    // when its depth (bits 0-23, signed) is at least 50000 - z, and only inside the map; then
    // g_shadowKey halves and the key is skipped. The map is not written.
    virtual void BlitDepth(uint16_t* buffer, int x, int y, int mapX, int mapY, int l, int t, int r, int b, int key,
                           const int32_t* map, int z) const;
    // BlitFrom; the last argument is not used.
    virtual void BlitFromKeyed(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key, int unused);
    // Draws a 16 x 16 cell (rows of 16) at (x, y): 0 is skipped, g_shadowKey halves.
    virtual void PutCellShadow(int x, int y, const uint16_t* cell);
    // Draws a 16 x 16 map cell with a depth test against a depth map of this image's size. The
    // cell's depth is new = 50000 - (y + originY + 16 * elevation). A pixel whose entry e has
    // depth(e) + 128 * layer(e) < new - 128 * layer is skipped; otherwise source 0 draws nothing,
    // g_shadowKey, 0x0FC1 and 0x17C2 halve the image pixel, and any other source pixel is written
    // with e = layer << 24 | (new & 0xFFFFFF).
    virtual void PutCellDepth(int x, int y, const uint16_t* cell, int32_t* map, int elevation, int layer, int originY);
    // Copies a 16 x 16 cell (rows of 16) to (x, y), every pixel.
    virtual void PutCell(int x, int y, const uint16_t* cell);
    // PutCell; the last argument is not used.
    virtual void PutCellWords(int x, int y, const uint16_t* cell, int unused);
    // Sets the (r - l) x (b - t) block at (x, y) to 0 (src and key are not used).
    virtual void EraseRect(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key);
    // Fills (l, t, r, b) of this image with colour.
    virtual void FillRect(int l, int t, int r, int b, uint16_t colour);
    // Sets every pixel to 0.
    virtual void Clear();

    virtual int GetWidth() const { return width_; }
    virtual int GetHeight() const { return height_; }

    // --- Scene buffers, blends, the screen DIB and the window copies ---

    // Draws a rectangle into a scene buffer: this image's pixel 0 is the key, g_pureGreen halves.
    virtual void BlitToScreenBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b) const;
    // Multiplies a scene buffer by a rectangle of this image (pixel 0 is the key): each channel
    // becomes destination x source / 32 (/ 64 for the RGB565 green). Marks the drawn rectangle
    // with MarkDirtyRect.
    virtual void MultiplyToBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b) const;
    // Blends a rectangle of ARGB4444 pixels (alpha in bits 12-15) over a scene buffer; pixel 0 is
    // the key. Each channel d becomes d + (widened - d) x alpha / 16, rounded toward zero.
    virtual void BlendArgb4444ToBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b) const;
    // On an RGB555 display moves each scene pixel toward the same pixel of a second scene buffer,
    // weighted by the source's red channel (w = source >> 10): d + floor((d2 - d) x w / 32). Pixel
    // 0 is the key. On an RGB565 display the buffer stays unchanged.
    virtual void MaskBlendToBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b,
                                   const uint16_t* second) const;
    // Writes half(source) into a scene buffer; pixel 0 and g_pureGreen are skipped.
    virtual void DarkenToBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b) const;
    // Moves each scene pixel toward colour, weighted by the source's red channel:
    // d + floor((c - d) x w / 32). Pixel 0 is the key.
    virtual void TintToBuffer(uint16_t* buffer, int x, int y, int l, int t, int r, int b, uint16_t colour) const;
    // BlitDepth of one cell of this sprite sheet: the cell size is the extension's cell width and
    // height, the cell at (column x cell width, row x cell height); key 1 = the cell's first pixel.
    virtual void BlitCellDepth(uint16_t* buffer, int x, int y, int mapX, int mapY, int column, int row, int key,
                               const int32_t* map, int z) const;
    // BlitCellDepth writing half(p) instead of p.
    virtual void BlitCellDepthDark(uint16_t* buffer, int x, int y, int mapX, int mapY, int column, int row, int key,
                                   const int32_t* map, int z) const;
    // Draws a rectangle into the screen DIB (RGB555, bottom-up rows of dibWidth pixels rounded up
    // to an even count): picture row y lands in DIB row dibHeight - 1 - y. Pixel 0 is the key and
    // skipped; g_shadowKey halves the DIB pixel (RGB555 halving); other pixels are written,
    // converted to RGB555 when the display and this image are both RGB565.
    virtual void BlitToDib(uint16_t* dib, int x, int y, int l, int t, int r, int b, int dibWidth, int dibHeight) const;
    // BlitToDib in which key pixels also halve the DIB pixel.
    virtual void BlitToDibShadow(uint16_t* dib, int x, int y, int l, int t, int r, int b, int dibWidth,
                                 int dibHeight) const;
    // BlitToDib writing the RGB555 half of every result (the converted source, or the DIB pixel
    // for key and shadow pixels).
    virtual void BlitToDibDark(uint16_t* dib, int x, int y, int l, int t, int r, int b, int dibWidth,
                               int dibHeight) const;
    // Copies the DIB area at (dibX, dibY) (top-down coordinates) into rectangle (l, t, r, b) of
    // this image and marks the image RGB555. Returns false when an image or the DIB is empty.
    virtual bool CopyFromDib(const uint16_t* dib, int dibX, int dibY, int l, int t, int r, int b, int dibWidth,
                             int dibHeight);
    // Exchanges rectangle (l, t, r, b) with the block of the same size at (x, y) of this image.
    virtual void SwapRect(int l, int t, int r, int b, int x, int y, int unused1, int unused2);
    // The window-blit copies into this image (the composition image). Each returns false, drawing
    // nothing, when this image or src is empty.
    // Copies every pixel, 0 written as 1.
    virtual bool CopyOpaque(int x, int y, const VIDEO& src, int l, int t, int r, int b);
    // Copies every pixel but the key (shadow colours included).
    virtual bool CopyKeyed(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key);
    // Key and g_shadowKey pixels make the destination the RGB555 half of itself; others are copied.
    virtual bool CopyKeyedShadow(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key);
    // Writes the half of the source pixel, or of the destination pixel where the source is the key
    // or g_shadowKey; RGB565 halving when the display and this image are both RGB565, else RGB555.
    virtual bool CopyDark(int x, int y, const VIDEO& src, int l, int t, int r, int b, int key);
    // Lays a rectangle of this image (the composition image) over a scene buffer, clipped to
    // width x height (at most 640 x 480): g_transparentColour is skipped, g_shadowKey and
    // g_pureGreen halve the scene pixel, anything else replaces it.
    virtual void CopyOverlay(uint16_t* buffer, int x, int y, int l, int t, int r, int b, int width, int height) const;

    // BlitToSurface onto pixels already locked: keyed (pixel 0) with g_shadowKey halving, clipped to
    // 640 x 480 of the plane.
    void BlitToPlane(const PixelPlane& surface, int x, int y, int l, int t, int r, int b) const;

    // --- DirectDraw surface targets ---
    // Defined in the Win32 shell (media/win32/video_surface.cpp) and so not virtual: the portable
    // build has no DirectDraw, and a call there fails to link rather than draw nothing. Each locks
    // the surface for the call and draws nothing when it cannot be locked (or is not 16-bit). The
    // surface's row pitch is honoured and every rectangle is clipped to the surface.

    // Copies surface rectangle (l, t, r, b) into this image at (x, y).
    void GrabFromSurface(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b);
    // Copies a rectangle of this image to the surface at (x, y), every pixel.
    void PutToSurface(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b) const;
    // Keyed blit (pixel 0) with g_shadowKey halving, clipped to 640 x 480 of the surface.
    void BlitToSurface(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b) const;
    // MultiplyToBuffer onto a surface (without the dirty rectangle).
    void MultiplyToSurface(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b) const;
    // MaskBlendToBuffer onto a surface toward the same pixel of a second image (its own width as
    // stride; pixels outside the second image stay).
    void MaskBlendToSurface(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b,
                            const VIDEO& second) const;
    // Writes every pixel but g_shadowKey and g_pureGreen, no key, clipped to 640 x 480.
    void BlitToSurfaceNoShadow(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b) const;
    // BlitToSurfaceNoShadow for callers that keep the rectangle inside the surface (still clipped).
    void BlitToSurfaceNoShadowUnclipped(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b) const;
    // MaskBlendToSurface without a key, g_shadowKey and g_pureGreen skipped.
    void MaskBlendToSurfaceNoShadow(IDirectDrawSurface4* surface, int x, int y, int l, int t, int r, int b,
                                    const VIDEO& second) const;

private:
    bool LoadFirstFrame(const char* path, const uint8_t* data, size_t size);
    bool LoadFrame(int n, const uint8_t* data, size_t size);
    bool SaveBytes(int tileWidth, int tileHeight, int mode, std::vector<uint8_t>& out, const char* path);
    void FreeOwnedPixels();
    void SetHeader(int32_t frameCount, int32_t width, int32_t height);

    uint16_t* pixels_ = nullptr;  // width x height words, or null when empty
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t currentFrame_ = 0;    // 1-based frame of the file that the pixels hold
    int32_t layout_ = 0;          // 1 RGB565, 0 RGB555
    VdHeader* header_;            // always &headerData_
    VdHeader headerData_{};
    VdExtension extension_{};
    char path_[80] = {};          // the file last loaded, for Load (n)
    uint8_t ownsBuffer_ = 0;      // 1 when pixels_ was allocated here and must be freed
};
