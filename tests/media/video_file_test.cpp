// .vd pictures: loading both forms on both displays, reloading frames, saving tiles and
// thumbnails, and refusing bad files without a half-loaded image.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "media/vd_format.h"
#include "media/video.h"
#include "media/video_display.h"
#include "media/video_pixels.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"

namespace {
// Copies width times height words, or returns an empty vector when the image has no buffer, so
// tests can compare whole frames and check for emptiness.
std::vector<uint16_t> Pixels(const VIDEO& image) {
    if (!image.GetBuffer()) return {};
    return std::vector<uint16_t>(image.GetBuffer(), image.GetBuffer() + image.GetWidth() * image.GetHeight());
}

// Gives what an RGB555 display should hold after loading a frame stored as RGB565.
std::vector<uint16_t> To555(std::vector<uint16_t> pixels) {
    for (uint16_t& p : pixels) p = Rgb565To555(p);
    return pixels;
}

std::vector<uint16_t> Concat(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Reads a little-endian 32-bit header word at a byte offset.
int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes[offset + i]) << (8 * i);
    return int32_t(v);
}

// Reads a little-endian 16-bit pixel at a byte offset.
uint16_t PixelAt(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint16_t(bytes[offset] | (bytes[offset + 1] << 8));
}
}  // namespace

TEST(VdLoad, PlainFileOnBothDisplays) {
    ScopedWorkDir dir;
    LogCapture log;
    std::vector<uint16_t> frame = {0xFFFF, 0x07C0, 0x07E0, 0xF800, 0x001F, 0x0000};
    WriteTestFile("pic.vd", PlainVd(1, 3, 2, frame));
    // Loads the same file under each layout; under RGB555 every pixel goes through Rgb565To555, so
    // 0xFFFF becomes 0x7FFF and both 0x07C0 and 0x07E0 become 0x03E0.
    for (int rgb565 : {1, 0}) {
        SCOPED_TRACE(rgb565 ? "RGB565" : "RGB555");
        UseLayout(rgb565);
        VIDEO image;
        ASSERT_TRUE(image.LoadFile("pic.vd"));
        EXPECT_EQ(image.GetWidth(), 3);
        EXPECT_EQ(image.GetHeight(), 2);
        EXPECT_EQ(image.GetCurrentFrame(), 1);
        EXPECT_TRUE(image.OwnsBuffer());
        EXPECT_STREQ(image.GetPath(), "pic.vd");
        EXPECT_EQ(image.GetHeader().frameCount, 1);
        EXPECT_EQ(image.GetHeader().width, 3);
        EXPECT_EQ(image.GetHeader().height, 2);
        // A plain file has no extension, so the sheet values stay zero.
        EXPECT_EQ(image.GetColumns(), 0);
        EXPECT_EQ(image.GetCellWidth(), 0);
        if (rgb565) {
            EXPECT_EQ(Pixels(image), frame);
        } else {
            EXPECT_EQ(Pixels(image), (std::vector<uint16_t>{0x7FFF, 0x03E0, 0x03E0, 0x7C00, 0x001F, 0x0000}));
            // The stored shadow colour 0x07C0 turns into the RGB555 shadow key.
            EXPECT_EQ(image.GetBuffer()[1], g_shadowKey);
        }
    }
    EXPECT_EQ(log.Reports(), "");
}

TEST(VdLoad, ExtensionFormTakesSizeFromTheExtensionAndPixelsFromByte64) {
    ScopedWorkDir dir;
    UseLayout(1);
    std::vector<uint16_t> frame = PixelRamp(4 * 3, 0x0101);
    // Words 1 and 2 of the header are not read, whatever they hold.
    WriteTestFile("sheet.vd", ExtendedVd({1, 4, 3, 2, 1, 2, 3, 77, 8, 9, 10, 11, 12}, frame, 999, -5));
    for (bool sheet : {false, true}) {
        VIDEO image;
        // LoadSheet and LoadFile must give the same result on this file.
        ASSERT_TRUE(sheet ? image.LoadSheet("sheet.vd") : image.LoadFile("sheet.vd"));
        EXPECT_EQ(image.GetWidth(), 4);
        EXPECT_EQ(image.GetHeight(), 3);
        EXPECT_EQ(Pixels(image), frame);
        EXPECT_EQ(image.GetColumns(), 2);
        EXPECT_EQ(image.GetRows(), 1);
        EXPECT_EQ(image.GetCellWidth(), 2);
        EXPECT_EQ(image.GetCellHeight(), 3);
        EXPECT_EQ(image.GetExt7(), 77);
        EXPECT_EQ(image.GetExtension().reserved[4], 12);
    }
}

TEST(VdLoad, ReloadingFramesOfBothForms) {
    ScopedWorkDir dir;
    LogCapture log;
    UseLayout(0);
    std::vector<uint16_t> f1 = PixelRamp(6, 0x1000), f2 = PixelRamp(6, 0x2000), f3 = PixelRamp(6, 0x3000);
    WriteTestFile("plain.vd", PlainVd(3, 3, 2, Concat({f1, f2, f3})));
    WriteTestFile("ext.vd", ExtendedVd({3, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Concat({f1, f2, f3})));
    for (const char* path : {"plain.vd", "ext.vd"}) {
        SCOPED_TRACE(path);
        VIDEO image;
        ASSERT_TRUE(image.LoadFile(path));
        uint16_t* buffer = image.GetBuffer();
        EXPECT_EQ(Pixels(image), To555(f1));
        // Frames are numbered from 1, so frame 3 is the last of three.
        ASSERT_TRUE(image.Load(3));
        EXPECT_EQ(image.GetCurrentFrame(), 3);
        EXPECT_EQ(Pixels(image), To555(f3));
        ASSERT_TRUE(image.Load(2));
        EXPECT_EQ(Pixels(image), To555(f2));
        // All frames have the same size, so the reload writes into the buffer that is already
        // there.
        EXPECT_EQ(image.GetBuffer(), buffer) << "a reload reuses the buffer";

        // The same from the file's bytes in memory, with the file gone.
        std::vector<uint8_t> bytes = ReadTestFile(path);
        VIDEO held;
        // Parses bytes already in memory and records the path; LoadFrameImage later takes frames
        // from the same bytes.
        ASSERT_TRUE(held.LoadFileImage(path, bytes.data(), bytes.size()));
        EXPECT_STREQ(held.GetPath(), path);
        EXPECT_EQ(Pixels(held), To555(f1));
        ASSERT_TRUE(held.LoadFrameImage(3, bytes.data(), bytes.size()));
        EXPECT_EQ(Pixels(held), To555(f3));
        // There are only three frames, so frame 4 is refused, logged under the path, and the
        // current frame stays 3.
        EXPECT_FALSE(held.LoadFrameImage(4, bytes.data(), bytes.size()));
        EXPECT_EQ(held.GetCurrentFrame(), 3);
    }
    // Only the two frame-4 requests log; the reloads from the files on disk report nothing.
    EXPECT_EQ(log.Reports(), std::string("plain.vd frame 4 error in VIDEO::Load()\r\n") +
                                 "ext.vd frame 4 error in VIDEO::Load()\r\n");
}

TEST(VdLoad, ReloadOfTheCurrentFrameReadsNothing) {
    ScopedWorkDir dir;
    LogCapture log;
    UseLayout(1);
    WriteTestFile("p.vd", PlainVd(2, 1, 1, {0x1111, 0x2222}));
    VIDEO image;
    ASSERT_TRUE(image.LoadFile("p.vd"));
    // With the file gone, asking for the frame already loaded succeeds without opening anything,
    // while frame 2 needs the file and fails with an open error, keeping frame 1 and its pixels.
    std::remove("p.vd");
    EXPECT_TRUE(image.Load(1));
    EXPECT_EQ(log.Reports(), "");
    EXPECT_FALSE(image.Load(2));
    EXPECT_EQ(log.Reports(), "p.vd file open error in VIDEO::Load()\r\n");
    EXPECT_EQ(image.GetCurrentFrame(), 1);
    EXPECT_EQ(image.GetBuffer()[0], 0x1111);
}

TEST(VdLoad, ReloadRefusesFramesOutsideTheFileAndChangedFiles) {
    ScopedWorkDir dir;
    LogCapture log;
    UseLayout(1);
    WriteTestFile("p.vd", PlainVd(2, 2, 1, {1, 2, 3, 4}));
    VIDEO image;
    ASSERT_TRUE(image.LoadFile("p.vd"));
    // Valid frames run from 1 to the frame count; 0, negative numbers, 3 and both int extremes are
    // each refused with a report that names the number.
    for (int n : {0, -1, 3, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) EXPECT_FALSE(image.Load(n));
    EXPECT_EQ(log.Reports(), "p.vd frame 0 error in VIDEO::Load()\r\np.vd frame -1 error in VIDEO::Load()\r\n"
                             "p.vd frame 3 error in VIDEO::Load()\r\np.vd frame 2147483647 error in VIDEO::Load()\r\n"
                             "p.vd frame -2147483648 error in VIDEO::Load()\r\n");
    // The file now holds frames of another size: the image keeps its frame.
    WriteTestFile("p.vd", PlainVd(2, 1, 2, {5, 6, 7, 8}));
    // The frame count is unchanged, but the frames are now 1 by 2 instead of 2 by 1, so the reload
    // is a format error and the image stays as it was.
    EXPECT_FALSE(image.Load(2));
    EXPECT_EQ(image.GetCurrentFrame(), 1);
    EXPECT_EQ(Pixels(image), (std::vector<uint16_t>{1, 2}));
    EXPECT_NE(log.Reports().find("p.vd file format error in VIDEO::Load()\r\n"), std::string::npos);
}

TEST(VdLoad, MissingFileLogsAndLeavesTheImageEmpty) {
    ScopedWorkDir dir;
    LogCapture log;
    VIDEO image;
    // A created buffer is in place first, so the test can see the failed load drop it.
    ASSERT_TRUE(image.Create(4, 4));
    EXPECT_FALSE(image.LoadFile("none.vd"));
    EXPECT_EQ(image.GetBuffer(), nullptr);
    EXPECT_STREQ(image.GetPath(), "none.vd");
    EXPECT_EQ(log.Reports(), "none.vd file open error in VIDEO::Load()\r\n");
    // An image left without a buffer refuses to reload and logs nothing more.
    EXPECT_FALSE(image.Load(2)) << "an empty image reloads nothing";
    EXPECT_EQ(log.Reports(), "none.vd file open error in VIDEO::Load()\r\n");
}

TEST(VdLoad, EmptyAndOverlongPaths) {
    ScopedWorkDir dir;
    LogCapture log;
    UseLayout(1);
    VIDEO image;
    ASSERT_TRUE(image.Create(2, 2));
    // An empty path fails without a report and clears both the buffer and the path.
    EXPECT_FALSE(image.LoadFile(""));
    EXPECT_EQ(image.GetBuffer(), nullptr);
    EXPECT_STREQ(image.GetPath(), "");
    EXPECT_EQ(log.Reports(), "");

    std::string longest(75, 'a');
    longest += ".vd";  // 78 characters: fits with its terminator and one to spare
    WriteTestFile(longest + "x", PlainVd(1, 1, 1, {0x4242}));
    // longest plus "x" is 79 characters; it loads and is kept whole as the path.
    EXPECT_TRUE(image.LoadFile((longest + "x").c_str()));
    EXPECT_STREQ(image.GetPath(), (longest + "x").c_str());
    WriteTestFile(longest + "xy", PlainVd(1, 1, 1, {0x4242}));
    EXPECT_FALSE(image.LoadFile((longest + "xy").c_str())) << "80 characters would be cut";
    EXPECT_EQ(image.GetBuffer(), nullptr);
    EXPECT_STREQ(image.GetPath(), "");
    // The 80-character path is refused as an open error, and both the path and the buffer are
    // cleared.
    EXPECT_EQ(log.Reports(), longest + "xy file open error in VIDEO::Load()\r\n");
}

TEST(VdLoad, AttachedBufferStaysAttachedAndIsNeverFreed) {
    ScopedWorkDir dir;
    LogCapture log;
    uint16_t pixels[6] = {1, 2, 3, 4, 5, 6};
    {
        VIDEO image;
        // Attach wraps the caller's array without owning it; a failed load keeps the attached
        // buffer and its width, while the owned buffers in the other tests are dropped.
        ASSERT_TRUE(image.Attach(3, 2, pixels));
        EXPECT_FALSE(image.OwnsBuffer());
        EXPECT_FALSE(image.LoadFile("none.vd"));
        EXPECT_EQ(image.GetBuffer(), pixels);
        EXPECT_EQ(image.GetWidth(), 3);
    }  // destroying the image must not free the stack buffer
    EXPECT_EQ(pixels[5], 6);
}

TEST(VdLoad, BadFilesAreRefusedWhole) {
    ScopedWorkDir dir;
    LogCapture log;
    UseLayout(1);
    const std::vector<uint16_t> four = {1, 2, 3, 4};
    // cut keeps the first n bytes and grow appends one byte; both turn a valid file into a bad
    // one.
    auto cut = [](std::vector<uint8_t> bytes, size_t n) {
        bytes.resize(n);
        return bytes;
    };
    auto grow = [](std::vector<uint8_t> bytes) {
        bytes.push_back(0);
        return bytes;
    };
    auto ext = [](int32_t count, int32_t w, int32_t h) {
        return std::array<int32_t, 13>{count, w, h, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    };
    // The plain header takes 12 bytes and a 2 by 2 frame takes 8, so 11 bytes stops inside the
    // header and 19 bytes inside the frame; 40 bytes stops inside the 64-byte extended header, and
    // 70 bytes inside its frame.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"header cut", cut(PlainVd(1, 2, 2, four), 11)},
        {"frame cut", cut(PlainVd(1, 2, 2, four), 12 + 7)},
        {"trailing byte", grow(PlainVd(1, 2, 2, four))},
        {"second frame missing", PlainVd(2, 2, 2, four)},
        {"frame count 0", PlainVd(0, 2, 2, four)},
        {"frame count -2", PlainVd(-2, 2, 2, four)},
        {"width 0", PlainVd(1, 0, 2, {})},
        {"negative width", PlainVd(1, -2, -2, four)},
        {"huge width", PlainVd(1, 0x40000000, 1, four)},
        {"too many pixels", PlainVd(1, 16384, 16384, four)},
        {"overflowing size", PlainVd(0x7FFFFFFF, 0x10000, 0x10000, four)},
        {"extension cut", cut(ExtendedVd(ext(1, 2, 2), four), 40)},
        {"extension width 0", ExtendedVd(ext(1, 0, 2), {})},
        {"extension count 0", ExtendedVd(ext(0, 2, 2), four)},
        {"extension frame cut", cut(ExtendedVd(ext(1, 2, 2), four), 64 + 6)},
        {"extension trailing byte", grow(ExtendedVd(ext(1, 2, 2), four))},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTestFile("bad.vd", c.bytes);
        VIDEO image;
        // Every case starts from a created 2 by 2 buffer, so the null checks show that a refusal
        // drops the old image instead of keeping a partial load.
        ASSERT_TRUE(image.Create(2, 2));
        EXPECT_FALSE(image.LoadFile("bad.vd"));
        EXPECT_EQ(image.GetBuffer(), nullptr);
        EXPECT_FALSE(image.LoadSheet("bad.vd"));
        EXPECT_FALSE(image.LoadFileImage("bad.vd", c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(image.GetBuffer(), nullptr);
        // Each bad file gives three identical format-error reports: one each from LoadFile,
        // LoadSheet and LoadFileImage.
        expected += "bad.vd file format error in VIDEO::Load()\r\nbad.vd file format error in VIDEO::Load()\r\n"
                    "bad.vd file format error in VIDEO::Load()\r\n";
    }
    EXPECT_EQ(log.Reports(), expected);
}

TEST(VdSave, ThumbnailFormRoundTrips) {
    ScopedWorkDir dir;
    UseLayout(1);
    VIDEO image;
    ASSERT_TRUE(image.Create(192, 143));
    std::vector<uint16_t> pixels = PixelRamp(192 * 143, 7);
    std::memcpy(image.GetBuffer(), pixels.data(), pixels.size() * 2);
    VdExtension held{};
    held.columns = 5;
    held.reserved[4] = -9;
    image.SetExtHeader(held);
    // With 0, 0 and -1 the save writes the extended form: the header words -1, 1 and 0, then 52
    // extension bytes, then the pixels from byte 64.
    ASSERT_TRUE(image.SaveFile("thumb.vd", 0, 0, -1));

    std::vector<uint8_t> bytes = ReadTestFile("thumb.vd");
    std::vector<uint8_t> inMemory;
    ASSERT_TRUE(image.SaveFileImage(0, 0, -1, inMemory));
    EXPECT_EQ(inMemory, bytes);
    // 12 + 52 + 2 × 192 × 143 = 54976 bytes.
    ASSERT_EQ(bytes.size(), 12u + 52u + 2u * 192 * 143);
    EXPECT_EQ(WordAt(bytes, 0), -1);
    EXPECT_EQ(WordAt(bytes, 4), 1);
    EXPECT_EQ(WordAt(bytes, 8), 0);
    EXPECT_EQ(WordAt(bytes, 12), 1);
    EXPECT_EQ(WordAt(bytes, 16), 192);
    EXPECT_EQ(WordAt(bytes, 20), 143);
    // Extension word 3, held.columns, sits at 12 + 12 = byte 24; word 12, reserved[4], sits at 12
    // + 48 = byte 60.
    EXPECT_EQ(WordAt(bytes, 24), 5) << "extension words 3 to 12 are written as held";
    EXPECT_EQ(WordAt(bytes, 60), -9);
    EXPECT_EQ(PixelAt(bytes, 64), pixels[0]);
    EXPECT_EQ(PixelAt(bytes, 64 + 2 * (192 * 143 - 1)), pixels.back());
    // After the save, the header the image holds is the one just written.
    EXPECT_EQ(image.GetHeader().frameCount, -1);
    EXPECT_EQ(image.GetHeader().width, 1);
    EXPECT_EQ(image.GetHeader().height, 0);

    VIDEO back;
    ASSERT_TRUE(back.LoadFile("thumb.vd"));
    EXPECT_EQ(back.GetWidth(), 192);
    EXPECT_EQ(back.GetHeight(), 143);
    EXPECT_EQ(Pixels(back), pixels);
}

TEST(VdSave, TilesBecomeFramesAndRemaindersAreDropped) {
    ScopedWorkDir dir;
    UseLayout(1);
    VIDEO image;
    ASSERT_TRUE(image.Create(100, 65));
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 100; ++x) image.PutPixel(x, y, uint16_t(x | y << 8));
    // 30 by 30 tiles on 100 by 65 give 3 columns and 2 rows, 6 frames; the last 10 columns and 5
    // rows are dropped, and the file is 12 + 6 × 1800 = 10812 bytes.
    ASSERT_TRUE(image.SaveFile("tiles.vd", 30, 30, 0));
    std::vector<uint8_t> bytes = ReadTestFile("tiles.vd");
    ASSERT_EQ(bytes.size(), 12u + 6u * 2 * 30 * 30);
    EXPECT_EQ(WordAt(bytes, 0), 6);
    EXPECT_EQ(WordAt(bytes, 4), 30);
    EXPECT_EQ(WordAt(bytes, 8), 30);
    EXPECT_EQ(image.GetHeader().frameCount, 6);
    for (int tile = 0; tile < 6; ++tile) {
        // Tiles go row by row: tile t starts at ((t % 3) × 30, (t / 3) × 30).
        int left = (tile % 3) * 30, top = (tile / 3) * 30;
        for (int k = 0; k < 30; ++k)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(PixelAt(bytes, 12 + 2 * (tile * 900 + k * 30 + x)), uint16_t((left + x) | (top + k) << 8))
                    << "tile " << tile << " row " << k << " column " << x;
    }
    VIDEO back;
    ASSERT_TRUE(back.LoadFile("tiles.vd"));
    ASSERT_TRUE(back.Load(6));
    // Frame 6 is tile 5, whose top-left corner is at (60, 30).
    EXPECT_EQ(back.GetBuffer()[0], uint16_t(60 | 30 << 8));
}

TEST(VdSave, Rgb555ImagesAreStoredAsRgb565) {
    ScopedWorkDir dir;
    UseLayout(0);
    VIDEO image;
    ASSERT_TRUE(image.Create(2, 1));
    ASSERT_EQ(image.GetLayout(), 0);
    image.PutPixel(0, 0, 0x7FFF);
    image.PutPixel(1, 0, 0x03E0);  // the RGB555 shadow key
    ASSERT_TRUE(image.SaveFile("t.vd", 0, 0, -1));
    std::vector<uint8_t> bytes = ReadTestFile("t.vd");
    // Rgb555To565 doubles green: 0x7FFF has green 31, which becomes 62, giving 0xFFDF; on loading,
    // Rgb565To555 turns it back into 0x7FFF.
    EXPECT_EQ(PixelAt(bytes, 64), 0xFFDF);
    EXPECT_EQ(PixelAt(bytes, 66), 0x07C0) << "the file's shadow colour";
    VIDEO back;
    ASSERT_TRUE(back.LoadFile("t.vd"));
    EXPECT_EQ(Pixels(back), (std::vector<uint16_t>{0x7FFF, 0x03E0}));
}

TEST(VdSave, RefusedSavesKeepTheOldFile) {
    ScopedWorkDir dir;
    UseLayout(1);
    // The file holds "old", so any refused save that still wrote to it would show.
    WriteTestFile("keep.vd", std::string("old"));
    VIDEO empty;
    EXPECT_FALSE(empty.SaveFile("keep.vd", 0, 0, -1));
    VIDEO image;
    ASSERT_TRUE(image.Create(4, 4));
    // A 4 by 4 image holds no 5-wide tile; a width of -1 is refused too; the missing folder makes
    // the open fail.
    EXPECT_FALSE(image.SaveFile("keep.vd", 5, 2, 0)) << "no whole tile";
    EXPECT_FALSE(image.SaveFile("keep.vd", -1, 2, 0));
    EXPECT_FALSE(image.SaveFile("no such folder/x.vd", 0, 0, -1));
    EXPECT_EQ(ReadTestText("keep.vd"), "old");
    EXPECT_EQ(image.GetHeader().frameCount, 1) << "a refused save leaves the header";
}

TEST(VdFormat, LayoutNeedsTheWholeHeader) {
    std::vector<uint8_t> file = ExtendedVd({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {5});
    VdLayout layout;
    // 63 bytes are available in the head, one short of the 64 the extended header needs.
    EXPECT_FALSE(ParseVdLayout(file.data(), 63, file.size(), layout)) << "extension cut short in the head";
    ASSERT_TRUE(ParseVdLayout(file.data(), file.size(), file.size(), layout));
    EXPECT_TRUE(layout.extended);
    EXPECT_EQ(layout.pixelOffset, 64u);
    // Frame 1 starts at the pixel offset, right after the 64-byte extended header.
    EXPECT_EQ(layout.frameOffset(1), 64u);
}
