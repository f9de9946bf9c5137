// The shop views under Wine, driven by clicks on their lines and buttons against the real bag,
// grid and money: buying with enough and too little money, selling, the weapon shop's prices, the
// own-goods lists, paging, the exit, and the sell view's opening and its sales told to box 1.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/grcmctrl.h"
#include "common/mesgbox.h"
#include "common/win32/gr_window_state.h"
#include "gameplay/gruser.h"
#include "gameplay/inventory.h"
#include "gameplay/rewards.h"
#include "gameplay/shop_rules.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/win32/game_windows.h"
#include "gameplay/win32/shop_views.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/toolkit/toolkit_wintest_support.h"

namespace {

// Fills the picture with one colour but sets pixel 0 to another value; the tests sample pixels
// away from the top-left corner.
std::vector<uint8_t> Picture(int w, int h, uint16_t colour) {
    std::vector<uint16_t> pixels(size_t(w) * h, colour);
    pixels[0] = 0xF81F;
    return PlainVd(1, w, h, pixels);
}

void SetGoods(std::initializer_list<int> goods) {
    // Replaces the shop's goods with the given ids and sets the count to match.
    g_shopGoodsCount = 0;
    for (int g : goods) g_shopGoods[g_shopGoodsCount++] = g;
}

// Message box 1 as the views see it: the last text it was given.
std::string g_boxText;
LRESULT CALLBACK BoxProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Keeps only the text of WM_MSGBOX_SETTEXT with wParam 0, copied so the test can read it
    // afterwards. Every other message gets default handling.
    if (msg == WM_MSGBOX_SETTEXT && wParam == 0) {
        g_boxText = reinterpret_cast<const char*>(lParam);
        return 0;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

class ShopViewTest : public ToolkitWindowTest {
protected:
    ScopedWorkDir dir;
    HWND view = nullptr;

    static void SetUpTestSuite() {
        // Registers the ShopTestBox class once for the suite; MakeSellView creates a window of it.
        ToolkitWindowTest::SetUpTestSuite();
        WNDCLASSA wc{};
        wc.lpfnWndProc = BoxProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ShopTestBox";
        ASSERT_NE(RegisterClassA(&wc), 0);
    }

    void SetUp() override {
        ToolkitWindowTest::SetUp();
        // Buttons are 84x17 and the arrows below are 26x12.
        for (const char* b : {"BUY", "SELL", "EXIT"}) WriteTestFile(std::string("介面\\S-BT-") + b + ".vd", Picture(84, 17, 0x3333));
        WriteTestFile("介面\\S-BT-UP.vd", Picture(26, 12, 0x4444));
        WriteTestFile("介面\\S-BT-DN.vd", Picture(26, 12, 0x4444));
        // Three backgrounds at the view's own size, each a different colour, so pixel (5,5) tells
        // which shop kind is showing.
        WriteTestFile("介面\\S-thing1.VD", Picture(350, 254, 0x1111));
        WriteTestFile("介面\\S-weapon.VD", Picture(350, 254, 0x2222));
        WriteTestFile("介面\\S-thing2.VD", Picture(350, 254, 0x2A2A));
        // Three sell-view pictures in colours 0x0505, 0x0606 and 0x0707, that is 0x0101 times i+5;
        // the sell view shows one per paint.
        for (int i = 0; i < 3; ++i) WriteTestFile("書" + std::to_string(i) + ".vd", Picture(189, 226, uint16_t(0x0101 * (i + 5))));
        for (const char* b : {"01", "03", "04"}) WriteTestFile(std::string("介面\\book-") + b + ".vd", Picture(84, 17, 0x3333));
        // The tables are cleared so that only the records set below exist.
        std::memset(g_items, 0, sizeof g_items);
        std::memset(g_weapons, 0, sizeof g_weapons);
        for (int i = 0; i < 10; ++i) {
            std::snprintf(g_items[i].name, sizeof g_items[i].name, "藥%d", i);
            // Item i buys for 50+i and sells for 20+i, so item 4 costs 54, item 2 sells for 22 and
            // item 4 sells for 24.
            g_items[i].buyPrice = 50 + i, g_items[i].sellPrice = 20 + i;
        }
        g_items[9].kind = 5;  // special: only in the sell view's own list
        lstrcpynA(g_weapons[0].name, "劍", sizeof g_weapons[0].name);
        g_weapons[0].buyPrice = 60, g_weapons[0].sellPrice = 100;  // the file's 賣 60 and 買 100
        lstrcpynA(g_weapons[1].name, "甲", sizeof g_weapons[1].name);
        // Weapon 1 has shape 2, and the weapon test expects it to take four bag cells yet only one
        // list entry.
        g_weapons[1].shape = 2, g_weapons[1].kind = 1;
        g_itemCount = 10, g_weaponCount = 2;
        // The bags, the pending things and the money start empty in each test.
        ClearItemBag();
        ClearWeaponBag();
        ClearPendingThings();
        g_money = 0;
        g_boxText.clear();
        // Id 2 at (145,200), with the backgrounds' 350x254 size.
        view = CreateWindowExA(0, kGrUserBuyViewClass, "", WS_CHILD, 145, 200, 350, 254, parent,
                               reinterpret_cast<HMENU>(INT_PTR(2)), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        if (view) DestroyWindow(view);
        // Slots 1 and 6 of g_userWindows are the ones MakeSellView fills. They are set to null
        // because they are global.
        for (int n : {1, 6}) {
            if (g_userWindows[n]) DestroyWindow(g_userWindows[n]);
            g_userWindows[n] = nullptr;
        }
        g_shopGoodsCount = 0;
    }
    void Open(int kind) {
        // Opens, refreshes, shows and paints, in that order. Click checks that a button is
        // visible, so the paint has to come before any click.
        SendMessageA(view, WM_SHOP_OPEN, WPARAM(kind), 0);
        SendMessageA(view, WM_SHOP_REFRESH, 0, 0);
        ShowWindow(view, SW_SHOW);
        ASSERT_TRUE(PaintWindow(view));  // the paint shows the buttons
    }
    static void ClickAt(HWND w, int x, int y) {
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
        SendMessageA(w, WM_LBUTTONUP, 0, Point(x, y));
    }
    void ClickGoods(int line) { ClickAt(view, 190, 46 + 16 * line + 3); }
    void ClickOwn(int line) { ClickAt(view, 30, 84 + 16 * line + 3); }
    // Asserts that the button exists and is visible before clicking, so a hidden button fails the
    // test.
    static void Click(HWND w, int id) {
        HWND b = GetDlgItem(w, id);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(IsWindowVisible(b));
        SendMessageA(b, WM_MOUSEMOVE, 0, Point(3, 3));
        SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
        SendMessageA(b, WM_LBUTTONUP, 0, Point(3, 3));
    }
    void Click(int id) { Click(view, id); }
    GrUserBuyViewData& State() { return *GetGrState<GrUserBuyViewData>(view); }

    HWND MakeSellView() {
        // The create info names the three sell pictures, and the view is created with it.
        GrUserViewCreateInfo info{};
        for (int i = 0; i < 3; ++i) lstrcpynA(info.pictures[i], ("書" + std::to_string(i) + ".vd").c_str(), 80);
        g_userWindows[6] = CreateWindowExA(0, kGrUserSellViewClass, "", WS_CHILD, 0, 200, 189, 226, parent,
                                           reinterpret_cast<HMENU>(INT_PTR(2)), GetModuleHandleA(nullptr), &info);
        // A box window placed in g_userWindows[1], where the sell view reports its sales.
        g_userWindows[1] = CreateWindowExA(0, "ShopTestBox", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr,
                                           GetModuleHandleA(nullptr), nullptr);
        return g_userWindows[6];
    }
};

}  // namespace

TEST_F(ShopViewTest, BuysWithExactlyTheMoneyRefusesWithTooLittleAndSellsTheSelectedOwnGoods) {
    SetGoods({3, 4});
    // 54 is exactly item 4's price.
    g_money = 54;
    Open(0);
    EXPECT_EQ(ScreenPixel(view, 5, 5), 0x1111) << "the item shop's background";
    ClickGoods(1);
    EXPECT_EQ(State().goods.selected, 1);
    EXPECT_NE(std::string(State().text), "") << "the selection's description";
    Click(kBuyButtonId);
    EXPECT_EQ(g_money, 0) << "the price equals the money";
    // Bag slot 0 holds item 4, once.
    EXPECT_EQ(BagItem(0), 4);
    EXPECT_EQ(BagCount(0), 1);
    ASSERT_EQ(State().ownCount, 1);

    Click(kBuyButtonId);
    EXPECT_EQ(BagCount(0), 1) << "nothing bought";
    EXPECT_EQ(std::string(State().text), "您的金錢不夠購買~n~c1藥4~c0");

    // Selling needs a press and release on the same line; the selection moves to the new last.
    AddItem(9, 0);  // special: kept out of the list
    AddItem(2, 0);
    SendMessageA(view, WM_SHOP_REFRESH, 0, 0);
    ASSERT_EQ(State().ownCount, 2);
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, Point(30, 84 + 3));
    SendMessageA(view, WM_LBUTTONUP, 0, Point(30, 84 + 16 + 3));
    EXPECT_EQ(State().mine.selected, -1) << "released on another line: still none since the list was empty";
    ClickOwn(1);
    EXPECT_EQ(State().mine.selected, 1);
    // Sells the selected item 2 for 22.
    Click(kBuySellId);
    EXPECT_EQ(g_money, 22);
    EXPECT_EQ(std::string(State().text), "賣掉~c1藥2~c0~n得到金錢~c122~c0");
    EXPECT_EQ(State().ownCount, 1);
    EXPECT_EQ(State().mine.selected, 0);
    // The first click sells item 4 for 24, reaching 46; the list is then empty, so the second
    // click sells nothing.
    Click(kBuySellId);
    Click(kBuySellId);
    EXPECT_EQ(g_money, 46) << "one sale, the empty list sells nothing";
    EXPECT_EQ(State().ownCount, 0);
}

TEST_F(ShopViewTest, WeaponShopsChargeTheSellColumnAndListAFourCellWeaponOnce) {
    SetGoods({0, 1});
    // 60 is weapon 0's buyPrice field; the later sale gives its sellPrice field, 100.
    g_money = 60;
    AddWeapon(1);
    Open(1);
    EXPECT_EQ(ScreenPixel(view, 5, 5), 0x2222) << "the weapon shop's background";
    EXPECT_EQ(State().ownCount, 1) << "four cells, one entry";
    Click(kBuyButtonId);
    EXPECT_EQ(g_money, 0);
    ASSERT_EQ(State().ownCount, 2);
    ClickOwn(1);
    ASSERT_EQ(State().own[State().mine.selected].thing, 0);
    Click(kBuySellId);
    EXPECT_EQ(g_money, 100);
    EXPECT_FALSE(HasWeapon(0));

    Open(-2);  // a kind from a script: negative kinds still pick one of the three backgrounds
    EXPECT_EQ(ScreenPixel(view, 5, 5), 0x2222);
    Open(2);
    EXPECT_EQ(ScreenPixel(view, 5, 5), 0x2A2A);
}

TEST_F(ShopViewTest, PagesMoveWhileTheNextPageHoldsMoreThanOneAndBadGoodsAreSkipped) {
    const struct {
        int goods, pagesDown;
    } cases[] = {{9, 1}, {8, 0}, {16, 2}};
    // Seven lines a page fits all three cases. 9 goods leave 2 on the next page, so one move; 8
    // leave 1, so none; 16 leave 9 and then 2, so two moves. Four clicks each way go past every
    // limit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        g_shopGoodsCount = c.goods;
        // i % 9 keeps every id inside the table and off item 9.
        for (int i = 0; i < c.goods; ++i) g_shopGoods[i] = i % 9;
        Open(0);
        for (int i = 0; i < 4; ++i) Click(kBuyGoodsDownId);
        EXPECT_EQ(State().goodsPage, c.pagesDown);
        for (int i = 0; i < 4; ++i) Click(kBuyGoodsUpId);
        EXPECT_EQ(State().goodsPage, 0);
    }
    // The line below the seventh selects the next page's first entry.
    ClickGoods(7);
    EXPECT_EQ(State().goods.selected, 7);

    // Goods outside the table or beyond the count are never bought.
    SetGoods({-1, 500});
    g_money = 1000;
    Open(0);
    for (int line : {0, 1, 2}) {
        ClickGoods(line);
        Click(kBuyButtonId);
    }
    EXPECT_EQ(g_money, 1000);
    EXPECT_EQ(BagCount(0), 0);
    g_shopGoodsCount = 0;
    Open(0);
    Click(kBuyButtonId);
    EXPECT_EQ(g_money, 1000) << "no goods: nothing bought";
}

TEST_F(ShopViewTest, ExitHidesTheViewsAndTellsTheParent) {
    HWND sell = MakeSellView();
    ShowWindow(sell, SW_SHOW);
    ShowWindow(g_userWindows[1], SW_SHOW);
    SetGoods({1});
    Open(0);
    // The log is cleared so that only the exit's messages are counted.
    g_parentLog.Clear();
    Click(kBuyExitId);
    EXPECT_FALSE(IsWindowVisible(view));
    EXPECT_FALSE(IsWindowVisible(sell));
    EXPECT_FALSE(IsWindowVisible(g_userWindows[1]));
    ASSERT_EQ(g_parentLog.Count(GRN_CLOSED), 1);
    for (const ParentRecord& r : g_parentLog.records) {
        if (r.msg != GRN_CLOSED) continue;
        EXPECT_EQ(r.id, kBuyExitId);
        EXPECT_EQ(r.from, GetDlgItem(view, kBuyExitId));
    }
    EXPECT_EQ(GetFocus(), parent);
    // Closing drops the loaded background.
    EXPECT_FALSE(State().backgroundLoaded);
}

TEST_F(ShopViewTest, TheSellViewOpensInThreeStepsAndTellsBoxOneWhatASaleGave) {
    HWND sell = MakeSellView();
    ASSERT_NE(sell, nullptr);
    AddItem(9, 0);  // a special is sold here too
    AddItem(2, 0);
    g_money = 5;
    // Opened with kind 0, the items.
    SendMessageA(sell, WM_SHOP_OPEN, 0, 0);
    SendMessageA(sell, WM_SHOP_REFRESH, 0, 0);
    ShowWindow(sell, SW_SHOW);
    auto& state = *GetGrState<GrUserSellViewData>(sell);
    EXPECT_EQ(state.ownCount, 2);
    // Each paint advances one step: the three pictures appear in order, and the sell button shows
    // only with the last.
    for (uint16_t colour : {0x0505, 0x0606, 0x0707}) {
        ASSERT_TRUE(PaintWindow(sell));
        EXPECT_EQ(ScreenPixel(sell, 100, 5), colour);
        EXPECT_EQ(IsWindowVisible(GetDlgItem(sell, kSellButtonId)) != FALSE, colour == 0x0707)
            << "the buttons come with the list";
    }
    EXPECT_TRUE(state.savedCaptured);

    ClickAt(sell, 30, 39 + 16 + 3);
    EXPECT_EQ(state.list.selected, 1);
    Click(sell, kSellButtonId);
    // 5 plus item 2's 22.
    EXPECT_EQ(g_money, 27);
    EXPECT_EQ(g_boxText, "賣掉 藥2 得到金錢 22");
    EXPECT_EQ(state.ownCount, 1);
    EXPECT_EQ(state.list.selected, 0) << "the new last entry";
    ClickAt(sell, 190, 39 + 3);  // right of the lines
    EXPECT_EQ(state.list.selected, 0);

    // Five clicks down stop at page 3.
    for (int i = 0; i < 5; ++i) Click(sell, kSellDownId);
    EXPECT_EQ(state.page, 3) << "four pages whatever the count";
    Click(sell, kSellUpId);
    EXPECT_EQ(state.page, 2);

    // A new visit opens the book again over the same saved background.
    SendMessageA(sell, WM_SHOP_OPEN, 1, 0);
    EXPECT_EQ(state.step, 0);
    EXPECT_EQ(state.page, 0);
    EXPECT_TRUE(state.weapons);
    ASSERT_TRUE(PaintWindow(sell));
    EXPECT_EQ(ScreenPixel(sell, 100, 5), 0x0505);
}
