// The frame recorder: changed frames only, numbered from 000001, as 640 x 480 RGB555 BMP files
// read back byte by byte; a frame that cannot be written is skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "media/error_log.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/world/world_render_fixture.h"
#include "world/frame_recorder.h"
#include "world/game_state.h"

namespace {
// These read little-endian fields at a byte offset in the file.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

class FrameRecorderTest : public ::testing::Test {
protected:
    // g_recordedFrame holds the last frame the recorder compared against. Zeroing it makes an
    // all-black surface count as unchanged. The counter restarts at 0 and recording is switched
    // on.
    void SetUp() override {
        std::memset(g_recordedFrame, 0, sizeof g_recordedFrame);
        g_recordFrameCount = 0;
        g_recordFrames = 1;
    }
    // The default format is restored and recording switched off, so other tests do not record
    // frames.
    void TearDown() override {
        g_recordFileFormat = "d:\\rcbmp\\%06d.bmp";
        g_recordFrames = 0;
    }
    ScopedWorkDir dir_;
};
}  // namespace

TEST_F(FrameRecorderTest, WritesChangedFramesAsBmpFiles) {
    UseLayout(1);
    g_recordFileFormat = "frames/%06d.bmp";
    MemorySurface surface(700);
    RecordFrame(surface);
    EXPECT_FALSE(TestFileExists("frames/000001.bmp")) << "an unchanged (black) frame writes nothing";
    // BMP rows run bottom-up. The bottom-left pixel is therefore stored first, at offset 54, and
    // the top-right one last, at 54 + 614400 - 2 = 614452.
    surface.at(0, 479) = 0xF81F;  // bottom-left: the first pixel of the file
    surface.at(639, 0) = 0x07E0;  // top-right: the last one
    RecordFrame(surface);
    RecordFrame(surface);
    ASSERT_TRUE(TestFileExists("frames/000001.bmp"));
    EXPECT_FALSE(TestFileExists("frames/000002.bmp")) << "the same frame again";
    const auto bmp = ReadTestFile("frames/000001.bmp");
    // The size is 54 header bytes plus 640 × 480 pixels × 2 bytes = 614454.
    ASSERT_EQ(bmp.size(), 614454u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // These are the file size, the reserved word, the pixel offset 54, the 40-byte info header, a
    // positive height (bottom-up rows), the image size and the resolution fields. The colour
    // counts are 0.
    const struct { size_t at; uint32_t value; } fields[] = {{2, 614454}, {6, 0},   {10, 54},     {14, 40},
                                                            {18, 640},   {22, 480}, {34, 614400}, {38, 3779},
                                                            {42, 3779},  {46, 0},   {50, 0}};
    for (const auto& f : fields) EXPECT_EQ(Le32(bmp, f.at), f.value) << "offset " << f.at;
    EXPECT_EQ(Le16(bmp, 26), 1);
    EXPECT_EQ(Le16(bmp, 28), 16);
    EXPECT_EQ(Le32(bmp, 30), 0u);
    // 0xF81F has red 31, green 0 and blue 31. In RGB555 that is 31 << 10 | 31 = 0x7C1F. Green 63
    // becomes 31 << 5 = 0x03E0.
    EXPECT_EQ(Le16(bmp, 54), 0x7C1F) << "RGB565 magenta as RGB555";
    EXPECT_EQ(Le16(bmp, 614452), 0x03E0) << "RGB565 green as RGB555";
    // One changed pixel is enough for a new file, numbered on from the last, and
    // g_recordFrameCount counts the frames.
    surface.at(5, 5) = 1;
    RecordFrame(surface);
    EXPECT_TRUE(TestFileExists("frames/000002.bmp"));
    EXPECT_EQ(g_recordFrameCount, 2);
}

// A plain file named blocker stands where the output folder should be, so opening the frame files
// fails.
TEST_F(FrameRecorderTest, AFrameThatCannotBeWrittenIsSkippedAndRecordingGoesOn) {
    UseLayout(0);
    WriteTestFile("blocker", std::string("a file, not a folder"));
    g_recordFileFormat = "blocker/%06d.bmp";
    OpenErrorLog();
    MemorySurface surface;
    surface.at(1, 1) = 0x1234;
    // Each failed frame still uses up a number: 000001 and 000002 are never written, yet the next
    // frame gets 000003.
    RecordFrame(surface);
    surface.at(1, 1) = 0x4321;
    RecordFrame(surface);
    EXPECT_EQ(g_recordFrames, 1) << "still recording";
    // Once the file is gone, the folder can be made and the third changed frame is written.
    std::remove("blocker");
    surface.at(1, 1) = 0x5555;
    RecordFrame(surface);
    CloseErrorLog();
    EXPECT_FALSE(TestFileExists("blocker/000001.bmp"));
    EXPECT_FALSE(TestFileExists("blocker/000002.bmp"));
    ASSERT_TRUE(TestFileExists("blocker/000003.bmp")) << "the next changed frame, under its own number";
    // Pixel (1, 1) is stored in row 480 - 1 - 1 = 478 from the bottom, so its offset is 54 + (478
    // × 640 + 1) × 2.
    EXPECT_EQ(Le16(ReadTestFile("blocker/000003.bmp"), 54 + (478 * 640 + 1) * 2), 0x5555);
    const std::string log = ReadTestText("error.log");
    const std::string line = "blocker/000001.bmp    open error";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // The two failures in a row leave a single open-error line in the log.
    EXPECT_EQ(log.find("open error", first + line.size()), std::string::npos) << "one line for the run of failures";
}
