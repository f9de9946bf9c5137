// Walker test fixtures: sprite sheets written byte by byte as .vd files, and set-up records.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "world/walker.h"

// Sheet words that read the same on both pixel layouts (blue only, below 32), so expected
// pixels need no conversion.
constexpr uint16_t kSheetKey = 31;          // every cell's first pixel, and one more inside it
constexpr uint16_t kStoredShadow = 0x07C0;  // the shadow colour as a picture stores it

// Colour of the cell at (column, row) of a sheet.
inline uint16_t CellColour(int column, int row) { return uint16_t(2 + column + 8 * row); }

// The cell layout a sheet declares, and how many cells its pixels really hold.
struct SheetLayout {
    int columns, rows, cellWidth, cellHeight;
    int pixelColumns;   // cells per row in the pixels: columns, or twice that for a two-half sheet
    int pixelRows = 0;  // rows of cells in the pixels; 0: as declared
};

// Where inside each cell the second key pixel and the shadow pixel sit.
constexpr int kKeyInsideX = 2, kKeyInsideY = 1;
constexpr int kShadowX = 1, kShadowY = 2;

// A .vd file in the extension form: header {-1, 1, 0}, the 52-byte extension {frames, width,
// height, columns, rows, cell width, cell height, 0...}, then the RGB565 words of frame 1. Each
// cell is filled with CellColour, with kSheetKey at its top-left corner and at
// (kKeyInsideX, kKeyInsideY), and kStoredShadow at (kShadowX, kShadowY).
inline std::vector<uint8_t> SheetFile(const SheetLayout& s) {
    int width = s.pixelColumns * s.cellWidth, height = (s.pixelRows ? s.pixelRows : s.rows) * s.cellHeight;
    std::vector<uint16_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int cx = x % s.cellWidth, cy = y % s.cellHeight;
            uint16_t p = CellColour(x / s.cellWidth, y / s.cellHeight);
            if ((cx == 0 && cy == 0) || (cx == kKeyInsideX && cy == kKeyInsideY)) p = kSheetKey;
            if (cx == kShadowX && cy == kShadowY) p = kStoredShadow;
            pixels.push_back(p);
        }
    }
    return ExtendedVd({1, width, height, s.columns, s.rows, s.cellWidth, s.cellHeight}, pixels);
}

inline WalkerSetup MakeSetup(const char* sheet, uint8_t walkKind, int interval = 0) {
    WalkerSetup setup;
    std::memset(&setup, 0, sizeof setup);
    std::strncpy(setup.sheetName, sheet, sizeof setup.sheetName - 1);
    setup.stepInterval = interval;
    setup.walkKind = walkKind;
    return setup;
}

// Writes the sheet to path and sets walker up from it; fails the test when it does not load.
inline void SetUpWithSheet(Walker& walker, const std::string& path, const SheetLayout& layout, WalkerSetup setup) {
    WriteTestFile(path, SheetFile(layout));
    std::strncpy(setup.sheetName, path.c_str(), sizeof setup.sheetName - 1);
    ASSERT_TRUE(walker.Setup(setup));
}
