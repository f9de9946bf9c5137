// Conversion of presented scene pixels into the pixel format of a window's screen, for windowed
// play on a desktop whose format differs from the game's 16-bit layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/blit_clip.h"

// A packed RGB pixel format: 16, 24 or 32 bits with one contiguous mask per channel.
struct RgbPixelFormat {
    int bitCount;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
};

// The game's 16-bit layouts as formats (1 = RGB565).
RgbPixelFormat SceneFormat(int rgb565);

// Whether two formats store the same pixels.
bool SameFormat(const RgbPixelFormat& a, const RgbPixelFormat& b);

// Maps every 16-bit pixel of a layout to a target format through one table; channels are widened
// by repeating their top bits and narrowed by dropping their low bits.
class ScenePixelConverter {
public:
    // Builds the table. Returns false (converter unusable) for a bit count other than 16, 24 or 32
    // or an empty or non-contiguous mask.
    [[nodiscard]] bool Prepare(int rgb565, const RgbPixelFormat& target);
    bool ready() const { return !table_.empty(); }
    void Reset() { table_.clear(); }
    // The target pixel of one scene pixel (ready() must hold).
    uint32_t Convert(uint16_t p) const { return table_[p]; }
    // Converts a plane into rows of the target format starting at to, pitch bytes apart.
    void ConvertPlane(const PixelPlane& from, uint8_t* to, ptrdiff_t pitch) const;

private:
    std::vector<uint32_t> table_;
    int bytesPerPixel_ = 0;
};
