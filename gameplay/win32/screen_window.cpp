// The pieces the save, system and title screens share.
#include "gameplay/win32/screen_window.h"

#include "common/grcmctrl.h"
#include "media/win32/display_present.h"
#include "world/game_state.h"

// An empty update rectangle means the whole client area is drawn. The source and destination
// corners are the same, so each part of the background lands where it sits in the window.
void BlitUpdateArea(HWND wnd, HDC dc, const PAINTSTRUCT& ps, const VIDEO& background, int mode) {
    RECT r = ps.rcPaint;
    if (IsRectEmpty(&r)) GetClientRect(wnd, &r);
    WindowBlit(wnd, dc, &background, r.left, r.top, r.left, r.top, r.right, r.bottom, mode);
}

LRESULT HandleScreenFocus(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The mouse capture is let go before the default handling. Both focus messages invalidate
    // without erasing.
    if (msg == WM_KILLFOCUS && GetCapture() == wnd) ReleaseCapture();
    InvalidateRect(wnd, nullptr, FALSE);
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

// The parent gets GRN_CLOSED before followUp, and both sends return before the focus moves back to
// the parent.
void CloseScreen(HWND wnd, int button, HWND from, UINT followUp) {
    HWND parent = GetParent(wnd);
    ShowWindow(wnd, SW_HIDE);
    SendMessageA(parent, GRN_CLOSED, WPARAM(button), reinterpret_cast<LPARAM>(from));
    if (followUp) SendMessageA(parent, followUp, WPARAM(button), reinterpret_cast<LPARAM>(from));
    SetFocus(parent);
}

void LeaveScreenForTitle(HWND wnd) {
    ShowWindow(wnd, SW_HIDE);
    SendMessageA(GetParent(wnd), MWM_TITLE, 0, 0);
}
