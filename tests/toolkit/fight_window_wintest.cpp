// GrFightWindow under Wine: its buttons clicked with the mouse give the member's orders to a
// recording parent, its lists hold the learned moves and the battle items, the move list keeps
// each character's page, and its paint shows the bars and ailment marks.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/gruser_list.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/gruser_list_view.h"
#include "gameplay/fight_messages.h"
#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/thing_texts.h"
#include "gameplay/win32/fight_window.h"
#include "media/text.h"
#include "tests/support/test_files.h"
#include "tests/text/font_fixtures.h"
#include "tests/toolkit/toolkit_wintest_support.h"

namespace {

// Background colour of the bar's picture. Drawn counts composition pixels that differ from it, so
// any pixel painted over the background counts as drawn.
constexpr uint16_t kBarColour = 0x2945;

// One order the parent received: the message, the low word of wParam as the button id, the high
// word as the detail, and lParam as the sending window.
struct Order {
    UINT msg;
    int id, detail;
    HWND from;
};
// BattleParentProc fills this and SetUp clears it as its last step, so each test sees only the
// orders its own actions cause.
std::vector<Order> g_orders;

// The four fight orders are logged and answered with 0; any other message goes to the default
// procedure.
LRESULT CALLBACK BattleParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_FIGHT_CAST:
    case WM_FIGHT_USEITEM:
    case WM_FIGHT_ATTACK:
    case WM_FIGHT_REST:
        g_orders.push_back({msg, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

// The move comes first because a button ignores a press it gets before any pointer move, as the
// GrButton sequence cases show.
void Click(HWND button, int x = 3, int y = 3) {
    SendMessageA(button, WM_MOUSEMOVE, 0, Point(x, y));
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    SendMessageA(button, WM_LBUTTONUP, 0, Point(x, y));
}

class FightWindowTest : public ToolkitWindowTest {
protected:
    ScopedWorkDir dir;
    HWND host = nullptr, bar = nullptr;

    void SetUp() override {
        ToolkitWindowTest::SetUp();
        WriteTestFile("介面\\作戰選單背景.vd", KeyedPicture(640, 120, kBarColour));
        for (const char* p : {"介面\\戰鬥.vd", "介面\\物品.vd", "介面\\休息.vd", "介面\\法術.vd"})
            WriteTestFile(p, KeyedPicture(50, 30, 0x3333));
        WriteTestFile("介面\\bt-06.vd", KeyedPicture(99, 33, 0x4444));
        WriteTestFile("介面\\bt-07.vd", KeyedPicture(99, 33, 0x4444));
        WriteTestFile("系統\\mgcicon.vd", KeyedPicture(600, 60, 0x5555));
        WriteTestFile("系統\\thing.vd", KeyedPicture(600, 60, 0x6666));
        WriteTestFile("介面\\scroll.vd", KeyedPicture(48, 112, 0x7777));
        WriteFixtureFonts();
        ASSERT_EQ(OpenFonts(), 1);

        // Party slots 0 and 1 hold characters 3 and 9, both at half HP (50 of 100) and half MP (20
        // of 40).
        std::memset(g_partyRecords, 0, sizeof g_partyRecords);
        g_partySize = 2;
        g_partyOrder[0] = 3;
        g_partyOrder[1] = 9;
        for (int slot = 0; slot < 2; ++slot) {
            CharacterRecord& m = g_partyRecords[slot];
            m.hp = 50, m.hpCap = 100, m.mp = 20, m.mpCap = 40;
        }
        ClearLearnedMoves();
        g_characterCount = 10;
        // Character 3 knows 14 moves, more than the 10 cells of one page, so its list has a second
        // page of 4. Character 9 knows 2. Icons 1 to 14 give each of character 3's moves a
        // picture.
        g_moveCount[3] = 14;
        g_moveCount[9] = 2;
        for (int k = 0; k < 14; ++k) {
            ASSERT_TRUE(LearnMove(3, k));
            g_attackMoves[3][k].icon = k + 1;
        }
        for (int k = 0; k < 2; ++k) ASSERT_TRUE(LearnMove(9, k));
        g_itemCount = 40;
        // Only items 1, 4 and 5 get a nonzero kind. The item list test expects those three left
        // out and only items 12 and 37 listed.
        for (int i = 0; i < 40; ++i) g_items[i].kind = 0;
        g_items[1].kind = 1, g_items[4].kind = 4, g_items[5].kind = 5;
        ClearItemBag();
        // The items fill bag slots 0 to 4 in the order they are added.
        for (int item : {1, 4, 5, 12, 37}) ASSERT_EQ(AddItem(item, 1), 1);  // 37 in slot 4

        // The bar is a child of the recording parent, so its orders land in g_orders. The create
        // parameter names the background picture written above.
        host = CreateRecordingChild(parent, "BattleParent", BattleParentProc);
        bar = CreateWindowExA(0, kGrFightWindowClass, "", WS_CHILD, 0, 360, 640, 120, host,
                              reinterpret_cast<HMENU>(INT_PTR(1000)), GetModuleHandleA(nullptr),
                              const_cast<char*>("介面\\作戰選單背景.vd"));
        ASSERT_NE(bar, nullptr);
        ShowWindow(bar, SW_SHOW);
        Repaint();
        // Orders are dropped after the first paint, so nothing sent during creation counts.
        g_orders.clear();
    }
    void TearDown() override {
        DestroyWindow(host);
        CloseFonts();
        // Reset so the party set up here does not carry into later tests that read the globals.
        g_partySize = 0;
    }
    void Repaint() {
        InvalidateRect(bar, nullptr, FALSE);
        ASSERT_TRUE(PaintWindow(bar));
    }
    // Both lists are windows the fight window makes. Their handles are read from the globals and
    // their models from each window's state.
    GrListModel& Moves() { return GetGrState<GrUserListViewData>(g_spellListWnd)->list; }
    GrListModel& Items() { return GetGrState<GrUserListViewData>(g_itemListWnd)->list; }
    HWND Button(int id) { return GetDlgItem(bar, id); }
    // Changed composition pixels in a w x h block at (x, y) of the bar.
    int Drawn(int x, int y, int w, int h) {
        int n = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) n += ScreenPixel(bar, x + i, y + j) != kBarColour;
        return n;
    }
};

TEST_F(FightWindowTest, ButtonsGiveTheMembersOrdersWithTheSelectedItemOrMove) {
    ASSERT_EQ(g_spellListWnd, GetDlgItem(bar, kFightMoveListId));
    // Bag slots 0 to 2 hold items left out of the list, so the first entry is slot 3, and the
    // order's detail is its item, 12.
    Click(Button(FIGHT_BUTTON_ITEM));  // a filled list selects its first entry: bag slot 3
    Click(Button(FIGHT_BUTTON_ATTACK));
    Click(Button(FIGHT_BUTTON_REST));
    // Item cells are 33 pixels wide, so x = 38 falls in the second entry, bag slot 4, item 37.
    SendMessageA(g_itemListWnd, WM_LBUTTONUP, 0, Point(33 + 5, 5));  // the second entry: bag slot 4
    Click(Button(FIGHT_BUTTON_ITEM));
    // Move cells are 36 pixels wide, so x = 77 picks the third move of character 3, and its index
    // 2 becomes the cast order's detail.
    SendMessageA(g_spellListWnd, WM_LBUTTONUP, 0, Point(2 * 36 + 5, 5));
    Click(Button(FIGHT_BUTTON_CAST));
    // Enter on a focused button releases it: no order.
    SendMessageA(Button(FIGHT_BUTTON_ATTACK), WM_KEYDOWN, VK_RETURN, 0);

    // Five orders, because the Enter key adds none.
    ASSERT_EQ(g_orders.size(), 5u);
    // Ids 1000 to 1003 are attack, item, rest and cast. Each order carries its button's id and
    // handle, with the item number or move index as detail and 0 for attack and rest.
    const Order want[] = {{WM_FIGHT_USEITEM, 1001, 12, Button(1001)},
                          {WM_FIGHT_ATTACK, 1000, 0, Button(1000)},
                          {WM_FIGHT_REST, 1002, 0, Button(1002)},
                          {WM_FIGHT_USEITEM, 1001, 37, Button(1001)},
                          {WM_FIGHT_CAST, 1003, 2, Button(1003)}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g_orders[i].msg, want[i].msg) << i;
        EXPECT_EQ(g_orders[i].id, want[i].id) << i;
        EXPECT_EQ(g_orders[i].detail, want[i].detail) << i;
        EXPECT_EQ(g_orders[i].from, want[i].from) << i;
    }
}

TEST_F(FightWindowTest, ItemListHoldsBattleItemsOnlyAndEmptiesWhenTheyAreUsedUp) {
    ASSERT_EQ(Items().Count(), 2);
    EXPECT_EQ(Items().Entry(0).value, 3);  // item 12
    EXPECT_EQ(Items().Entry(1).value, 4);  // item 37
    EXPECT_EQ(Items().Entry(1).number, 1);
    // A second entry is selected before the bag is emptied. The repaint then leaves the list
    // empty, and the item button sends nothing even though a selection was made earlier.
    SendMessageA(g_itemListWnd, WM_LBUTTONUP, 0, Point(33 + 5, 5));
    ClearItemBag();
    Repaint();
    EXPECT_EQ(Items().Count(), 0);
    Click(Button(FIGHT_BUTTON_ITEM));
    EXPECT_TRUE(g_orders.empty());
}

TEST_F(FightWindowTest, EachCharacterKeepsItsPageOfTheMoveList) {
    EXPECT_EQ(Moves().Count(), 14);
    EXPECT_EQ(Moves().VisibleCells().size(), 10u);
    // Paging forward moves the top to 10, leaving 4 of the 14 moves visible.
    Click(Button(kFightPageForwardId));
    EXPECT_EQ(Moves().Top(), 10);
    EXPECT_EQ(Moves().VisibleCells().size(), 4u);
    // wParam is the party slot. Slot 1 is character 9, whose list starts at 0 with 2 moves, and
    // switching back to slot 0 restores top 10.
    SendMessageA(bar, WM_FIGHT_SETMEMBER, 1, 0);
    Repaint();
    EXPECT_EQ(Moves().Top(), 0);
    EXPECT_EQ(Moves().Count(), 2);
    SendMessageA(bar, WM_FIGHT_SETMEMBER, 0, 0);
    Repaint();
    EXPECT_EQ(Moves().Top(), 10);
    Click(Button(kFightPageBackId));
    // Paging back is written into g_learnedMoveCounts under character 3, the store that keeps each
    // character's page.
    EXPECT_EQ(g_learnedMoveCounts[3].top, 0);
}

TEST_F(FightWindowTest, PaintShowsTheBarsTheAilmentMarksAndTheDescription) {
    // Member 0 is at HP 0 with ailment bits 2 and 8 set and bits 1 and 4 clear.
    g_partyRecords[0].hp = 0;
    g_partyRecords[0].ailments = 2 | 8;
    // Clicking the first move cell fills the description lines kept in the fight window's state.
    SendMessageA(g_spellListWnd, WM_LBUTTONUP, 0, Point(5, 5));  // a description of move 0
    ASSERT_GT(GetGrState<GrFightWindowData>(bar)->lines.count, 0);
    Repaint();
    // With HP 0 the bar still draws its first column at x 112, and nothing is drawn in the 30
    // columns to its right that are checked next.
    EXPECT_NE(ScreenPixel(bar, 112, 50), kBarColour) << "an HP bar of 0 is 1 pixel wide";
    EXPECT_EQ(Drawn(113, 55, 30, 2), 0);
    // 20 of 40 MP on an 80-pixel bar gives 40 pixels, starting at the same x 112.
    EXPECT_GT(Drawn(112, 72, 40, 6), 0) << "the MP bar, half its 80 pixels";
    // Four 16-pixel mark cells, 26 pixels apart from x 100, are checked. Only the second and
    // fourth show marks, matching bits 2 and 8.
    EXPECT_EQ(Drawn(100, 92, 16, 16), 0);
    EXPECT_GT(Drawn(126, 92, 16, 16), 0);
    EXPECT_EQ(Drawn(152, 92, 16, 16), 0);
    EXPECT_GT(Drawn(178, 92, 16, 16), 0);
    EXPECT_GT(Drawn(422, 46, 200, 48), 0) << "the description";

    // Setting a member, even the same one, empties the description lines.
    SendMessageA(bar, WM_FIGHT_SETMEMBER, 0, 0);  // a new selection clears it
    EXPECT_EQ(GetGrState<GrFightWindowData>(bar)->lines.count, 0);
}

}  // namespace
