// Writers of a tile bank's files: the cell set (.cel) and an empty pattern table (.tab).
#pragma once
#include <cstdint>
#include <vector>

constexpr int kTileCellPixels = 16 * 16;

// A .cel file of cells.size() / 256 cells of 16 x 16 pixels, stored as given.
std::vector<uint8_t> CellSetFile(const std::vector<uint16_t>& cells);

// A .tab file without entries.
std::vector<uint8_t> EmptyPatternTableFile();
