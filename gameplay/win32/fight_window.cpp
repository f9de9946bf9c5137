// GrFightWindow: its children, the orders its buttons give, the descriptions its lists select,
// and the paint of the member's values.
#include "gameplay/win32/fight_window.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/grcmctrl.h"
#include "common/gruser_list.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "common/win32/gruser_list_view.h"
#include "gameplay/fight_messages.h"
#include "gameplay/fight_window_lists.h"
#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/tables_records.h"
#include "gameplay/win32/screen_window.h"
#include "media/win32/display_present.h"
#include "media/win32/text_window.h"
#include "world/app_globals.h"

// Both are set by OnCreate and cleared at WM_DESTROY, but only while they are still children of
// the window being destroyed.
HWND g_spellListWnd = nullptr;
HWND g_itemListWnd = nullptr;

namespace {

constexpr UINT kGrFightWindowClassStyle = CS_HREDRAW | CS_VREDRAW;
constexpr int kKeyedBlit = 1;
// Character ch's portrait cell starts at column ch % 8 and row ch / 8; for ch = 10 that is left
// 160, top 100.
constexpr int kPortraitWidth = 80, kPortraitHeight = 100, kPortraitsPerRow = 8;
constexpr POINT kPortraitAt{6, 9};
constexpr POINT kLinesAt{422, 46};
constexpr int kLineHeight = 16;
// The HP and MP bars share a left edge and height and differ only in their top; each number is
// drawn at its bar's top-left corner.
constexpr int kBarLeft = 112, kHpTop = 49, kMpTop = 71, kBarHeight = 8, kGradientSpan = 104;

struct ButtonSpec {
    const char* picture;
    int style, x, y, w, h, id;
};
// The four order buttons sit in a row on the right; the two page buttons flank the move list,
// which runs from x 130 to 490, so back sits at 93 and forward at 490.
constexpr ButtonSpec kButtons[] = {
    {"介面\\戰鬥.vd", 0, 527, 6, 25, 30, FIGHT_BUTTON_ATTACK},
    {"介面\\物品.vd", 0, 581, 6, 25, 30, FIGHT_BUTTON_ITEM},
    {"介面\\休息.vd", 0, 608, 6, 25, 30, FIGHT_BUTTON_REST},
    {"介面\\法術.vd", 0, 554, 6, 25, 30, FIGHT_BUTTON_CAST},
    {"介面\\bt-06.vd", 1, 93, 5, 33, 33, kFightPageBackId},
    {"介面\\bt-07.vd", 1, 490, 5, 33, 33, kFightPageForwardId},
};

struct ListPlace {
    int x, y, w, h, id;
};

// info is taken by value, so the icon strip goes into this copy. The strncpy leaves the last byte
// as the caller's value-initialised zero, which keeps the name terminated. The copy's address is
// the creation parameter and lives through CreateWindowExA. The list is shown only if it was made;
// otherwise the result is null.
HWND CreateList(HWND wnd, const char* strip, const ListPlace& at, GrUserListViewCreateInfo info) {
    std::strncpy(info.iconStrip, strip, sizeof info.iconStrip - 1);
    HWND list = CreateWindowExA(0, kGrUserListViewClass, "", WS_CHILD, at.x, at.y, at.w, at.h, wnd,
                                reinterpret_cast<HMENU>(INT_PTR(at.id)), GetModuleHandleA(nullptr), &info);
    if (list) ShowWindow(list, SW_SHOW);
    return list;
}

// Fails creation when the state cannot be made. A null creation parameter loads the empty name.
// The portraits point at the shared sheet, which CreateUserWindows loads before any window is
// made.
bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* bar = GR_CREATE_STATE(GrFightWindowData, wnd);
    if (!bar) return false;
    bar->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    const char* picture = static_cast<const char*>(cs.lpCreateParams);
    bar->background.LoadFile(picture ? picture : "");
    bar->portraits = &g_portraitSheet;
    for (const ButtonSpec& b : kButtons) CreatePictureButton(wnd, b.picture, b.style, b.x, b.y, b.w, b.h, b.id, true);
    // Cell width and height, gaps, columns, rows, capacity, scroll bars, counts.
    g_spellListWnd = CreateList(wnd, "系統\\mgcicon.vd", {130, 6, 360, 30, kFightMoveListId},
                                {{}, 30, 30, 6, 0, 10, 1, 24, 0, 0});
    // Unlike the move list's single row of ten cells without a bar, the item list shows two rows
    // of six with a vertical bar and holds up to 50 entries.
    g_itemListWnd = CreateList(wnd, "系統\\thing.vd", {206, 45, 211, 80, kFightItemListId},
                               {{}, 30, 30, 3, 3, 6, 2, 50, kGrListVerticalBar, 1});
    return true;
}

// Finds a list by its child id rather than through the globals, so it works for any instance of
// the window.
HWND List(HWND wnd, int id) { return GetDlgItem(wnd, id); }

// The character shown: the party slot's, with the slot put back on 0 when the party shrank
// below it; -1 without a party.
int ShownCharacter(GrFightWindowData& bar) {
    // The reset comes before the empty-party check, so with no party the slot is left at 0 and -1
    // is returned.
    if (bar.slot < 0 || bar.slot >= PartyCount()) bar.slot = 0;
    if (PartyCount() == 0) return -1;
    int ch = g_partyOrder[bar.slot];
    // An order entry outside 0 to kCharacterCapacity - 1 is treated as no character.
    return ch >= 0 && ch < kCharacterCapacity ? ch : -1;
}

// Sets the top and a zero count first, then sends every entry in order; each paint rebuilds both
// lists this way.
void Fill(HWND list, int top, const std::vector<GrUserListEntry>& entries) {
    int32_t pos[2] = {top, 0};  // the count comes from the entries alone: none left, none shown
    SendMessageA(list, WM_LIST_SETPOS, 0, reinterpret_cast<LPARAM>(pos));
    for (const GrUserListEntry& e : entries) SendMessageA(list, WM_LIST_SETITEM, 0, reinterpret_cast<LPARAM>(&e));
}

// With no character the move list gets top 0 and no entries. The item list's top is the one
// OnSelection last read back from it.
void RebuildLists(HWND wnd, GrFightWindowData& bar, int ch) {
    Fill(List(wnd, kFightMoveListId), ch >= 0 ? g_learnedMoveCounts[ch].top : 0,
         ch >= 0 ? BattleMoveEntries(ch) : std::vector<GrUserListEntry>{});
    Fill(List(wnd, kFightItemListId), bar.itemListPos[0], BattleItemEntries());
}

void Number(HWND wnd, HDC dc, int x, int y, int value) {
    // Sixteen bytes hold any 32-bit int in decimal: at most eleven characters plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    DrawTextInWindow(wnd, dc, x, y, text, 0, 0);
}

void OnPaint(HWND wnd, GrFightWindowData& bar) {
    const int ch = ShownCharacter(bar);
    // Lists are refilled before BeginPaint, so their contents follow the party and bag as they are
    // at each paint.
    RebuildLists(wnd, bar, ch);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    BlitUpdateArea(wnd, dc, ps, bar.background, kKeyedBlit);
    if (ch >= 0) {
        int left = ch % kPortraitsPerRow * kPortraitWidth, top = ch / kPortraitsPerRow * kPortraitHeight;
        WindowBlit(wnd, dc, bar.portraits, kPortraitAt.x, kPortraitAt.y, left, top, left + kPortraitWidth,
                   top + kPortraitHeight, kKeyedBlit);
        // Stops at whichever is smaller, the stored count or kThingTextMaxLines.
        for (int i = 0; i < bar.lines.count && i < kThingTextMaxLines; ++i)
            DrawTextInWindow(wnd, dc, kLinesAt.x, kLinesAt.y + kLineHeight * i, bar.lines.lines[i], 0, 0);
        // Indexed by party slot, not by character; ShownCharacter has already pulled the slot back
        // into range.
        const CharacterRecord& m = g_partyRecords[bar.slot];
        FillGradient(wnd, kBarLeft, kHpTop, kBarLeft + FightBarWidth(m.hp, m.hpCap), kHpTop + kBarHeight, kGradientSpan);
        Number(wnd, dc, kBarLeft, kHpTop, m.hp);
        FillGradient(wnd, kBarLeft, kMpTop, kBarLeft + FightBarWidth(m.mp, m.mpCap), kMpTop + kBarHeight, kGradientSpan);
        Number(wnd, dc, kBarLeft, kMpTop, m.mp);
        // Each of the four ailment bits that is set draws its own mark at its own x, on a shared
        // y.
        for (int i = 0; i < 4; ++i)
            if (m.ailments & kFightAilmentBits[i])
                DrawTextInWindow(wnd, dc, kFightAilmentMarkX[i], kFightAilmentMarkY, "中", 0, 0);
    }
    // The bar's own paint ends before the children are redrawn, so their redraw is not clipped by
    // this paint.
    EndPaint(wnd, &ps);
    // The bar's picture covers its children in the composition image: they paint again over it.
    for (HWND child = GetWindow(wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The parent receives the button id in the low word, the detail (bag item or move index) in the
// high word, and the clicked control's handle unchanged in lParam.
void Order(HWND wnd, unsigned message, int id, int detail, LPARAM from) {
    SendMessageA(GetParent(wnd), message, MAKEWPARAM(id, detail), from);
}

void OnCommand(HWND wnd, GrFightWindowData& bar, WPARAM wParam, LPARAM lParam) {
    // Only clicks give orders; any other notification is ignored.
    if (HIWORD(wParam) != GBN_CLICKED) return;
    const int id = LOWORD(wParam);
    switch (id) {
    case FIGHT_BUTTON_ATTACK:
        Order(wnd, WM_FIGHT_ATTACK, id, 0, lParam);
        break;
    case FIGHT_BUTTON_REST:
        Order(wnd, WM_FIGHT_REST, id, 0, lParam);
        break;
    case FIGHT_BUTTON_ITEM: {
        LRESULT slot = SendMessageA(List(wnd, kFightItemListId), WM_LIST_GETSEL, 0, 0);
        // Only a selection inside the bag is sent, translated to its item by BagItem. The bar
        // repaints either way, so the description and lists refresh after use.
        if (slot >= 0 && slot < kItemBagSlots) Order(wnd, WM_FIGHT_USEITEM, id, BagItem(int(slot)), lParam);
        InvalidateRect(wnd, nullptr, TRUE);
        break;
    }
    case FIGHT_BUTTON_CAST: {
        LRESULT move = SendMessageA(List(wnd, kFightMoveListId), WM_LIST_GETSEL, 0, 0);
        // The move is the raw selection index in the move list; a negative result means nothing is
        // selected, and no order is sent.
        if (move >= 0) Order(wnd, WM_FIGHT_CAST, id, int(move), lParam);
        InvalidateRect(wnd, nullptr, TRUE);
        break;
    }
    case kFightPageBackId:
    case kFightPageForwardId: {
        HWND list = List(wnd, kFightMoveListId);
        // Scrolls the move list by a page. Its new top and count are then read back and stored per
        // character, so the Fill at the next paint keeps that page.
        SendMessageA(list, WM_VSCROLL, MAKEWPARAM(id == kFightPageBackId ? SB_PAGEUP : SB_PAGEDOWN, id), 0);
        const int ch = ShownCharacter(bar);
        int32_t pos[2] = {};
        SendMessageA(list, WM_LIST_GETPOS, 0, reinterpret_cast<LPARAM>(pos));
        if (ch >= 0) g_learnedMoveCounts[ch] = {pos[0], pos[1]};
        break;
    }
    default:
        break;
    }
}

// The list's id is in the low word and its selection in the high word. The selection is an
// unsigned 16-bit value, so it is never negative and only the upper bound needs checking.
void OnSelection(HWND wnd, GrFightWindowData& bar, WPARAM wParam) {
    const int value = HIWORD(wParam);
    const int ch = ShownCharacter(bar);
    if (LOWORD(wParam) == kFightMoveListId) {
        // The old description is cleared first, so nothing stale shows when no new text is
        // formatted.
        bar.lines.count = 0;
        if (ch >= 0) FormatMoveText(ch, value, bar.lines);
    } else if (LOWORD(wParam) == kFightItemListId) {
        bar.lines.count = 0;
        if (value < kItemBagSlots) FormatItemText(BagItem(value), bar.lines);
        // Saves the item list's position, because every paint refills the list from itemListPos.
        SendMessageA(List(wnd, kFightItemListId), WM_LIST_GETPOS, 0, reinterpret_cast<LPARAM>(bar.itemListPos));
    } else {
        // Selections from other children neither change the text nor repaint.
        return;
    }
    InvalidateRect(wnd, nullptr, TRUE);
}

LRESULT HandleMessage(HWND wnd, GrFightWindowData& bar, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        // Clears a global only while it still names this window's child, so a list belonging to
        // another command bar is left alone.
        if (g_spellListWnd && IsChild(wnd, g_spellListWnd)) g_spellListWnd = nullptr;
        if (g_itemListWnd && IsChild(wnd, g_itemListWnd)) g_itemListWnd = nullptr;
        return 0;
    case WM_PAINT:
        OnPaint(wnd, bar);
        return 0;
    case WM_COMMAND:
        OnCommand(wnd, bar, wParam, lParam);
        return 0;
    case WM_LIST_SELCHANGE:
        OnSelection(wnd, bar, wParam);
        return 0;
    case WM_FIGHT_SETMEMBER:
        // Not range-checked here; ShownCharacter resets an out-of-range slot to 0 at the next
        // paint. The message then also goes on to DefWindowProcA.
        bar.slot = int32_t(wParam);
        bar.lines.count = 0;
        InvalidateRect(wnd, nullptr, FALSE);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return HandleScreenFocus(wnd, msg, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

}  // namespace

bool RegisterGrFightWindow(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrFightWindowClass, kGrFightWindowClassStyle, GrFightWindowWndProc);
}

void UnregisterGrFightWindow(HINSTANCE instance) { UnregisterClassA(kGrFightWindowClass, instance); }

LRESULT CALLBACK GrFightWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Creation goes to OnCreate and every other message to HandleMessage, with the window's
    // GrFightWindowData.
    return RunGrWindowProc<GrFightWindowData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
