// SpriteAnim stepping on an injected process clock: ranges, hold and loop modes, the observer
// trigger, preloading, and the display conversion of .A16 frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/interval_clock.h"
#include "media/anim.h"
#include "media/anim_file.h"
#include "media/error_log.h"
#include "media/video.h"
#include "media/video_pixels.h"
#include "tests/media/anim_fixtures.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tools/formats/anim_file_writer.h"

namespace {

uint32_t g_now = 1000;
uint32_t TestClock() { return g_now; }

class AnimStep : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessClockForTest(TestClock);
        g_now = 1000;
        UseLayout(1);
    }
    void TearDown() override { SetProcessClockForTest(nullptr); }

    // n frames of 2 x 2 whose first pixel names the frame (frame i holds 0x100 * (i + 1) on), with
    // actions given by boundaries.
    void WriteFrames(const char* path, int n, std::vector<int32_t> boundaries, bool newLayout = false) {
        FixtureAnim a;
        a.newLayout = newLayout;
        a.canvasWidth = 4;
        a.canvasHeight = 4;
        a.boundaries = std::move(boundaries);
        for (int i = 0; i < n; ++i) a.frames.push_back(RawFrame(2, 2, uint16_t(0x100 * (i + 1))));
        WriteTestFile(path, AnimFileBytes(a));
    }
    // The second pixel of the shown frame tells which frame it is (the first is set to 0).
    static int ShownFrame(const SpriteAnim& anim) {
        const uint16_t* p = anim.FrameImage().GetBuffer();
        return p ? int(p[1] - 1) / 0x100 - 1 : -1;
    }

    ScopedWorkDir dir_;
};

TEST_F(AnimStep, TheFirstStepShowsFrameZeroAtOnceThenTheClockPacesTheFrames) {
    WriteFrames("a.ma", 4, {0, 4});
    SpriteAnim anim;
    ASSERT_EQ(anim.Open("a.ma", 0, 100), 1);
    EXPECT_EQ(anim.GetCurrentFrame(), 4);
    AnimStepResult r = anim.Step(0, nullptr);
    EXPECT_EQ(r.done, 0);
    EXPECT_EQ(r.current, 0);
    EXPECT_EQ(r.end, 4);
    EXPECT_EQ(ShownFrame(anim), 0);
    EXPECT_EQ(anim.FrameImage().GetBuffer()[0], 0);  // the key pixel

    g_now += 99;
    EXPECT_EQ(anim.Step(0, nullptr).current, 0);
    g_now += 1;
    EXPECT_EQ(anim.Step(0, nullptr).current, 1);
    EXPECT_EQ(ShownFrame(anim), 1);
    // Mode 0 loops: reaching the end reports done and shows the first frame again.
    std::vector<int> seen;
    std::vector<int> done;
    for (int i = 0; i < 5; ++i) {
        g_now += 100;
        r = anim.Step(0, nullptr);
        seen.push_back(r.current);
        done.push_back(r.done);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 0, 1, 2}));
    EXPECT_EQ(done, (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(ShownFrame(anim), 2);
}

TEST_F(AnimStep, ModeOneHoldsTheLastFrame) {
    WriteFrames("a.ma", 3, {0, 3});
    SpriteAnim anim;
    ASSERT_EQ(anim.Open("a.ma", 0, 10), 1);
    std::vector<AnimStepResult> results;
    for (int i = 0; i < 6; ++i) {
        results.push_back(anim.Step(1, nullptr));
        g_now += 10;
    }
    EXPECT_EQ(results[0].current, 0);
    EXPECT_EQ(results[2].current, 2);
    EXPECT_EQ(results[2].done, 0);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(results[size_t(i)].current, 2);
        EXPECT_EQ(results[size_t(i)].done, 1);
    }
    EXPECT_EQ(ShownFrame(anim), 2);
}

TEST_F(AnimStep, TheTriggerNotifiesTheObserverOnTheLastFramesOnly) {
    WriteFrames("hit.ma", 20, {0, 20});
    SpriteAnim anim, target;
    ASSERT_EQ(anim.Open("hit.ma", 0, 0), 1);
    anim.SetTrigger(1);
    EXPECT_EQ(anim.GetTrigger(), 16);
    std::vector<int> notified;
    for (int i = 0; i < 25; ++i) {
        target.SetTrigger(0);  // bob off
        AnimStepResult r = anim.StepNow(0, &target);
        if (target.GetBob()) notified.push_back(r.current);
    }
    // Frames 16 to 19 are reached as such; the step reaching 20 (the end) shows frame 0.
    EXPECT_EQ(notified, (std::vector<int>{16, 17, 18, 19, 0}));
    anim.SetTrigger(0);
    EXPECT_EQ(anim.GetTrigger(), kAnimNoTrigger);
}

TEST_F(AnimStep, PlayRangeStartsAtOnceAndStepBackWraps) {
    WriteFrames("a.ma", 8, {0, 8});
    SpriteAnim anim;
    ASSERT_EQ(anim.Open("a.ma", 0, 500), 1);
    anim.PlayRange(3, 6);
    EXPECT_EQ(anim.GetRangeLength(), 3);
    EXPECT_EQ(anim.Step(0, nullptr).current, 3);  // no wait for the clock
    EXPECT_EQ(ShownFrame(anim), 3);
    EXPECT_EQ(anim.Step(0, nullptr).current, 3);  // now the clock holds it
    EXPECT_EQ(anim.StepNow(0, nullptr).current, 4);
    EXPECT_EQ(anim.StepBack(0, nullptr).current, 3);
    EXPECT_EQ(anim.StepBack(0, nullptr).current, 6);  // below the range: the end
    EXPECT_EQ(ShownFrame(anim), 6);
    EXPECT_EQ(anim.StepBack(0, nullptr).current, 5);
    EXPECT_EQ(ShownFrame(anim), 5);
}

TEST_F(AnimStep, A16FramesAreConvertedOnAnRgb555DisplayAndMaFramesNever) {
    FixtureAnim a;
    a.canvasWidth = 2;
    a.canvasHeight = 1;
    a.boundaries = {0, 2};
    FixtureFrame raw = RawFrame(2, 1, 0);
    raw.words = {0xFFFF, 0xF81F};
    a.frames = {raw, SolidEncodedFrame(2, 1, 0x07E0)};
    std::vector<uint8_t> bytes = AnimFileBytes(a);
    WriteTestFile("c.A16", bytes);
    WriteTestFile("c.ma", bytes);
    struct Case {
        const char* path;
        int rgb565;
        int preload;
        bool converted;
    } cases[] = {{"c.A16", 0, 0, true}, {"c.A16", 0, 1, true}, {"c.ma", 0, 0, false},
                 {"c.ma", 0, 1, false}, {"c.A16", 1, 0, false}, {"c.A16", 1, 1, false}};
    for (const Case& c : cases) {
        UseLayout(c.rgb565);
        SpriteAnim anim;
        ASSERT_EQ(anim.Open(c.path, c.preload, 0), 1);
        std::vector<uint16_t> seen;
        for (int i = 0; i < 4; ++i) {  // twice round: a frame read again is converted once only
            anim.StepNow(0, nullptr);
            seen.push_back(anim.FrameImage().GetBuffer()[1]);
        }
        uint16_t second = c.converted ? Rgb565To555(0xF81F) : 0xF81F;
        uint16_t green = c.converted ? Rgb565To555(0x07E0) : 0x07E0;
        EXPECT_EQ(seen, (std::vector<uint16_t>{second, green, second, green})) << c.path << " " << c.rgb565;
    }
}

TEST_F(AnimStep, PreloadedFramesPlayFromMemoryAndLongActionsFallBackToTheFile) {
    // Action 0: frames 0-1; action 1: frames 2-36 (35 frames, over the 30 that are held).
    WriteFrames("p.ma", 37, {0, 2, 37}, true);
    SpriteAnim anim;
    ASSERT_EQ(anim.Open("p.ma", 1, 0), 1);
    EXPECT_TRUE(anim.IsPreloaded());
    EXPECT_EQ(anim.GetPreloadCount(), 2);
    std::remove("p.ma");  // from here on only memory can show action 0
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        anim.Step(0, nullptr);
        shown.push_back(ShownFrame(anim));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1}));

    WriteFrames("p.ma", 37, {0, 2, 37}, true);
    ASSERT_EQ(anim.Open("p.ma", 1, 0), 1);
    anim.PreloadAction(1);
    EXPECT_EQ(anim.GetPreloadCount(), 30);
    EXPECT_EQ(anim.GetCurrentFrame(), 2);
    shown.clear();
    for (int i = 0; i < 35; ++i) {
        anim.StepNow(0, nullptr);
        shown.push_back(ShownFrame(anim));
    }
    for (int i = 0; i < 34; ++i) EXPECT_EQ(shown[size_t(i)], i + 3) << i;  // frames 32 to 36 from the file
    EXPECT_EQ(shown[34], 2);

    // A range outside the held action reads the file; PlayAll leaves memory for the canvas.
    anim.PlayRange(0, 2);
    anim.StepNow(0, nullptr);
    EXPECT_EQ(ShownFrame(anim), 0);
    anim.PlayAll();
    anim.StepNow(0, nullptr);
    EXPECT_EQ(anim.FrameImage().GetWidth(), 4);  // the canvas again
    EXPECT_EQ(ShownFrame(anim), 0);
    anim.FreePreloaded();
    EXPECT_EQ(anim.GetPreloadCount(), 0);
    anim.StepNow(0, nullptr);
    EXPECT_EQ(ShownFrame(anim), 1);
}

TEST_F(AnimStep, FreeingPreloadedFramesLeavesNothingPointingAtThem) {
    WriteFrames("p.ma", 3, {0, 3});
    SpriteAnim anim;
    ASSERT_EQ(anim.Open("p.ma", 1, 0), 1);
    anim.StepNow(0, nullptr);
    EXPECT_EQ(anim.FrameImage().GetWidth(), 2);  // attached to a held frame
    anim.FreePreloaded();
    EXPECT_EQ(anim.FrameImage().GetWidth(), 4);  // back on the canvas
    EXPECT_EQ(anim.FrameImage().GetHeight(), 4);
    // Drawing shows the canvas (still empty: every frame so far came from memory), not the
    // freed frame.
    std::vector<uint16_t> scene(640 * 480, 0x5555);
    anim.DrawToBuffer(10, 10, scene.data(), 0);
    EXPECT_EQ(scene[10 * 640 + 11], 0x5555) << "the canvas's zero pixels are the key";
    anim.PreloadAction(0);
    anim.PreloadAction(0);  // the second frees the first's frames while one is shown
    EXPECT_EQ(anim.GetPreloadCount(), 3);
    EXPECT_EQ(anim.FrameImage().GetWidth(), 2) << "on a frame of the second preload";
    anim.DrawToBuffer(10, 10, scene.data(), 0);
    EXPECT_EQ(scene[10 * 640 + 11], 0x100 + 1) << "frame 0 of the second preload";
    EXPECT_EQ(scene[11 * 640 + 11], 0x100 + 3);
}

TEST_F(AnimStep, OpeningAnotherFileLetsGoOfThePreloadedFrames) {
    WriteFrames("small.ma", 2, {0, 2});
    FixtureAnim big;
    big.canvasWidth = big.canvasHeight = 8;
    big.boundaries = {0, 2};
    for (int i = 0; i < 2; ++i) big.frames.push_back(RawFrame(8, 8, uint16_t(0x7000 + 0x100 * i)));
    WriteTestFile("big.ma", AnimFileBytes(big));
    SpriteAnim anim;
    ASSERT_EQ(anim.Open("small.ma", 1, 0), 1);
    ASSERT_EQ(anim.GetPreloadCount(), 2);
    ASSERT_EQ(anim.Open("big.ma", 0, 0), 1);
    EXPECT_EQ(anim.GetPreloadCount(), 0) << "the 2 x 2 frames of small.ma are gone";
    anim.PlayPreloaded();  // nothing held: frames come from big.ma
    anim.StepNow(0, nullptr);
    ASSERT_EQ(anim.FrameImage().GetWidth(), 8);
    EXPECT_EQ(anim.FrameImage().GetBuffer()[63], 0x7000 + 63);
    std::vector<uint16_t> scene(640 * 480, 0);
    anim.DrawToBuffer(0, 0, scene.data(), 0);
    EXPECT_EQ(scene[7 * 640 + 7], 0x7000 + 63);
}

TEST_F(AnimStep, AFileImageInMemoryPlaysAsTheFileDoes) {
    WriteFrames("m.A16", 3, {0, 3});
    std::vector<uint8_t> bytes = ReadTestFile("m.A16");
    std::remove("m.A16");
    UseLayout(0);  // .A16 frames are converted: the name still counts
    SpriteAnim anim;
    ASSERT_EQ(anim.OpenImage("m.A16", bytes.data(), bytes.size(), 0, 0), 1);
    EXPECT_STREQ(anim.GetPath(), "m.A16");
    anim.StepNow(0, nullptr);
    EXPECT_EQ(anim.FrameImage().GetBuffer()[1], Rgb565To555(0x100 + 1));
    anim.StepNow(0, nullptr);
    anim.StepNow(0, nullptr);
    EXPECT_EQ(anim.FrameImage().GetBuffer()[1], Rgb565To555(0x300 + 1));
    anim.PreloadAction(0);
    EXPECT_EQ(anim.GetPreloadCount(), 3);
    EXPECT_FALSE(anim.Recompress()) << "there is no file to rewrite";
    bytes[0] = 0xC9;  // 201 frames: refused, as a file would be
    SpriteAnim bad;
    EXPECT_EQ(bad.OpenImage("m.A16", bytes.data(), bytes.size(), 0, 0), 0);
    EXPECT_STREQ(bad.GetPath(), "");
    EXPECT_EQ(bad.OpenImage("m.A16", nullptr, 0, 0, 0), 0);
}

TEST_F(AnimStep, AnActionOutOfRangeShowsNothing) {
    WriteFrames("p.ma", 4, {0, 2, 2, 1, 9});  // action 1 is empty, 2 runs backwards, 3 past the frames
    for (int action : {49, 50, -2, 1, 2, 3, 4}) {
        SpriteAnim anim;
        ASSERT_EQ(anim.Open("p.ma", 1, 0), 1);
        anim.StepNow(0, nullptr);
        anim.PreloadAction(action);
        EXPECT_EQ(anim.GetPreloadCount(), 0) << action;
        EXPECT_EQ(anim.Step(1, nullptr).done, 1) << action << ": a wait for its end ends";
        std::vector<uint16_t> scene(640 * 480, 0);
        for (int i = 0; i < 3; ++i) {
            anim.Step(0, nullptr);
            anim.DrawToBuffer(0, 0, scene.data(), 0);
            anim.DrawStyled(scene.data(), 2, 0, 0);
        }
        EXPECT_EQ(scene, std::vector<uint16_t>(640 * 480, 0)) << action;
        // Another range brings the frames back.
        anim.PlayRange(0, 2);
        anim.Step(0, nullptr);
        anim.DrawToBuffer(0, 0, scene.data(), 0);
        EXPECT_NE(scene, std::vector<uint16_t>(640 * 480, 0)) << action;
    }
    SpriteAnim anim;
    ASSERT_EQ(anim.Open("p.ma", 1, 0), 1);
    anim.PreloadAction(-1);  // nothing at all
    EXPECT_EQ(anim.GetPreloadCount(), 2);
}

// What a frame number past the file's frames or an int's ends does to a range: its frames within
// the file play (first..last, then the last is held), or none is left and nothing is drawn while
// the first step already reports the end. No step, back or forth, overflows.
TEST_F(AnimStep, RangesAreCutToTheFramesTheFileHas) {
    WriteFrames("a.ma", 4, {0, 4});
    constexpr int kNone = -1;
    const struct {
        int first, end;
        int playedFirst, playedLast;  // kNone: nothing is played
    } cases[] = {
        {1, 3, 1, 2},
        {0, INT32_MAX, 0, 3},
        {INT32_MIN, INT32_MAX, 0, 3},
        {-2, 2, 0, 1},
        {2, 9, 2, 3},
        {INT32_MAX - 1, INT32_MAX, kNone, kNone},
        {INT32_MIN, INT32_MIN + 1, kNone, kNone},
        {0, INT32_MIN, kNone, kNone},
        {INT32_MAX, INT32_MIN, kNone, kNone},
        {5, 10, kNone, kNone},
        {-3, -3, kNone, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ", " + std::to_string(c.end));
        SpriteAnim anim;
        ASSERT_EQ(anim.Open("a.ma", 0, 0), 1);
        anim.PlayRange(c.first, c.end);
        std::vector<int> drawn, done, expectedDrawn, expectedDone;
        for (int i = 0; i < 6; ++i) {
            AnimStepResult r = anim.Step(1, nullptr);
            std::vector<uint16_t> scene(640 * 480, 0);
            anim.DrawToBuffer(0, 0, scene.data(), 0);
            drawn.push_back(scene[1] ? int(scene[1] - 1) / 0x100 - 1 : kNone);
            done.push_back(r.done);
            if (c.playedFirst == kNone) {
                expectedDrawn.push_back(kNone);
                expectedDone.push_back(1);
            } else {
                // One step per frame, then one reaching the end: it reports it and holds the last.
                const int frame = c.playedFirst + i;
                expectedDrawn.push_back(frame < c.playedLast ? frame : c.playedLast);
                expectedDone.push_back(frame > c.playedLast ? 1 : 0);
            }
        }
        EXPECT_EQ(drawn, expectedDrawn);
        EXPECT_EQ(done, expectedDone);
        for (int i = 0; i < 6; ++i) {
            anim.StepNow(0, nullptr);
            anim.StepBack(0, nullptr);
            anim.StepBack(0, nullptr);
        }
        EXPECT_GE(anim.GetCurrentFrame(), -1);
        EXPECT_LE(anim.GetCurrentFrame(), 4);
        EXPECT_LE(anim.GetRangeLength(), 4);
    }
    // An action 0 whose boundaries leave the frames, played from memory, the same.
    for (std::vector<int32_t> boundaries : {std::vector<int32_t>{0, INT32_MIN}, {INT32_MAX - 1, INT32_MAX}, {3, 1}}) {
        WriteFrames("b.ma", 4, boundaries);
        SpriteAnim anim;
        ASSERT_EQ(anim.Open("b.ma", 0, 0), 1);
        anim.PlayPreloaded();
        EXPECT_EQ(anim.Step(1, nullptr).done, 1) << boundaries[0];
        std::vector<uint16_t> scene(640 * 480, 0);
        for (int i = 0; i < 3; ++i) {
            anim.Step(0, nullptr);
            anim.StepBack(1, nullptr);
            anim.DrawToBuffer(0, 0, scene.data(), 0);
        }
        EXPECT_EQ(scene, std::vector<uint16_t>(640 * 480, 0)) << boundaries[0];
    }
}

// A well-formed file of no frames is an empty range however it is played: opened to play the
// whole file, played whole again, or opened full screen, its first step in either mode reports
// the end, nothing is drawn, and the log says so.
TEST_F(AnimStep, AFileWithoutFramesEndsAtTheFirstStep) {
    WriteFrames("none.ma", 0, {0, 0});
    OpenErrorLog();
    enum class Play { Opened, OpenedPreloaded, OpenedFullScreen, PlayedWhole };
    for (Play play : {Play::Opened, Play::OpenedPreloaded, Play::OpenedFullScreen, Play::PlayedWhole}) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(std::to_string(int(play)) + " mode " + std::to_string(mode));
            SpriteAnim anim;
            const int preload = play == Play::OpenedPreloaded ? 1 : 0;
            const int opened = play == Play::OpenedFullScreen ? anim.OpenFullScreen("none.ma", 0, 0)
                                                              : anim.Open("none.ma", preload, 0);
            ASSERT_EQ(opened, 1);
            if (play == Play::PlayedWhole) anim.PlayAll();
            EXPECT_EQ(anim.Step(mode, nullptr).done, 1);
            std::vector<uint16_t> scene(640 * 480, 0);
            anim.DrawToBuffer(0, 0, scene.data(), 0);
            EXPECT_EQ(scene, std::vector<uint16_t>(640 * 480, 0));
        }
    }
    // A file with frames whose action 0, the one preloaded, holds none.
    WriteFrames("empty0.ma", 3, {0, 0, 3});
    for (int mode : {0, 1}) {
        SpriteAnim anim;
        ASSERT_EQ(anim.Open("empty0.ma", 1, 0), 1);
        EXPECT_EQ(anim.Step(mode, nullptr).done, 1) << "mode " << mode;
    }
    CloseErrorLog();
    EXPECT_NE(ReadTestText("error.log").find("none.ma frames 0 to 0: no frame to play"), std::string::npos);
    EXPECT_NE(ReadTestText("error.log").find("empty0.ma action 0: no frame to play"), std::string::npos);
}

TEST_F(AnimStep, TheFrameTableIsCopiedWhole) {
    WriteFrames("t.ma", 3, {0, 1, 3}, true);
    SpriteAnim anim;
    ASSERT_EQ(anim.Open("t.ma", 0, 0), 1);
    auto table = std::make_unique<AnimFrameTable>();
    anim.GetFrameTable(table.get());
    EXPECT_EQ(table->frameCount, 3);
    EXPECT_EQ(table->boundaries[1], 1);
    EXPECT_EQ(table->offset[3], 45392 + 3 * 8);
    EXPECT_EQ(anim.SetDelay(40), 1);
}

}  // namespace
