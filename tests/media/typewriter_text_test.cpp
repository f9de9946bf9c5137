// TypewriterText: one character or code per step at the cursor, the wrap at the erase rectangle
// or the target's edge, ~N and ~E, the talking portrait on an injected frame counter, the reset,
// texts that do not fit and the copy into an image.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/blit_clip.h"
#include "media/text.h"
#include "media/typewriter_text.h"
#include "media/video.h"
#include "media/video_display.h"
#include "media/video_pixels.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/support/virtual_slot.h"
#include "tests/text/font_fixtures.h"

namespace {

int g_ticks = 1;
int Ticks() { return g_ticks; }

constexpr int kMarginX = 12, kMarginY = 8;
constexpr int kEraseRight = 48;   // wraps after three single-byte characters
constexpr int kTargetWidth = 64;  // wraps after five

// The row word of a single-byte glyph at (x, y): bit (7 - i) set where pixel (x + i, y) has the
// colour of ramp 0 (the erase rectangle around it holds the shadow key).
unsigned InkBits(const VIDEO& image, int x, int y) {
    unsigned bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 1 | (image.GetBuffer()[y * image.GetWidth() + x + i] == 0x1111);
    return bits;
}

class TypewriterTextTest : public FontFixture {
protected:
    VIDEO target;
    TypewriterText typer{Ticks};

    void SetUp() override {
        FontFixture::SetUp();
        UseLayout(1);
        g_ticks = 1;
        ASSERT_TRUE(target.Create(kTargetWidth, 80));
        typer.Setup(30, 40, &target, 2, 4, kEraseRight, 70, kMarginX, kMarginY, 300, 200);
        // Three solid portrait frames.
        std::vector<uint16_t> pixels;
        for (uint16_t colour : {0x1000, 0x2000, 0x3000}) pixels.insert(pixels.end(), 4 * 4, colour);
        WriteTestFile("face.vd", PlainVd(3, 4, 4, pixels));
        ASSERT_TRUE(typer.LoadPortrait("face.vd"));
        typer.Start();
    }
    struct Cursor {
        int x, y;
        bool operator==(const Cursor& o) const { return x == o.x && y == o.y; }
    };
    Cursor At() const { return {typer.CursorX(), typer.CursorY()}; }
};

}  // namespace

TEST_F(TypewriterTextTest, TypesOneStepAtTheCursorAndWrapsByItsEdge) {
    struct Case {
        const char* name;
        const char* text;
        bool withPortrait;
        std::vector<Cursor> cursors;  // after each step
    } cases[] = {
        {"wraps at the erase rectangle", "ABCD", true, {{20, 8}, {28, 8}, {12, 24}, {20, 24}}},
        {"wraps at the target's width", "ABCDEF", false, {{20, 8}, {28, 8}, {36, 8}, {44, 8}, {12, 24}, {20, 24}}},
        {"a Big5 pair is 16 wide", "一二", true, {{28, 8}, {12, 24}}},
        {"~N breaks the line, a colour code does not move", "A~NB~C1C", false, {{20, 8}, {12, 24}, {20, 24}, {20, 24}, {28, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typer.SetText(c.text);
        EXPECT_EQ(At(), (Cursor{kMarginX, kMarginY}));
        for (const Cursor& expected : c.cursors) {
            EXPECT_FALSE(typer.IsDone());
            if (c.withPortrait) {
                typer.StepWithPortrait();
            } else {
                typer.StepPlain();
            }
            EXPECT_EQ(At(), expected);
        }
        EXPECT_TRUE(typer.IsDone());
        typer.StepPlain();
        EXPECT_EQ(At(), c.cursors.back()) << "nothing is typed after the end";
    }
    SelectTextColour(0);

    typer.SetText("AB");
    typer.StepPlain();
    EXPECT_EQ(InkBits(target, kMarginX, kMarginY), unsigned('A')) << "drawn into the target at the cursor";
    EXPECT_EQ(InkBits(target, kMarginX + 8, kMarginY), 0u) << "one character per step";
}

TEST_F(TypewriterTextTest, PortraitTalksOnTheFrameCounterAndFollowsPortraitCodes) {
    // Every tick a multiple of 3: bursts start as soon as they can.
    g_ticks = 3;
    typer.SetText("ABCDEFGH");
    std::vector<int> frames;
    while (!typer.IsDone()) {
        typer.StepWithPortrait();
        frames.push_back(typer.Portrait().GetCurrentFrame());
    }
    // Start, frame 1 (the first burst ends at once), start, frames 2, 3, 1, start, 2.
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 3, 1, 1, 2}));

    // Never a multiple of 3: the burst still open from the last text ends on frame 1 (a new
    // text restarts the frames, not the burst), then the mouth stays shut.
    g_ticks = 4;
    typer.SetText("ABCDEF");
    frames.clear();
    while (!typer.IsDone()) {
        typer.StepWithPortrait();
        frames.push_back(typer.Portrait().GetCurrentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>(6, 1)));
    EXPECT_EQ(typer.LastTick(), 4);

    typer.SetText("~E3A~E0");
    typer.StepPlain();
    EXPECT_EQ(typer.Portrait().GetCurrentFrame(), 1) << "the plain step leaves the portrait alone";
    typer.SetText("~E3A~E0");
    typer.StepWithPortrait();
    EXPECT_EQ(typer.Portrait().GetCurrentFrame(), 3);
    EXPECT_EQ(At(), (Cursor{kMarginX, kMarginY})) << "a portrait code does not move the cursor";
    typer.StepWithPortrait();
    typer.StepWithPortrait();
    EXPECT_EQ(typer.Portrait().GetCurrentFrame(), 3) << "frame 0 is no frame";
    EXPECT_TRUE(typer.IsDone());
}

TEST_F(TypewriterTextTest, ResetClearsTheEraseRectangleAndTextsAreBounded) {
    target.FillRect(0, 0, kTargetWidth, 80, 0x5555);
    typer.SetText("A");
    EXPECT_EQ(target.GetBuffer()[4 * kTargetWidth + 2], g_shadowKey) << "erase rectangle's top left";
    EXPECT_EQ(target.GetBuffer()[69 * kTargetWidth + kEraseRight - 1], g_shadowKey);
    EXPECT_EQ(target.GetBuffer()[3 * kTargetWidth + 2], 0x5555) << "above it";
    EXPECT_EQ(target.GetBuffer()[4 * kTargetWidth + kEraseRight], 0x5555) << "right of it";

    typer.SetText(std::string(400, 'x').c_str());
    EXPECT_EQ(typer.Length(), kTypewriterTextCapacity - 1);
    typer.SetText((std::string(253, 'x') + "一").c_str());
    EXPECT_EQ(typer.Length(), 253) << "a pair that does not fit is left out whole";
    typer.SetText(nullptr);
    EXPECT_EQ(typer.Length(), 0);
    EXPECT_TRUE(typer.IsDone());

    // A code cut short by the end of the text still ends the typing.
    typer.SetText("A~C");
    typer.StepPlain();
    typer.StepPlain();
    EXPECT_EQ(typer.Typed(), 3);
    EXPECT_TRUE(typer.IsDone());

    typer.SetText("AB");
    typer.Stop();
    EXPECT_TRUE(typer.IsDone());
    typer.StepPlain();
    EXPECT_EQ(typer.Typed(), 0) << "a stopped typer types nothing";
}

TEST_F(TypewriterTextTest, CopyDrawsTheTargetIntoAnImageWithKeyZero) {
    VIDEO screen;
    ASSERT_TRUE(screen.Create(200, 200));
    screen.FillRect(0, 0, 200, 200, 0x7777);
    target.Clear();
    target.PutPixel(kMarginX + 40, kMarginY + 30, 0x0F0F);
    typer.SetText("A");  // fills the erase rectangle with the shadow key
    typer.TypeAndCopy(screen);
    const uint16_t* p = screen.GetBuffer();
    EXPECT_EQ(p[(40 + kMarginY) * 200 + 30 + kMarginX + 1], 0x1111) << "a pixel of the typed glyph";
    EXPECT_EQ(p[(40 + kMarginY + 30) * 200 + 30 + kMarginX + 40], 0x0F0F);
    EXPECT_EQ(p[(40 + 75) * 200 + 30], 0x7777) << "key 0 pixels of the target are not drawn";
    EXPECT_EQ(p[(40 + 4) * 200 + 32], HalfPixel(0x7777, 1)) << "the shadow key halves the image";
}

TEST_F(TypewriterTextTest, ShowDrawsTheTargetAndThePortraitKeyedOntoTheSurface) {
    std::vector<uint16_t> portrait(4 * 4, 0x2000);
    portrait[0] = 0x0001;  // the portrait's key
    WriteTestFile("face2.vd", PlainVd(1, 4, 4, portrait));
    ASSERT_TRUE(typer.LoadPortrait("face2.vd"));
    std::vector<uint16_t> screen(700 * 480, 0x7777);
    target.Clear();
    typer.SetText("A");
    typer.TypeAndShow(PixelPlane{screen.data(), 640, 480, 700});
    EXPECT_EQ(typer.Typed(), 1);
    EXPECT_EQ(screen[(40 + kMarginY) * 700 + 30 + kMarginX + 1], 0x1111) << "a pixel of the typed glyph";
    EXPECT_EQ(screen[(40 + 4) * 700 + 32], HalfPixel(0x7777, 1)) << "the shadow key halves the surface";
    EXPECT_EQ(screen[(40 + 75) * 700 + 30], 0x7777) << "the target's key pixels are not drawn";
    EXPECT_EQ(screen[200 * 700 + 300], 0x7777) << "nor the portrait's";
    EXPECT_EQ(screen[203 * 700 + 303], 0x2000);
}

TEST(TypewriterTextSlots, EveryOperationSitsInItsSlot) {
    EXPECT_EQ(VirtualSlot(&TypewriterText::Setup), 0);
    EXPECT_EQ(VirtualSlot(&TypewriterText::Start), 1);
    EXPECT_EQ(VirtualSlot(&TypewriterText::Stop), 2);
    EXPECT_EQ(VirtualSlot(&TypewriterText::SetText), 3);
    EXPECT_EQ(VirtualSlot(&TypewriterText::Reset), 4);
    EXPECT_EQ(VirtualSlot(&TypewriterText::LoadPortrait), 5);
    EXPECT_EQ(VirtualSlot(&TypewriterText::TypeAndShow), 6);
    EXPECT_EQ(VirtualSlot(&TypewriterText::TypeAndCopy), 7);
    EXPECT_EQ(VirtualSlot(&TypewriterText::IsDone), 8);
}
