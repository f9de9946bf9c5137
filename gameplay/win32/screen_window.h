// What the save, system and title screens share: the background under the update rectangle, the
// focus messages, and closing back to the parent.
#pragma once
#include <windows.h>

#include "media/video.h"

// Copies the paint's update rectangle (the whole client area when it is empty) of background to
// the same place with the window blit of mode.
void BlitUpdateArea(HWND wnd, HDC dc, const PAINTSTRUCT& ps, const VIDEO& background, int mode);

// WM_SETFOCUS invalidates the window; WM_KILLFOCUS releases the mouse capture when the window
// holds it and invalidates. Both then go on to DefWindowProcA, whose result is returned.
LRESULT HandleScreenFocus(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Hides the screen, sends GRN_CLOSED (button id, button window) to the parent, then followUp
// (button id, button window) unless it is 0, and gives the parent the focus.
void CloseScreen(HWND wnd, int button, HWND from, UINT followUp = 0);

// Hides the screen and sends MWM_TITLE (0, 0) to the parent, without GRN_CLOSED.
void LeaveScreenForTitle(HWND wnd);

// What a screen does with its own messages; a null handler does nothing.
template <class T>
struct ScreenHandlers {
    void (*paint)(HWND, T&);
    void (*command)(HWND, T&, WPARAM, LPARAM);
    void (*click)(HWND, T&, int x, int y);  // WM_LBUTTONUP at a client position
};

// WM_DESTROY, WM_PAINT, WM_COMMAND and WM_LBUTTONUP return 0 after their handler; WM_SETFOCUS and
// WM_KILLFOCUS go to HandleScreenFocus; every other message to DefWindowProcA.
template <class T>
LRESULT HandleScreenMessage(HWND wnd, T& screen, UINT msg, WPARAM wParam, LPARAM lParam,
                            const ScreenHandlers<T>& handlers) {
    switch (msg) {
    case WM_DESTROY:
        return 0;
    case WM_PAINT:
        if (handlers.paint) handlers.paint(wnd, screen);
        return 0;
    case WM_COMMAND:
        if (handlers.command) handlers.command(wnd, screen, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (handlers.click) handlers.click(wnd, screen, short(LOWORD(lParam)), short(HIWORD(lParam)));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return HandleScreenFocus(wnd, msg, wParam, lParam);
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}
