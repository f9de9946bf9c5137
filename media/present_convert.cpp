// Scene pixels into other RGB formats.
#include "media/present_convert.h"

#include <cstring>

namespace {
// shift is the index of the mask's lowest set bit and bits the length of the run of ones starting
// there; bits 0 marks the mask unusable.
struct MaskShape {
    int shift;
    int bits;
};

// The position and width of a contiguous mask; bits 0 for an empty or broken mask.
MaskShape Shape(uint32_t mask) {
    MaskShape s{0, 0};
    // An empty mask returns here, so the loop below always meets a set bit and ends.
    if (!mask) return s;
    while (!(mask & 1)) {
        mask >>= 1;
        ++s.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++s.bits;
    }
    // Ones left above the first run mean a split mask: 0x0F0F yields shift 0 and 4 bits, leaves
    // 0x0F, and is refused.
    if (mask) s.bits = 0;
    return s;
}

// A channel value of `from` bits as a value of `to` bits.
uint32_t Resize(uint32_t v, int from, int to) {
    // Narrowing keeps the top bits: a 6-bit green of 63 becomes 31 in 5 bits, and 5 bits kept as 5
    // come back unchanged.
    if (to <= from) return v >> (from - to);
    uint32_t out = 0;
    int filled = 0;
    // Worked example, 5 bits to 8: v = 22 (10110) gives out = 22 after the first pass, then (22 <<
    // 3) | (22 >> 2) = 181, so 0 stays 0 and 31 becomes 255.
    while (filled < to) {  // repeat the value's bits from the top down
        int take = to - filled < from ? to - filled : from;
        out = (out << take) | (v >> (from - take));
        filled += take;
    }
    return out;
}
}  // namespace

RgbPixelFormat SceneFormat(int rgb565) {
    return rgb565 ? RgbPixelFormat{16, 0xF800, 0x07E0, 0x001F} : RgbPixelFormat{16, 0x7C00, 0x03E0, 0x001F};
}

bool SameFormat(const RgbPixelFormat& a, const RgbPixelFormat& b) {
    return a.bitCount == b.bitCount && a.redMask == b.redMask && a.greenMask == b.greenMask && a.blueMask == b.blueMask;
}

bool ScenePixelConverter::Prepare(int rgb565, const RgbPixelFormat& target) {
    table_.clear();
    if (target.bitCount != 16 && target.bitCount != 24 && target.bitCount != 32) return false;
    const MaskShape r = Shape(target.redMask), g = Shape(target.greenMask), b = Shape(target.blueMask);
    // Each channel must have a usable mask that lies wholly inside the target's bit count.
    if (!r.bits || !g.bits || !b.bits || r.shift + r.bits > target.bitCount || g.shift + g.bits > target.bitCount ||
        b.shift + b.bits > target.bitCount)
        return false;
    const int redShift = rgb565 ? 11 : 10, greenBits = rgb565 ? 6 : 5;
    // One entry for every 16-bit value, so Convert and ConvertPlane index it without range checks;
    // on RGB555 bit 15 falls outside every extracted channel.
    table_.resize(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
        const uint32_t red = (p >> redShift) & 0x1F, green = (p >> 5) & ((1u << greenBits) - 1), blue = p & 0x1F;
        table_[p] = Resize(red, 5, r.bits) << r.shift | Resize(green, greenBits, g.bits) << g.shift |
                    Resize(blue, 5, b.bits) << b.shift;
    }
    // Picks the store width that ConvertPlane switches on.
    bytesPerPixel_ = target.bitCount / 8;
    return true;
}

void ScenePixelConverter::ConvertPlane(const PixelPlane& from, uint8_t* to, ptrdiff_t pitch) const {
    // An unprepared converter, an empty plane or a null target writes nothing.
    if (!ready() || from.empty() || !to) return;
    for (int y = 0; y < from.height; ++y) {
        const uint16_t* src = from.at(0, y);
        // Rows are addressed by signed arithmetic, so a negative pitch walks upward from to.
        uint8_t* row = to + ptrdiff_t(y) * pitch;
        switch (bytesPerPixel_) {
        case 2:
            for (int x = 0; x < from.width; ++x) {
                const uint16_t v = uint16_t(table_[src[x]]);
                // memcpy because the row may not be aligned for a 16-bit store; the low two bytes
                // go out in host order.
                std::memcpy(row + 2 * x, &v, 2);
            }
            break;
        case 3:
            for (int x = 0; x < from.width; ++x) {
                const uint32_t v = table_[src[x]];
                // The low three bytes of the table value, lowest byte first.
                row[3 * x] = uint8_t(v);
                row[3 * x + 1] = uint8_t(v >> 8);
                row[3 * x + 2] = uint8_t(v >> 16);
            }
            break;
        default:
            for (int x = 0; x < from.width; ++x) std::memcpy(row + 4 * x, &table_[src[x]], 4);
            break;
        }
    }
}
