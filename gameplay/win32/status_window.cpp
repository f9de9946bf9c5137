// GrStatusWindow: painting the member's values, the "+" buttons with their hold, the two close
// buttons and the portrait click that shows the next member.
#include "gameplay/win32/status_window.h"

#include <windowsx.h>

#include <cstdio>

#include "base/interval_clock.h"
#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "gameplay/party.h"
#include "gameplay/party_stats.h"
#include "gameplay/tables_records.h"
#include "media/win32/display_present.h"
#include "media/win32/text_window.h"
#include "world/app_globals.h"

namespace {

// The window is redrawn whenever its size changes.
constexpr UINT kGrStatusWindowClassStyle = CS_HREDRAW | CS_VREDRAW;
constexpr int kKeyedBlit = 1;
constexpr int kPortraitWidth = 80, kPortraitHeight = 100, kPortraitsPerRow = 8;
// The click test counts both edges, so x and y from 14 to 106 and 14 to 116 hit the portrait.
constexpr RECT kPortraitArea{14, 14, 106, 116};  // both edges inside
// The y of each "+" button matches the row of the value it raises in OnPaint.
constexpr int kPlusY[kStatusPointKinds] = {193, 219, 245, 271};

HWND CreateButton(HWND wnd, const char* picture, int style, int x, int y, int w, int h, int id) {
    return CreatePictureButton(wnd, picture, style, x, y, w, h, id, true);
}

// The close buttons are not kept. They are found again only through the ids in WM_COMMAND.
bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* screen = GR_CREATE_STATE(GrStatusWindowData, wnd);
    if (!screen) return false;
    screen->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    screen->background.LoadFile("介面\\STATUS.vd");
    for (int kind = 0; kind < kStatusPointKinds; ++kind)
        screen->plus[kind] = CreateButton(wnd, "介面\\bt-11.vd", 1, 126, kPlusY[kind], 17, 16, kStatusPlusFirstId + kind);
    CreateButton(wnd, "介面\\bt-13.vd", 0, 16, 392, 50, 21, kStatusKeepId);
    CreateButton(wnd, "介面\\bt-14.vd", 0, 96, 392, 50, 21, kStatusUndoId);
    return true;
}

// The member shown, or null when the party has no such slot.
CharacterRecord* Shown(const GrStatusWindowData& screen) {
    // member may lie outside a smaller party. Every caller goes through this check before indexing
    // the records.
    if (screen.member < 0 || screen.member >= PartyCount()) return nullptr;
    return &g_partyRecords[screen.member];
}

// Formats at most two integers into a 64-byte line. b is passed even when the format uses only a.
void Text(HWND wnd, HDC dc, int x, int y, const char* format, int a, int b = 0) {
    char line[64];
    std::snprintf(line, sizeof line, format, a, b);
    DrawTextInWindow(wnd, dc, x, y, line, 0, 0);
}

void OnPaint(HWND wnd, GrStatusWindowData& screen) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT r = ps.rcPaint;
    if (IsRectEmpty(&r)) GetClientRect(wnd, &r);
    WindowBlit(wnd, dc, &screen.background, r.left, r.top, r.left, r.top, r.right, r.bottom, kKeyedBlit);
    if (const CharacterRecord* m = Shown(screen)) {
        // g_partyOrder maps the party slot to the character number that picks the portrait.
        // Out-of-range numbers draw no portrait.
        int h = g_partyOrder[screen.member];
        if (h >= 0 && h < kCharacterCapacity) {
            // The portrait sheet holds eight portraits of 80 by 100 a row. For example, character
            // 10 takes column 2 and row 1, giving left 160 and top 100, drawn at (32, 22).
            int left = h % kPortraitsPerRow * kPortraitWidth, top = h / kPortraitsPerRow * kPortraitHeight;
            WindowBlit(wnd, dc, &g_portraitSheet, 32, 22, left, top, left + kPortraitWidth, top + kPortraitHeight,
                       kKeyedBlit);
        }
        for (int kind = 0; kind < kStatusPointKinds; ++kind)
            ShowWindow(screen.plus[kind], StatusPointCost(*m, kind) <= m->exp ? SW_SHOW : SW_HIDE);
        DrawTextInWindow(wnd, dc, 40, 132, m->name, 0, 0);
        Text(wnd, dc, 75, 162, "%3d", m->exp);
        Text(wnd, dc, 50, 193, "%4d/%4d", m->level, m->maxLevel);
        Text(wnd, dc, 50, 219, "%4d/%4d", m->hpCap, m->maxHp);
        Text(wnd, dc, 50, 245, "%4d/%4d", m->power, m->maxPower);
        Text(wnd, dc, 50, 271, "%4d/%4d", m->mpCap, m->maxMp);
        Text(wnd, dc, 72, 315, "%6d", m->attackMin);
        Text(wnd, dc, 72, 340, "%6d", m->defenceValue);
    }
    EndPaint(wnd, &ps);
}

void Step(HWND wnd, GrStatusWindowData& screen, int kind) {
    CharacterRecord* m = Shown(screen);
    // The point is taken only if TakeStatusPoint allows it. The spend is recorded in the shown
    // member's own undo record.
    if (!m || !TakeStatusPoint(*m, kind, screen.undo[screen.member])) return;
    // Only a level point changes the derived party values, so only it recomputes them here.
    if (kind == kLevelPoint) RecomputePartyStats();
    InvalidateRect(wnd, nullptr, FALSE);
}

// Closes the screen: the points stay (keep) or are given back to every member (undo).
void Close(HWND wnd, GrStatusWindowData& screen, int button, HWND from) {
    for (int slot = 0; slot < kPartyCapacity; ++slot) {
        // Undo applies only to slots the party now fills. Every record, filled or not, is then
        // cleared, so the next opening starts with nothing to undo.
        if (button == kStatusUndoId && slot < PartyCount()) UndoStatusPoints(g_partyRecords[slot], screen.undo[slot]);
        screen.undo[slot] = StatusUndo{};
    }
    // Recomputed on both keep and undo, so the derived values follow whatever points remain.
    RecomputePartyStats();
    HWND parent = GetParent(wnd);
    ShowWindow(wnd, SW_HIDE);
    SendMessageA(parent, GRN_CLOSED, WPARAM(button), reinterpret_cast<LPARAM>(from));
    SetFocus(parent);
}

void OnCommand(HWND wnd, GrStatusWindowData& screen, WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    HWND from = reinterpret_cast<HWND>(lParam);
    // "+" ids are consecutive from kStatusPlusFirstId. id 1002, for example, gives kind 2, the
    // power button.
    int kind = id - kStatusPlusFirstId;
    bool plus = kind >= 0 && kind < kStatusPointKinds;
    switch (HIWORD(wParam)) {
    case GBN_PRESSED:
        // Held presses step only when the hold reports true for the current clock time. The other
        // buttons also feed the hold but never step.
        if (screen.hold.Press(ProcessClockMs()) && plus) Step(wnd, screen, kind);
        break;
    case GBN_CLICKED:
        // The click ends the hold and steps once more itself.
        screen.hold.End();
        if (plus) {
            Step(wnd, screen, kind);
        } else if (id == kStatusKeepId || id == kStatusUndoId) {
            Close(wnd, screen, id, from);
        }
        break;
    case GBN_RELEASED:
        screen.hold.End();  // released off the button: the hold is over
        break;
    case GBN_DRAGGED:
        if (GetCapture() != from) screen.hold.End();  // slid off: no release will come
        break;
    default:
        break;
    }
}

void OnClick(HWND wnd, GrStatusWindowData& screen, int x, int y) {
    bool onPortrait = x >= kPortraitArea.left && x <= kPortraitArea.right && y >= kPortraitArea.top &&
                      y <= kPortraitArea.bottom;
    // Clicks off the portrait do nothing, and so does an empty party, which also avoids a modulo
    // by zero.
    if (!onPortrait || PartyCount() <= 0) return;
    // Cycles to the next member and wraps. In a three-member party, slot 2 goes back to 0.
    screen.member = (screen.member + 1) % PartyCount();
    InvalidateRect(wnd, nullptr, FALSE);
}

// WM_DESTROY returns 0 here instead of reaching DefWindowProcA. The focus messages invalidate
// without erasing, and losing focus first lets go of a capture this window holds.
LRESULT HandleMessage(HWND wnd, GrStatusWindowData& screen, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        return 0;
    case WM_PAINT:
        OnPaint(wnd, screen);
        return 0;
    case WM_COMMAND:
        OnCommand(wnd, screen, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnClick(wnd, screen, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        if (GetCapture() == wnd) ReleaseCapture();
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterGrStatusWindow(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrStatusWindowClass, kGrStatusWindowClassStyle, GrStatusWindowWndProc);
}

void UnregisterGrStatusWindow(HINSTANCE instance) { UnregisterClassA(kGrStatusWindowClass, instance); }

LRESULT CALLBACK GrStatusWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RunGrWindowProc<GrStatusWindowData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
