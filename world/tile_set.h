// Tile sets: the five tile banks (cell sets, .cel), the four pattern tables (.tab) and the loader
// that fills them from the current map folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kTileBankCount = 5;
constexpr int kTilePatternTableCount = 4;  // banks 1 to 4 come with a pattern table
constexpr int kCellsPerBank = 10000;
constexpr int kCellSide = 16;
constexpr int kCellPixelCount = kCellSide * kCellSide;
constexpr int kCellBytes = kCellPixelCount * 2;
constexpr int kMaxTilePatterns = 230;
constexpr int kTilePatternRecordBytes = 12;

// One tile bank: room for 10000 cells of 16 by 16 16-bit pixels, row-major, used as stored (no
// pixel-layout conversion). The whole bank is allocated with the object, so loading never
// allocates pixel memory.
//
// File format .cel (little-endian):
//   0  int32 0         4  int32 cell count (0 to 10000)
//   8  int32 16 width  12 int32 16 height   16 int32 2 bytes per pixel   20 int32 1
//   24 40 zero bytes   64 count x 512 bytes of cells
class CellSet {
public:
    CellSet();
    CellSet(const CellSet&) = delete;
    CellSet& operator=(const CellSet&) = delete;

    // Reads a .cel file into the bank and clears cells 0 and 1, whatever the file holds there.
    // Returns 1, or 0 when the file cannot be opened ("Error open file %s\n" on the standard
    // output) or is not a well-formed cell file ("Error read file %s\n"); the bank then keeps its
    // previous pixels.
    int Load(const char* path);
    // The same on a file image in memory; false when it is not a well-formed cell file.
    [[nodiscard]] bool LoadBytes(const uint8_t* data, size_t size);

    // The first cell's pixels; cell n starts n * 256 pixels later.
    uint16_t* Pixels() { return pixels_; }
    const uint16_t* Pixels() const { return pixels_; }
    // Cells the header area records (the last loaded or converted count).
    int CellCount() const { return int(header_[1]); }

    // Writes the header area and the recorded cells to path (through a temporary file, so a
    // failed write keeps the old file) and prints "儲存 %s\n". Returns 1 or 0.
    int Save(const char* path) const;
    // Reads an old cell file (int32 count, then cells of 32 by 16 pixels) and splits every old
    // cell into two 16 by 16 cells, left half first. Warns on the standard output when the old
    // count exceeds 4999 and refuses counts that do not fit the bank (over 5000). Returns 1 or 0.
    int ConvertOld(const char* path);
    // ConvertOld on the file's bytes in memory; path only names the file in the messages.
    int ConvertOldBytes(const char* path, const uint8_t* data, size_t size);

private:
    int32_t header_[16];  // 0, count, 16, 16, 2, 1, then zero
    uint16_t pixels_[kCellsPerBank * kCellPixelCount];
};

// One entry of a pattern table: width x height records of 12 bytes, never read by the game.
struct TilePattern {
    int16_t width = 0;
    int16_t height = 0;
    std::vector<uint8_t> records;
};

// A pattern table (.tab, little-endian): a 64-byte header whose int32 at offset 4 is the entry
// count (0 to 230, the rest zero); then per entry int16 width, int16 height, 4 bytes ignored,
// and width x height records of 12 bytes.
class TileTable {
public:
    TileTable() = default;
    TileTable(const TileTable&) = delete;
    TileTable& operator=(const TileTable&) = delete;
    ~TileTable() { Clear(); }

    // Reads a .tab file, replacing the current entries. Returns 1, or 0 when the file cannot be
    // opened ("Error open file %s\n") or is not well formed ("Error read file %s\n"); the table
    // then keeps its previous entries.
    int Load(const char* path);
    [[nodiscard]] bool LoadBytes(const uint8_t* data, size_t size);
    // Frees every entry's records; count 0.
    void Clear();
    // Writes the table in the .tab format through a temporary file; an entry whose records do not
    // match its size prints "Data Error\n" and nothing is written. Returns 1 or 0.
    int Save(const char* path) const;

    int Count() const { return count_; }
    const TilePattern* Entries() const { return entries_; }

private:
    int count_ = 0;
    TilePattern entries_[kMaxTilePatterns];
};

// The five tile banks and their first pixels (bank k is entry k - 1; null until that bank is
// first loaded). Base tiles 0-4999 come from entry 0 and 5000 and above from entry 4; overlays
// name their entry 0 to 4 directly.
extern CellSet g_cellSets[kTileBankCount];
extern uint16_t* g_tileBanks[kTileBankCount];

// The four pattern tables, and each one's count and entries as last published by LoadTileSet.
extern TileTable g_tileTables[kTilePatternTableCount];
extern int g_tilePatternCounts[kTilePatternTableCount];
extern const TilePattern* g_tilePatternEntries[kTilePatternTableCount];

// Loads tile set k (1 to 5) named name from the current map folder: "%s\tile\%s.cel" into bank
// k - 1 and, for k 1 to 4, "%s\tile\%s.tab" into pattern table k - 1. Returns 1 when every file
// loaded, 0 otherwise (k outside 1 to 5 loads nothing); a file that fails keeps its bank's or
// table's previous contents.
int LoadTileSet(int k, const char* name);
