// The game's script host reaches the message boxes, the buy view and the main window through
// their messages: recording windows stand in for them.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/mesgbox.h"
#include "gameplay/shop_rules.h"
#include "gameplay/win32/game_windows.h"
#include "gameplay/win32/shop_views.h"
#include "tests/script/script_fixture.h"
#include "world/game_state.h"
#include "world/script_interpreter.h"
#include "world/win32/main_window.h"

namespace {
// One message that a recording window received, with the window it went to and its wParam.
struct Received {
    HWND window;
    UINT msg;
    WPARAM wParam;
    std::string text;  // lParam as a text for the box messages
};
// Shared by every recording window and cleared at the end of SetUp, so a test sees only the
// messages sent while its script ran.
std::vector<Received> g_received;

// Only messages from WM_USER up are recorded, and each is answered with 0. lParam is read as a
// text only for WM_MSGBOX_SETTEXT and WM_MSGBOX_SETPORTRAIT; for other messages the text stays
// empty. Messages below WM_USER go to DefWindowProcA so that windows can be created and destroyed.
LRESULT CALLBACK RecordingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_USER) {
        const bool text = msg == WM_MSGBOX_SETTEXT || msg == WM_MSGBOX_SETPORTRAIT;
        g_received.push_back({wnd, msg, wParam, text ? std::string(reinterpret_cast<const char*>(lParam)) : ""});
        return 0;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

class WindowHostTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ScriptRecordingWindow";
        // The result is not checked, so a class already registered by an earlier test is simply
        // used again.
        RegisterClassA(&wc);
        g_mainWnd = CreateWindowExA(0, wc.lpszClassName, "main", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                    wc.hInstance, nullptr);
        // Only boxes 1, 2, 3 and 7 are created, as children of the main window, each placed 40*n
        // pixels from the left edge.
        for (int n : {1, 2, 3, 7})
            g_userWindows[n] = CreateWindowExA(0, wc.lpszClassName, "box", WS_CHILD, 40 * n, 300, 200, 100, g_mainWnd,
                                               nullptr, wc.hInstance, nullptr);
        g_received.clear();
    }
    void TearDown() override {
        // Destroying the main window destroys the child boxes too, so their handles are only
        // cleared here and not destroyed a second time.
        DestroyWindow(g_mainWnd);  // and its children
        g_mainWnd = nullptr;
        for (HWND& w : g_userWindows) w = nullptr;
        ScriptTest::TearDown();
    }
};

// The expected order is: portrait (carrying an empty text), then text with wParam 0, then the
// speaker's name with wParam 1, all to box 2, and last the change to GS_MENU sent to the main
// window. The cursor is expected 32 pixels up and left of the box's bottom-right corner.
TEST_F(WindowHostTest, AMessageFillsItsBoxShowsItAndEntersTheMenuState) {
    Open(".message 0 \"阿明\" \"你好\"\n.script 1 \"a\"\nmessage 1, 0\nend\n");
    EXPECT_EQ(RunScript(nullptr), 0);
    HWND box = g_userWindows[2];
    ASSERT_EQ(g_received.size(), 4u);
    EXPECT_EQ(g_received[0].window, box);
    EXPECT_EQ(g_received[0].msg, WM_MSGBOX_SETPORTRAIT);
    EXPECT_EQ(g_received[0].text, "");
    EXPECT_EQ(g_received[1].msg, WM_MSGBOX_SETTEXT);
    EXPECT_EQ(g_received[1].wParam, 0u);
    EXPECT_EQ(g_received[1].text, "你好");
    EXPECT_EQ(g_received[2].wParam, 1u);
    EXPECT_EQ(g_received[2].text, "阿明");
    EXPECT_EQ(g_received[3].window, g_mainWnd);
    EXPECT_EQ(g_received[3].msg, unsigned(MWM_SETSTATE));
    EXPECT_EQ(g_received[3].wParam, WPARAM(GS_MENU));
    EXPECT_TRUE(GetWindowLongA(box, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(g_activeMessageWindow, 2);
    RECT r;
    POINT p;
    GetWindowRect(box, &r);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, r.right - 32);
    EXPECT_EQ(p.y, r.bottom - 32);
}

TEST_F(WindowHostTest, AShopFillsItsGoodsAndOpensTheBuyView) {
    Open(".script 1 \"a\"\ngoods 4, 0, \"無\"\nask 2, 1\nshop 5, 1\nend\n");
    // Preset to 9 so the test can see it overwritten: the name does not match any item, so the
    // slot becomes -1.
    g_shopGoods[4] = 9;
    EXPECT_EQ(RunScript(nullptr), 0);
    EXPECT_EQ(g_shopGoods[4], -1);  // no such item
    EXPECT_EQ(g_shopGoodsCount, 5);
    // The ask goes to box 3. The shop opens view 7 with wParam 1 and refreshes it, and the state
    // change to the main window comes last.
    ASSERT_EQ(g_received.size(), 4u);
    EXPECT_EQ(g_received[0].window, g_userWindows[3]);
    EXPECT_EQ(g_received[0].msg, WM_MSGBOX_ASK);
    EXPECT_EQ(g_received[1].window, g_userWindows[7]);
    EXPECT_EQ(g_received[1].msg, WM_SHOP_OPEN);
    EXPECT_EQ(g_received[1].wParam, 1u);
    EXPECT_EQ(g_received[2].msg, WM_SHOP_REFRESH);
    EXPECT_EQ(g_received[3].msg, unsigned(MWM_SETSTATE));
    EXPECT_TRUE(GetWindowLongA(g_userWindows[7], GWL_STYLE) & WS_VISIBLE);
}
}  // namespace
