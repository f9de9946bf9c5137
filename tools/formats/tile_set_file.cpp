// Tile bank file writers.
#include "tools/formats/tile_set_file.h"

#include "base/byte_writer.h"

std::vector<uint8_t> CellSetFile(const std::vector<uint16_t>& cells) {
    ByteWriter w;
    // 0, cell count, cell width and height, bytes per pixel, 1, then 40 zero bytes
    w.i32(0).i32(int32_t(cells.size() / kTileCellPixels)).i32(16).i32(16).i32(2).i32(1).zeros(40);
    for (uint16_t p : cells) w.u16(p);
    return w.data();
}

std::vector<uint8_t> EmptyPatternTableFile() {
    ByteWriter w;
    w.zeros(64);
    return w.data();
}
