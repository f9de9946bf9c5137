// Checking .vd headers and coding .vd pixels.
#include "media/vd_format.h"

#include <cstring>

#include "base/byte_reader.h"
#include "media/video_pixels.h"

// Turns a .vd header into a checked VdLayout, and converts frame pixels between file bytes and
// memory words. ParseVdLayout reads three int32 words and takes the extension form when the first
// is -1. It then requires positive, bounded sizes and a file length equal to the header plus whole
// frames. Because out is reset first, it is all zeros on any failure. DecodeVdPixels and
// EncodeVdPixels handle each pixel in little-endian byte order and convert between RGB565 and
// RGB555 when asked.
bool ParseVdLayout(const uint8_t* head, size_t headBytes, uint64_t fileSize, VdLayout& out) {
    out = VdLayout{};
    ByteReader reader(head, headBytes);
    VdLayout layout;
    int32_t first = reader.i32();
    int32_t word1 = reader.i32();
    int32_t word2 = reader.i32();
    if (!reader.ok()) return false;
    if (first == -1) {
        layout.extended = true;
        // The 13 extension words are read one at a time through the reader, then copied byte for
        // byte into VdExtension, whose size is asserted to be 52.
        int32_t words[kVdExtensionBytes / 4];
        for (int32_t& w : words) w = reader.i32();
        if (!reader.ok()) return false;
        VdExtension& e = layout.extension;
        std::memcpy(&e, words, sizeof e);
        layout.frameCount = e.frameCount;
        layout.width = e.frameWidth;
        layout.height = e.frameHeight;
        layout.pixelOffset = kVdExtendedHeaderBytes;
    } else {
        layout.frameCount = first;
        layout.width = word1;
        layout.height = word2;
        layout.pixelOffset = kVdHeaderBytes;
    }
    if (layout.frameCount <= 0 || layout.width <= 0 || layout.height <= 0) return false;
    if (layout.width > kMaxImageSide || layout.height > kMaxImageSide) return false;
    if (int64_t(layout.width) * layout.height > kMaxImagePixels) return false;
    // Each pixel takes two bytes, so a 640 x 480 frame is 614400 bytes. The side and pixel limits
    // above keep this at most 2^25.
    layout.frameBytes = 2 * uint64_t(layout.width) * uint64_t(layout.height);
    // frameCount < 2^31 and frameBytes <= 2^25: the product fits in 64 bits.
    if (fileSize < layout.pixelOffset || fileSize - layout.pixelOffset != uint64_t(layout.frameCount) * layout.frameBytes)
        return false;
    out = layout;
    return true;
}

void DecodeVdPixels(uint16_t* pixels, size_t count, bool toRgb555) {
    // The bytes are taken in file order and each word is rebuilt from them, so the result does not
    // depend on host byte order. Pixel i reads only its own two bytes before overwriting them,
    // which is why decoding in place works.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels);
    for (size_t i = 0; i < count; ++i) {
        uint16_t v = uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        pixels[i] = toRgb555 ? Rgb565To555(v) : v;
    }
}

void EncodeVdPixels(const uint16_t* pixels, size_t count, bool fromRgb555, uint8_t* out) {
    for (size_t i = 0; i < count; ++i) {
        uint16_t v = fromRgb555 ? Rgb555To565(pixels[i]) : pixels[i];
        out[2 * i] = uint8_t(v);
        out[2 * i + 1] = uint8_t(v >> 8);
    }
}
