// The shop windows: GrUserBuyView, the shop with the goods on sale beside the player's own, and
// GrUserSellView, a sell-only list that opens like a book. Each exists once, hidden, among the
// shared windows (7 and 6).
#pragma once
#include <windows.h>

#include <cstdint>

#include "gameplay/shop_rules.h"
#include "gameplay/thing_texts.h"
#include "media/video.h"

inline constexpr char kGrUserBuyViewClass[] = "GrUserBuyView";
inline constexpr char kGrUserSellViewClass[] = "GrUserSellView";

// To a shop view. WM_SHOP_OPEN: a new visit; to the buy view wParam is the shop kind (bit 0 a
// weapon shop, kind mod 3 the background), to the sell view nonzero for weapons. WM_SHOP_REFRESH:
// rebuild the own-goods list and redraw.
constexpr UINT WM_SHOP_OPEN = 1027;
constexpr UINT WM_SHOP_REFRESH = 1028;

// Register the classes (style 0x0400); reserved is ignored.
bool RegisterGrUserBuyView(HINSTANCE instance, int reserved);
void UnregisterGrUserBuyView(HINSTANCE instance);
LRESULT CALLBACK GrUserBuyViewWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool RegisterGrUserSellView(HINSTANCE instance, int reserved);
void UnregisterGrUserSellView(HINSTANCE instance);
LRESULT CALLBACK GrUserSellViewWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The messages both views answer alike (message 1025, scrolling, focus, destruction): true with
// the result when msg is one of them.
bool HandleShopViewMessage(HWND wnd, UINT msg, LRESULT& result);

// The buy view's buttons.
constexpr int kBuyButtonId = 1002;
constexpr int kBuyExitId = 1003;
constexpr int kBuyGoodsUpId = 1004;
constexpr int kBuyGoodsDownId = 1005;
constexpr int kBuySellId = 1006;
constexpr int kBuyOwnUpId = 1007;
constexpr int kBuyOwnDownId = 1008;
constexpr int kBuyViewButtons = 7;
constexpr int kBuyViewLinesPerPage = 7;

struct GrUserBuyViewData {
    int32_t id = 0;
    VIDEO background;
    bool backgroundLoaded = false;
    OwnGoodsEntry own[kOwnGoodsCapacity] = {};
    int32_t ownCount = 0;
    HWND buttons[kBuyViewButtons] = {};
    ShopListSelection goods{}, mine{};
    int32_t goodsPage = 0, ownPage = 0;
    int32_t kind = 0;
    bool weapons = false;
    char text[kThingTextLength] = {};  // the description or what the last sale did
};

// The sell view's buttons.
constexpr int kSellButtonId = 1002;
constexpr int kSellUpId = 1004;
constexpr int kSellDownId = 1005;
constexpr int kSellViewButtons = 3;
constexpr int kSellViewLinesPerPage = 8;
constexpr int kSellViewOpeningSteps = 3;

struct GrUserSellViewData {
    int32_t id = 0;
    VIDEO opening[kSellViewOpeningSteps];  // the book's three pictures; the last is the background
    VIDEO saved;                           // what lay under the window before the first opening
    bool savedCaptured = false;
    OwnGoodsEntry own[kOwnGoodsCapacity] = {};
    int32_t ownCount = 0;
    HWND buttons[kSellViewButtons] = {};
    int32_t page = 0;
    ShopListSelection list{-1, -1};
    int32_t step = 0;  // opening picture shown next, 0 to 2
    bool weapons = false;
};
