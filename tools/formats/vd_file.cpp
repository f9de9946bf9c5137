// .vd picture writers.
#include "tools/formats/vd_file.h"

#include "base/byte_writer.h"
#include "media/vd_format.h"

namespace {
// Each pixel takes two bytes, so the buffer is sized to match before EncodeVdPixels fills it, and
// it is appended in one write.
void AppendPixels(ByteWriter& w, const std::vector<uint16_t>& pixels) {
    std::vector<uint8_t> bytes(pixels.size() * 2);
    EncodeVdPixels(pixels.data(), pixels.size(), false, bytes.data());
    w.bytes(bytes.data(), bytes.size());
}
}  // namespace

std::vector<uint8_t> PlainVdFile(int32_t width, int32_t height, int32_t frameCount, const std::vector<uint16_t>& pixels) {
    ByteWriter w;
    // The header order is frame count, width, height, which differs from the parameter order.
    w.i32(frameCount).i32(width).i32(height);
    AppendPixels(w, pixels);
    return w.data();
}

std::vector<uint8_t> SheetVdFile(int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight,
                                 const std::vector<uint16_t>& pixels) {
    ByteWriter w;
    // The sheet form opens with these three words ahead of the frame fields.
    w.i32(-1).i32(1).i32(0);
    // frame count, frame width and height, columns, rows, cell width and height, then six zeros
    w.i32(1).i32(columns * cellWidth).i32(rows * cellHeight).i32(columns).i32(rows).i32(cellWidth).i32(cellHeight);
    // Six 32-bit zeros, 24 bytes.
    w.zeros(6 * 4);
    AppendPixels(w, pixels);
    return w.data();
}
