// Cell sets, pattern tables and the tile-set loader, on files built byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_writer.h"
#include "tests/support/test_files.h"
#include "tools/formats/tile_set_file.h"
#include "world/stage.h"
#include "world/tile_set.h"

namespace {

// Pixel i of cell n in the known pattern of the fixtures.
uint16_t PatternPixel(int cell, int i) { return uint16_t(0x1000 * (cell + 1) + i); }

// A .cel file: 0, count, width, height, bytes per pixel, 1, 40 zero bytes, then the cells.
std::vector<uint8_t> CelFile(int count, int32_t width = 16, int32_t height = 16, int32_t bytesPerPixel = 2,
                             int cellsWritten = -1) {
    // The header is six 32-bit fields plus 40 zero bytes, 64 bytes in all; each cell follows as
    // 256 16-bit pixels, 512 bytes.
    ByteWriter w;
    w.i32(0).i32(count).i32(width).i32(height).i32(bytesPerPixel).i32(1).zeros(40);
    // A cellsWritten below count gives a file shorter than its header claims; -1 means every
    // counted cell is written.
    if (cellsWritten < 0) cellsWritten = count;
    for (int n = 0; n < cellsWritten; ++n)
        for (int i = 0; i < 256; ++i) w.u16(PatternPixel(n, i));
    return w.data();
}

// A .tab file: 64-byte header with the count at offset 4, then per entry width, height, 4 bytes
// and width x height records of 12 bytes filled with seed + record index.
std::vector<uint8_t> TabFile(const std::vector<std::pair<int16_t, int16_t>>& sizes, uint8_t seed = 0) {
    ByteWriter w;
    // The leading field, the count and 56 zero bytes make the 64-byte header.
    w.i32(0).i32(int32_t(sizes.size())).zeros(56);
    for (auto [width, height] : sizes) {
        w.i16(width).i16(height).u32(0xDEADBEEF);  // the 4 bytes are ignored on reading
        // Only the last byte of each record varies, so a test finds record r of an entry at byte r
        // * 12 + 11; seed + r wraps past 255.
        for (int r = 0; r < width * height; ++r) w.zeros(11).u8(uint8_t(seed + r));
    }
    return w.data();
}

// Cells lie back to back at 256 pixels each, so cell 2 pixel 7 is index 519.
uint16_t BankPixel(const CellSet& set, int cell, int i) { return set.Pixels()[cell * 256 + i]; }

// Each test gets a fresh bank and the map folder back at its start value.
class TileSetTest : public ::testing::Test {
protected:
    // Tests that point g_mapFolder elsewhere, like the loader test, are undone in TearDown, so
    // every test starts from the same folder.
    void SetUp() override { std::strcpy(g_mapFolder, ".\\s1map"); }
    void TearDown() override { std::strcpy(g_mapFolder, ".\\s1map"); }
    ScopedWorkDir dir_;
};

std::unique_ptr<CellSet> NewCellSet() { return std::make_unique<CellSet>(); }

}  // namespace

TEST_F(TileSetTest, CellFileLoadsAsStoredAndClearsTheFirstTwoCells) {
    WriteTestFile("a.cel", CelFile(3));
    auto set = NewCellSet();
    ASSERT_EQ(set->Load("a.cel"), 1);
    EXPECT_EQ(set->CellCount(), 3);
    for (int i = 0; i < 256; ++i) {
        // Load zeroes cells 0 and 1 whatever the file holds there, and cell 3, past the count of
        // 3, reads as zero.
        ASSERT_EQ(BankPixel(*set, 0, i), 0) << i;
        ASSERT_EQ(BankPixel(*set, 1, i), 0) << i;
        ASSERT_EQ(BankPixel(*set, 2, i), PatternPixel(2, i)) << i;  // no pixel-layout conversion
    }
    EXPECT_EQ(BankPixel(*set, 3, 0), 0);
}

TEST_F(TileSetTest, MalformedCellFilesKeepThePreviousPixels) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> trailing = CelFile(3);
    trailing.push_back(0);
    std::vector<uint8_t> shortHeader = CelFile(0);
    shortHeader.resize(20);
    // Resizing pads with zeros to 64 + 10000 * 512 + 1 = 5,120,065 bytes, one byte more than a
    // header plus 10000 cells.
    std::vector<uint8_t> overBank = CelFile(10000, 16, 16, 2, 0);  // refused by its length alone
    overBank.resize(64 + 10000 * 512 + 1);
    // Each file must fail as a read error, not an open error, and leave the three cells of
    // good.cel in place, checked through the count and cell 2 pixel 7, which is 0x3007.
    const Case cases[] = {
        {"count above the bank", CelFile(10001, 16, 16, 2, 3)},
        {"negative count", CelFile(-1, 16, 16, 2, 0)},
        {"cells 32 wide", CelFile(3, 32)},
        {"cells 8 high", CelFile(3, 16, 8)},
        {"one byte a pixel", CelFile(3, 16, 16, 1)},
        {"fewer cells than counted", CelFile(4, 16, 16, 2, 3)},
        {"bytes after the last cell", trailing},
        {"longer than a full bank", overBank},
        {"header cut short", shortHeader},
        {"empty file", {}},
    };
    WriteTestFile("good.cel", CelFile(3));
    auto set = NewCellSet();
    ASSERT_EQ(set->Load("good.cel"), 1);
    for (const Case& c : cases) {
        WriteTestFile("bad.cel", c.bytes);
        testing::internal::CaptureStdout();
        EXPECT_EQ(set->Load("bad.cel"), 0) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error read file bad.cel\n") << c.what;
        EXPECT_EQ(set->CellCount(), 3) << c.what;
        EXPECT_EQ(BankPixel(*set, 2, 7), PatternPixel(2, 7)) << c.what;
    }
}

TEST_F(TileSetTest, MissingFilesAreReportedWithTheirPath) {
    auto set = NewCellSet();
    TileTable table;
    testing::internal::CaptureStdout();
    EXPECT_EQ(set->Load("none.cel"), 0);
    EXPECT_EQ(table.Load("none.tab"), 0);
    // Each failure prints one line naming the path exactly as it was passed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error open file none.cel\nError open file none.tab\n");
}

TEST_F(TileSetTest, PatternTableReadsEveryEntryAndReplacesTheOldOnes) {
    // In a.tab, entry 0 is 2 x 3, so it has six records, 72 bytes, and record 5 ends in seed 10 +
    // 5 = 15; entry 1 is 0 x 0 and has no records.
    WriteTestFile("a.tab", TabFile({{2, 3}, {0, 0}, {1, 1}}, 10));
    WriteTestFile("b.tab", TabFile({{1, 2}}, 50));
    TileTable table;
    ASSERT_EQ(table.Load("a.tab"), 1);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Entries()[0].width, 2);
    EXPECT_EQ(table.Entries()[0].height, 3);
    ASSERT_EQ(table.Entries()[0].records.size(), 6u * 12);
    EXPECT_EQ(table.Entries()[0].records[5 * 12 + 11], 15);
    EXPECT_TRUE(table.Entries()[1].records.empty());
    EXPECT_EQ(table.Entries()[2].records[11], 10);

    // b.tab has one 1 x 2 entry with seed 50, so its record 1 ends in 51; entries past the new
    // count are reset instead of being kept from a.tab.
    ASSERT_EQ(table.Load("b.tab"), 1);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Entries()[0].records[12 + 11], 51);
    EXPECT_TRUE(table.Entries()[1].records.empty());  // the first table's records are gone
    EXPECT_EQ(table.Entries()[1].width, 0);
}

TEST_F(TileSetTest, MalformedPatternTablesKeepThePreviousEntries) {
    std::vector<uint8_t> trailing = TabFile({{1, 1}});
    trailing.push_back(0);
    std::vector<uint8_t> cut = TabFile({{4, 4}});
    cut.resize(cut.size() - 1);
    std::vector<uint8_t> tooMany = TabFile({});
    // Byte 4 is the low byte of the count, so this table claims 231 entries and holds none.
    tooMany[4] = 231;
    std::vector<uint8_t> negativeCount = TabFile({});
    // Byte 7 is the high byte of the count, and setting its top bit makes the count negative.
    negativeCount[7] = 0x80;
    ByteWriter huge;  // a 32767 x 32767 entry whose records cannot be in the file
    // The count is 1, and the one entry claims 32767 x 32767 records, over a billion, with only 24
    // bytes of records after its 4 ignored bytes.
    huge.i32(0).i32(1).zeros(56).i16(32767).i16(32767).zeros(4 + 24);
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"231 entries", tooMany},
        {"negative count", negativeCount},
        {"negative width", TabFile({{-1, 2}})},
        {"huge entry", huge.data()},
        {"records cut short", cut},
        {"bytes after the last entry", trailing},
        {"header cut short", std::vector<uint8_t>(30)},
    };
    WriteTestFile("good.tab", TabFile({{2, 2}}, 7));
    TileTable table;
    ASSERT_EQ(table.Load("good.tab"), 1);
    // Each refusal prints a read error and must leave good.tab's single 2 x 2 entry, whose record
    // 0 ends in seed 7.
    for (const auto& [what, bytes] : cases) {
        WriteTestFile("bad.tab", bytes);
        testing::internal::CaptureStdout();
        EXPECT_EQ(table.Load("bad.tab"), 0) << what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error read file bad.tab\n") << what;
        ASSERT_EQ(table.Count(), 1) << what;
        EXPECT_EQ(table.Entries()[0].records[11], 7) << what;
    }
}

TEST_F(TileSetTest, LoaderFillsBankAndTableFromTheMapFolder) {
    std::strcpy(g_mapFolder, ".\\s2map");
    WriteTestFile(".\\s2map\\tile\\grass.cel", CelFile(4));
    WriteTestFile(".\\s2map\\tile\\grass.tab", TabFile({{1, 1}, {1, 2}}));
    WriteTestFile(".\\s2map\\tile\\roof.cel", CelFile(5));

    testing::internal::CaptureStdout();
    // Bank numbers are one-based: bank 2 fills index 1 of the global arrays, and the bank and
    // entry pointers must be the loaded set's and table's own storage.
    EXPECT_EQ(LoadTileSet(2, "grass"), 1);
    EXPECT_EQ(LoadTileSet(5, "roof"), 1);  // bank 5 has no pattern table
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(g_tileBanks[1], g_cellSets[1].Pixels());
    // Cell 3 pixel 9 of grass.cel arrives unconverted, as 0x4009.
    EXPECT_EQ(g_tileBanks[1][3 * 256 + 9], PatternPixel(3, 9));
    EXPECT_EQ(g_tileBanks[4], g_cellSets[4].Pixels());
    EXPECT_EQ(g_cellSets[4].CellCount(), 5);
    EXPECT_EQ(g_tilePatternCounts[1], 2);
    EXPECT_EQ(g_tilePatternEntries[1], g_tileTables[1].Entries());
    EXPECT_EQ(g_tilePatternEntries[1][1].height, 2);

    // Banks 0 and 6 are out of range and refused.
    EXPECT_EQ(LoadTileSet(0, "grass"), 0);
    EXPECT_EQ(LoadTileSet(6, "grass"), 0);

    testing::internal::CaptureStdout();
    // Bank 5 loads without a table, but bank 3 needs one.
    EXPECT_EQ(LoadTileSet(3, "roof"), 0);  // roof.tab is missing
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error open file .\\s2map\\tile\\roof.tab\n");
    // The call fails on the missing table only after the cells have loaded, so index 2 keeps
    // roof.cel's five cells.
    EXPECT_EQ(g_cellSets[2].CellCount(), 5);  // the cells still loaded
}

TEST_F(TileSetTest, OldCellFilesSplitIntoTwoCellsAndSaveInTheCurrentFormat) {
    ByteWriter old;
    // The old format is just a cell count followed by cells 32 pixels wide and 16 high.
    old.i32(2);
    for (int n = 0; n < 2; ++n)
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 32; ++col) old.u16(uint16_t(n * 0x1000 + row * 32 + col));
    WriteTestFile("old.cel", old.data());

    auto set = NewCellSet();
    testing::internal::CaptureStdout();
    // Each old cell becomes two 16 x 16 cells, its left half cell 2n and its right half cell 2n +
    // 1. Old row 1 column 3, value 35, becomes new cell 0 pixel 19, and column 19, value 51,
    // becomes new cell 1 pixel 19.
    ASSERT_EQ(set->ConvertOld("old.cel"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "轉換 old.cel  Cell 2 ==> 4\n");
    EXPECT_EQ(set->CellCount(), 4);
    EXPECT_EQ(BankPixel(*set, 0, 1 * 16 + 3), 1 * 32 + 3);             // left half of old cell 0
    EXPECT_EQ(BankPixel(*set, 1, 1 * 16 + 3), 1 * 32 + 16 + 3);        // right half
    // The last pixel of old cell 1, row 15 column 31, is 0x1000 + 511 and lands at pixel 255 of
    // new cell 3.
    EXPECT_EQ(BankPixel(*set, 3, 15 * 16 + 15), 0x1000 + 15 * 32 + 31);

    testing::internal::CaptureStdout();
    ASSERT_EQ(set->Save("new.cel"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "儲存 new.cel\n");
    std::vector<uint8_t> saved = ReadTestFile("new.cel");
    // Save writes the current format: the 64-byte header with count 4, width 16, height 16, 2
    // bytes per pixel and the field 1, then 4 cells of 512 bytes.
    ASSERT_EQ(saved.size(), 64u + 4 * 512);
    ByteWriter header;
    header.i32(0).i32(4).i32(16).i32(16).i32(2).i32(1).zeros(40);
    EXPECT_TRUE(std::equal(header.data().begin(), header.data().end(), saved.begin()));

    auto reloaded = NewCellSet();
    ASSERT_EQ(reloaded->Load("new.cel"), 1);
    EXPECT_EQ(BankPixel(*reloaded, 3, 255), BankPixel(*set, 3, 255));
}

TEST_F(TileSetTest, OldCellFilesBeyondTheBankAreRefused) {
    ByteWriter old;
    // 5001 old cells would split into 10002 cells; the conversion prints a warning and then the
    // read error, and it loads no cells.
    old.i32(5001);
    WriteTestFile("big.cel", old.data());
    auto set = NewCellSet();
    testing::internal::CaptureStdout();
    EXPECT_EQ(set->ConvertOld("big.cel"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warrning big.cel 的cell數有問題,超過5000個\nError read file big.cel\n");
    EXPECT_EQ(set->CellCount(), 0);
}

TEST_F(TileSetTest, PatternTableSavesWhatItRead) {
    std::vector<uint8_t> bytes = TabFile({{2, 1}, {1, 3}}, 3);
    WriteTestFile("a.tab", bytes);
    TileTable table;
    ASSERT_EQ(table.Load("a.tab"), 1);
    ASSERT_EQ(table.Save("b.tab"), 1);
    std::vector<uint8_t> saved = ReadTestFile("b.tab");
    ASSERT_EQ(saved.size(), bytes.size());
    // the ignored 4 bytes of each entry are written as zero, everything else as read
    for (size_t at : {size_t(64 + 4), size_t(64 + 8 + 24 + 4)})
        for (size_t i = 0; i < 4; ++i) bytes[at + i] = 0;
    EXPECT_EQ(saved, bytes);
}

// A bank written for an RGB555 display from RGB565 cells keeps what each pixel means to an
// overlay: transparent, a shadow, or the same colour in the display's layout.
TEST_F(TileSetTest, BanksConvertedForAnRgb555DisplayKeepTransparencyShadowsAndColours) {
    enum Meaning { kTransparent, kShadow, kColour };
    const struct {
        uint16_t rgb565;
        Meaning meaning;
    } cases[] = {
        {0x0000, kTransparent},
        {0x07C0, kShadow},  // the RGB565 shadow key
        {0x0FC1, kShadow},
        {0x17C2, kShadow},
        {0x0020, kColour},  // only the green bit RGB555 drops: would read as transparent
        {0x07E0, kColour},  // pure green: would read as the RGB555 shadow key
        {0x1F81, kColour},  // would read as a shadow on both layouts
        {0x8A26, kColour},
        {0xFFFF, kColour},
        {0x3A66, kColour},
    };
    // The cases go in cell 2 because Load clears cells 0 and 1; they fill pixels 0 to 9 and every
    // other pixel stays zero.
    std::vector<uint16_t> cells(3 * kTileCellPixels, 0);
    for (size_t i = 0; i < std::size(cases); ++i) cells[2 * kTileCellPixels + i] = cases[i].rgb565;
    const std::vector<uint8_t> file = CellSetFile(CellsInRgb555(cells));
    auto set = NewCellSet();
    ASSERT_TRUE(set->LoadBytes(file.data(), file.size()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const uint16_t c = cases[i].rgb565, p = BankPixel(*set, 2, int(i));
        SCOPED_TRACE(testing::Message() << std::hex << c << " became " << p);
        // Any of three values counts as a shadow: 0x03E0, which is pure green in RGB555, or the
        // two other keys unchanged.
        const bool shadow = p == 0x03E0 || p == 0x0FC1 || p == 0x17C2;
        switch (cases[i].meaning) {
            case kTransparent: EXPECT_EQ(p, 0); break;
            case kShadow: EXPECT_TRUE(shadow); break;
            case kColour:
                EXPECT_NE(p, 0);
                EXPECT_FALSE(shadow);
                EXPECT_EQ(p & 0x8000, 0);
                // Red must match exactly, green must be the top five of the six RGB565 green bits,
                // and blue may move by one. For 0x07E0 the exact result 0x03E0 would be the shadow
                // key, so the only value these checks allow is 0x03E1; for 0x0020 green drops to
                // zero, and the only nonzero value allowed is 0x0001.
                EXPECT_EQ((p >> 10) & 31, c >> 11) << "red";
                EXPECT_EQ((p >> 5) & 31, (c >> 6) & 31) << "green";
                EXPECT_LE(std::abs((p & 31) - (c & 31)), 1) << "blue";
                break;
        }
    }
}
