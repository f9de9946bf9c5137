// Recompressing an animation file: frames worth encoding are encoded, the rest kept, the pictures
// unchanged; a failed rewrite keeps the old file.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "media/anim.h"
#include "media/anim_file.h"
#include "media/video.h"
#include "tests/media/anim_fixtures.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tools/formats/anim_file_writer.h"

namespace {

// Every frame of the file at path as its own pixels.
std::vector<std::vector<uint16_t>> AllFrames(const char* path) {
    SpriteAnim anim;
    EXPECT_EQ(anim.Open(path, 0, 0), 1);
    AnimFrameTable t;
    anim.GetFrameTable(&t);
    std::vector<std::vector<uint16_t>> frames;
    for (int n = 0; n < t.frameCount; ++n) {
        std::unique_ptr<uint16_t[]> copy = anim.LoadFrameCopy(n);
        size_t size = size_t(AnimFrameWidth(t, n)) * size_t(t.height[n]);
        frames.push_back(copy ? std::vector<uint16_t>(copy.get(), copy.get() + size) : std::vector<uint16_t>());
    }
    return frames;
}

FixtureFrame NoiseFrame(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    FixtureFrame f = RawFrame(w, h, 1);
    for (uint16_t& p : f.words) p = uint16_t(random());
    return f;
}

TEST(AnimRecompress, EncodesWhatSavesAndKeepsThePictures) {
    ScopedWorkDir dir;
    UseLayout(1);
    FixtureAnim a;  // old layout
    a.canvasWidth = 16;
    a.canvasHeight = 8;
    a.boundaries = {0, 2, 4};
    FixtureFrame solid = RawFrame(16, 8, 0);
    solid.words.assign(128, 0x1234);
    a.frames = {solid, NoiseFrame(16, 8, 3), SolidEncodedFrame(5, 3, 0x0F0F), RawFrame(0, 0, 0)};
    WriteTestFile("r.A16", AnimFileBytes(a));
    std::vector<std::vector<uint16_t>> before = AllFrames("r.A16");

    SpriteAnim anim;
    ASSERT_EQ(anim.Open("r.A16", 0, 0), 1);
    ASSERT_TRUE(anim.Recompress());
    EXPECT_FALSE(TestFileExists("r.A16.tmp"));

    std::vector<uint8_t> bytes = ReadTestFile("r.A16");
    AnimHeader header;
    ASSERT_EQ(ParseAnimHeader(bytes.data(), bytes.size(), header), 45392);  // now the new layout
    const AnimFrameTable& t = header.table;
    EXPECT_EQ(t.frameCount, 4);
    EXPECT_EQ(t.boundaries[2], 4);
    EXPECT_EQ(t.width[0], -16);  // 8 rows of 0, -16, p and a final 0: 25 words of 128
    EXPECT_EQ(t.offset[1] - t.offset[0], 2 * 25);
    EXPECT_EQ(t.width[1], 16);   // noise stays raw
    EXPECT_EQ(t.offset[2] - t.offset[1], 2 * 128);
    EXPECT_EQ(t.width[2], -5);   // already encoded: copied as it was
    EXPECT_EQ(t.offset[3] - t.offset[2], int32_t(2 * a.frames[2].words.size()));
    EXPECT_EQ(t.offset[4], int32_t(bytes.size()));
    EXPECT_EQ(AllFrames("r.A16"), before);

    // The object goes on reading through the new table.
    anim.PlayAll();
    anim.StepNow(0, nullptr);
    EXPECT_EQ(anim.FrameImage().GetBuffer()[5], 0x1234);
}

TEST(AnimRecompress, AFailedRewriteKeepsTheOldFile) {
    ScopedWorkDir dir;
    UseLayout(1);
    FixtureAnim a;
    a.frames = {RawFrame(8, 6, 0)};
    a.frames[0].words.assign(48, 0x0101);
    std::vector<uint8_t> bytes = AnimFileBytes(a);
    WriteTestFile("k.ma", bytes);
    SpriteAnim anim;
    ASSERT_EQ(anim.Open("k.ma", 0, 0), 1);
    WriteTestFile("k.ma.tmp/blocker", std::string("x"));  // the temporary file cannot be made
    EXPECT_FALSE(anim.Recompress());
    EXPECT_EQ(ReadTestFile("k.ma"), bytes);
}

}  // namespace
