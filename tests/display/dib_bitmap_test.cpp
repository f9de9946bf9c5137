// DibBitmap: creation, the .bmp loader on files laid out byte by byte, its refusals, and pixel
// access with bottom-up rows.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "media/dib_bitmap.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"

namespace {
// Stores v little-endian, low byte first, as every 16-bit field of a .bmp file is laid out.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// The defaults describe a loadable 3 x 2, 8-bit, uncompressed file with a full 256-entry table;
// each test changes only the fields its variant needs.
struct BmpSpec {
    int32_t width = 3;
    int32_t height = 2;
    uint16_t bitCount = 8;
    uint32_t coloursUsed = 0;
    // May differ from coloursUsed, so a header can claim more or fewer entries than the file
    // holds.
    int tableEntries = 256;          // colour entries actually written
    uint32_t infoSize = 40;
    size_t pixelBytesDropped = 0;    // cut from the end of the file
    uint16_t type = 0x4D42;
    uint32_t compression = 0;
};

// A .bmp file: file header, info header (padded to infoSize), colour entry i = (i, 2i, 3i), then
// rows bottom-up with row r (from the bottom), column x holding 10 x r + x.
std::vector<uint8_t> Bmp(const BmpSpec& s) {
    std::vector<uint8_t> out;
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 8 bits give (24 + 31) / 32 * 4 = 4
    // bytes, and 5 pixels at 4 bits give (20 + 31) / 32 * 4 = 4 bytes.
    const size_t rowBytes = ((size_t(s.width) * s.bitCount + 31) / 32) * 4;
    // With the defaults the pixels start at 14 + 40 + 4 x 256 = 1078.
    const uint32_t offset = uint32_t(14 + s.infoSize + 4 * s.tableEntries);
    Put16(out, s.type);
    PutInt32(out, 0);  // file size: not used
    // The two 16-bit reserved words, written together as one zero.
    PutInt32(out, 0);
    PutInt32(out, int32_t(offset));
    // The info header fields follow in order: size, width, height, planes, bit count, compression,
    // image size, the two resolution fields, colours used and colours important.
    PutInt32(out, int32_t(s.infoSize));
    PutInt32(out, s.width);
    PutInt32(out, s.height);
    Put16(out, 1);
    Put16(out, s.bitCount);
    PutInt32(out, int32_t(s.compression));
    PutInt32(out, 0);
    PutInt32(out, 2835);
    PutInt32(out, 2835);
    PutInt32(out, int32_t(s.coloursUsed));
    PutInt32(out, 0);
    // Pads the info header with zeros up to infoSize; when infoSize is under 40 this instead cuts
    // off fields just written, so the colour entries follow the height.
    out.resize(14 + s.infoSize, 0);
    // Each entry is written as blue, green, red, zero, which is why ColourTable()[i].red later
    // reads 3i.
    for (int i = 0; i < s.tableEntries; ++i) {
        out.push_back(uint8_t(i));
        out.push_back(uint8_t(2 * i));
        out.push_back(uint8_t(3 * i));
        out.push_back(0);
    }
    // Padding bytes get values too: with 3 columns, the bottom row is 0, 1, 2, 3 and the next is
    // 10, 11, 12, 13.
    for (int r = 0; r < s.height; ++r)
        for (size_t x = 0; x < rowBytes; ++x) out.push_back(uint8_t(10 * r + x));
    // Dropping bytes from the end leaves the last (top) row short.
    out.resize(out.size() - s.pixelBytesDropped);
    return out;
}
}  // namespace

TEST(DibBitmap, CreateGivesPaddedZeroRowsAndAGreyTable) {
    DibBitmap dib;
    // Before Create the bitmap reports 640 x 480.
    EXPECT_EQ(dib.Width(), 640);
    EXPECT_EQ(dib.Height(), 480);
    ASSERT_TRUE(dib.Create(641, 1));
    EXPECT_EQ(dib.BitsSize(), 644u) << "rows of 641 pixels take 644 bytes";
    const DibInfoHeader& h = dib.Info()->header;
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bitCount, 8);
    EXPECT_EQ(h.compression, 0u);
    // The table Create makes is grey: entry 200 has red and blue both 200.
    EXPECT_EQ(dib.ColourTable()[200].red, 200);
    EXPECT_EQ(dib.ColourTable()[200].blue, 200);
    EXPECT_EQ(dib.Clip().right, 641);
    // Column 640 is the last of 641, so it exists and starts at zero.
    EXPECT_EQ(dib.GetPixel(640, 0), 0);
    ASSERT_NE(dib.ColourTable(), nullptr);
    EXPECT_EQ(dib.PaletteCursor(), dib.ColourTable()) << "the cursor starts on the new table";
    // Unlike a refused LoadBmp, a refused Create discards the bitmap it had.
    EXPECT_FALSE(dib.Create(0, 5));
    EXPECT_EQ(dib.Width(), 0) << "a refused size leaves nothing";
    EXPECT_EQ(dib.ColourTable(), nullptr);
    EXPECT_EQ(dib.PaletteCursor(), nullptr);
}

TEST(DibBitmap, LoadsAnEightBitFileWithAllColours) {
    ScopedWorkDir dir;
    WriteTestFile("pic.bmp", Bmp({}));
    DibBitmap dib;
    ASSERT_TRUE(dib.LoadBmp("pic.bmp")) << dib.Error();
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    // coloursUsed is 0 here, so the count comes from the 8-bit depth.
    EXPECT_EQ(DibBitmap::ColourCount(dib.Info()->header), 256);
    // uint8_t(2 x 255) is 254 and uint8_t(3 x 255) is 253, so entry 255 really came from the file.
    EXPECT_EQ(dib.ColourTable()[255].green, uint8_t(2 * 255)) << "all 256 entries were read";
    EXPECT_EQ(dib.ColourTable()[255].red, uint8_t(3 * 255));
    // Top row y = 0 is the last row in the file.
    EXPECT_EQ(dib.GetPixel(0, 0), 10);
    // Top row y = 0 is file row r = 1, so pixel x holds 10 + x.
    EXPECT_EQ(dib.GetPixel(2, 0), 12);
    // y = 1 is the bottom file row r = 0, so column 1 holds 1.
    EXPECT_EQ(dib.GetPixelByte(1, 1), 1);
    // Column 3 is padding holding 13 in the file; reading 0 shows out-of-range reads are refused
    // rather than reaching padding.
    EXPECT_EQ(dib.GetPixel(3, 0), 0);
    EXPECT_EQ(dib.GetPixel(0, -1), 0);
    EXPECT_EQ(dib.Clip().right, 3);
    EXPECT_EQ(dib.PaletteCursor(), dib.ColourTable());
}

TEST(DibBitmap, HeadersOfOtherSizesAndPalettes) {
    ScopedWorkDir dir;
    BmpSpec larger;
    // The table is found at 14 + 124, not 14 + 40.
    larger.infoSize = 124;  // the colour table follows the whole header
    larger.coloursUsed = 4;
    larger.tableEntries = 4;
    WriteTestFile("v5.bmp", Bmp(larger));
    DibBitmap dib;
    ASSERT_TRUE(dib.LoadBmp("v5.bmp")) << dib.Error();
    EXPECT_EQ(dib.Info()->header.size, 40u) << "the copy kept is a plain info header";
    // Entry 3 red is 3 x 3.
    EXPECT_EQ(dib.ColourTable()[3].red, 9);
    // Only the 4 entries coloursUsed names are read; the entry after them stays zero.
    EXPECT_EQ(dib.ColourTable()[4].red, 0);

    BmpSpec four;
    four.bitCount = 4;
    four.width = 5;
    four.tableEntries = 16;
    WriteTestFile("four.bmp", Bmp(four));
    ASSERT_TRUE(dib.LoadBmp("four.bmp")) << dib.Error();
    EXPECT_EQ(DibBitmap::ColourCount(dib.Info()->header), 16);
    // The file byte at (0, 0) is 10, so 0 here means GetPixel refuses a 4-bit bitmap.
    EXPECT_EQ(dib.GetPixel(0, 0), 0) << "pixel access is for 8-bit bitmaps";
    // Two 4-byte rows cover the 5 x 2 4-bit header.
    EXPECT_TRUE(dib.PixelsCoverHeader());
}

TEST(DibBitmap, RefusedFilesKeepTheBitmapAndSetTheError) {
    ScopedWorkDir dir;
    // Builds the default file with exactly one field changed.
    auto with = [](auto change) {
        BmpSpec s;
        change(s);
        return Bmp(s);
    };
    std::vector<uint8_t> good = Bmp({});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int error;
    } cases[] = {
        {"empty", {}, kDibNoFileHeader},
        {"short file header", std::vector<uint8_t>(good.begin(), good.begin() + 13), kDibNoFileHeader},
        {"not BM", with([](BmpSpec& s) { s.type = 0x4142; }), kDibNotBitmap},
        {"short info header", std::vector<uint8_t>(good.begin(), good.begin() + 50), kDibNoInfoHeader},
        {"compressed", with([](BmpSpec& s) { s.compression = 1; }), kDibNoInfoHeader},
        {"width 0", with([](BmpSpec& s) { s.width = 0; }), kDibNoInfoHeader},
        {"top-down", with([](BmpSpec& s) { s.height = -2; }), kDibNoInfoHeader},
        {"2 bits", with([](BmpSpec& s) { s.bitCount = 2; }), kDibNoInfoHeader},
        {"info size 12", with([](BmpSpec& s) { s.infoSize = 12; }), kDibNoInfoHeader},
        {"1000 colours", with([](BmpSpec& s) { s.coloursUsed = 1000; }), kDibNoColourTable},
        {"short table", std::vector<uint8_t>(good.begin(), good.begin() + 54 + 1023), kDibNoColourTable},
        {"info size wrapping the table offset to 0", [&] {
             std::vector<uint8_t> b = good;
             b[14] = 0xF2;  // 14 + 0xFFFFFFF2 is 2^32
             b[15] = b[16] = b[17] = 0xFF;
             return b;
         }(),
         kDibNoColourTable},
        {"offset past the end", [&] {
             std::vector<uint8_t> b = good;
             b[12] = 0x10;  // pixel offset 0x100000 + the true one, in a file of a few bytes
             return b;
         }(),
         kDibNoPixels},
        {"rows missing", with([](BmpSpec& s) { s.pixelBytesDropped = 1; }), kDibNoPixels},
    };
    // Each case starts from a 7 x 3 bitmap, whose rows pad to 8 bytes for 24 in all, so a refusal
    // must leave exactly that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestFile("bad.bmp", c.bytes);
        DibBitmap dib;
        ASSERT_TRUE(dib.Create(7, 3));
        EXPECT_FALSE(dib.LoadBmp("bad.bmp"));
        EXPECT_EQ(dib.Error(), c.error);
        EXPECT_EQ(dib.Width(), 7) << "nothing half-loaded";
        EXPECT_EQ(dib.BitsSize(), 24u);
    }
    // A file that cannot be opened gives its own code.
    DibBitmap dib;
    EXPECT_FALSE(dib.LoadBmp("missing.bmp"));
    EXPECT_EQ(dib.Error(), kDibCannotOpen);
}

TEST(DibBitmap, ColourCountByBitCount) {
    // Zero-initialised, so coloursUsed starts at 0 and the count comes from bitCount alone.
    DibInfoHeader h{};
    // Depths of 16 bits and more have no table, so the count is 0.
    for (auto [bits, count] : {std::pair{1, 2}, {4, 16}, {8, 256}, {16, 0}, {24, 0}, {32, 0}}) {
        h.bitCount = uint16_t(bits);
        EXPECT_EQ(DibBitmap::ColourCount(h), count) << bits;
    }
    // A nonzero coloursUsed takes precedence over the depth.
    h.coloursUsed = 7;
    EXPECT_EQ(DibBitmap::ColourCount(h), 7);
}

TEST(DibBitmap, CopiesRectanglesPalettesAndHeaders) {
    ScopedWorkDir dir;
    BmpSpec s;
    // Rows are 4 bytes, so top to bottom the rows hold 20..23, 10..13 and 0..3.
    s.width = 4;
    s.height = 3;
    WriteTestFile("src.bmp", Bmp(s));
    DibBitmap source, target;
    ASSERT_TRUE(source.LoadBmp("src.bmp"));
    ASSERT_TRUE(target.Create(5, 4));
    // Source (1, 0)-(4, 2) holds rows 20..23 and 10..13 at columns 1..3.
    target.CopyRect(source, 1, 0, 4, 2, 3, 2);
    // The copy lands at (3, 2): target (3, 2) is source (1, 0) = 21, (4, 2) is (2, 0) = 22 and (4,
    // 3) is (2, 1) = 12; source column 3 falls past the target's width.
    EXPECT_EQ(target.GetPixel(3, 2), 21);
    EXPECT_EQ(target.GetPixel(4, 2), 22);
    EXPECT_EQ(target.GetPixel(4, 3), 12);
    EXPECT_EQ(target.GetPixel(2, 2), 0) << "clipped at the target's right edge, nothing else touched";
    // Recreating clears the target to zeros for the keyed copy.
    target.Create(5, 4);
    // Row 0 (20..23) goes to x = -1: 20 is clipped off the left, 21 would land at x = 0 but equals
    // the key, and 22 lands at x = 1.
    target.CopyRectKeyed(source, 0, 0, 4, 1, -1, 0, 21);
    EXPECT_EQ(target.GetPixel(0, 0), 0) << "the key is skipped";
    EXPECT_EQ(target.GetPixel(1, 0), 22);
    target.CopyRect(source, -100, -100, 100000, 100000, -50, 7);  // entirely outside: nothing

    target.CopyPalette(source);
    // Source entry 100 has green 2 x 100.
    EXPECT_EQ(target.ColourTable()[100].green, 200);
    // Only the header and table come across; the target keeps its own 5 x 4 pixels, 8 bytes per
    // row for 32 in all.
    target.CopyHeader(source);
    EXPECT_EQ(target.PaletteCursor(), target.ColourTable()) << "on the copy, not on the source's table";
    EXPECT_NE(target.PaletteCursor(), source.ColourTable());
    EXPECT_EQ(target.Width(), 4);
    EXPECT_EQ(target.Height(), 3);
    EXPECT_TRUE(target.PixelsCoverHeader()) << "32 bytes of pixels back 4 x 3";
    DibBitmap big;
    ASSERT_TRUE(big.Create(100, 100));
    target.CopyHeader(big);
    EXPECT_FALSE(target.PixelsCoverHeader()) << "32 bytes of pixels cannot back 100 x 100";
    // The header now claims 100 x 100 over 32 bytes, so the read must be refused rather than run
    // past them.
    EXPECT_EQ(target.GetPixel(50, 50), 0);
    target.SetClip(1, 2, 3, 4);
    EXPECT_EQ(target.Clip().bottom, 4);
    // The reset clip spans the header's current width, here 100.
    target.ResetClip();
    EXPECT_EQ(target.Clip().right, 100);
}
