// Tile bank file writers.
#include "tools/formats/tile_set_file.h"

#include "base/byte_writer.h"
#include "media/video_pixels.h"

namespace {
// What an overlay pixel halves the tile beneath with: the layout's shadow key and two words
// that are shadows on both layouts.
constexpr uint16_t kShadow565 = 0x07C0, kShadow555 = 0x03E0, kShadowBoth[2] = {0x0FC1, 0x17C2};

bool IsShadow(uint16_t p, uint16_t key) { return p == key || p == kShadowBoth[0] || p == kShadowBoth[1]; }
}  // namespace

std::vector<uint8_t> CellSetFile(const std::vector<uint16_t>& cells) {
    ByteWriter w;
    // 0, cell count, cell width and height, bytes per pixel, 1, then 40 zero bytes
    w.i32(0).i32(int32_t(cells.size() / kTileCellPixels)).i32(16).i32(16).i32(2).i32(1).zeros(40);
    for (uint16_t p : cells) w.u16(p);
    return w.data();
}

std::vector<uint16_t> CellsInRgb555(const std::vector<uint16_t>& cells) {
    std::vector<uint16_t> out(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        const uint16_t c = cells[i];
        uint16_t p = Rgb565To555(c);
        if (c == 0) p = 0;
        else if (IsShadow(c, kShadow565)) p = kShadow555;
        else if (p == 0 || IsShadow(p, kShadow555)) p ^= 1;
        out[i] = p;
    }
    return out;
}

std::vector<uint8_t> EmptyPatternTableFile() {
    ByteWriter w;
    w.zeros(64);
    return w.data();
}
