// Writers of .vd pictures: the plain form (frames of one size) and the extension form of sprite
// sheets (columns and rows of cells).
#pragma once
#include <cstdint>
#include <vector>

// A plain .vd file of frameCount frames of width x height RGB565 pixels (frame after frame).
std::vector<uint8_t> PlainVdFile(int32_t width, int32_t height, int32_t frameCount, const std::vector<uint16_t>& pixels);

// A one-frame .vd sheet of columns x rows cells of cellWidth x cellHeight (the frame is the whole
// sheet, cells row by row).
std::vector<uint8_t> SheetVdFile(int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight,
                                 const std::vector<uint16_t>& pixels);
