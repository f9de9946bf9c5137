// Writers of a tile bank's files: the cell set (.cel) and an empty pattern table (.tab).
#pragma once
#include <cstdint>
#include <vector>

constexpr int kTileCellPixels = 16 * 16;

// A .cel file of cells.size() / 256 cells of 16 x 16 pixels, stored as given.
std::vector<uint8_t> CellSetFile(const std::vector<uint16_t>& cells);

// RGB565 cells in the RGB555 layout, for a display that uses it (the game draws tile banks as
// stored). Each pixel keeps what it means to an overlay: 0 stays transparent, a shadow colour
// becomes the RGB555 shadow, and a colour converts by Rgb565To555, or to its neighbour with the
// lowest blue bit flipped where that would give 0 or a shadow colour.
std::vector<uint16_t> CellsInRgb555(const std::vector<uint16_t>& cells);

// A .tab file without entries.
std::vector<uint8_t> EmptyPatternTableFile();
