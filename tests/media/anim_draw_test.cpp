// SpriteAnim drawing: where frames land, the styles and the hit shake, and the edges of the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/anim.h"
#include "media/video.h"
#include "media/video_pixels.h"
#include "tests/media/anim_fixtures.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tools/formats/anim_file_writer.h"

namespace {

constexpr uint16_t kPixels[6] = {0x1111, 0x2222, 0x4444, 0x6666, 0x8888, 0xAAAA};

class AnimDraw : public ::testing::Test {
protected:
    void SetUp() override {
        UseLayout(1);
        FixtureAnim a;
        a.canvasWidth = 6;
        a.canvasHeight = 4;
        a.boundaries = {0, 2};
        for (int i = 0; i < 2; ++i) {
            FixtureFrame f = RawFrame(3, 2, 0, 1, 2);  // drawn one right and two down
            f.words.assign(kPixels, kPixels + 6);
            a.frames.push_back(f);
        }
        WriteTestFile("d.ma", AnimFileBytes(a));
        ASSERT_EQ(anim_.Open("d.ma", 0, 0), 1);
        anim_.Step(0, nullptr);  // frame 0, its first pixel now the key 0
        anim_.SetDrawOffset(10, 20);
    }
    uint16_t At(int x, int y) const { return scene_[size_t(y) * 640 + size_t(x)]; }
    // The scene pixels the frame's 3 x 2 rectangle covers at (x, y).
    std::vector<uint16_t> Block(int x, int y) const {
        std::vector<uint16_t> out;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 3; ++dx) out.push_back(At(x + dx, y + dy));
        return out;
    }
    bool SceneIsEmpty() const { return scene_ == std::vector<uint16_t>(640 * 480, 0); }

    ScopedWorkDir dir_;
    SpriteAnim anim_;
    std::vector<uint16_t> scene_ = std::vector<uint16_t>(640 * 480, 0);
};

TEST_F(AnimDraw, FramesLandAtPositionPlusFrameOffsetPlusDrawOffset) {
    anim_.DrawToBuffer(100, 50, scene_.data(), 0);
    EXPECT_EQ(Block(111, 72), (std::vector<uint16_t>{0, 0x2222, 0x4444, 0x6666, 0x8888, 0xAAAA}));
    AnimRect r = anim_.GetFrameRect(100, 50);
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 72);
    EXPECT_EQ(r.right, 114);
    EXPECT_EQ(r.bottom, 74);

    VIDEO target;
    ASSERT_TRUE(target.Create(8, 8));
    anim_.DrawIntoImage(target);  // at the frame's own offsets only, every pixel
    EXPECT_EQ(target.GetBuffer()[2 * 8 + 1], 0);
    EXPECT_EQ(target.GetBuffer()[2 * 8 + 2], 0x2222);
    EXPECT_EQ(target.GetBuffer()[3 * 8 + 3], 0xAAAA);
}

TEST_F(AnimDraw, NothingIsDrawnFromPastTheSceneAndEdgesAreClipped) {
    anim_.SetDrawOffset(0, 0);
    anim_.DrawToBuffer(640, 0, scene_.data(), 0);
    anim_.DrawToBuffer(0, 480, scene_.data(), 1);
    EXPECT_TRUE(SceneIsEmpty());
    // Frames hanging over every edge write only inside the buffer, in every style: the buffer
    // lies between two guard bands that must come out untouched.
    constexpr size_t kGuard = 4 * 640;
    constexpr uint16_t kGuardWord = 0xDEAD;
    std::vector<uint16_t> padded(kGuard + 640 * 480 + kGuard, kGuardWord);
    uint16_t* scene = padded.data() + kGuard;
    std::fill(scene, scene + 640 * 480, uint16_t(0));
    anim_.DrawToBuffer(637, 476, scene, 0);
    EXPECT_EQ(scene[478 * 640 + 639], 0x2222);
    EXPECT_EQ(scene[478 * 640 + 638], 0) << "the frame's key pixel";
    anim_.DrawToBuffer(637, 477, scene, 1);
    for (int style = 0; style < 4; ++style) anim_.DrawStyled(scene, style, 638, 477);
    anim_.DrawStyled(scene, 2, -3, -3);
    anim_.DrawToBuffer(-2, -3, scene, 0);  // only the frame's last column and row are inside
    EXPECT_EQ(scene[0], 0x8888);
    EXPECT_EQ(scene[1], 0xAAAA);
    anim_.DrawMaskBlend(scene, scene);
    for (size_t i = 0; i < kGuard; ++i) {
        ASSERT_EQ(padded[i], kGuardWord) << "written before the scene at " << i;
        ASSERT_EQ(padded[kGuard + 640 * 480 + i], kGuardWord) << "written past the scene at " << i;
    }
}

TEST_F(AnimDraw, StylesDarkenAndTint) {
    anim_.DrawStyled(scene_.data(), 1, 0, 0);
    EXPECT_EQ(At(12, 22), Half565(0x2222));
    scene_.assign(scene_.size(), 0);
    anim_.DrawStyled(scene_.data(), 0, 0, 0);
    EXPECT_EQ(At(12, 22), 0x2222);
    // Toward white by the source's red channel (4 of 31 for 0x2222): each channel of 0x2222 gains
    // floor((full - d) x 4 / 32): red 4 to 7, green 17 to 22, blue 2 to 5.
    anim_.DrawStyled(scene_.data(), 3, 0, 0);
    EXPECT_EQ(At(12, 22), (7 << 11) | (22 << 5) | 5);
}

TEST_F(AnimDraw, TheHitShakeDrawsOddFramesDarkAndLowerAndEvenFramesHigher) {
    anim_.SetBob();
    anim_.DrawStyled(scene_.data(), 0, 0, 0);  // frame 0: two pixels higher, as asked
    EXPECT_EQ(Block(11, 20), (std::vector<uint16_t>{0, 0x2222, 0x4444, 0x6666, 0x8888, 0xAAAA}));
    scene_.assign(scene_.size(), 0);
    anim_.Step(0, nullptr);  // frame 1
    anim_.DrawStyled(scene_.data(), 0, 0, 0);
    EXPECT_EQ(Block(11, 24), (std::vector<uint16_t>{0, Half565(0x2222), Half565(0x4444),
                                                    Half565(0x6666), Half565(0x8888), Half565(0xAAAA)}));
    anim_.SetTrigger(0);  // the shake ends
    EXPECT_EQ(anim_.GetBob(), 0);
}

TEST_F(AnimDraw, MaskBlendMovesTheSceneTowardTheSecondBufferWhereTheFrameLies) {
    UseLayout(0);
    std::vector<uint16_t> second(640 * 480, 0x7FFF);
    anim_.DrawMaskBlend(scene_.data(), second.data());
    EXPECT_EQ(At(11, 22), 0);      // the key pixel
    EXPECT_NE(At(12, 22), 0);      // 0x2222: red 8 of 31 toward white
    EXPECT_EQ(At(10, 22), 0);      // left of the frame
    EXPECT_EQ(At(12, 24), 0);      // below it
    UseLayout(1);
}

}  // namespace
