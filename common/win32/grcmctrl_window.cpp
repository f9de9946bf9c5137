// GrWindow: a picture panel that hands its buttons' clicks on to its parent.
#include <windows.h>

#include <cstdint>

#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "media/video.h"
#include "media/win32/display_present.h"

namespace {

constexpr UINT kGrWindowClassStyle = CS_HREDRAW | CS_VREDRAW;
constexpr int kKeyedBlit = 1;

bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* panel = GR_CREATE_STATE(GrWindowData, wnd);
    if (!panel) return false;
    panel->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    const char* picture = static_cast<const char*>(cs.lpCreateParams);
    panel->picture.LoadFile(picture ? picture : "");
    return true;
}

// Copies the part of the picture under the update rectangle to the same place.
void OnPaint(HWND wnd, const GrWindowData& panel) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT r = ps.rcPaint;
    if (IsRectEmpty(&r)) GetClientRect(wnd, &r);
    WindowBlit(wnd, dc, &panel.picture, r.left, r.top, r.left, r.top, r.right, r.bottom, kKeyedBlit);
    EndPaint(wnd, &ps);
}

LRESULT HandleMessage(HWND wnd, GrWindowData& panel, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        return 0;
    case WM_PAINT:
        OnPaint(wnd, panel);
        return 0;
    case WM_COMMAND: {
        if (HIWORD(wParam) != GBN_CLICKED) return 0;
        // The parent leaves the menu on GRN_CLOSED before it acts on the command.
        HWND parent = GetParent(wnd);
        WPARAM id = LOWORD(wParam);
        SendMessageA(parent, GRN_CLOSED, id, lParam);
        SendMessageA(parent, WM_COMMAND, id, lParam);
        return 0;
    }
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterGrWindow(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrWindowClass, kGrWindowClassStyle, GrWindowWndProc);
}

void UnregisterGrWindow(HINSTANCE instance) { UnregisterClassA(kGrWindowClass, instance); }

LRESULT CALLBACK GrWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RunGrWindowProc<GrWindowData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
