// GrUserSellView: the book's three-step opening over a capture of what lies beneath, then the
// player's own goods a page at a time, sold with the sell button.
#include <windows.h>
#include <windowsx.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/grcmctrl.h"
#include "common/mesgbox.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "gameplay/gruser.h"
#include "gameplay/rewards.h"
#include "gameplay/shop_rules.h"
#include "gameplay/thing_texts.h"
#include "gameplay/win32/game_windows.h"
#include "gameplay/win32/shop_views.h"
#include "media/video.h"
#include "media/win32/display_present.h"
#include "media/win32/text_window.h"

namespace {

// Passed to RegisterGrClass unchanged as the class style.
constexpr UINT kGrUserSellViewClassStyle = 0x0400;
constexpr int kKeyedBlit = 1;
constexpr int kFirstLineY = 39, kLinesLeft = 22, kLinesRight = 182;
// Pages run from 0 to kLastPage. With eight lines a page, the arrows reach entries 0 to 31.
constexpr int kLastPage = 3;
constexpr int kFirstMessageBox = 1;

struct ButtonSpec {
    const char* picture;
    int x, y, id;
};
constexpr ButtonSpec kButtons[kSellViewButtons] = {
    {"介面\\book-01.vd", 24, 195, kSellButtonId},
    {"介面\\book-03.vd", 128, 175, kSellUpId},
    {"介面\\book-04.vd", 128, 195, kSellDownId},
};

// The child id comes from hMenu. A null lpCreateParams leaves the three opening pictures unloaded.
// The buttons are created here but shown only once the list is first painted.
bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* view = GR_CREATE_STATE(GrUserSellViewData, wnd);
    if (!view) return false;
    view->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    if (const auto* info = static_cast<const GrUserViewCreateInfo*>(cs.lpCreateParams)) {
        for (int i = 0; i < kSellViewOpeningSteps; ++i) {
            char path[kGrUserViewPathLength + 1];
            lstrcpynA(path, info->pictures[i], sizeof path);  // the record's fields need no terminator
            view->opening[i].LoadFile(path);
        }
    }
    for (int i = 0; i < kSellViewButtons; ++i) {
        const ButtonSpec& b = kButtons[i];
        // Every button is 42 by 17.
        view->buttons[i] = CreatePictureButton(wnd, b.picture, 0, b.x, b.y, 42, 17, b.id, false);
    }
    return true;
}

// Draws the whole picture at the client origin with the keyed blit.
void DrawWhole(HWND wnd, HDC dc, const VIDEO& picture) {
    WindowBlit(wnd, dc, &picture, 0, 0, 0, 0, picture.GetWidth(), picture.GetHeight(), kKeyedBlit);
}

// What lies on the screen under the window, kept to draw beneath the opening pictures.
void CaptureBeneath(HWND wnd, GrUserSellViewData& view) {
    RECT client;
    GetClientRect(wnd, &client);
    // If the image cannot be made, savedCaptured stays false and the next opening paint tries
    // again.
    if (!view.saved.Create(client.right, client.bottom)) return;
    POINT origin = WindowScreenOrigin(wnd);
    HDC screen = GetDC(nullptr);
    // Copies from the screen DC at the window's screen origin, so the image holds whatever was
    // drawn there before the window covered it.
    CaptureDcToImage(wnd, screen, &view.saved, origin.x, origin.y, 0, 0, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    view.savedCaptured = true;
}

// Each call draws one opening picture, advances step and invalidates, so the next paint shows the
// next step. With three steps, paints at step 0 and 1 show opening[0] and opening[1], and step 2
// goes to PaintList. The first paint only captures what is beneath, so it draws no saved image.
void PaintOpening(HWND wnd, HDC dc, GrUserSellViewData& view) {
    if (!view.savedCaptured)
        CaptureBeneath(wnd, view);
    else
        DrawWhole(wnd, dc, view.saved);
    DrawWhole(wnd, dc, view.opening[view.step]);
    ++view.step;
    InvalidateRect(wnd, nullptr, TRUE);
}

void PaintList(HWND wnd, HDC dc, GrUserSellViewData& view) {
    // The last opening picture is the list's background.
    DrawWhole(wnd, dc, view.opening[kSellViewOpeningSteps - 1]);
    for (HWND button : view.buttons) ShowWindow(button, SW_SHOW);
    char text[64], line[96];
    for (int i = 0; i < kSellViewLinesPerPage; ++i) {
        int e = view.page * kSellViewLinesPerPage + i;
        if (e >= view.ownCount) break;
        FormatOwnGoodsLine(view.own[e], view.weapons, text);
        // The selected entry is wrapped in the ~C1 and ~C0 colour codes.
        std::snprintf(line, sizeof line, e == view.list.selected ? "~C1%s~C0" : "%s", text);
        DrawTextInWindow(wnd, dc, 38, kFirstLineY + 16 * i, line, 0, 0);
    }
    // The player's money, right-aligned in eight places at (16, 16).
    std::snprintf(text, sizeof text, "%8d", g_money);
    DrawTextInWindow(wnd, dc, 16, 16, text, 0, 0);
}

void OnPaint(HWND wnd, GrUserSellViewData& view) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    // Steps 0 and 1 paint the opening. Step 2 and above paint the list.
    if (view.step < kSellViewOpeningSteps - 1)
        PaintOpening(wnd, dc, view);
    else
        PaintList(wnd, dc, view);
    EndPaint(wnd, &ps);
}

// Rebuilds the own-goods list and keeps the selection inside the new count. It also resets the
// pressed line to the selection, so a press made before the rebuild is dropped.
void Refresh(HWND wnd, GrUserSellViewData& view) {
    view.ownCount = BuildOwnGoods(view.weapons, true, view.own);
    view.list.selected = KeepSelectionInList(view.list.selected, view.ownCount);
    view.list.pressed = view.list.selected;
    InvalidateRect(wnd, nullptr, FALSE);
}

// Sets up a new visit. Step goes back to 0, so the opening plays again. savedCaptured is left as
// it was, so later visits draw the capture taken on the first one. The list stays empty until
// WM_SHOP_REFRESH, and nothing is invalidated here.
void Open(GrUserSellViewData& view, WPARAM weapons) {
    view.ownCount = view.page = view.step = 0;
    view.list = ShopListSelection{0, 0};
    view.weapons = weapons != 0;
}

void Sell(HWND wnd, GrUserSellViewData& view) {
    int e = view.list.selected;
    if (e >= 0 && e < view.ownCount) {
        int thing = view.own[e].thing;
        // The price is read before SellOwnGoods, so the message reports what the sale paid.
        int price = SellPrice(thing, view.weapons);
        HWND box = g_userWindows[kFirstMessageBox];
        // The message box text is set only when the sale succeeds and the first message box window
        // exists.
        if (SellOwnGoods(view.own[e], view.weapons) && box) {
            char text[kThingTextLength];
            FormatThingText(text, "賣掉 %s 得到金錢 %d", ShopThingName(thing, view.weapons).c_str(), price);
            SendMessageA(box, WM_MSGBOX_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
            InvalidateRect(box, nullptr, FALSE);
        }
    }
    // Sent whether or not anything sold, so the list and money are always redrawn.
    SendMessageA(wnd, WM_SHOP_REFRESH, 0, 0);
}

void OnCommand(HWND wnd, GrUserSellViewData& view, WPARAM wParam) {
    // Only clicks count. Presses and drags from the picture buttons are ignored.
    if (HIWORD(wParam) != GBN_CLICKED) return;
    switch (LOWORD(wParam)) {
    case kSellButtonId:
        Sell(wnd, view);
        return;
    case kSellUpId:
        if (view.page <= 0) return;
        --view.page;
        break;
    case kSellDownId:
        if (view.page >= kLastPage) return;
        ++view.page;
        break;
    default:
        return;
    }
    InvalidateRect(wnd, nullptr, FALSE);
}

// The entry of the line under (x, y), -1 off the lines.
int EntryAt(const GrUserSellViewData& view, int x, int y) {
    // Both horizontal edges, 22 and 182, count as inside. The result can be past ownCount, so
    // callers check it against the count.
    if (x < kLinesLeft || x > kLinesRight) return -1;
    int line = ShopListLine(y, kFirstLineY);
    return line < 0 ? -1 : line + view.page * kSellViewLinesPerPage;
}

LRESULT HandleMessage(HWND wnd, GrUserSellViewData& view, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        OnPaint(wnd, view);
        return 0;
    case WM_COMMAND:
        OnCommand(wnd, view, wParam);
        return 0;
    case WM_LBUTTONDOWN: {
        int e = EntryAt(view, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // A press off the lines leaves the pressed entry as it was.
        if (e >= 0) view.list.pressed = e;
        return 0;
    }
    case WM_LBUTTONUP:
        // ReleaseShopLine gets -1 off the lines and the current count. Its result decides whether
        // to redraw.
        if (ReleaseShopLine(view.list, EntryAt(view, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), view.ownCount))
            InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_SHOP_OPEN:
        Open(view, wParam);
        return 0;
    case WM_SHOP_REFRESH:
        Refresh(wnd, view);
        return 0;
    default: {
        LRESULT result;
        // The shared shop messages first, then the default procedure.
        return HandleShopViewMessage(wnd, msg, result) ? result : DefWindowProcA(wnd, msg, wParam, lParam);
    }
    }
}

}  // namespace

bool RegisterGrUserSellView(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrUserSellViewClass, kGrUserSellViewClassStyle, GrUserSellViewWndProc);
}

void UnregisterGrUserSellView(HINSTANCE instance) { UnregisterClassA(kGrUserSellViewClass, instance); }

LRESULT CALLBACK GrUserSellViewWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RunGrWindowProc<GrUserSellViewData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
