// GrButton under Wine: synthetic pointer and key sequences against a recording parent, the
// repeat timer, capture and focus, the pictures it paints into the composition image, the class
// registration and the allocation-failure report.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "common/win32/mesgbox.h"
#include "media/present_screen.h"
#include "media/video.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/toolkit/toolkit_wintest_support.h"

namespace {

// Default size of the buttons made by CreateButton. The edge cases release exactly at kWidth and
// kHeight.
constexpr int kWidth = 60;
constexpr int kHeight = 20;

enum Kind { Move, Down, Up, Key, Tick };
struct Event {
    Kind kind;
    int x = 0, y = 0;    // client coordinates
    WPARAM keys = 0;     // Move: the key-state word; Key: the virtual key
};

class GrButtonTest : public ToolkitWindowTest {
protected:
    // The create info carries the style byte and the picture file, truncated to its field, and an
    // optional shared image. The default id 0x12345 is wider than 16 bits on purpose.
    HWND CreateButton(int style, const char* picture = "", const VIDEO* shared = nullptr, int x = 10, int y = 10,
                      int w = kWidth, int h = kHeight, int id = 0x12345) {
        GrButtonCreateInfo info{};
        info.style = uint8_t(style);
        lstrcpynA(info.imageFile, picture, sizeof info.imageFile);
        info.sharedImage = shared;
        HWND wnd = CreateWindowExA(0, kGrButtonClass, "", WS_CHILD, x, y, w, h, parent,
                                   reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), &info);
        EXPECT_NE(wnd, nullptr);
        // Shown so that paints reach it.
        if (wnd) ShowWindow(wnd, SW_SHOW);
        return wnd;
    }
    static void Send(HWND button, const Event& e) {
        // Events go straight to the button with SendMessageA. Tick sends WM_TIMER with the
        // button's own timer id, so no real timer has to fire.
        switch (e.kind) {
        case Move: SendMessageA(button, WM_MOUSEMOVE, e.keys, Point(e.x, e.y)); break;
        case Down: SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, Point(e.x, e.y)); break;
        case Up: SendMessageA(button, WM_LBUTTONUP, 0, Point(e.x, e.y)); break;
        case Key: SendMessageA(button, WM_KEYDOWN, e.keys, 1); break;
        case Tick: SendMessageA(button, WM_TIMER, kGrButtonTimerId, 0); break;
        }
    }
    // As the cases show: 0 is normal, 1 pressed and 2 hover.
    static int Frame(HWND button) { return GetGrState<GrButtonData>(button)->visualFrame; }
};

}  // namespace

TEST_F(GrButtonTest, PointerAndKeySequences) {
    const Event in{Move, 5, 5};
    const Event down{Down, 5, 5};
    // Each case gets a fresh button, so no state carries over between them. The edge cases show
    // that a release at (kWidth, kHeight) still counts as inside, while one column right, one row
    // above or three left is outside.
    struct Case {
        const char* name;
        int style;
        std::vector<Event> events;
        std::vector<int> codes;
        int frame;     // visual frame afterwards
        bool capture;  // the button holds the capture afterwards
    } cases[] = {
        {"a press before any move does nothing", 1, {down, {Up, 5, 5}}, {}, 0, false},
        {"the first move takes the capture and shows hover", 1, {in}, {}, 2, true},
        {"without a hover frame the first move shows normal", 0, {in}, {}, 0, true},
        {"click inside", 1, {in, down, {Up, 5, 5}}, {GBN_PRESSED, GBN_CLICKED}, 0, false},
        {"release on the last column and row", 1, {in, down, {Up, kWidth - 1, kHeight - 1}},
         {GBN_PRESSED, GBN_CLICKED}, 0, false},
        {"the right and bottom edges count as inside", 1, {in, down, {Up, kWidth, kHeight}},
         {GBN_PRESSED, GBN_CLICKED}, 0, false},
        {"release outside with the capture held", 1, {in, down, {Up, kWidth + 1, 5}},
         {GBN_PRESSED, GBN_RELEASED}, 0, false},
        {"release above the top edge", 1, {in, down, {Up, 5, -1}}, {GBN_PRESSED, GBN_RELEASED}, 0, false},
        {"drag inside stays pressed", 1, {in, down, {Move, 6, 7, MK_LBUTTON}}, {GBN_PRESSED, GBN_DRAGGED}, 1, true},
        {"drag off, then the release sends nothing", 1,
         {in, down, {Move, kWidth + 10, 5, MK_LBUTTON}, {Up, kWidth + 10, 5}}, {GBN_PRESSED, GBN_DRAGGED}, 0, false},
        {"drag off to the left", 1, {in, down, {Move, -3, 5, MK_LBUTTON}}, {GBN_PRESSED, GBN_DRAGGED}, 0, false},
        {"a held shift makes the move a plain one", 1, {in, down, {Move, 6, 6, MK_LBUTTON | MK_SHIFT}},
         {GBN_PRESSED}, 2, true},
        {"a plain move off releases the capture", 1, {in, {Move, kWidth + 1, 5}}, {}, 0, false},
        {"Enter and Space give released, other keys nothing", 1,
         {{Key, 0, 0, VK_RETURN}, {Key, 0, 0, VK_SPACE}, {Key, 0, 0, 'A'}, {Key, 0, 0, VK_ESCAPE}},
         {GBN_RELEASED, GBN_RELEASED}, 0, false},
        {"the timer repeats pressed only while pressed", 1, {{Tick}, in, {Tick}, down, {Tick}, {Tick}},
         {GBN_PRESSED, GBN_PRESSED, GBN_PRESSED}, 1, true},
        {"no repeat after the pointer slid off", 1, {in, down, {Move, kWidth + 5, 5, MK_LBUTTON}, {Tick}},
         {GBN_PRESSED, GBN_DRAGGED}, 0, false},
    };
    // In the timer case the tick before any move and the tick after the hover give nothing; the
    // two ticks after the press give two more GBN_PRESSED, three in all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND button = CreateButton(c.style);
        ASSERT_NE(button, nullptr);
        g_parentLog.Clear();
        for (const Event& e : c.events) Send(button, e);
        EXPECT_EQ(g_parentLog.Codes(), c.codes);
        EXPECT_EQ(Frame(button), c.frame);
        EXPECT_EQ(GetCapture() == button, c.capture);
        for (const ParentRecord& r : g_parentLog.records) {
            // The notification carries only the low 16 bits of the id, so 0x12345 arrives as
            // 0x2345.
            EXPECT_EQ(r.id, 0x2345);  // the low 16 bits of the id
            EXPECT_EQ(r.from, button);
            // The parent log records the capture and frame at the moment each notification
            // arrives.
            if (r.code == GBN_CLICKED || r.code == GBN_RELEASED) {
                // The capture is gone (and the normal frame shown) before the parent hears of it.
                EXPECT_FALSE(r.capture);
                EXPECT_EQ(r.frame, 0);
            }
        }
        DestroyWindow(button);
    }
}

TEST_F(GrButtonTest, PressTakesTheFocusAndLosingItReleasesTheCapture) {
    HWND button = CreateButton(1);
    HWND other = CreateButton(1, "", nullptr, 100, 10);
    SetFocus(other);
    Send(button, {Move, 5, 5});
    // Focus moves on the press, not on the hover.
    EXPECT_NE(GetFocus(), button);  // the hover alone does not take it
    Send(button, {Down, 5, 5});
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetCapture(), button);

    // Losing the focus drops the capture and shows the normal frame.
    SetFocus(other);
    EXPECT_NE(GetCapture(), button);
    EXPECT_EQ(Frame(button), 0);

    // Another window taking the capture also shows the normal frame.
    Send(button, {Move, 5, 5});
    Send(button, {Down, 5, 5});
    // Taking the capture away from a pressed button has the same effect as losing the focus.
    SetCapture(parent);
    EXPECT_EQ(Frame(button), 0);
    ReleaseCapture();
    DestroyWindow(other);
    DestroyWindow(button);
}

TEST_F(GrButtonTest, HeldButtonRepeatsPressedFromItsOwnTimer) {
    HWND button = CreateButton(0);
    Send(button, {Move, 5, 5});
    Send(button, {Down, 5, 5});
    g_parentLog.Clear();
    // 33 ms apart. Timers run late on a loaded machine, so wait for five and check that they
    // came no faster than the interval allows.
    const DWORD start = GetTickCount();
    while (g_parentLog.Count(WM_COMMAND) < 5 && GetTickCount() - start < 5000) PumpTimers(10);
    // The bound allows two beyond the count the elapsed time permits: if five came in 170 ms, up
    // to 170 / 33 + 2 = 7 would pass.
    const DWORD elapsed = GetTickCount() - start;
    const int repeats = g_parentLog.Count(WM_COMMAND);
    EXPECT_GE(repeats, 5);
    EXPECT_LE(repeats, int(elapsed / 33) + 2);
    for (int code : g_parentLog.Codes()) EXPECT_EQ(code, GBN_PRESSED);

    Send(button, {Up, 5, 5});
    g_parentLog.Clear();
    // 150 ms is more than four repeat intervals, so silence shows the timer stopped at the
    // release.
    PumpTimers(150);
    EXPECT_EQ(g_parentLog.Count(WM_COMMAND), 0);
    DestroyWindow(button);
}

TEST_F(GrButtonTest, GetMouseReportsTheLastCapturedPosition) {
    HWND button = CreateButton(1);
    int32_t pos[2] = {-7, -7};
    Send(button, {Move, 5, 5});  // takes the capture; not yet a captured move
    // The message writes x and y into two 32-bit ints at lParam and returns 1. The first move only
    // takes the capture, so 0, 0 is reported.
    EXPECT_EQ(SendMessageA(button, WM_BUTTON_GETMOUSE, 0, reinterpret_cast<LPARAM>(pos)), 1);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 0);
    Send(button, {Move, 7, 8});
    SendMessageA(button, WM_BUTTON_GETMOUSE, 0, reinterpret_cast<LPARAM>(pos));
    EXPECT_EQ(pos[0], 7);
    EXPECT_EQ(pos[1], 8);
    // A drag that leaves the button reports where it left, after the capture went.
    Send(button, {Down, 7, 8});
    Send(button, {Move, -4, 30, MK_LBUTTON});
    ASSERT_NE(GetCapture(), button);
    SendMessageA(button, WM_BUTTON_GETMOUSE, 0, reinterpret_cast<LPARAM>(pos));
    EXPECT_EQ(pos[0], -4);
    EXPECT_EQ(pos[1], 30);
    // With a null lParam it still returns 1.
    EXPECT_EQ(SendMessageA(button, WM_BUTTON_GETMOUSE, 0, 0), 1);
    DestroyWindow(button);
}

TEST_F(GrButtonTest, ClassesAreRegisteredWithTheirStyleAndExtraBytes) {
    // Seven classes use only 0x0400 and seven use CS_HREDRAW | CS_VREDRAW. All have one
    // pointer-sized slot of extra window bytes and no class bytes, brush or icon.
    const UINT redraw = CS_HREDRAW | CS_VREDRAW;
    const struct {
        const char* name;
        UINT style;
    } classes[] = {
        {"GrButton", 0x0400},       {"GrScrollBar", 0x0400},     {"GrWindow", redraw},
        {"GrGrpButton", 0x0400},    {"GrFightWindow", redraw},   {"GrThingWindow", redraw},
        {"GrStatusWindow", redraw}, {"GrUserListView", 0x0400},  {"GrUserBuyView", 0x0400},
        {"GrUserSellView", 0x0400}, {"GrSaveWindow", redraw},    {"GrSystemWindow", redraw},
        {"GrGAMEENDWindow", redraw}, {"GraphicMessage", 0x0400},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), c.name, &wc));
        EXPECT_EQ(wc.style, c.style);
        EXPECT_EQ(wc.cbWndExtra, int(sizeof(LONG_PTR)));  // 4 in the 32-bit game
        EXPECT_EQ(wc.cbClsExtra, 0);
        EXPECT_EQ(wc.hbrBackground, nullptr);
        EXPECT_EQ(wc.hIcon, nullptr);
        EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    }
}

namespace {
// Waits on its own thread for the "Failed" message box, keeps its text and closes it.
class FailureBoxCloser {
public:
    // stop_ is declared before thread_ and is set before the thread starts, because members are
    // set up in declaration order; text and seen come earlier still.
    FailureBoxCloser() : thread_([this] { Run(); }) {}
    ~FailureBoxCloser() {
        // stop_ ends the polling early, and the join makes text and seen final before the object
        // goes.
        stop_ = true;
        Join();
    }
    // Waits for the thread; text and seen are safe to read afterwards.
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    std::string text;
    bool seen = false;

private:
    void Run() {
        // Polls up to 500 times, 10 ms apart, for a dialog-class window titled "Failed". It copies
        // the text, marks it seen and posts IDOK to close the window.
        for (int i = 0; i < 500 && !stop_; ++i) {
            HWND box = FindWindowA("#32770", "Failed");
            if (box) {
                char buffer[1200] = {};
                GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
                text = buffer;
                seen = true;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    }
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
}  // namespace

TEST_F(GrButtonTest, FailedStateAllocationIsReportedAndTheWindowIsNotCreated) {
    struct Case {
        const char* cls;
        const char* source;
    } cases[] = {{kGrButtonClass, "grcmctrl_button.cpp"}, {kGraphicMessageClass, "mesgbox.cpp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        FailureBoxCloser closer;
        // Makes the next state allocation fail, so the window's creation reports the failure. The
        // count is set back to 0 right after, so the retry below is not affected.
        FailGrStateAllocationsForTest(1);
        HWND wnd = CreateWindowExA(0, c.cls, "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, GetModuleHandleA(nullptr),
                                   nullptr);
        FailGrStateAllocationsForTest(0);
        // The closer dismisses the report from its own thread, and joining it ensures text and
        // seen are complete before they are read.
        closer.Join();
        EXPECT_EQ(wnd, nullptr);
        ASSERT_TRUE(closer.seen);
        const std::string& text = closer.text;
        // The report starts with "File", names the source file followed by ",Line ", and ends with
        // the failed check's text.
        EXPECT_EQ(text.rfind("File", 0), 0u) << text;
        EXPECT_NE(text.find(std::string(c.source) + ",Line "), std::string::npos) << text;
        const std::string tail = " : newpthis!=NULL";
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        // The next creation succeeds again.
        wnd = CreateWindowExA(0, c.cls, "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
        EXPECT_NE(wnd, nullptr);
        DestroyWindow(wnd);
    }
}

namespace {
constexpr uint16_t kKey = 0xF81F;
// The three bands each span 30 columns, so a frame's width decides which band each client column
// shows.
constexpr uint16_t kBand[3] = {0x1111, 0x2222, 0x3333};  // columns 0-29, 30-59, 60-89
constexpr int kStripWidth = 90;
constexpr int kStripHeight = 4;

// A 90 x 4 strip in three colour bands, the key colour at the top-left of each band and at (5, 1),
// and a 0 pixel at (10, 2).
std::vector<uint16_t> StripPixels() {
    // Besides the band colours, the strip puts kKey at each band's first pixel and at (5, 1), and
    // a 0 pixel at (10, 2), to check keying and how 0 is drawn.
    std::vector<uint16_t> pixels(kStripWidth * kStripHeight);
    for (int y = 0; y < kStripHeight; ++y)
        for (int x = 0; x < kStripWidth; ++x) pixels[y * kStripWidth + x] = kBand[x / 30];
    for (int x : {0, 30, 60}) pixels[x] = kKey;
    pixels[1 * kStripWidth + 5] = kKey;
    pixels[2 * kStripWidth + 10] = 0;
    return pixels;
}
}  // namespace

TEST_F(GrButtonTest, PaintsTheFrameOfItsStateFromItsStripIntoTheCompositionImage) {
    ScopedWorkDir dir;
    WriteTestFile("strip.vd", PlainVd(1, kStripWidth, kStripHeight, StripPixels()));
    VIDEO shared;
    // The shared image holds the same pixels as strip.vd, so the case with no file paints what the
    // file would.
    ASSERT_TRUE(shared.Create(kStripWidth, kStripHeight));
    std::vector<uint16_t> pixels = StripPixels();
    for (int y = 0; y < kStripHeight; ++y)
        for (int x = 0; x < kStripWidth; ++x) shared.PutPixel(x, y, pixels[y * kStripWidth + x]);

    struct Probe {
        int x, y;
        uint16_t expected;
    };
    // Style 1 cuts 30-pixel frames: band 0 normal, band 2 hover, band 1 pressed. Column 30 and the
    // keyed (5, 1) stay backdrop. Style 0 pressed starts its frame at column 45, so band 1 is its
    // key and client columns 0 to 14 stay backdrop. Strip column 60 is then drawn as kKey at
    // client 15, and band 2 follows from 16. Styles 2 and 3 draw opaquely, with 0 drawn as 1.
    struct Case {
        const char* name;
        int style;
        const char* file;  // "" uses the shared image
        std::vector<Event> events;
        std::vector<Probe> probes;  // client positions after the last paint
    } cases[] = {
        {"style 1 normal: 30-pixel frames, keyed", 1, "strip.vd", {},
         {{1, 0, kBand[0]}, {29, 3, kBand[0]}, {30, 0, kBackdrop}, {5, 1, kBackdrop}, {10, 2, 0}}},
        {"style 1 hover", 1, "strip.vd", {{Move, 5, 5}}, {{1, 0, kBand[2]}, {29, 3, kBand[2]}}},
        {"style 1 pressed", 1, "strip.vd", {{Move, 5, 5}, {Down, 5, 5}}, {{1, 0, kBand[1]}, {29, 3, kBand[1]}}},
        {"style 1 from the shared image", 1, "", {{Move, 5, 5}}, {{1, 0, kBand[2]}}},
        {"style 0 normal: 45-pixel frames", 0, "strip.vd", {},
         {{1, 0, kBand[0]}, {40, 0, kBand[1]}, {44, 3, kBand[1]}, {45, 0, kBackdrop}}},
        // The key is the first pixel of the frame's rectangle: column 45 is band 1.
        {"style 0 pressed keys on its own first pixel", 0, "strip.vd", {{Move, 5, 5}, {Down, 5, 5}},
         {{0, 1, kBackdrop}, {14, 0, kBackdrop}, {15, 0, kKey}, {16, 0, kBand[2]}, {44, 3, kBand[2]}}},
        {"style 3: opaque, 0 drawn as 1", 3, "strip.vd", {},
         {{0, 0, kKey}, {5, 1, kKey}, {10, 2, 1}, {29, 0, kBand[0]}}},
        {"style 2 pressed: opaque 45-pixel frames", 2, "strip.vd", {{Move, 5, 5}, {Down, 5, 5}},
         {{0, 0, kBand[1]}, {16, 0, kBand[2]}}},
        {"a picture that does not load paints nothing", 1, "missing.vd", {{Move, 5, 5}}, {{1, 0, kBackdrop}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_screenImage.FillRect(0, 0, 640, 480, kBackdrop);
        // The button is 50 x 4 at (20, 30). Every case passes the shared image, but only the case
        // with an empty file name paints from it.
        HWND button = CreateButton(c.style, c.file, &shared, 20, 30, 50, kStripHeight);
        ASSERT_NE(button, nullptr);
        PaintWindow(button);
        for (const Event& e : c.events) Send(button, e);
        // Repaint the final frame over a clean image.
        g_screenImage.FillRect(0, 0, 640, 480, kBackdrop);
        InvalidateRect(button, nullptr, FALSE);
        PumpPaints();
        for (const Probe& p : c.probes) {
            EXPECT_EQ(ScreenPixel(button, p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
        }
        // Nothing lands outside the button's frame rectangle.
        EXPECT_EQ(ScreenPixel(button, 0, kStripHeight), kBackdrop);
        DestroyWindow(button);
    }
}
