// GrThingWindow under Wine against the real party, bag and grid: a potion dragged onto the member
// with the thing in the hand painted under the pointer, the gauges and equipment painted, the
// figure click through the party with its backgrounds, the page and close buttons, the move list's
// scrolling, and a lost focus mid-drag putting the thing back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "gameplay/inventory.h"
#include "gameplay/item_use.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/thing_screen.h"
#include "gameplay/win32/thing_window.h"
#include "media/present_screen.h"
#include "media/video.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/toolkit/toolkit_wintest_support.h"
#include "world/game_state.h"
#include "world/win32/main_window.h"

namespace {

// Drives a GrThingWindow placed at x 130 of the parent by sending messages straight to it, then
// checks the party, the bags, the window's screen state and pixels of the composition image. Every
// picture SetUp writes is one colour with its first pixel set to kKey, so a pixel shows which
// picture covers it. There are two backgrounds, one for the leader and one for the other member,
// plus one colour each for the item, weapon and move icons. The potion heals 100 and each member
// starts at 50 of 200 HP, so using it shows up in hp. kFigureX and kFigureY are a client point
// inside the figure and away from every equipment slot: a release there uses the held thing, and a
// click there changes the member.
constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kLeaderBack = 0x0841, kMemberBack = 0x1082;
constexpr uint16_t kItemIcon = 0x7800, kWeaponIcon = 0x001F, kMoveIcon = 0x07E0;
constexpr int kFigureX = 150, kFigureY = 30;  // in the figure, on no equipment slot

// The same one-frame keyed picture as KeyedPicture, always keyed with kKey.
std::vector<uint8_t> Picture(int w, int h, uint16_t colour) {
    std::vector<uint16_t> pixels(size_t(w) * h, colour);
    pixels[0] = kKey;
    return PlainVd(1, w, h, pixels);
}

// Both members get 50 of 200 HP and a full MP of 10, the values the first test reads back from the
// gauges.
CharacterRecord Member(const char* name) {
    CharacterRecord m{};
    lstrcpynA(m.name, name, sizeof m.name);
    m.level = 10, m.maxLevel = 99, m.power = 5, m.maxPower = 99;
    m.hp = 50, m.hpCap = 200, m.maxHp = 999, m.mp = 10, m.mpCap = 10, m.maxMp = 99;
    m.attack = 100, m.defence = 100, m.recovery = 100;
    return m;
}

class ThingWindowTest : public ToolkitWindowTest {
protected:
    ScopedWorkDir dir;
    HWND screen = nullptr;

    // Builds tables holding one potion and one weapon, both using icon 1, and empties the bags,
    // the pending things and the learned moves before the window is created.
    void SetUp() override {
        ToolkitWindowTest::SetUp();
        WriteTestFile("介面\\thingak.vd", Picture(502, 480, kLeaderBack));
        WriteTestFile("介面\\thingbk.vd", Picture(502, 480, kMemberBack));
        WriteTestFile("系統\\thing.vd", Picture(600, 30, kItemIcon));
        WriteTestFile("系統\\weapon.vd", Picture(600, 60, kWeaponIcon));
        WriteTestFile("系統\\mgcicon.vd", Picture(600, 30, kMoveIcon));
        WriteTestFile("介面\\thing-1.vd", Picture(153, 23, 0x3333));
        WriteTestFile("介面\\thing-2.vd", Picture(144, 21, 0x4444));
        WriteTestFile("介面\\thing-3.vd", Picture(144, 20, 0x5555));
        WriteTestFile("介面\\scroll.vd", Picture(60, 140, 0x6666));
        std::memset(g_items, 0, sizeof g_items);
        std::memset(g_weapons, 0, sizeof g_weapons);
        lstrcpynA(g_items[0].name, "藥", sizeof g_items[0].name);
        g_items[0].icon = 1, g_items[0].hpValue = 100;
        lstrcpynA(g_weapons[0].name, "刀", sizeof g_weapons[0].name);
        g_weapons[0].icon = 1;
        g_itemCount = 1, g_weaponCount = 1;
        ClearItemBag();
        ClearWeaponBag();
        ClearPendingThings();
        ClearLearnedMoves();
        g_partySize = 2;
        g_partyOrder[0] = 3;
        g_partyOrder[1] = 9;
        g_partyRecords[0] = Member("甲");
        g_partyRecords[1] = Member("乙");
        g_mainWnd = parent;
        // Starts at 0 so the drag test can see the hand set it.
        g_clearScreenPending = 0;
        screen = CreateWindowExA(0, kGrThingWindowClass, "", WS_CHILD, 130, 0, 502, 480, parent,
                                 reinterpret_cast<HMENU>(INT_PTR(1000)), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(screen, nullptr);
        ShowWindow(screen, SW_SHOW);
        // The window starts with the focus, which the lost-focus test then takes away.
        SetFocus(screen);
    }
    void TearDown() override {
        if (screen) DestroyWindow(screen);
        g_mainWnd = nullptr;
        g_partySize = 0;
    }
    // Fails the test at once if the window has no child with this id.
    void Click(int id) {
        HWND b = GetDlgItem(screen, id);
        ASSERT_NE(b, nullptr);
        SendMessageA(b, WM_MOUSEMOVE, 0, Point(3, 3));
        SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
        SendMessageA(b, WM_LBUTTONUP, 0, Point(3, 3));
    }
    // Invalidates the whole client area and pumps paints until this window has painted.
    void Repaint() {
        InvalidateRect(screen, nullptr, FALSE);
        ASSERT_TRUE(PaintWindow(screen));
    }
    GrThingWindowData& State() { return *GetGrState<GrThingWindowData>(screen); }
};

}  // namespace

TEST_F(ThingWindowTest, APotionDraggedOntoTheMemberHealsHimAndTheHandIsPainted) {
    AddItem(0, 0);
    AddItem(0, 0);
    g_partyRecords[0].equipment[0] = 1;  // the sword slot holds weapon 0
    Repaint();
    EXPECT_EQ(ScreenPixel(screen, 5, 5), kLeaderBack);
    // Each icon is checked 28 pixels into its cell, here the bag's first cell at (298, 6).
    EXPECT_EQ(ScreenPixel(screen, 298 + 28, 6 + 28), kItemIcon) << "the bag's first slot";
    EXPECT_EQ(ScreenPixel(screen, 46 + 20, 127 + 20), kWeaponIcon) << "the sword on the figure";
    // 50 of 200 is a quarter of the gauge: x 180 to 204 are drawn and x 205 is not.
    EXPECT_NE(ScreenPixel(screen, 180 + 24, 275), kLeaderBack) << "HP 50 of 200: 25 pixels";
    EXPECT_EQ(ScreenPixel(screen, 180 + 25, 275), kLeaderBack);
    // A full MP gauge starting at x 14 covers 102 pixels, up to x 115.
    EXPECT_NE(ScreenPixel(screen, 14 + 101, 275), kLeaderBack) << "full MP: 102 pixels";
    EXPECT_EQ(ScreenPixel(screen, 14 + 102, 275), kLeaderBack);

    // A press on the first bag cell takes one potion into the hand and captures the mouse.
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, Point(300, 8));
    EXPECT_EQ(GetCapture(), screen);
    EXPECT_EQ(BagCount(0), 1) << "one in the hand";
    SendMessageA(screen, WM_MOUSEMOVE, MK_LBUTTON, Point(100, 400));
    ASSERT_TRUE(PaintWindow(screen));
    // For a pointer at (100, 400) the hand's top left sits at (85, 385), so x 84 is already
    // background.
    EXPECT_EQ(ScreenPixel(screen, 100, 400), kItemIcon) << "the hand, 15 pixels up and left of the pointer";
    EXPECT_EQ(ScreenPixel(screen, 84, 400), kLeaderBack);
    EXPECT_EQ(g_clearScreenPending, 1) << "the main window redraws what the hand covered";

    // A release on the figure uses the potion on the shown member: hp becomes 50 + 100, the bag
    // keeps its other potion, and the message line names who used what.
    SendMessageA(screen, WM_LBUTTONUP, 0, Point(kFigureX, kFigureY));
    EXPECT_NE(GetCapture(), screen);
    EXPECT_EQ(g_partyRecords[0].hp, 150);
    EXPECT_EQ(BagCount(0), 1);
    EXPECT_STREQ(State().screen.lines.line1, "甲使用藥");
    // With the hand gone, a repaint sets g_clearScreenPending back to 0.
    Repaint();
    EXPECT_EQ(g_clearScreenPending, 0);
}

TEST_F(ThingWindowTest, TheFigureShowsEachMemberWithTheBackgroundOfHisSlot) {
    // Starting from the leader, one figure click shows the second member and the next wraps back
    // to the leader.
    for (uint16_t expected : {kMemberBack, kLeaderBack}) {
        SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, Point(kFigureX, kFigureY));
        SendMessageA(screen, WM_LBUTTONUP, 0, Point(kFigureX, kFigureY));
        Repaint();
        EXPECT_EQ(ScreenPixel(screen, 5, 5), expected);
    }
    EXPECT_NE(GetCapture(), screen) << "a click on the figure starts no drag";
}

TEST_F(ThingWindowTest, PageButtonsSwitchTheGridAndCloseTellsTheParent) {
    AddItem(0, 0);
    // A drag from the bag cell released at x 600, outside the grid, puts the potion back in the
    // bag.
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, Point(300, 8));
    SendMessageA(screen, WM_LBUTTONUP, 0, Point(600, 8));  // right of the grid: back
    EXPECT_EQ(BagCount(0), 1);
    EXPECT_EQ(State().screen.selectedItem, 1);
    // Text that the close must clear.
    std::strcpy(State().screen.lines.line1, "something");

    ASSERT_TRUE(AddWeapon(0));
    // Switching pages resets selectedItem to 0.
    Click(kThingWeaponPageId);
    EXPECT_EQ(State().screen.page, kWeaponPage);
    EXPECT_EQ(State().screen.selectedItem, 0);
    Repaint();
    EXPECT_EQ(ScreenPixel(screen, 298 + 28, 6 + 28), kWeaponIcon) << "the grid's weapon";

    g_parentLog.Clear();
    Click(kThingCloseId);
    EXPECT_FALSE(IsWindowVisible(screen));
    EXPECT_STREQ(State().screen.lines.line1, "");
    ASSERT_EQ(g_parentLog.Count(GRN_CLOSED), 1);
    // Other notifications may reach the parent too; only the GRN_CLOSED ones must come from the
    // close button.
    for (const ParentRecord& r : g_parentLog.records) {
        if (r.msg == GRN_CLOSED) {
            EXPECT_EQ(r.from, GetDlgItem(screen, kThingCloseId));
        }
    }
    EXPECT_EQ(GetFocus(), parent);
    EXPECT_EQ(State().screen.page, kWeaponPage) << "kept for the next visit";
}

TEST_F(ThingWindowTest, LosingTheFocusMidDragPutsTheWeaponBack) {
    ASSERT_TRUE(AddWeapon(0));
    Click(kThingWeaponPageId);
    // The focus goes back to the window, so the SetFocus(parent) below is a real focus loss for
    // it.
    SetFocus(screen);
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, Point(300, 8));
    // The press empties the weapon's cell while the weapon is in the hand.
    ASSERT_EQ(g_weaponBag[0], 0) << "in the hand";
    // Losing the focus ends the drag: the weapon returns to its cell and the capture is released.
    SetFocus(parent);
    EXPECT_FALSE(State().screen.dragging);
    EXPECT_EQ(g_weaponBag[0], 1) << "back in its cell";
    EXPECT_NE(GetCapture(), screen);
    // The release comes after the drag has already ended, so nothing is dropped.
    SendMessageA(screen, WM_LBUTTONUP, 0, Point(0, 8));
    EXPECT_EQ(g_weaponBag[0], 1) << "a late release throws nothing away";
}

TEST_F(ThingWindowTest, TheMoveGridScrollsBySixAndShowsTheLearnedMoves) {
    // The move tables are indexed by the leader's g_partyOrder value, here 3.
    int h = g_partyOrder[0];
    g_moveCount[h] = 8;
    for (int k = 0; k < 8; ++k) {
        g_attackMoves[h][k].icon = 1;
        ASSERT_TRUE(LearnMove(h, k));
    }
    Repaint();
    // Move cells are 33 pixels apart starting at (42, 324), six to a row. Move 7 is therefore
    // column 1 of row 1, and column 2 of that row is empty.
    EXPECT_EQ(ScreenPixel(screen, 42 + 33 + 20, 324 + 33 + 20), kMoveIcon) << "the eighth move, second row";
    EXPECT_EQ(ScreenPixel(screen, 42 + 66 + 20, 324 + 33 + 20), kLeaderBack) << "no ninth";
    // The codes are the standard scroll codes: 0 line up, 1 line down, 3 page down. With 8 moves
    // in rows of six, top moves by six and stops at 6; line up returns it to 0, where it stays.
    struct Step {
        int code, top;
    } steps[] = {{1, 6}, {1, 6}, {3, 6}, {0, 0}, {0, 0}};
    for (const Step& s : steps) {
        SendMessageA(screen, WM_VSCROLL, MAKEWPARAM(s.code, 0), 0);
        EXPECT_EQ(g_learnedMoveCounts[h].top, s.top) << "code " << s.code;
    }
    g_learnedMoveCounts[h].top = 6;
    // Filling the composition image first makes the checks read only what this paint draws.
    g_screenImage.FillRect(0, 0, 640, 480, kBackdrop);
    Repaint();
    // With top at 6 the first row shows moves 6 and 7, and its third cell is empty.
    EXPECT_EQ(ScreenPixel(screen, 42 + 33 + 20, 324 + 20), kMoveIcon) << "moves 6 and 7";
    EXPECT_EQ(ScreenPixel(screen, 42 + 66 + 20, 324 + 20), kLeaderBack);
}
