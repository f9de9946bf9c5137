// The spell-effect player: its frame range wraps both ways, a missing or hostile file stops the
// opening with the first name cleared, and frames stream into the layers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/magic_effect.h"
#include "media/anim_file.h"
#include "media/video.h"
#include "tests/media/anim_fixtures.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"

namespace {

// One frame as EffectFile lays it out: its place and size go into the table, and its w times h
// 16-bit pixels count up from seed.
struct EffectFrame {
    int x, y, w, h;
    uint16_t seed;
};

// A spell-effect file: the 41176-byte table, then the raw frames.
std::vector<uint8_t> EffectFile(int canvasW, int canvasH, const std::vector<int>& boundaries,
                                const std::vector<EffectFrame>& frames) {
    // The table as int32 slots, all zero at first: slot 0 holds the frame count, slots 2 and 3 the
    // canvas size, and the action boundaries start at slot 4; slot 1 stays zero.
    std::vector<int32_t> t(kAnimTableBytes / 4, 0);
    t[0] = int32_t(frames.size());
    t[2] = canvasW;
    t[3] = canvasH;
    for (size_t i = 0; i < boundaries.size(); ++i) t[4 + i] = boundaries[i];
    int32_t at = kAnimTableBytes;
    for (size_t n = 0; n < frames.size(); ++n) {
        // Five columns of 2048 slots each follow from slot 54: x, y, w, h and pixel offset. Frame
        // n's field k therefore sits at 54 + k * 2048 + n.
        t[54 + n] = frames[n].x;
        t[54 + 2048 + n] = frames[n].y;
        t[54 + 2 * 2048 + n] = frames[n].w;
        t[54 + 3 * 2048 + n] = frames[n].h;
        // Pixel data starts right after the table, and each frame takes 2 * w * h bytes. With two
        // 3 by 2 frames, the second frame's offset is kAnimTableBytes + 12.
        t[54 + 4 * 2048 + n] = at;
        at += 2 * frames[n].w * frames[n].h;
    }
    std::vector<uint8_t> out;
    for (int32_t v : t) PutInt32(out, v);
    for (const EffectFrame& f : frames)
        for (int i = 0; i < f.w * f.h; ++i) {
            // Pixel i is seed + i, wrapping at 16 bits and written low byte first, so any pixel's
            // expected value follows from its index.
            uint16_t p = uint16_t(f.seed + i);
            out.push_back(uint8_t(p));
            out.push_back(uint8_t(p >> 8));
        }
    return out;
}

std::vector<EffectFrame> Frames(int n, uint16_t seed) {
    std::vector<EffectFrame> f;
    // Frame i sits at (i, 2i), is 3 wide and 2 high, and is seeded seed + 0x100 * i. Frame 3 of a
    // layer seeded 0x2000 therefore starts at 0x2300.
    for (int i = 0; i < n; ++i) f.push_back({i, 2 * i, 3, 2, uint16_t(seed + 0x100 * i)});
    return f;
}

class MagicEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::make_unique<ScopedWorkDir>();
        // Each test gets a fresh work folder. The three layer names go into fixed buffers of
        // kEffectNameBytes, the form Open takes.
        for (int i = 0; i < 3; ++i) std::snprintf(names_[i], kEffectNameBytes, "layer%d.mag", i);
    }
    void WriteLayers(const std::vector<int>& boundaries, int frames) {
        // Layer i's frames are seeded 0x1000 * (i + 1), so a pixel read back shows both its layer
        // and its frame.
        for (int i = 0; i < 3; ++i) WriteTestFile(names_[i], EffectFile(8, 8, boundaries, Frames(frames, uint16_t(0x1000 * (i + 1)))));
    }
    std::unique_ptr<ScopedWorkDir> dir_;
    char names_[3][kEffectNameBytes] = {};
};

TEST_F(MagicEffectTest, ForwardWrapsFromTheLastFrameAndBackWrapsFromTheFirstAfterStart) {
    // Boundaries 1, 4, 6 make action 0 the frames 1 to 3 and action 1 the frames 4 and 5. Open
    // starts on the whole file, 0 to 6, with End exclusive.
    WriteLayers({1, 4, 6}, 6);
    MagicEffect e;
    ASSERT_TRUE(e.Open(names_));
    EXPECT_EQ(e.Start(), 0);
    EXPECT_EQ(e.End(), 6);
    e.SelectAction(0);  // frames 1 to 3
    EXPECT_EQ(e.RangeLength(), 3);
    EXPECT_EQ(e.Current(), 1);
    EXPECT_FALSE(e.StepForward());
    EXPECT_FALSE(e.StepForward());
    EXPECT_EQ(e.Current(), 3);
    EXPECT_TRUE(e.StepForward());  // end - 1 wraps to start
    EXPECT_EQ(e.Current(), 1);
    // Current is now 2, one past the start; the back step below wraps from here, not from the
    // start itself.
    EXPECT_FALSE(e.StepForward());
    EXPECT_TRUE(e.StepBack());  // start + 1 gives end - 1
    EXPECT_EQ(e.Current(), 3);
    // Layer 1 now holds frame 3, sized to it.
    EXPECT_EQ(e.Layer(1).GetWidth(), 3);
    // Layer 1 is seeded 0x2000, and frame 3 adds 0x300.
    EXPECT_EQ(e.Layer(1).GetBuffer()[0], uint16_t(0x2000 + 0x300));

    // Start 1 and End 4 are the same bounds as action 0.
    e.UseFirstAction();
    EXPECT_EQ(e.Start(), 1);
    EXPECT_EQ(e.End(), 4);
    e.UseWholeFile();
    EXPECT_EQ(e.RangeLength(), 6);
}

TEST_F(MagicEffectTest, StepForwardStreamsEachLayersFrameIntoItsCanvas) {
    // With two frames, boundaries 0 and 2 cover the whole file. Open leaves frame 0 current, and
    // one forward step reaches frame 1 without a wrap.
    WriteLayers({0, 2}, 2);
    MagicEffect e;
    ASSERT_TRUE(e.Open(names_));
    EXPECT_FALSE(e.StepForward());  // frame 1
    for (int layer = 0; layer < 3; ++layer) {
        const VIDEO& v = e.Layer(layer);
        ASSERT_EQ(v.GetWidth(), 8);
        // Frame 1's seed is its layer's seed plus 0x100.
        uint16_t seed = uint16_t(0x1000 * (layer + 1) + 0x100);
        EXPECT_EQ(v.GetBuffer()[0], seed);
        EXPECT_EQ(v.GetBuffer()[2], uint16_t(seed + 2));
        EXPECT_EQ(v.GetBuffer()[8], uint16_t(seed + 3));  // the second row, a canvas width on
        // Index 3 lies past the frame's 3-pixel row, so the canvas keeps 0 there.
        EXPECT_EQ(v.GetBuffer()[3], 0);
    }
}

TEST_F(MagicEffectTest, AFileThatFailsStopsTheOpeningAndClearsTheFirstName) {
    struct Case {
        const char* what;
        int layer;
        std::vector<uint8_t> bytes;  // empty: the file is missing
    };
    // The frame count is patched to 5000, more than the 2048 slots of each column can hold.
    std::vector<uint8_t> tooMany = EffectFile(8, 8, {0, 1}, Frames(1, 1));
    PatchInt32(tooMany, 0, 5000);
    std::vector<uint8_t> negative = EffectFile(8, 8, {0, 1}, Frames(1, 1));
    std::vector<uint8_t> cut = EffectFile(8, 8, {0, 1}, Frames(1, 1));
    // Dropping two bytes cuts the last pixel off.
    cut.resize(cut.size() - 2);
    // Byte offset 4 * (54 + 2 * 2048) is frame 0's w slot.
    PatchInt32(negative, 4 * (54 + 2 * 2048), -3);
    const Case cases[] = {
        {"missing", 1, {}},
        {"frame count 5000", 2, tooMany},
        {"wider than the canvas", 0, EffectFile(2, 8, {0, 1}, Frames(1, 1))},
        {"run-length width", 1, negative},
        {"pixels past the end", 2, cut},
        {"shorter than a table", 0, std::vector<uint8_t>(100, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from three good layers and then replaces one. Removing that file first
        // keeps the missing case missing.
        WriteLayers({0, 1}, 1);
        std::remove(names_[c.layer]);
        if (!c.bytes.empty()) WriteTestFile(names_[c.layer], c.bytes);
        MagicEffect e;
        EXPECT_FALSE(e.Open(names_));
        // The first name is cleared whichever layer failed; the cases use layers 0, 1 and 2.
        EXPECT_STREQ(e.Name(0), "");
        // A failed open leaves no range, and steps in either direction report no wrap.
        EXPECT_EQ(e.RangeLength(), 0);
        EXPECT_FALSE(e.StepForward());
        EXPECT_FALSE(e.StepBack());
    }
}

TEST_F(MagicEffectTest, ActionsOutsideTheTableOrItsFramesPlayNothing) {
    // With boundaries 0, 2, 9 and three frames, action 0 is frames 0 and 1, and action 1 would end
    // at 9.
    WriteLayers({0, 2, 9}, 3);  // action 1 ends past the frames
    MagicEffect e;
    ASSERT_TRUE(e.Open(names_));
    // Indices outside the boundary list are ignored, and the range stays the whole file.
    for (int k : {49, 1000, -7}) {
        e.SelectAction(k);
        EXPECT_EQ(e.RangeLength(), 3) << k;  // unchanged
    }
    // An action that reaches past the last frame gives an empty range rather than one cut down to
    // the frames.
    e.SelectAction(1);
    EXPECT_EQ(e.RangeLength(), 0);
    EXPECT_FALSE(e.StepForward());
    EXPECT_FALSE(e.StepBack());
}

}  // namespace
