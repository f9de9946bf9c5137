// GrStatusWindow under Wine: a click and a hold on "+" against the process clock, the "+"
// buttons shown by what the member can pay, keeping or undoing on close, the portrait click
// through the party, and the values painted into the composition image.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/interval_clock.h"
#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "gameplay/party.h"
#include "gameplay/status_points.h"
#include "gameplay/tables_records.h"
#include "gameplay/win32/status_window.h"
#include "tests/support/test_files.h"
#include "tests/toolkit/toolkit_wintest_support.h"

namespace {

// Drives a GrStatusWindow over a two-member party by sending messages straight to its buttons and
// to the window, then checks the party records, which buttons are visible, the window's state and
// the parent's log. SetUp writes the pictures the window loads, fills the party and points the
// process clock at SteppingClock with a zero step, so every read returns whatever g_clockNow a
// test has set; TearDown puts the clock back. Member gives both records the same costs: 30
// experience for a level (button 1000), 10 for an HP step (1001), 5 for power (1002) and 1 for MP
// (1003). Button 1005 keeps the steps and 1006 closes and undoes them.
CharacterRecord Member(const char* name, int exp) {
    CharacterRecord m{};
    lstrcpynA(m.name, name, sizeof m.name);
    m.exp = exp;
    m.level = 5, m.maxLevel = 99, m.levelCost = 30;
    m.hp = 80, m.hpCap = 100, m.maxHp = 500, m.hpCost = 10;
    m.power = 7, m.maxPower = 50, m.powerCost = 5;
    m.mp = 3, m.mpCap = 20, m.maxMp = 60, m.mpCost = 1;
    return m;
}

// Each test gets a fresh work directory; screen is the window under test, a 160 x 480 child at the
// parent's origin with control id 1000.
class StatusWindowTest : public ToolkitWindowTest {
protected:
    ScopedWorkDir dir;
    HWND screen = nullptr;

    void SetUp() override {
        ToolkitWindowTest::SetUp();
        WriteTestFile("介面\\STATUS.vd", KeyedPicture(160, 480, 0x2104));
        WriteTestFile("介面\\bt-11.vd", KeyedPicture(51, 16, 0x3333));
        WriteTestFile("介面\\bt-13.vd", KeyedPicture(100, 21, 0x4444));
        WriteTestFile("介面\\bt-14.vd", KeyedPicture(100, 21, 0x5555));
        // Two members, so a portrait click from the second wraps back to the first.
        g_partySize = 2;
        g_partyOrder[0] = 3;
        g_partyOrder[1] = 9;
        g_partyRecords[0] = Member("甲", 110);
        g_partyRecords[1] = Member("乙", 1000);
        // With a zero step SteppingClock returns g_clockNow unchanged, so the hold timings below
        // are exactly the values the tests assign.
        g_clockStep = 0;
        SetProcessClockForTest(SteppingClock);
        screen = CreateWindowExA(0, kGrStatusWindowClass, "", WS_CHILD, 0, 0, 160, 480, parent,
                                 reinterpret_cast<HMENU>(INT_PTR(1000)), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(screen, nullptr);
        ShowWindow(screen, SW_SHOW);
    }
    void TearDown() override {
        // Resetting the clock to nullptr keeps later suites off SteppingClock, and a zero party
        // size leaves no members behind.
        if (screen) DestroyWindow(screen);
        SetProcessClockForTest(nullptr);
        g_partySize = 0;
    }
    HWND Button(int id) { return GetDlgItem(screen, id); }
    // A move, a press and a release, all at (3, 3) inside the button; the move comes first because
    // the buttons follow the pointer through moves, as the slide-off case shows.
    void Click(int id) {
        HWND b = Button(id);
        SendMessageA(b, WM_MOUSEMOVE, 0, Point(3, 3));
        SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
        SendMessageA(b, WM_LBUTTONUP, 0, Point(3, 3));
    }
    // Valid only while screen exists; it holds the hold state and the shown member.
    GrStatusWindowData& State() { return *GetGrState<GrStatusWindowData>(screen); }
};

}  // namespace

TEST_F(StatusWindowTest, ClicksStepOnceAndTheHoldRepeatsAfterASecond) {
    // The step lands on the release, and 110 - 30 leaves 80 experience.
    Click(1000);
    EXPECT_EQ(g_partyRecords[0].level, 6) << "a click is one step";
    EXPECT_EQ(g_partyRecords[0].exp, 80);

    // Hold "+" HP: the press starts the hold; the button's repeats step from one second on.
    HWND hp = Button(1001);
    // The press at 10000 starts the hold; the timer ticks at 10500 and 10999 come less than a
    // second after it.
    g_clockNow = 10000;
    SendMessageA(hp, WM_MOUSEMOVE, 0, Point(3, 3));
    SendMessageA(hp, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
    for (uint32_t at : {10500u, 10999u}) {
        g_clockNow = at;
        SendMessageA(hp, WM_TIMER, kGrButtonTimerId, 0);
    }
    EXPECT_EQ(g_partyRecords[0].hpCap, 100) << "nothing within the first second";
    // 11000 is a full second after the press and 11033 is later still, so each tick steps once:
    // 100 + 2.
    for (uint32_t at : {11000u, 11033u}) {
        g_clockNow = at;
        SendMessageA(hp, WM_TIMER, kGrButtonTimerId, 0);
    }
    EXPECT_EQ(g_partyRecords[0].hpCap, 102);
    SendMessageA(hp, WM_LBUTTONUP, 0, Point(3, 3));
    EXPECT_EQ(g_partyRecords[0].hpCap, 103) << "and one more on the release";
    // Each of the three HP steps raised hp along with hpCap: 80 + 3.
    EXPECT_EQ(g_partyRecords[0].hp, 83);
    EXPECT_FALSE(State().hold.held);

    // Sliding off a held button ends the hold: the next press starts a new one.
    SendMessageA(hp, WM_MOUSEMOVE, 0, Point(3, 3));
    SendMessageA(hp, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
    // With the button still down, the pointer moves to y 40, off the button.
    SendMessageA(hp, WM_MOUSEMOVE, MK_LBUTTON, Point(3, 40));
    EXPECT_FALSE(State().hold.held);
    g_clockNow = 20000;
    SendMessageA(hp, WM_MOUSEMOVE, 0, Point(3, 3));
    SendMessageA(hp, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
    EXPECT_EQ(g_partyRecords[0].hpCap, 103) << "the first press of a new hold does not step";
    SendMessageA(hp, WM_LBUTTONUP, 0, Point(3, 3));
}

TEST_F(StatusWindowTest, PlusButtonsShowWhatTheMemberCanPay) {
    // With 12 experience a level at 30 costs too much, while 10, 5 and 1 are all affordable.
    g_partyRecords[0].exp = 12;  // level 30 no, HP 10 yes, power 5 yes, MP 1 yes
    InvalidateRect(screen, nullptr, FALSE);
    ASSERT_TRUE(PaintWindow(screen));
    EXPECT_FALSE(IsWindowVisible(Button(1000)));
    EXPECT_TRUE(IsWindowVisible(Button(1001)));
    EXPECT_TRUE(IsWindowVisible(Button(1003)));
    Click(1001);
    // One HP step leaves 12 - 10 = 2, under the HP cost but enough for an MP step.
    ASSERT_TRUE(PaintWindow(screen));
    EXPECT_FALSE(IsWindowVisible(Button(1001))) << "2 left";
    EXPECT_TRUE(IsWindowVisible(Button(1003)));
    EXPECT_EQ(ScreenPixel(screen, 20, 20), 0x2104) << "the background";
}

TEST_F(StatusWindowTest, CloseKeepsOrGivesBackEveryMembersPoints) {
    // Three levels and two HP steps spend 3 x 30 + 2 x 10 = 110, all of the first member's
    // experience.
    for (int i = 0; i < 3; ++i) Click(1000);
    Click(1001);
    Click(1001);
    // A release on the portrait at (14, 116) moves on to the next member.
    SendMessageA(screen, WM_LBUTTONUP, 0, Point(14, 116));  // the portrait: next member
    EXPECT_EQ(State().member, 1);
    Click(1002);

    g_parentLog.Clear();
    // Closing with 1006 undoes the steps of both members, hides the window, gives the focus back
    // to the parent and sends it one GRN_CLOSED carrying the button's id and handle.
    Click(1006);
    EXPECT_FALSE(IsWindowVisible(screen));
    EXPECT_EQ(g_partyRecords[0].exp, 110) << "3 x 30 + 2 x 10 back";
    EXPECT_EQ(g_partyRecords[0].level, 5);
    EXPECT_EQ(g_partyRecords[0].hpCap, 100);
    EXPECT_EQ(g_partyRecords[0].hp, 80);
    EXPECT_EQ(g_partyRecords[1].exp, 1000) << "the second member's point back to him";
    EXPECT_EQ(g_partyRecords[1].power, 7);
    ASSERT_EQ(g_parentLog.records.size(), 1u);
    EXPECT_EQ(g_parentLog.records[0].msg, GRN_CLOSED);
    EXPECT_EQ(g_parentLog.records[0].id, 1006);
    EXPECT_EQ(g_parentLog.records[0].from, Button(1006));
    EXPECT_EQ(GetFocus(), parent);

    ShowWindow(screen, SW_SHOW);
    Click(1002);
    g_parentLog.Clear();
    // 1005 keeps the power step and reports its own id to the parent, without undoing anything.
    Click(1005);
    EXPECT_EQ(g_partyRecords[1].power, 8) << "kept";
    ASSERT_EQ(g_parentLog.records.size(), 1u);
    EXPECT_EQ(g_parentLog.records[0].id, 1005);
    Click(1006);
    EXPECT_EQ(g_partyRecords[1].power, 8) << "a close empties the undo";

    // The portrait click wraps through the party; outside the portrait nothing happens.
    SendMessageA(screen, WM_LBUTTONUP, 0, Point(106, 14));
    EXPECT_EQ(State().member, 0);
    SendMessageA(screen, WM_LBUTTONUP, 0, Point(107, 14));
    EXPECT_EQ(State().member, 0);
}
