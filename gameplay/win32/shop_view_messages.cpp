// The messages both shop views answer alike.
#include <windows.h>

#include "common/grcmctrl.h"
#include "gameplay/win32/shop_views.h"

// result is 0 unless the message sets it. Only WM_BUTTON_GETMOUSE returns 1. Destruction and
// scrolling are swallowed. The focus messages invalidate but never reach DefWindowProcA.
bool HandleShopViewMessage(HWND wnd, UINT msg, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_BUTTON_GETMOUSE:  // accepted, nothing to do
        result = 1;
        return true;
    case WM_DESTROY:
    case WM_VSCROLL:
        return true;
    case WM_KILLFOCUS:
        if (GetCapture() == wnd) ReleaseCapture();
        InvalidateRect(wnd, nullptr, FALSE);
        return true;
    case WM_SETFOCUS:
        InvalidateRect(wnd, nullptr, FALSE);
        return true;
    default:
        return false;
    }
}
