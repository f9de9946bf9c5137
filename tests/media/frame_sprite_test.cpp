// FrameSprite: loading a description, stepping through the frames both ways, and the highlight
// that exchanges a frame with the block below it and moves with the current frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "media/blit_clip.h"
#include "media/frame_sprite.h"
#include "media/video.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/support/virtual_slot.h"

namespace {

// A 6 x 8 picture of distinct pixels: three 2 x 4 frames side by side on top, their highlighted
// forms in the four rows below.
constexpr int kW = 6, kH = 8;

// Before each test, SetUp selects layout 1, writes the 6 x 8 ramp as a one-frame .vd, loads it as
// three frames and makes the sprite visible, so every test starts at frame 0 with no highlight.
class FrameSpriteTest : public ::testing::Test {
protected:
    ScopedWorkDir dir;
    FrameSprite sprite;
    std::vector<uint16_t> original = PixelRamp(kW * kH, 0x0101);

    void SetUp() override {
        UseLayout(1);
        WriteTestFile("sprite.vd", PlainVd(1, kW, kH, original));
        ASSERT_TRUE(sprite.Load(Description(3)));
        sprite.SetVisible(true);
    }
    // Frame i is the 2 x 4 block at column 2 * (i % 3), so descriptions with more than three
    // frames repeat the same three blocks. For example, frame 4 covers columns 2-3. The sprite is
    // placed at (5, 6) and drawn 6 wide and 4 tall.
    static FrameSpriteDescription Description(int count) {
        FrameSpriteDescription d{};
        std::strcpy(d.path, "sprite.vd");
        d.x = 5;
        d.y = 6;
        d.width = kW;
        d.height = 4;
        d.frameCount = int16_t(count);
        for (int i = 0; i < kFrameSpriteMaxFrames; ++i) d.frames[i] = {2 * (i % 3), 0, 2 * (i % 3) + 2, 4};
        return d;
    }
    std::vector<uint16_t> Pixels() const {
        const uint16_t* p = sprite.Picture().GetBuffer();
        return std::vector<uint16_t>(p, p + kW * kH);
    }
    // The picture with the given frames exchanged with the blocks below them.
    std::vector<uint16_t> Highlighted(std::initializer_list<int> frames) const {
        std::vector<uint16_t> out = original;
        // For frame f, each pixel in columns 2f and 2f + 1 of rows 0-3 swaps with the pixel four
        // rows below. For example, frame 1 swaps columns 2-3. Listing a frame twice undoes it.
        for (int f : frames)
            for (int y = 0; y < 4; ++y)
                for (int x = 2 * f; x < 2 * f + 2; ++x) std::swap(out[y * kW + x], out[(y + 4) * kW + x]);
        return out;
    }
};

}  // namespace

// With three frames, Next from 2 wraps to 0 and Previous from 0 wraps to 2; the backward run ends
// on 2. Hidden, GetCurrent reports -1 and steps are ignored, so showing the sprite again still
// gives 2.
TEST_F(FrameSpriteTest, StepsWrapBothWaysAndOnlyWhileVisible) {
    EXPECT_EQ(sprite.GetCurrent(), 0);
    const int forward[] = {1, 2, 0, 1};
    for (int expected : forward) {
        sprite.Next();
        EXPECT_EQ(sprite.GetCurrent(), expected);
    }
    const int backward[] = {0, 2, 1, 0, 2};
    for (int expected : backward) {
        sprite.Previous();
        EXPECT_EQ(sprite.GetCurrent(), expected);
    }
    sprite.SetVisible(false);
    EXPECT_FALSE(sprite.IsVisible());
    EXPECT_EQ(sprite.GetCurrent(), -1);
    sprite.Next();
    sprite.Previous();
    sprite.SetVisible(true);
    EXPECT_EQ(sprite.GetCurrent(), 2) << "hidden steps do nothing";
}

// The highlight follows the current frame: a step restores the old frame's pixels before
// exchanging the new one's, so at most one frame is exchanged at a time. Unhighlight, and a second
// Highlight or Unhighlight, leave the bytes as the asserts show.
TEST_F(FrameSpriteTest, HighlightExchangesTheFrameAndMovesWithIt) {
    sprite.Highlight();
    EXPECT_TRUE(sprite.IsHighlighted());
    EXPECT_EQ(Pixels(), Highlighted({0}));
    sprite.Highlight();
    EXPECT_EQ(Pixels(), Highlighted({0})) << "a second highlight changes nothing";

    sprite.Next();
    EXPECT_EQ(Pixels(), Highlighted({1})) << "frame 0 restored, frame 1 highlighted";
    sprite.Previous();
    sprite.Previous();
    EXPECT_EQ(Pixels(), Highlighted({2}));

    sprite.Unhighlight();
    EXPECT_FALSE(sprite.IsHighlighted());
    EXPECT_EQ(Pixels(), original) << "restored byte for byte";
    sprite.Unhighlight();
    sprite.Next();
    EXPECT_EQ(Pixels(), original) << "steps without a highlight leave the picture alone";
}

// For a count of 1000, kFrameSpriteMaxFrames + 1 steps from 0 land on 1, which only holds if the
// count is clamped to the capacity. Each case ends with Previous and Unhighlight, which must
// return the original bytes whatever the count.
TEST_F(FrameSpriteTest, LoadBoundsItsCountAndPath) {
    struct Case {
        int count;
        int steps;     // Next calls
        int expected;  // current frame afterwards
    } cases[] = {
        {0, 3, 0},                                              // no frames: steps do nothing
        {-4, 2, 0},                                             // a negative count is none
        {1, 2, 0},
        {1000, kFrameSpriteMaxFrames + 1, 1},                   // clamped to the capacity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_TRUE(sprite.Load(Description(c.count)));
        sprite.Highlight();
        for (int i = 0; i < c.steps; ++i) sprite.Next();
        EXPECT_EQ(sprite.GetCurrent(), c.expected);
        sprite.Previous();
        sprite.Unhighlight();
        EXPECT_EQ(Pixels(), original);
    }

    FrameSpriteDescription d = Description(2);
    std::memset(d.path, 'a', sizeof d.path);  // no terminator
    // With an unterminated path, Load fails and keeps at most kFrameSpritePathLength - 1
    // characters, leaving no picture. Highlight and steps must not touch the missing buffer, and
    // one Next still moves the frame from 0 to 1.
    EXPECT_FALSE(sprite.Load(d));
    EXPECT_EQ(std::strlen(sprite.Path()), size_t(kFrameSpritePathLength - 1));
    EXPECT_EQ(sprite.Picture().GetBuffer(), nullptr);
    sprite.Highlight();  // nothing to exchange in an empty picture
    sprite.Next();
    EXPECT_EQ(sprite.GetCurrent(), 1);
}

// The surface is 640 x 480 with a stride of 700, so pixel (x, y) sits at y * 700 + x. The sprite
// at (5, 6) keys out pixels equal to the picture's first pixel. Only its 4 drawn rows reach the
// surface, so row 10 keeps 0x7777.
TEST_F(FrameSpriteTest, DrawsThePictureKeyedOntoTheSurfaceWhileVisible) {
    std::vector<uint16_t> screen(700 * 480, 0x7777);
    const PixelPlane surface{screen.data(), 640, 480, 700};
    sprite.Draw(surface);
    EXPECT_EQ(screen[6 * 700 + 5], 0x7777) << "the picture's first pixel is its key";
    EXPECT_EQ(screen[6 * 700 + 6], original[1]);
    EXPECT_EQ(screen[9 * 700 + 10], original[3 * kW + 5]) << "the last pixel of (0, 0, 6, 4)";
    EXPECT_EQ(screen[10 * 700 + 6], 0x7777) << "only the drawn height";
    sprite.SetVisible(false);
    std::fill(screen.begin(), screen.end(), 0x7777);
    sprite.Draw(surface);
    EXPECT_EQ(screen[6 * 700 + 6], 0x7777);
}

TEST(FrameSpriteSlots, EveryOperationSitsInItsSlot) {
    // These pin each operation's slot number in the order asserted here, from Load at 0 to
    // Previous at 7.
    EXPECT_EQ(VirtualSlot(&FrameSprite::Load), 0);
    EXPECT_EQ(VirtualSlot(&FrameSprite::Highlight), 1);
    EXPECT_EQ(VirtualSlot(&FrameSprite::Unhighlight), 2);
    EXPECT_EQ(VirtualSlot(&FrameSprite::Draw), 3);
    EXPECT_EQ(VirtualSlot(&FrameSprite::IsVisible), 4);
    EXPECT_EQ(VirtualSlot(&FrameSprite::GetCurrent), 5);
    EXPECT_EQ(VirtualSlot(&FrameSprite::Next), 6);
    EXPECT_EQ(VirtualSlot(&FrameSprite::Previous), 7);
}
