// The .vd picture file: its layout, the check of a file's header and length, and pixel coding.
//
//   offset   size   field (little-endian int32 words, uint16 pixels)
//   0        4      frame count, or -1 when the extension follows
//   4        4      plain form: frame width;  extension form: 1 (not read)
//   8        4      plain form: frame height; extension form: 0 (not read)
//   12       52     extension form only: VdExtension (frame count, frame width, frame height,
//                   columns, rows, cell width, cell height, ext7, five more words)
//   12 | 64  ...    the frames, 2 x width x height bytes each, RGB565, row-major, top row first
#pragma once
#include <cstddef>
#include <cstdint>

#include "media/video.h"

constexpr size_t kVdHeaderBytes = 12;
constexpr size_t kVdExtensionBytes = 52;
constexpr size_t kVdExtendedHeaderBytes = kVdHeaderBytes + kVdExtensionBytes;

// What the header of a .vd file says, once checked against the file's length.
struct VdLayout {
    bool extended = false;   // the first word was -1
    int32_t frameCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    VdExtension extension{}; // zero in the plain form
    uint64_t pixelOffset = 0;
    uint64_t frameBytes = 0;

    // Byte offset of frame n, 1-based (n in 1 to frameCount).
    uint64_t frameOffset(int n) const { return pixelOffset + uint64_t(n - 1) * frameBytes; }
};

// Parses the first headBytes bytes of a .vd file that is fileSize bytes long (head must hold the
// first min(fileSize, 64) bytes). Succeeds only when the header is complete, the frame count and
// frame size are positive, a frame has at most kMaxImageSide pixels a side and kMaxImagePixels in
// all, and the file holds exactly the header and frameCount frames (a truncated file and trailing
// bytes are both refused).
[[nodiscard]] bool ParseVdLayout(const uint8_t* head, size_t headBytes, uint64_t fileSize, VdLayout& out);

// Decodes count little-endian words in place (bytes read into the pixel buffer as they lie in
// the file), converting RGB565 to RGB555 when toRgb555 is set.
void DecodeVdPixels(uint16_t* pixels, size_t count, bool toRgb555);

// Encodes count pixels into 2 x count little-endian bytes of RGB565, converting from RGB555 when
// fromRgb555 is set.
void EncodeVdPixels(const uint16_t* pixels, size_t count, bool fromRgb555, uint8_t* out);
