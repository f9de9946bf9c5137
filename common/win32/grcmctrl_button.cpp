// GrButton: a picture push button that follows the pointer through the mouse capture, repeats
// while held and tells its parent with GBN_ notifications.
#include <windows.h>
#include <windowsx.h>

#include <cstdint>

#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "media/video.h"
#include "media/win32/display_present.h"

namespace {

constexpr UINT kGrButtonClassStyle = 0x0400;

// Sends a GBN_ code to the parent. The parent may hide or destroy the button while it handles
// it, so callers touch nothing of the button afterwards.
void Notify(HWND wnd, int id, int code) {
    SendMessageA(GetParent(wnd), WM_COMMAND, MAKEWPARAM(id & 0xFFFF, code), reinterpret_cast<LPARAM>(wnd));
}

// Shows frame and repaints when it changed; true when it changed.
bool SetVisualFrame(HWND wnd, GrButtonData& button, int frame) {
    if (button.visualFrame == frame) return false;
    button.visualFrame = uint8_t(frame);
    InvalidateRect(wnd, nullptr, FALSE);
    return true;
}

// Inside the client rectangle, both edges included.
bool IsInside(HWND wnd, int x, int y) {
    RECT rc;
    GetClientRect(wnd, &rc);
    return x >= rc.left && x <= rc.right && y >= rc.top && y <= rc.bottom;
}

bool HoldsCapture(HWND wnd) { return GetCapture() == wnd; }

int RestingFrame(const GrButtonData& button) { return button.layout.hover ? kGrButtonHover : kGrButtonNormal; }

bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* button = GR_CREATE_STATE(GrButtonData, wnd);
    if (!button) return false;
    GrButtonCreateInfo info{};
    if (cs.lpCreateParams) info = *static_cast<const GrButtonCreateInfo*>(cs.lpCreateParams);
    info.imageFile[sizeof info.imageFile - 1] = 0;

    button->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    button->visualFrame = kGrButtonNormal;
    button->timer = SetTimer(wnd, kGrButtonTimerId, kGrButtonRepeatMs, nullptr);
    if (info.imageFile[0]) {
        button->image.LoadFile(info.imageFile);
    } else if (info.sharedImage) {
        const VIDEO& shared = *info.sharedImage;
        button->image.CreateFromRect(shared, 0, 0, shared.GetWidth(), shared.GetHeight());
    }
    button->layout = MakeGrButtonLayout(info.style, button->image.GetWidth(), button->image.GetHeight());
    return true;
}

void OnMouseMove(HWND wnd, GrButtonData& button, WPARAM keys, int x, int y) {
    if (!HoldsCapture(wnd)) {
        // The capture tells the button when the pointer leaves it.
        SetVisualFrame(wnd, button, RestingFrame(button));
        SetCapture(wnd);
        return;
    }
    button.lastMouseX = x;
    button.lastMouseY = y;
    bool inside = IsInside(wnd, x, y);
    if (keys == MK_LBUTTON) {
        if (inside) {
            SetVisualFrame(wnd, button, kGrButtonPressed);
        } else {
            SetVisualFrame(wnd, button, kGrButtonNormal);
            ReleaseCapture();
        }
        Notify(wnd, button.id, GBN_DRAGGED);
        return;
    }
    if (inside) {
        SetVisualFrame(wnd, button, RestingFrame(button));
    } else {
        SetVisualFrame(wnd, button, kGrButtonNormal);
        ReleaseCapture();
    }
}

void OnPaint(HWND wnd, const GrButtonData& button) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    GrFrameRect r = GrButtonFrameRect(button.layout, button.visualFrame);
    WindowBlit(wnd, dc, &button.image, 0, 0, r.left, r.top, r.right, r.bottom, button.layout.blitMode);
    EndPaint(wnd, &ps);
}

LRESULT HandleMessage(HWND wnd, GrButtonData& button, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        KillTimer(wnd, button.timer);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        if (HoldsCapture(wnd)) ReleaseCapture();
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        OnPaint(wnd, button);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) Notify(wnd, button.id, GBN_RELEASED);
        return 0;
    case WM_TIMER:
        if (button.visualFrame == kGrButtonPressed) Notify(wnd, button.id, GBN_PRESSED);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wnd, button, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        if (!HoldsCapture(wnd)) return 0;  // the pointer has not come over the button yet
        if (SetVisualFrame(wnd, button, kGrButtonPressed)) SetFocus(wnd);
        Notify(wnd, button.id, GBN_PRESSED);
        return 0;
    case WM_LBUTTONUP: {
        if (!HoldsCapture(wnd)) return 0;
        int id = button.id;
        bool inside = IsInside(wnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ReleaseCapture();  // WM_CAPTURECHANGED shows the normal frame before the notification
        Notify(wnd, id, inside ? GBN_CLICKED : GBN_RELEASED);
        return 0;
    }
    case WM_CAPTURECHANGED:
        SetVisualFrame(wnd, button, kGrButtonNormal);
        return 0;
    case WM_BUTTON_GETMOUSE:
        // The last position is written whether or not the capture is still held: a drag that
        // just left the button reports where it left.
        if (lParam) {
            auto* out = reinterpret_cast<int32_t*>(lParam);
            out[0] = button.lastMouseX;
            out[1] = button.lastMouseY;
        }
        return 1;
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterGrButton(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrButtonClass, kGrButtonClassStyle, GrButtonWndProc);
}

void UnregisterGrButton(HINSTANCE instance) { UnregisterClassA(kGrButtonClass, instance); }

HWND CreatePictureButton(HWND parent, const char* picture, int style, int x, int y, int w, int h, int id,
                         bool visible) {
    GrButtonCreateInfo info{};
    info.style = uint8_t(style);
    lstrcpynA(info.imageFile, picture, sizeof info.imageFile);
    return CreateWindowExA(0, kGrButtonClass, "", WS_CHILD | (visible ? WS_VISIBLE : 0), x, y, w, h, parent,
                           reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), &info);
}

LRESULT CALLBACK GrButtonWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RunGrWindowProc<GrButtonData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
