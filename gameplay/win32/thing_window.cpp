// GrThingWindow: painting the member, the bag or grid and the thing in the hand, and the mouse,
// page, close and scroll handling around the drag rules.
#include "gameplay/win32/thing_window.h"

#include <windowsx.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/grcmctrl.h"
#include "common/grscroll.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "gameplay/inventory.h"
#include "gameplay/item_use.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/rewards.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/thing_screen_texts.h"
#include "gameplay/thing_texts.h"
#include "media/win32/display_present.h"
#include "media/win32/text_window.h"
#include "world/game_state.h"
#include "world/win32/main_window.h"

namespace {

constexpr UINT kGrThingWindowClassStyle = CS_HREDRAW | CS_VREDRAW;
// The blit mode used for every picture in this window.
constexpr int kKeyedBlit = 1;
// Item and move icons are 30-pixel cells, twenty to a sheet row. Weapon pictures use 60-pixel
// cells, ten to a row.
constexpr int kIconSize = 30, kIconsPerRow = 20;
constexpr int kWeaponCellSize = 60, kWeaponsPerRow = 10;
// The drag image is drawn 15 pixels up and left of the pointer.
constexpr int kDragOffset = 15;
constexpr int kGaugeRampWidth = 104;

// Where the last drag image was drawn, to tell when the pointer moved since.
int g_lastDragX = 0, g_lastDragY = 0;

// The three sheets are loaded once here and read by every paint.
bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* w = GR_CREATE_STATE(GrThingWindowData, wnd);
    if (!w) return false;
    w->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    w->leaderBackground.LoadFile("介面\\thingak.vd");
    w->memberBackground.LoadFile("介面\\thingbk.vd");
    w->itemIcons.LoadSheet("系統\\thing.vd");
    w->weaponIcons.LoadSheet("系統\\weapon.vd");
    w->moveIcons.LoadSheet("系統\\mgcicon.vd");
    // The drag image is one 60-pixel weapon cell, so the largest picture fits in it.
    w->dragImage.Create(kWeaponCellSize, kWeaponCellSize);
    CreatePictureButton(wnd, "介面\\thing-1.vd", 1, 304, 450, 51, 23, kThingCloseId, true);
    CreatePictureButton(wnd, "介面\\thing-2.vd", 1, 307, 370, 48, 21, kThingItemPageId, true);
    CreatePictureButton(wnd, "介面\\thing-3.vd", 1, 307, 397, 48, 20, kThingWeaponPageId, true);
    GrScrollBarCreateInfo bar{};
    bar.orientation = 0;
    lstrcpynA(bar.skinFile, "介面\\scroll.vd", sizeof bar.skinFile);
    // A scroll bar child with orientation 0 and the scroll skin, placed at (240, 318) and 20 by
    // 70. It is given no control id.
    CreateWindowExA(0, kGrScrollBarClass, "", WS_CHILD | WS_VISIBLE, 240, 318, 20, 70, wnd, nullptr, cs.hInstance,
                    &bar);
    return true;
}

// The sheet rectangle of icon (1-based, as the tables keep it) in a sheet of size-pixel cells;
// false for an icon number below 1.
bool IconCell(int icon, int size, int perRow, RECT& cell) {
    if (icon < 1) return false;
    int n = icon - 1;
    // The row and column come from the 0-based number. For example, icon 23 in 30-pixel cells,
    // twenty to a row, gives n 22, column 2 and row 1, so the cell is {60, 30, 90, 60}.
    cell = {n % perRow * size, n / perRow * size, n % perRow * size + size, n / perRow * size + size};
    return true;
}

bool ItemIconCell(int item, RECT& cell) {
    // Out-of-range item numbers and icons below 1 give no cell.
    return item >= 0 && item < kItemCapacity && IconCell(g_items[item].icon, kIconSize, kIconsPerRow, cell);
}

// A weapon's picture: the top left of its sheet cell, as large as its shape.
bool WeaponPictureCell(int w, RECT& cell) {
    if (w < 0 || w >= kWeaponCapacity || !IconCell(g_weapons[w].icon, kWeaponCellSize, kWeaponsPerRow, cell))
        return false;
    // Keeps the cell's top left and trims its size to the shape's picture size.
    ThingRect size = WeaponPictureSize(g_weapons[w].shape);
    cell.right = cell.left + size.width;
    cell.bottom = cell.top + size.height;
    return true;
}

void Blit(HWND wnd, HDC dc, const VIDEO& image, int x, int y, const RECT& from) {
    // from is a sheet rectangle whose right and bottom are passed as edges, not sizes.
    WindowBlit(wnd, dc, &image, x, y, from.left, from.top, from.right, from.bottom, kKeyedBlit);
}

void Text(HWND wnd, HDC dc, int x, int y, const char* text) { DrawTextInWindow(wnd, dc, x, y, text, 0, 0); }

template <class... Args>
void Textf(HWND wnd, HDC dc, int x, int y, const char* format, Args... args) {
    // Lines longer than kThingTextLength are cut off by snprintf.
    char line[kThingTextLength];
    std::snprintf(line, sizeof line, format, args...);
    Text(wnd, dc, x, y, line);
}

// A value that may be negative: shown in the second colour, without its sign.
void SignedValue(HWND wnd, HDC dc, int x, int y, int value) {
    // llabs takes the value as long long, so even the most negative int is shown without overflow.
    if (value < 0)
        Textf(wnd, dc, x, y, "~C1%d~C0", int(std::llabs(value)));
    else
        Textf(wnd, dc, x, y, "%d", value);
}

void PaintEquipment(HWND wnd, HDC dc, const GrThingWindowData& w, const CharacterRecord& m) {
    RECT cell;
    // An equipment entry holds the weapon number plus one. Zero and below mean an empty slot.
    for (int slot = 0; slot < kEquipmentSlots; ++slot)
        if (m.equipment[slot] > 0 && WeaponPictureCell(m.equipment[slot] - 1, cell))
            Blit(wnd, dc, w.weaponIcons, kEquipmentSlotRects[slot].x, kEquipmentSlotRects[slot].y, cell);
}

void PaintMoves(HWND wnd, HDC dc, const GrThingWindowData& w, int h) {
    if (h < 0 || h >= kCharacterCapacity) return;
    // top is the first learned move shown, moved by the scroll bar through OnScroll.
    int count = LearnedMoveTotal(h), top = g_learnedMoveCounts[h].top;
    RECT cell;
    for (int i = 0; i < kMoveGridCells; ++i) {
        int k = top + i;
        // The grid fills until it runs past the learned moves.
        if (k < 0 || k >= count) break;
        // Learned moves are stored as move number plus one. Bad numbers or icons skip the cell but
        // keep its place in the grid.
        int move = g_learnedMoves[h][k] - 1;
        if (move < 0 || move >= kMovesPerCharacter || !IconCell(g_attackMoves[h][move].icon, kIconSize, kIconsPerRow, cell))
            continue;
        Blit(wnd, dc, w.moveIcons, kMoveGridLeft + kThingCellSize * (i % kMoveGridColumns),
             kMoveGridTop + kThingCellSize * (i / kMoveGridColumns), cell);
    }
}

void PaintGrid(HWND wnd, HDC dc, const GrThingWindowData& w) {
    RECT cell;
    for (int n = 0; n < kItemBagSlots; ++n) {
        // Both pages lay the bag out on the same grid, kWeaponGridColumns wide.
        int x = kThingGridLeft + kThingCellSize * (n % kWeaponGridColumns);
        int y = kThingGridTop + kThingCellSize * (n / kWeaponGridColumns);
        if (w.screen.page == kItemPage) {
            // Empty bag slots are left blank. A slot with a count but no icon still shows its
            // count.
            if (BagCount(n) == 0) continue;
            if (ItemIconCell(BagItem(n), cell)) Blit(wnd, dc, w.itemIcons, x, y, cell);
            Textf(wnd, dc, x, y, "%d", BagCount(n));
        } else if ((g_weaponBag[n] & 0xFF) != 0 && (g_weaponBag[n] >> 8 & 0xFF) == 0 &&
                   WeaponPictureCell((g_weaponBag[n] & 0xFF) - 1, cell)) {
            Blit(wnd, dc, w.weaponIcons, x, y, cell);
        }
    }
}

void PaintDescription(HWND wnd, HDC dc, const ThingScreenState& s) {
    ThingDescription d{};
    // The selections are 1-based, and 0 means nothing is selected, so no lines are drawn.
    if (s.page == kItemPage && s.selectedItem > 0 && s.selectedItem <= kItemBagSlots)
        DescribeThingScreenItem(BagItem(s.selectedItem - 1), d);
    else if (s.page == kWeaponPage && s.selectedWeapon > 0)
        DescribeThingScreenWeapon(s.selectedWeapon - 1, d);
    for (int i = 0; i < d.count; ++i) Text(wnd, dc, kThingDescriptionX, d.lines[i].y, d.lines[i].text);
}

void PaintPending(HWND wnd, HDC dc, const ThingScreenState& s) {
    bool items = s.page == kItemPage;
    // Things waiting for room in the bag. The warning shows only for the page being viewed.
    int waiting = items ? g_pendingItemCount : g_pendingWeaponCount;
    if (waiting <= 0) return;
    Textf(wnd, dc, 304, 328, items ? "~C2額外物品數%d~C0" : "~C2額外武器數%d~C0", waiting);
    Text(wnd, dc, 304, 344, items ? "~C1請丟一些物品~C0" : "~C1請丟一些武器~C0");
}

void PaintValues(HWND wnd, HDC dc, const CharacterRecord& m) {
    Textf(wnd, dc, 40, 252, "%4d/%4d", m.mp, m.mpCap);
    Textf(wnd, dc, 54, 286, "%-4d", m.power);
    Textf(wnd, dc, 182, 252, "%4d/%4d", m.hp, m.hpCap);
    Textf(wnd, dc, 184, 286, "%-4d", m.level);
    Textf(wnd, dc, 90, 24, "%d", g_money);
    Text(wnd, dc, 18, 24, FieldName(m.name).c_str());
    Textf(wnd, dc, 202, 24, "%d-%d", m.attackMin, m.attackMax);
    Textf(wnd, dc, 230, 50, "%d", m.defenceValue);
    SignedValue(wnd, dc, 76, 196, m.agilityValue);
    SignedValue(wnd, dc, 76, 224, m.hitChance);
    // The MP and HP gauges are filled over 104 pixels, with widths from ThingGaugeWidth.
    FillGradient(wnd, 14, 272, 14 + ThingGaugeWidth(m.mp, m.mpCap), 279, kGaugeRampWidth);
    FillGradient(wnd, 180, 272, 180 + ThingGaugeWidth(m.hp, m.hpCap), 279, kGaugeRampWidth);
}

void PaintDrag(HWND wnd, HDC dc, GrThingWindowData& w) {
    const ThingScreenState& s = w.screen;
    RECT cell;
    const VIDEO* sheet = &w.itemIcons;
    // For a weapon, the comma expression switches the sheet to the weapon icons before looking up
    // the picture.
    bool found = s.dragKind == kDragItem ? ItemIconCell(BagItem(s.dragged), cell)
                                         : (sheet = &w.weaponIcons, WeaponPictureCell(s.dragged, cell));
    // Cleared every paint, so an item smaller than the cell leaves no trace of the last picture.
    w.dragImage.Clear();
    if (found) w.dragImage.PasteRect(0, 0, *sheet, cell.left, cell.top, cell.right, cell.bottom);
    WindowBlit(wnd, dc, &w.dragImage, w.pointerX - kDragOffset, w.pointerY - kDragOffset, 0, 0, kWeaponCellSize,
               kWeaponCellSize, kKeyedBlit);
}

// Asks the main window to draw its own picture again (the drag image or a thing thrown away left
// marks on it).
void RedrawMainPicture() {
    if (g_mainWnd) InvalidateRect(g_mainWnd, nullptr, FALSE);
    // g_clearScreenPending is set here and cleared by the next paint that does not ask again.
    g_clearScreenPending = 1;
}

void OnPaint(HWND wnd, GrThingWindowData& w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    ThingScreenState& s = w.screen;
    int member = ShownThingMember(s);
    RECT r = ps.rcPaint;
    if (IsRectEmpty(&r)) GetClientRect(wnd, &r);
    // The member background is used for slots above 0. The leader background is used for slot 0
    // and for no member, when member is negative.
    const VIDEO& background = member > 0 ? w.memberBackground : w.leaderBackground;
    WindowBlit(wnd, dc, &background, r.left, r.top, r.left, r.top, r.right, r.bottom, kKeyedBlit);
    if (member >= 0) {
        PaintEquipment(wnd, dc, w, g_partyRecords[member]);
        PaintMoves(wnd, dc, w, g_partyOrder[member]);
    }
    PaintGrid(wnd, dc, w);
    PaintDescription(wnd, dc, s);
    PaintPending(wnd, dc, s);
    if (member >= 0) PaintValues(wnd, dc, g_partyRecords[member]);
    if (s.dragging) PaintDrag(wnd, dc, w);
    // The two message lines are drawn last, over everything else.
    Text(wnd, dc, 24, 422, s.lines.line1);
    Text(wnd, dc, 24, 442, s.lines.line2);
    EndPaint(wnd, &ps);
    // The drag image may have been drawn over the main window's picture: have it redrawn.
    if (s.dragging && (w.pointerX != g_lastDragX || w.pointerY != g_lastDragY)) {
        g_lastDragX = w.pointerX;
        g_lastDragY = w.pointerY;
        RedrawMainPicture();
    } else {
        g_clearScreenPending = 0;
    }
}

void Close(HWND wnd, GrThingWindowData& w, HWND from) {
    // The message lines are emptied so that the next opening starts blank.
    w.screen.lines.line1[0] = w.screen.lines.line2[0] = '\0';
    HWND parent = GetParent(wnd);
    ShowWindow(wnd, SW_HIDE);
    SendMessageA(parent, GRN_CLOSED, kThingCloseId, reinterpret_cast<LPARAM>(from));
    SetFocus(parent);
}

void OnCommand(HWND wnd, GrThingWindowData& w, WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != GBN_CLICKED) return;
    ThingScreenState& s = w.screen;
    switch (LOWORD(wParam)) {
    case kThingCloseId:
        Close(wnd, w, reinterpret_cast<HWND>(lParam));
        return;
    case kThingItemPageId:
        // Each page button acts only from the other page. It clears that page's selection, so the
        // description follows the new page.
        if (s.page != kWeaponPage) return;
        s.page = kItemPage;
        s.selectedWeapon = 0;
        break;
    case kThingWeaponPageId:
        if (s.page != kItemPage) return;
        s.page = kWeaponPage;
        s.selectedItem = 0;
        break;
    default:
        return;
    }
    InvalidateRect(wnd, nullptr, FALSE);
}

// code is the scroll request from LOWORD of WM_VSCROLL. ScrollMoveTop keeps the top within the
// member's learned moves.
void OnScroll(HWND wnd, GrThingWindowData& w, int code) {
    int member = ShownThingMember(w.screen);
    if (member < 0) return;
    // Each character keeps its own move scroll position.
    int h = g_partyOrder[member];
    if (h < 0 || h >= kCharacterCapacity) return;
    g_learnedMoveCounts[h].top = ScrollMoveTop(g_learnedMoveCounts[h].top, code, LearnedMoveTotal(h));
    InvalidateRect(wnd, nullptr, FALSE);
}

void OnPress(HWND wnd, GrThingWindowData& w, int x, int y) {
    // Capture is taken only when a drag starts, so the release comes back here even off the
    // window. Other presses just redraw.
    ThingPress press = ThingPressAt(w.screen, x, y);
    if (press == ThingPress::kNothing) return;
    if (press == ThingPress::kDragStarted) {
        w.pointerX = x;
        w.pointerY = y;
        SetCapture(wnd);
    }
    InvalidateRect(wnd, nullptr, FALSE);
}

void OnRelease(HWND wnd, GrThingWindowData& w, int x, int y) {
    // The drop comes before the capture is let go, so that losing the capture does not put the
    // thing back first.
    ThingDrop drop = ThingDropAt(w.screen, x, y);
    // Letting go of the capture sends WM_CAPTURECHANGED with a null new owner, which reaches
    // OnCaptureLost.
    if (GetCapture() == wnd) ReleaseCapture();
    if (drop == ThingDrop::kNothing) return;
    InvalidateRect(wnd, nullptr, FALSE);
    // A drop that marked the main window also has the main picture redrawn.
    if (drop == ThingDrop::kRedrawMain) RedrawMainPicture();
}

// The capture went elsewhere mid-drag: no release will come, so the thing goes back.
void OnCaptureLost(HWND wnd, GrThingWindowData& w) {
    if (!w.screen.dragging) return;
    PutBackThing(w.screen);
    InvalidateRect(wnd, nullptr, FALSE);
}

LRESULT HandleMessage(HWND wnd, GrThingWindowData& w, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        return 0;
    case WM_PAINT:
        OnPaint(wnd, w);
        return 0;
    case WM_COMMAND:
        OnCommand(wnd, w, wParam, lParam);
        return 0;
    case WM_VSCROLL:
        OnScroll(wnd, w, LOWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnPress(wnd, w, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnRelease(wnd, w, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        // Moves are tracked only while dragging. Each one redraws the window so the drag image
        // follows the pointer.
        if (w.screen.dragging) {
            w.pointerX = GET_X_LPARAM(lParam);
            w.pointerY = GET_Y_LPARAM(lParam);
            InvalidateRect(wnd, nullptr, FALSE);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. Losing it to any other window, or to none,
        // puts the thing back.
        if (reinterpret_cast<HWND>(lParam) != wnd) OnCaptureLost(wnd, w);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus ends any drag. The capture is let go, and a thing still held goes back.
        if (GetCapture() == wnd) ReleaseCapture();
        OnCaptureLost(wnd, w);
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterGrThingWindow(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrThingWindowClass, kGrThingWindowClassStyle, GrThingWindowWndProc);
}

void UnregisterGrThingWindow(HINSTANCE instance) { UnregisterClassA(kGrThingWindowClass, instance); }

// Each message goes through RunGrWindowProc with this window's data type, OnCreate and
// HandleMessage.
LRESULT CALLBACK GrThingWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RunGrWindowProc<GrThingWindowData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
