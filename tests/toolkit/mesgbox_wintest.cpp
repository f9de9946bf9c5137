// GraphicMessage under Wine: the paint-driven typing loop through the main window, pages, the
// close and its re-entry, the held button, the question with its buttons, the talking portrait
// read back from the composition image, and texts and names that do not fit.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/interval_clock.h"
#include "common/grcmctrl.h"
#include "common/mesgbox.h"
#include "common/mesgbox_typing.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/mesgbox.h"
#include "media/font_files.h"
#include "media/present_screen.h"
#include "media/text.h"
#include "media/video.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/text/font_fixtures.h"
#include "tests/toolkit/toolkit_wintest_support.h"

namespace {

constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kFrameColour = 0x4208;
constexpr uint16_t kPortraitColours[3] = {0xF800, 0x07E0, 0x001F};
constexpr int kPortraitSize = 16;

// A .vd file of three portrait frames: each a solid colour with the key in its first pixel.
std::vector<uint8_t> PortraitFile() {
    std::vector<uint16_t> pixels;
    for (uint16_t colour : kPortraitColours) {
        std::vector<uint16_t> frame(kPortraitSize * kPortraitSize, colour);
        frame[0] = kKey;
        pixels.insert(pixels.end(), frame.begin(), frame.end());
    }
    return PlainVd(3, kPortraitSize, kPortraitSize, pixels);
}

// A two-frame strip for the answer buttons (26 x 26 frames), with the key in its corner.
std::vector<uint8_t> AnswerButtonFile(uint16_t colour) {
    std::vector<uint16_t> pixels(78 * 26, colour);
    pixels[0] = kKey;
    return PlainVd(1, 78, 26, pixels);
}

class GraphicMessageTest : public ToolkitWindowTest {
protected:
    ScopedWorkDir dir;
    VIDEO frame;
    HWND box = nullptr;

    void SetUp() override {
        ToolkitWindowTest::SetUp();
        WriteTestFile("介面\\yes-1.vd", AnswerButtonFile(0x0F0F));
        WriteTestFile("介面\\no-1.vd", AnswerButtonFile(0x7000));
        WriteTestFile("portrait.vd", PortraitFile());
        ASSERT_TRUE(frame.Create(200, 40));
        frame.FillRect(0, 0, 200, 40, kFrameColour);
        frame.PutPixel(0, 0, kKey);
        g_clockStep = 0;
        SetProcessClockForTest(SteppingClock);
        g_tickCount = 1;
        box = CreateBox(1);
    }
    void TearDown() override {
        if (box) DestroyWindow(box);
        SetProcessClockForTest(nullptr);
    }

    // A box at (50, 50) of 496 x 150: frame at (0, 54), text from (112, 70), portrait at (0, 0).
    HWND CreateBox(int yesNo, int charsPerLine = 24, const VIDEO* framePicture = nullptr) {
        GraphicMessageCreateInfo info{0, 54, 112, 70, 0, 0, charsPerLine, yesNo, framePicture ? framePicture : &frame};
        HWND wnd = CreateWindowExA(0, kGraphicMessageClass, "", WS_CHILD, 50, 50, 496, 150, parent,
                                   reinterpret_cast<HMENU>(INT_PTR(3)), GetModuleHandleA(nullptr), &info);
        EXPECT_NE(wnd, nullptr);
        return wnd;
    }
    GraphicMessageData& State() { return *GetGrState<GraphicMessageData>(box); }
    MessageTyping& Typing() { return State().typing; }

    // Fills and shows the box as a script does: portrait, text, speaker, show, invalidate.
    void Fill(const std::string& text, const char* speaker = "", const char* portrait = "portrait.vd") {
        SendMessageA(box, WM_MSGBOX_SETPORTRAIT, 0, reinterpret_cast<LPARAM>(portrait));
        SendMessageA(box, WM_MSGBOX_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageA(box, WM_MSGBOX_SETTEXT, 1, reinterpret_cast<LPARAM>(speaker));
        ShowWindow(box, SW_SHOW);
        InvalidateRect(box, nullptr, FALSE);
    }
    // Types with the clock moving step ms a paint until the paints stop; false when they never
    // did.
    bool TypeUntilStopped(uint32_t step = kMessageTypingDelayMs + 1) {
        g_clockStep = step;
        for (int round = 0; round < 5000; ++round) {
            if (PumpPaints(1) == 0) {
                g_clockStep = 0;
                return true;
            }
        }
        g_clockStep = 0;
        return false;
    }
    void Key() { SendMessageA(box, WM_KEYDOWN, VK_SPACE, 1); }
    // A click on a button as the pointer makes it: over, down, up inside.
    static void Click(HWND button) {
        SendMessageA(button, WM_MOUSEMOVE, 0, Point(5, 5));
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
        SendMessageA(button, WM_LBUTTONUP, 0, Point(5, 5));
    }
};

}  // namespace

TEST_F(GraphicMessageTest, TypingRunsOnPaintsThroughTheMainWindowAndStopsWhenFinished) {
    Fill("abc");
    ASSERT_TRUE(PaintWindow(box));  // the first paint: frame and portrait, nothing typed
    EXPECT_EQ(Typing().drawn, 1);
    EXPECT_EQ(Typing().textPos, 0);
    EXPECT_EQ(ScreenPixel(box, 5, 54 + 5), kFrameColour);
    EXPECT_EQ(ScreenPixel(box, 0, 54), kBackdrop);  // the key pixel is not drawn
    EXPECT_EQ(ScreenPixel(box, 3, 3), kPortraitColours[0]);

    // A typing paint invalidates the main window, which does not clip its children: the box has
    // a pending paint again without invalidating itself.
    g_clockStep = kMessageTypingDelayMs + 1;
    ASSERT_TRUE(PaintWindow(box));
    EXPECT_EQ(Typing().textPos, 1);
    EXPECT_TRUE(GetUpdateRect(parent, nullptr, FALSE));
    EXPECT_TRUE(GetUpdateRect(box, nullptr, FALSE));

    // From there on the parent paints first and the box after it, one character each time.
    painted.clear();
    g_parentLog.Clear();
    ASSERT_TRUE(TypeUntilStopped());
    EXPECT_TRUE(Typing().finished);
    EXPECT_EQ(Typing().textPos, 3);
    EXPECT_GE(g_parentLog.paints, 3);
    ASSERT_GE(painted.size(), 6u);
    for (size_t i = 0; i + 1 < painted.size(); i += 2) {
        EXPECT_EQ(painted[i], parent);
        EXPECT_EQ(painted[i + 1], box);
    }
    // Finished: nothing is pending any more.
    EXPECT_FALSE(GetUpdateRect(box, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(parent, nullptr, FALSE));
}

TEST_F(GraphicMessageTest, NoTypingWithoutTheClockMovingOnAndNoneWhileHidden) {
    Fill("abc");
    ASSERT_TRUE(PaintWindow(box));
    for (int i = 0; i < 20; ++i) PaintWindow(box);  // the clock stands still
    EXPECT_EQ(Typing().textPos, 0);
    ShowWindow(box, SW_HIDE);
    g_clockStep = 50;
    PumpPaints(100);
    g_clockStep = 0;
    EXPECT_EQ(Typing().textPos, 0);
}

TEST_F(GraphicMessageTest, FullPageWaitsForAKeyThenRedrawsTheFrameAndGoesOn) {
    DestroyWindow(box);
    box = CreateBox(1, 8);  // 7 double-byte characters a line
    std::string fiveLines;
    for (int i = 0; i < 7 * 5; ++i) fiveLines += "一";
    Fill(fiveLines);
    ASSERT_TRUE(TypeUntilStopped());
    EXPECT_TRUE(Typing().pageFull);
    EXPECT_EQ(Typing().textPos, 28 * 2);

    g_screenImage.FillRect(0, 0, 640, 480, kBackdrop);
    Key();
    EXPECT_FALSE(Typing().pageFull);
    EXPECT_EQ(Typing().cursorX, 112);
    EXPECT_EQ(Typing().cursorY, 70);
    EXPECT_TRUE(GetUpdateRect(parent, nullptr, FALSE));
    ASSERT_TRUE(TypeUntilStopped());
    EXPECT_EQ(ScreenPixel(box, 5, 54 + 5), kFrameColour);
    EXPECT_TRUE(Typing().finished);
    EXPECT_EQ(Typing().textPos, 35 * 2);
    EXPECT_TRUE(IsWindowVisible(box));

    g_parentLog.Clear();
    Key();
    EXPECT_FALSE(IsWindowVisible(box));
    ASSERT_EQ(g_parentLog.records.size(), 1u);
    EXPECT_EQ(g_parentLog.records[0].msg, GRN_CLOSED);
    EXPECT_EQ(g_parentLog.records[0].id, 0);
    EXPECT_EQ(g_parentLog.records[0].from, nullptr);
    EXPECT_EQ(GetFocus(), parent);
}

namespace {
HWND g_refillBox = nullptr;
void RefillOnClose() {
    SendMessageA(g_refillBox, WM_MSGBOX_SETTEXT, 0, reinterpret_cast<LPARAM>("next line"));
    ShowWindow(g_refillBox, SW_SHOW);
    InvalidateRect(g_refillBox, nullptr, FALSE);
}
}  // namespace

TEST_F(GraphicMessageTest, AParentThatRefillsTheBoxOnCloseGetsItBackWithTheNewText) {
    Fill("");
    ASSERT_TRUE(TypeUntilStopped());
    g_refillBox = box;
    g_parentLog.onClosed = RefillOnClose;
    Key();
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_STREQ(Typing().text, "next line");
    EXPECT_EQ(Typing().drawn, 0);
    EXPECT_EQ(Typing().finished, 0);
    EXPECT_EQ(g_parentLog.Count(GRN_CLOSED), 1);
}

TEST_F(GraphicMessageTest, HeldButtonTypesFastAndItsLateReleaseDoesNotClose) {
    Fill("abcdef");
    ASSERT_TRUE(PaintWindow(box));
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, Point(20, 20));
    EXPECT_EQ(Typing().delay, kMessageFastDelayMs);
    g_clockStep = 2;  // fast enough for 1 ms steps only
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(PaintWindow(box));
    EXPECT_EQ(Typing().textPos, 3);
    SendMessageA(box, WM_LBUTTONUP, 0, Point(20, 20));
    EXPECT_EQ(Typing().delay, kMessageTypingDelayMs);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(PaintWindow(box));
    EXPECT_EQ(Typing().textPos, 3);

    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, Point(20, 20));
    ASSERT_TRUE(TypeUntilStopped(2));
    ASSERT_TRUE(Typing().finished);
    SendMessageA(box, WM_LBUTTONUP, 0, Point(20, 20));
    EXPECT_TRUE(IsWindowVisible(box));
    SendMessageA(box, WM_LBUTTONUP, 0, Point(20, 20));
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(g_parentLog.Count(GRN_CLOSED), 1);
}

namespace {
int g_answerAtClose = -1;
void NoteAnswer() { g_answerAtClose = g_yesNoAnswer; }
}  // namespace

TEST_F(GraphicMessageTest, QuestionClosesOnlyThroughItsButtonsWithTheAnswer) {
    struct Case {
        const char* name;
        bool yes;
        int answer;
    } cases[] = {{"yes", true, 1}, {"no", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_yesNoAnswer = 1 - c.answer;
        g_parentLog.Clear();
        g_parentLog.onClosed = NoteAnswer;
        SendMessageA(box, WM_MSGBOX_ASK, 0, 0);  // a script asks before it shows the message
        Fill("Go?");
        GraphicMessageData& state = State();
        ASSERT_NE(state.yesButton, nullptr);
        EXPECT_TRUE(IsWindowVisible(state.yesButton));
        EXPECT_TRUE(IsWindowVisible(state.noButton));
        EXPECT_EQ(GetFocus(), state.yesButton);
        ASSERT_TRUE(TypeUntilStopped());
        Key();
        SendMessageA(box, WM_LBUTTONUP, 0, Point(20, 20));
        EXPECT_TRUE(IsWindowVisible(box));
        EXPECT_EQ(g_parentLog.Count(GRN_CLOSED), 0);

        // Only a click counts: a press, Enter on the button or a drag off do nothing.
        HWND button = c.yes ? state.yesButton : state.noButton;
        SendMessageA(button, WM_KEYDOWN, VK_RETURN, 1);
        EXPECT_TRUE(IsWindowVisible(box));
        Click(button);
        EXPECT_FALSE(IsWindowVisible(box));
        EXPECT_FALSE(IsWindowVisible(state.yesButton));
        EXPECT_FALSE(IsWindowVisible(state.noButton));
        EXPECT_EQ(state.typing.asking, 0);
        ASSERT_EQ(g_parentLog.Count(GRN_CLOSED), 1);
        EXPECT_EQ(g_answerAtClose, 1 - c.answer);  // stored once the parent has been told
        EXPECT_EQ(g_yesNoAnswer, c.answer);
        EXPECT_EQ(GetFocus(), parent);
    }
}

TEST_F(GraphicMessageTest, EndAskHidesTheButtonsAndABoxWithoutThemIgnoresTheQuestion) {
    SendMessageA(box, WM_MSGBOX_ASK, 0, 0);
    SendMessageA(box, WM_MSGBOX_ENDASK, 0, 0);
    EXPECT_EQ(Typing().asking, 0);
    EXPECT_FALSE(IsWindowVisible(State().yesButton));
    DestroyWindow(box);

    box = CreateBox(0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(State().yesButton, nullptr);
    EXPECT_EQ(GetWindow(box, GW_CHILD), nullptr);
    SendMessageA(box, WM_MSGBOX_ASK, 0, 0);
    EXPECT_EQ(Typing().asking, 0);
    Fill("");
    ASSERT_TRUE(TypeUntilStopped());
    Key();
    EXPECT_FALSE(IsWindowVisible(box));
}

TEST_F(GraphicMessageTest, PortraitTalksAndFollowsItsCodes) {
    g_tickCount = 300;  // a multiple of 3: a burst starts whenever none runs
    Fill("ab~E3c");
    ASSERT_TRUE(PaintWindow(box));
    EXPECT_EQ(ScreenPixel(box, 3, 3), kPortraitColours[0]);
    g_clockStep = kMessageTypingDelayMs + 1;
    ASSERT_TRUE(PaintWindow(box));  // "a": the burst starts
    ASSERT_TRUE(PaintWindow(box));  // "b": frame 1, the burst ends
    EXPECT_EQ(State().portrait.GetCurrentFrame(), 1);
    ASSERT_TRUE(PaintWindow(box));  // ~E3
    g_clockStep = 0;
    EXPECT_EQ(State().portrait.GetCurrentFrame(), 3);
    EXPECT_EQ(ScreenPixel(box, 3, 3), kPortraitColours[2]);

    // Bursts from a fresh text: start, 1, start, 2, 3, 1.
    Fill("abcdef");
    ASSERT_TRUE(TypeUntilStopped());
    EXPECT_EQ(State().portrait.GetCurrentFrame(), 1);
    Fill("abcd");
    ASSERT_TRUE(PaintWindow(box));
    g_clockStep = kMessageTypingDelayMs + 1;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(PaintWindow(box));  // start, 1, start, 2
    g_clockStep = 0;
    EXPECT_EQ(State().portrait.GetCurrentFrame(), 2);
    EXPECT_EQ(ScreenPixel(box, 3, 3), kPortraitColours[1]);
}

TEST_F(GraphicMessageTest, PortraitNumbersOutsideTheFileChangeNothing) {
    LogCapture log;
    Fill("~E5~E0~E9x");
    ASSERT_TRUE(TypeUntilStopped());
    EXPECT_EQ(State().portrait.GetCurrentFrame(), 1);
    EXPECT_EQ(ScreenPixel(box, 3, 3), kPortraitColours[0]);
    // The file refuses frames 5 and 9; frame 0 is never asked for.
    std::string reports = log.Reports();
    EXPECT_NE(reports.find("frame 5 error"), std::string::npos) << reports;
    EXPECT_NE(reports.find("frame 9 error"), std::string::npos) << reports;
    EXPECT_EQ(reports.find("frame 0"), std::string::npos) << reports;
    // An empty portrait draws nothing and still types.
    g_screenImage.FillRect(0, 0, 640, 480, kBackdrop);
    Fill("hi", "", "");
    ASSERT_TRUE(TypeUntilStopped());
    EXPECT_EQ(ScreenPixel(box, 3, 3), kBackdrop);
    EXPECT_TRUE(Typing().finished);
}

TEST_F(GraphicMessageTest, TextsAndNamesThatDoNotFitAreCutAndTypedToTheirEnd) {
    std::string longText(2500, 'w');
    Fill(longText, "0123456789abcdefghijklmnop");
    EXPECT_EQ(Typing().textLength, kMessageTextCapacity - 1);
    EXPECT_STREQ(Typing().speakerName, "0123456789abcdefghi");

    const std::string endings[] = {"ab~", "ab\xA4", std::string(1998, 'x') + "~C1", ""};
    for (const std::string& text : endings) {
        SCOPED_TRACE(text.size());
        Fill(text);
        for (int page = 0; page < 200 && !Typing().finished; ++page) {
            ASSERT_TRUE(TypeUntilStopped());
            if (Typing().pageFull) Key();
        }
        EXPECT_TRUE(Typing().finished);
        EXPECT_EQ(Typing().textPos, Typing().textLength);
    }
    // Null texts and paths count as empty.
    SendMessageA(box, WM_MSGBOX_SETTEXT, 0, 0);
    SendMessageA(box, WM_MSGBOX_SETTEXT, 1, 0);
    SendMessageA(box, WM_MSGBOX_SETPORTRAIT, 0, 0);
    EXPECT_EQ(Typing().textLength, 0);
    EXPECT_EQ(State().portrait.GetBuffer(), nullptr);
    // Other wParam values of SETTEXT do nothing.
    SendMessageA(box, WM_MSGBOX_SETTEXT, 2, reinterpret_cast<LPARAM>("zzz"));
    EXPECT_EQ(Typing().textLength, 0);
}

TEST_F(GraphicMessageTest, TypedCharactersLandAtTheCursorInTheCompositionImage) {
    WriteFixtureFonts();
    ASSERT_EQ(OpenFonts(), 1);
    SetTextColourRamp(0, 0x1111);
    SelectTextColour(0);
    VIDEO noFrame;
    DestroyWindow(box);
    box = CreateBox(0, 24, &noFrame);
    Fill("甲：一丁~N丙", "甲", "");
    ASSERT_TRUE(PaintWindow(box));
    g_screenImage.FillRect(0, 0, 640, 480, 0);
    ASSERT_TRUE(TypeUntilStopped());
    CloseFonts();

    // The box's client origin is (50, 50) on the screen; the text starts at (112, 70) in it.
    struct Probe {
        int x, y;
        unsigned glyph;
        int font;
    } probes[] = {
        {112, 70, 269, kStandardFont},  // 甲 (A5D2)
        {128, 70, 7, kSymbolFont},      // ： (A147)
        {112, 86, 0, kStandardFont},    // 一 (A440): the speaker's line is broken before it
        {128, 86, 2, kStandardFont},    // 丁 (A442)
        {112, 102, 156, kStandardFont}, // 丙 (A4FE) after ~N
    };
    for (const Probe& p : probes) {
        DrawnBig5Glyph drawn = ReadDrawnBig5(g_screenImage, 50 + p.x, 50 + p.y);
        EXPECT_EQ(drawn.number, p.glyph) << p.x << "," << p.y;
        EXPECT_EQ(drawn.fileMark, MarkOf(p.font)) << p.x << "," << p.y;
    }
    // Nothing was typed past the last character.
    EXPECT_EQ(ReadDrawnBig5(g_screenImage, 50 + 128, 50 + 102).fileMark, 0u);
}
