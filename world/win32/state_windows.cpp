// The procedures of the menu state and the result state.
#include <windows.h>

#include "common/grcmctrl.h"
#include "gameplay/win32/game_windows.h"
#include "media/present_screen.h"
#include "world/game_state.h"
#include "world/win32/frame_tick.h"
#include "world/win32/game_screens.h"
#include "world/win32/main_window.h"

namespace {
// Hands a key to the active message window; dropped when none is active.
void ForwardKey(UINT message, WPARAM wParam, LPARAM lParam) {
    // The number is checked before g_userWindows is indexed; an empty slot also drops the key.
    if (!IsMessageWindowNumber(g_activeMessageWindow)) return;
    HWND box = g_userWindows[g_activeMessageWindow];
    if (box) SendMessageA(box, message, wParam, lParam);
}

// MenuTick runs inside the BeginPaint/EndPaint pair. When clearPending is set, a pending clear is
// reset before ClearScreenImage, so each request clears the screen once.
void PaintSavedScreen(HWND window, bool clearPending) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    MenuTick();
    if (clearPending && g_clearScreenPending) {
        g_clearScreenPending = 0;
        ClearScreenImage();
    }
    EndPaint(window, &paint);
}
}  // namespace

LRESULT MenuStateWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Only the menu state honours g_clearScreenPending; the result state paints with false.
        case WM_PAINT: PaintSavedScreen(window, true); break;
        case WM_KEYDOWN: ForwardKey(message, wParam, lParam); break;
        case GRN_CLOSED:
            // The pending clear is dropped because the screen is cleared at once below, and window
            // 0 becomes the active message window.
            g_clearScreenPending = 0;
            g_gameState = GS_WALK;
            g_activeMessageWindow = 0;
            ClearScreenImage();
            break;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT ResultStateWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: PaintSavedScreen(window, false); break;
        case WM_KEYDOWN: ForwardKey(message, wParam, lParam); break;
        case GRN_CLOSED:
            // Passing -1 asks for the next line; while it returns true the game stays in the
            // result state, and only when it returns false does walking resume on a cleared
            // screen.
            if (!ShowNextResultLine(-1)) {
                g_gameState = GS_WALK;
                ClearScreenImage();
            }
            break;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
