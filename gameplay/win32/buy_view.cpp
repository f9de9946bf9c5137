// GrUserBuyView: painting both lists, pressing and selecting their lines, the buy, sell, exit and
// paging buttons.
#include <windows.h>
#include <windowsx.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "gameplay/rewards.h"
#include "gameplay/shop_rules.h"
#include "gameplay/thing_texts.h"
#include "gameplay/win32/game_windows.h"
#include "gameplay/win32/shop_views.h"
#include "media/video.h"
#include "media/win32/display_present.h"
#include "media/win32/text_window.h"

namespace {

constexpr UINT kGrUserBuyViewClassStyle = 0x0400;
constexpr int kKeyedBlit = 1;
// List lines are 16 pixels apart starting at these y values, in OnPaint and in hit testing.
constexpr int kGoodsFirstY = 46, kOwnFirstY = 84;
// Inside counts both edges, so x 317 and y 164 still hit the goods list.
constexpr RECT kGoodsArea{182, 46, 317, 164};  // both edges inside
constexpr RECT kOwnArea{24, 82, 158, 200};
// Indices into g_userWindows of the windows Exit hides along with this view.
constexpr int kSellViewWindow = 6, kFirstMessageBox = 1;
// OnPaint picks one of these by kind modulo 3.
constexpr const char* kBackgrounds[3] = {"介面\\S-thing1.VD", "介面\\S-weapon.VD", "介面\\S-thing2.VD"};

struct ButtonSpec {
    const char* picture;
    int x, y, w, h, id;
};
constexpr ButtonSpec kButtons[kBuyViewButtons] = {
    {"介面\\S-BT-BUY.vd", 72, 211, 42, 17, kBuyButtonId},   {"介面\\S-BT-SELL.vd", 123, 211, 42, 17, kBuySellId},
    {"介面\\S-BT-EXIT.vd", 21, 211, 42, 17, kBuyExitId},    {"介面\\S-BT-UP.vd", 316, 46, 13, 12, kBuyGoodsUpId},
    {"介面\\S-BT-DN.vd", 316, 152, 13, 12, kBuyGoodsDownId}, {"介面\\S-BT-UP.vd", 158, 80, 13, 12, kBuyOwnUpId},
    {"介面\\S-BT-DN.vd", 158, 188, 13, 12, kBuyOwnDownId},
};

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* view = GR_CREATE_STATE(GrUserBuyViewData, wnd);
    if (!view) return false;
    // The view's id comes from the hMenu given at creation, which for a child window carries its
    // control id.
    view->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    // Loaded at creation; Open clears backgroundLoaded so the first paint after it loads the
    // picture for the shop's kind.
    view->background.LoadFile(kBackgrounds[0]);
    for (int i = 0; i < kBuyViewButtons; ++i) {
        const ButtonSpec& b = kButtons[i];
        view->buttons[i] = CreatePictureButton(wnd, b.picture, 0, b.x, b.y, b.w, b.h, b.id, false);
    }
    return true;
}

// A list line, in the second text colour when selected.
void Line(HWND wnd, HDC dc, int x, int y, const char* text, bool selected) {
    char line[96];
    // A selected line is wrapped in ~C1 and ~C0; the whole line is cut to 96 bytes by snprintf.
    std::snprintf(line, sizeof line, selected ? "~C1%s~C0" : "%s", text);
    DrawTextInWindow(wnd, dc, x, y, line, 0, 0);
}

void OnPaint(HWND wnd, GrUserBuyViewData& view) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    if (!view.backgroundLoaded) {
        // Keeps the index in 0 to 2 for any kind: kind -1 gives (-1 + 3) % 3 = 2, kind 4 gives 1.
        view.background.LoadFile(kBackgrounds[(view.kind % 3 + 3) % 3]);  // a negative kind too
        view.backgroundLoaded = true;
    }
    WindowBlit(wnd, dc, &view.background, 0, 0, 0, 0, view.background.GetWidth(), view.background.GetHeight(),
               kKeyedBlit);
    // The picture buttons are shown again on every paint.
    for (HWND button : view.buttons) ShowWindow(button, SW_SHOW);
    char text[64];
    for (int line = 0; line < kBuyViewLinesPerPage; ++line) {
        // A goods index with no thing skips its line but later lines on the page are still drawn.
        int g = view.goodsPage * kBuyViewLinesPerPage + line;
        int thing = ShopGoodsThing(g, view.weapons);
        if (thing < 0) continue;
        std::snprintf(text, sizeof text, "%-10s%4d兩", ShopThingName(thing, view.weapons).c_str(),
                      BuyPrice(thing, view.weapons));
        Line(wnd, dc, 182, kGoodsFirstY + 16 * line, text, g == view.goods.selected);
    }
    for (int line = 0; line < kBuyViewLinesPerPage; ++line) {
        int e = view.ownPage * kBuyViewLinesPerPage + line;
        // The own list ends at ownCount, so the rest of the page stays blank.
        if (e >= view.ownCount) break;
        FormatOwnGoodsLine(view.own[e], view.weapons, text);
        Line(wnd, dc, 40, kOwnFirstY + 16 * line, text, e == view.mine.selected);
    }
    // Money right-aligned in eight columns.
    std::snprintf(text, sizeof text, "%8d", g_money);
    DrawTextInWindow(wnd, dc, 88, 39, text, 0, 0);
    // view.text holds the last description or buy and sell message, empty after Open.
    DrawTextInWindow(wnd, dc, 184, 170, view.text, 0, 0);
    EndPaint(wnd, &ps);
}

void Refresh(HWND wnd, GrUserBuyViewData& view) {
    // The own list is rebuilt from scratch each time and the selection brought back within its new
    // length; the pressed line follows the selection.
    view.ownCount = BuildOwnGoods(view.weapons, false, view.own);
    view.mine.selected = KeepSelectionInList(view.mine.selected, view.ownCount);
    view.mine.pressed = view.mine.selected;
    InvalidateRect(wnd, nullptr, FALSE);
}

// Resets both pages, both selections and the message, and defers the background to the next paint.
void Open(GrUserBuyViewData& view, WPARAM kind) {
    view.goodsPage = view.ownPage = 0;
    view.goods = view.mine = ShopListSelection{0, 0};
    view.text[0] = '\0';
    view.backgroundLoaded = false;
    view.kind = int32_t(kind);
    // An odd kind makes a weapons shop: kind 1 sells weapons over the second background, kind 2
    // items over the third.
    view.weapons = (view.kind & 1) != 0;
}

void Describe(GrUserBuyViewData& view) {
    int thing = ShopGoodsThing(view.goods.selected, view.weapons);
    // A selection that names no thing leaves the previous text.
    if (thing < 0) return;
    if (view.weapons)
        FormatWeaponText(thing, view.text);
    else
        FormatItemTextColoured(thing, view.text);
}

void Buy(HWND wnd, GrUserBuyViewData& view) {
    int thing = ShopGoodsThing(view.goods.selected, view.weapons);
    // Only a failed buy writes a message; a successful buy leaves the text as it was.
    if (thing >= 0 && !BuyThing(thing, view.weapons)) {
        // Money is widened to 64 bits before being compared with the price.
        bool shortOfMoney = int64_t(g_money) < BuyPrice(thing, view.weapons);
        // Money short, or a thing the bag or grid cannot take: nothing is paid either way.
        FormatThingText(view.text, shortOfMoney ? "您的金錢不夠購買~n~c1%s~c0" : "無法再帶~n~c1%s~c0",
                        ShopThingName(thing, view.weapons).c_str());
        InvalidateRect(wnd, nullptr, FALSE);
    }
    // Sent synchronously in every case, so the own list is rebuilt before this call returns.
    SendMessageA(wnd, WM_SHOP_REFRESH, 0, 0);
}

void Sell(HWND wnd, GrUserBuyViewData& view) {
    int e = view.mine.selected;
    if (e >= 0 && e < view.ownCount) {
        // Thing and price are read before SellOwnGoods runs, so the message uses the values from
        // before the sale.
        int thing = view.own[e].thing;
        int price = SellPrice(thing, view.weapons);
        if (SellOwnGoods(view.own[e], view.weapons)) {
            FormatThingText(view.text, "賣掉~c1%s~c0~n得到金錢~c1%d~c0", ShopThingName(thing, view.weapons).c_str(),
                            price);
            InvalidateRect(wnd, nullptr, FALSE);
        }
    }
    SendMessageA(wnd, WM_SHOP_REFRESH, 0, 0);
}

void Page(HWND wnd, int32_t& page, int delta, int count) {
    // Going back stops at page 0; going forward only when HasNextShopPage reports another page for
    // count entries.
    if (delta < 0 ? page <= 0 : !HasNextShopPage(page, kBuyViewLinesPerPage, count)) return;
    page += delta;
    InvalidateRect(wnd, nullptr, FALSE);
}

void Exit(HWND wnd, GrUserBuyViewData& view, HWND from) {
    // Hides this view, the sell view and the first message box, and clears backgroundLoaded so the
    // next Open loads its picture again.
    ShowWindow(wnd, SW_HIDE);
    if (g_userWindows[kSellViewWindow]) ShowWindow(g_userWindows[kSellViewWindow], SW_HIDE);
    if (g_userWindows[kFirstMessageBox]) ShowWindow(g_userWindows[kFirstMessageBox], SW_HIDE);
    view.backgroundLoaded = false;
    HWND parent = GetParent(wnd);
    // The parent learns of the close through GRN_CLOSED with the exit id and the handle of the
    // window that sent the click.
    SendMessageA(parent, GRN_CLOSED, kBuyExitId, reinterpret_cast<LPARAM>(from));
    SetFocus(parent);
}

void OnCommand(HWND wnd, GrUserBuyViewData& view, WPARAM wParam, LPARAM lParam) {
    // Only click notifications from the buttons act; the button's id is in the low word.
    if (HIWORD(wParam) != GBN_CLICKED) return;
    switch (LOWORD(wParam)) {
    case kBuyButtonId: Buy(wnd, view); break;
    case kBuySellId: Sell(wnd, view); break;
    case kBuyGoodsUpId: Page(wnd, view.goodsPage, -1, ShopGoodsCount()); break;
    case kBuyGoodsDownId: Page(wnd, view.goodsPage, 1, ShopGoodsCount()); break;
    case kBuyOwnUpId: Page(wnd, view.ownPage, -1, view.ownCount); break;
    case kBuyOwnDownId: Page(wnd, view.ownPage, 1, view.ownCount); break;
    case kBuyExitId: Exit(wnd, view, reinterpret_cast<HWND>(lParam)); break;
    default: break;
    }
}

// The list under (x, y) (null off both) and the entry of its line there (-1 off the lines).
ShopListSelection* ListAt(GrUserBuyViewData& view, int x, int y, int& entry) {
    // Inside a list's area but off its lines the list is still returned with entry -1.
    entry = -1;
    bool goods = Inside(kGoodsArea, x, y);
    if (!goods && !Inside(kOwnArea, x, y)) return nullptr;
    int line = ShopListLine(y, goods ? kGoodsFirstY : kOwnFirstY);
    // The line on screen becomes an entry of the whole list: line + page x kBuyViewLinesPerPage.
    if (line >= 0) entry = line + (goods ? view.goodsPage : view.ownPage) * kBuyViewLinesPerPage;
    return goods ? &view.goods : &view.mine;
}

void OnPress(GrUserBuyViewData& view, int x, int y) {
    int entry;
    ShopListSelection* list = ListAt(view, x, y, entry);
    // A press only marks the pressed line; the selection changes on release.
    if (list && entry >= 0) list->pressed = entry;
}

void OnRelease(HWND wnd, GrUserBuyViewData& view, int x, int y) {
    int entry;
    ShopListSelection* list = ListAt(view, x, y, entry);
    if (!list) {
        // A release outside both lists cancels the press in both.
        view.goods.pressed = view.goods.selected;
        view.mine.pressed = view.mine.selected;
        return;
    }
    // A goods line exists when it names a thing of the table.
    bool goods = list == &view.goods;
    // For goods the count is entry + 1 when that entry names a thing, otherwise 0, so only this
    // entry's existence is tested.
    int count = goods ? (ShopGoodsThing(entry, view.weapons) >= 0 ? entry + 1 : 0) : view.ownCount;
    // When ReleaseShopLine refuses, the description and picture stay as they were.
    if (!ReleaseShopLine(*list, entry, count)) return;
    Describe(view);
    InvalidateRect(wnd, nullptr, FALSE);
}

LRESULT HandleMessage(HWND wnd, GrUserBuyViewData& view, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        OnPaint(wnd, view);
        return 0;
    case WM_COMMAND:
        OnCommand(wnd, view, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnPress(view, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnRelease(wnd, view, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_SHOP_OPEN:
        Open(view, wParam);
        return 0;
    case WM_SHOP_REFRESH:
        Refresh(wnd, view);
        return 0;
    default: {
        LRESULT result;
        // Messages this view does not handle go to HandleShopViewMessage first and to
        // DefWindowProcA only when it declines them.
        return HandleShopViewMessage(wnd, msg, result) ? result : DefWindowProcA(wnd, msg, wParam, lParam);
    }
    }
}

}  // namespace

bool RegisterGrUserBuyView(HINSTANCE instance, int) {
    // The second parameter is not used.
    return RegisterGrClass(instance, kGrUserBuyViewClass, kGrUserBuyViewClassStyle, GrUserBuyViewWndProc);
}

void UnregisterGrUserBuyView(HINSTANCE instance) { UnregisterClassA(kGrUserBuyViewClass, instance); }

LRESULT CALLBACK GrUserBuyViewWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Creation goes to OnCreate and every other message to HandleMessage with the window's
    // GrUserBuyViewData.
    return RunGrWindowProc<GrUserBuyViewData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
