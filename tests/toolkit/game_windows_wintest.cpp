// The start-up's game windows under Wine: every shared and fixed window made hidden with its
// parent, class, place, size and id; the menu's buttons; the party's hot spots; a message box
// filled as a script fills it, typing and closing; and windows that cannot be made.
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
#include "common/win32/grcmctrl.h"
#include "common/win32/mesgbox.h"
#include "gameplay/win32/game_windows.h"
#include "media/text.h"
#include "media/video.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/text/font_fixtures.h"
#include "tests/toolkit/toolkit_wintest_support.h"
#include "world/app_globals.h"

namespace {

// Every picture written here carries this key in its top-left pixel. kFrameColour fills the
// message box frames, so a screen probe can recognise a frame pixel.
constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kFrameColour = 0x4208;

// A solid picture with the key in its top-left pixel.
std::vector<uint8_t> Picture(int w, int h, uint16_t colour) {
    // A w x h picture of one colour whose first pixel is replaced by kKey.
    std::vector<uint16_t> pixels(size_t(w) * h, colour);
    pixels[0] = kKey;
    return PlainVd(1, w, h, pixels);
}

// Bit (width - 1 - i) set where composition pixel (x + i, y) has the colour.
unsigned ColourBits(int x, int y, int width, uint16_t colour) {
    // Reads the 640-wide composition buffer directly. The leftmost pixel ends up in the highest
    // bit; for width 8 it lands in bit 7, so a glyph row can be compared with a byte value.
    unsigned bits = 0;
    for (int i = 0; i < width; ++i) bits = bits << 1 | (g_screenImage.GetBuffer()[y * 640 + x + i] == colour);
    return bits;
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one character past each hit, so overlapping matches are counted too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct Expected {
    // The address of the global handle, so the table can be written before the windows exist.
    HWND* wnd;
    const char* className;
    RECT place;
    int id;
};

class GameWindowsTest : public ToolkitWindowTest {
protected:
    ScopedWorkDir dir;

    void SetUp() override {
        ToolkitWindowTest::SetUp();
        WriteTestFile("interface\\mesgbox1.vd", Picture(496, 96, kFrameColour));
        WriteTestFile("interface\\mesgbox2.vd", Picture(496, 96, kFrameColour));
        WriteTestFile("interface\\msg.vd", Picture(168, 96, kFrameColour));
        WriteTestFile("介面\\yes-1.vd", Picture(78, 26, 0x0F0F));
        WriteTestFile("介面\\no-1.vd", Picture(78, 26, 0x7000));
        WriteTestFile("介面\\warpic-1.vd", Picture(640, 100, 0x1234));
        WriteTestFile("介面\\主選單背景.vd", Picture(128, 186, 0x2222));
        // Four menu button pictures, sy-1.vd to sy-4.vd.
        for (int i = 1; i <= 4; ++i) WriteTestFile("介面\\sy-" + std::to_string(i) + ".vd", Picture(200, 34, 0x3333));
        SetProcessClockForTest(SteppingClock);
        // g_clockStep is 0 here. The typing test raises it past the typing delay and sets it back.
        g_clockStep = 0;
    }
    void TearDown() override {
        DestroyGameWindows();
        SetProcessClockForTest(nullptr);
    }
    void CreateAll() {
        CreateFixedWindows(GetModuleHandleA(nullptr), parent);
        CreateUserWindows(parent, GetModuleHandleA(nullptr));
    }
    static void DestroyGameWindows() {
        // Destroys whichever windows were made and nulls every global, so the next test, including
        // the failure test's null checks, starts from nothing.
        for (HWND& w : g_userWindows) {
            if (w) DestroyWindow(w);
            w = nullptr;
        }
        for (HWND* w : {&g_titleWnd, &g_menuWnd, &g_fightWnd, &g_thingWnd, &g_statusWnd, &g_saveWnd, &g_systemWnd}) {
            if (*w) DestroyWindow(*w);
            *w = nullptr;
        }
        // The buttons are children of the menu window and go with it, so only their handles are
        // cleared.
        for (HWND& b : g_menuButtons) b = nullptr;  // destroyed with the menu
    }
    static std::string ClassOf(HWND wnd) {
        char name[64] = {};
        GetClassNameA(wnd, name, sizeof name);
        return name;
    }
    static RECT PlaceOf(HWND wnd) {
        RECT r;
        GetWindowRect(wnd, &r);
        // Mapping the two corners from the screen into the parent's client area gives the place in
        // the same coordinates the tables use.
        MapWindowPoints(nullptr, GetParent(wnd), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static void ExpectWindow(HWND wnd, HWND expectedParent, const char* className, const RECT& place, int id) {
        SCOPED_TRACE(className);
        ASSERT_TRUE(IsWindow(wnd));
        EXPECT_EQ(GetParent(wnd), expectedParent);
        EXPECT_EQ(ClassOf(wnd), className);
        RECT r = PlaceOf(wnd);
        EXPECT_TRUE(EqualRect(&r, &place)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_EQ(GetDlgCtrlID(wnd), id);
        // Of the three bits, only WS_CHILD may be set: each window starts hidden and is never a
        // popup.
        EXPECT_EQ(DWORD(GetWindowLongA(wnd, GWL_STYLE)) & DWORD(WS_CHILD | WS_VISIBLE | WS_POPUP), DWORD(WS_CHILD));
    }
};

}  // namespace

TEST_F(GameWindowsTest, StartUpMakesEveryWindowHiddenWithItsClassPlaceAndId) {
    CreateAll();
    const Expected shared[] = {
        {&g_userWindows[1], "GraphicMessage", {50, 50, 546, 200}, 3},
        {&g_userWindows[2], "GraphicMessage", {100, 300, 596, 450}, 4},
        {&g_userWindows[3], "GraphicMessage", {100, 150, 268, 246}, 5},
        {&g_userWindows[4], "GrGrpButton", {144, 104, 272, 232}, 1},
        {&g_userWindows[5], "GrGrpButton", {414, 184, 618, 348}, 2},
        {&g_userWindows[6], "GrUserSellView", {0, 200, 189, 426}, 2},
        {&g_userWindows[7], "GrUserBuyView", {145, 200, 495, 454}, 2},
        {&g_menuWnd, "GrWindow", {100, 100, 228, 286}, 1000},
        {&g_titleWnd, "GrGAMEENDWindow", {0, 0, 640, 480}, 1000},
        {&g_fightWnd, "GrFightWindow", {0, 360, 640, 480}, 1000},
        {&g_thingWnd, "GrThingWindow", {130, 0, 632, 480}, 1000},
        {&g_statusWnd, "GrStatusWindow", {0, 0, 160, 480}, 1000},
        {&g_saveWnd, "GrSaveWindow", {120, 115, 520, 365}, 1000},
        {&g_systemWnd, "GrSystemWindow", {120, 115, 228, 218}, 1000},
    };
    // Slot 0 of g_userWindows is never filled. The three message boxes have ids 3 to 5, and every
    // fixed window has id 1000.
    for (const Expected& e : shared) ExpectWindow(*e.wnd, parent, e.className, e.place, e.id);
    EXPECT_EQ(g_userWindows[0], nullptr);

    // The message boxes got their frames and creation records; 3 asks nothing.
    EXPECT_EQ(g_messageFrame1.GetWidth(), 496);
    EXPECT_EQ(g_messageFrame3.GetWidth(), 168);
    EXPECT_EQ(g_portraitSheet.GetWidth(), 640);
    const GraphicMessageData& box1 = *GetGrState<GraphicMessageData>(g_userWindows[1]);
    // Box 1 types from x 112 with 24 characters a line and has a yes button. Box 2 puts its
    // portrait at x 376 and types from x 14. Box 3 uses the narrow frame, 8 characters a line, and
    // has no yes button.
    EXPECT_EQ(box1.frame, &g_messageFrame1);
    EXPECT_EQ(box1.typing.originX, 112);
    EXPECT_EQ(box1.typing.charsPerLine, 24);
    EXPECT_NE(box1.yesButton, nullptr);
    const GraphicMessageData& box2 = *GetGrState<GraphicMessageData>(g_userWindows[2]);
    EXPECT_EQ(box2.portraitX, 376);
    EXPECT_EQ(box2.typing.originX, 14);
    const GraphicMessageData& box3 = *GetGrState<GraphicMessageData>(g_userWindows[3]);
    EXPECT_EQ(box3.frame, &g_messageFrame3);
    EXPECT_EQ(box3.typing.charsPerLine, 8);
    EXPECT_EQ(box3.yesButton, nullptr);

    // The menu's four buttons: shown, so that they show with the menu.
    const Expected buttons[] = {
        {&g_menuButtons[0], "GrButton", {14, 15, 114, 49}, 1002},
        {&g_menuButtons[1], "GrButton", {14, 55, 114, 89}, 1001},
        {&g_menuButtons[2], "GrButton", {14, 96, 114, 130}, 1000},
        {&g_menuButtons[3], "GrButton", {14, 137, 114, 171}, 1003},
    };
    // Each button's style has WS_VISIBLE set, yet it is not visible while its hidden menu is.
    // Showing the menu alone makes all four visible.
    for (const Expected& b : buttons) {
        SCOPED_TRACE(b.id);
        ASSERT_TRUE(IsWindow(*b.wnd));
        EXPECT_EQ(GetParent(*b.wnd), g_menuWnd);
        EXPECT_EQ(ClassOf(*b.wnd), b.className);
        RECT r = PlaceOf(*b.wnd);
        EXPECT_TRUE(EqualRect(&r, &b.place));
        EXPECT_EQ(GetDlgCtrlID(*b.wnd), b.id);
        EXPECT_TRUE(GetWindowLongA(*b.wnd, GWL_STYLE) & WS_VISIBLE);
        EXPECT_FALSE(IsWindowVisible(*b.wnd)) << "the menu itself is hidden";
        EXPECT_EQ(GetGrState<GrButtonData>(*b.wnd)->layout.frameWidth, 100) << "two frames";
    }
    ShowWindow(g_menuWnd, SW_SHOW);
    for (const Expected& b : buttons) EXPECT_TRUE(IsWindowVisible(*b.wnd));
}

TEST_F(GameWindowsTest, PartyHotSpotsReportTheirRegionWithEdgesInside) {
    CreateAll();
    HWND party = g_userWindows[5];
    // Points are in the party window's client coordinates. Region 0 includes (16, 64) and (52,
    // 162) on its edges, and (53, 100) lies in no region.
    struct Case {
        POINT at;
        int region;
    } cases[] = {{{16, 64}, 0}, {{52, 162}, 0}, {{53, 100}, -1}, {{100, 100}, 1}, {{150, 64}, 2}, {{150, 10}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        g_parentLog.Clear();
        // A press and release at one point give exactly one WM_REGIONCLICK, with the region as
        // code and the party window's id 2.
        SendMessageA(party, WM_LBUTTONDOWN, MK_LBUTTON, Point(c.at.x, c.at.y));
        SendMessageA(party, WM_LBUTTONUP, 0, Point(c.at.x, c.at.y));
        if (c.region < 0) {
            EXPECT_EQ(g_parentLog.Count(WM_REGIONCLICK), 0);
            continue;
        }
        ASSERT_EQ(g_parentLog.Count(WM_REGIONCLICK), 1);
        EXPECT_EQ(g_parentLog.records[0].code, c.region);
        EXPECT_EQ(g_parentLog.records[0].id, 2);
    }
}

TEST_F(GameWindowsTest, AScriptRequestShowsMessageBoxOneWhichTypesAndCloses) {
    // Fonts are opened only here because this is the only test that draws text. Colour ramp 0 at
    // 0x1111 is the text colour the bit probes look for.
    WriteFixtureFonts();
    ASSERT_EQ(OpenFonts(), 1);
    SetTextColourRamp(0, 0x1111);
    SelectTextColour(0);
    CreateAll();
    HWND box = g_userWindows[1];
    // An empty portrait name, then the text, in the order a script sends them.
    SendMessageA(box, WM_MSGBOX_SETPORTRAIT, 0, reinterpret_cast<LPARAM>(""));
    SendMessageA(box, WM_MSGBOX_SETTEXT, 0, reinterpret_cast<LPARAM>("ab"));
    ShowWindow(box, SW_SHOW);
    InvalidateRect(box, nullptr, FALSE);

    // With each clock read past the typing delay, typing can advance every round. The loop runs
    // while PumpPaints(1) returns true, capped at 1000 rounds.
    g_clockStep = kMessageTypingDelayMs + 1;
    int rounds = 0;
    while (PumpPaints(1) && rounds < 1000) ++rounds;
    g_clockStep = 0;
    const GraphicMessageData& state = *GetGrState<GraphicMessageData>(box);
    EXPECT_TRUE(state.typing.finished);
    // Box 1 sits at (50, 50) in the parent. ScreenPixel takes client coordinates, and (5, 59)
    // falls on the frame.
    EXPECT_EQ(ScreenPixel(box, 5, 54 + 5), kFrameColour) << "the frame of box 1";
    // The text origin is (112, 70) inside the box. 'a' fills the first 8-pixel cell and 'b' the
    // next.
    EXPECT_EQ(ColourBits(50 + 112, 50 + 70, 8, 0x1111), unsigned('a')) << "typed at the text origin";
    EXPECT_EQ(ColourBits(50 + 120, 50 + 70, 8, 0x1111), unsigned('b'));

    g_parentLog.Clear();
    // Space on a finished box hides it, sends GRN_CLOSED as the parent's only message, and returns
    // the focus to the parent.
    SendMessageA(box, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_FALSE(IsWindowVisible(box));
    ASSERT_EQ(g_parentLog.records.size(), 1u);
    EXPECT_EQ(g_parentLog.records[0].msg, GRN_CLOSED);
    EXPECT_EQ(GetFocus(), parent);
    CloseFonts();
}

TEST_F(GameWindowsTest, AWindowThatCannotBeMadeIsReportedOnceAndLeftOut) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    LogCapture log;
    // With these two classes unregistered, every window of those classes fails to be made. Both
    // are registered again before the checks, so later tests find them.
    UnregisterGrGrpButton(instance);
    UnregisterGrWindow(instance);
    CreateAll();
    EXPECT_TRUE(RegisterGrGrpButton(instance, 0));
    EXPECT_TRUE(RegisterGrWindow(instance, 0));

    // Boxes 4 and 5 and the menu are missing, and the title window after the menu is never made,
    // yet the other windows still are.
    EXPECT_EQ(g_userWindows[4], nullptr);
    EXPECT_EQ(g_userWindows[5], nullptr);
    EXPECT_EQ(g_menuWnd, nullptr);
    EXPECT_EQ(g_titleWnd, nullptr) << "nothing after a missing menu window";
    for (HWND b : g_menuButtons) EXPECT_EQ(b, nullptr);
    for (int n : {1, 2, 3, 6, 7}) EXPECT_TRUE(IsWindow(g_userWindows[n])) << n;
    for (HWND w : {g_fightWnd, g_thingWnd, g_statusWnd, g_saveWnd, g_systemWnd}) EXPECT_TRUE(IsWindow(w));
    std::string reports = log.Reports();
    // One report per failed creation: one GrWindow and two GrGrpButton, three in all. The title
    // window and the menu buttons that were skipped add none.
    EXPECT_EQ(Occurrences(reports, "GrWindow create error\r\n"), 1) << reports;
    EXPECT_EQ(Occurrences(reports, "GrGrpButton create error\r\n"), 2) << reports;
    EXPECT_EQ(Occurrences(reports, "create error"), 3) << reports;
}
