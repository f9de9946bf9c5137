// The procedures of the menu state and the result state.
#include <windows.h>
#include <ddraw.h>

#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "common/win32/mesgbox.h"
#include "editor/win32/map_object_panel.h"
#include "editor/win32/object_dialogs.h"
#include "editor/win32/script_settings_dialog.h"
#include "gameplay/tables_records.h"
#include "gameplay/win32/game_windows.h"
#include "media/present_screen.h"
#include "media/text.h"
#include "media/video.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/win32/frame_tick.h"
#include "world/win32/game_screens.h"
#include "world/win32/main_window.h"

namespace {
// Hands a key to the active message window; dropped when none is active.
void ForwardKey(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsMessageWindowNumber(g_activeMessageWindow)) return;
    HWND box = g_userWindows[g_activeMessageWindow];
    if (box) SendMessageA(box, message, wParam, lParam);
}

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
        case WM_PAINT: PaintSavedScreen(window, true); break;
        case WM_KEYDOWN: ForwardKey(message, wParam, lParam); break;
        case GRN_CLOSED:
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
            if (!ShowNextResultLine(-1)) {
                g_gameState = GS_WALK;
                ClearScreenImage();
            }
            break;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
