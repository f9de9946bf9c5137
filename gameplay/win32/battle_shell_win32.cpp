// The battle's shell over the game's windows.
#include "gameplay/win32/battle_shell_win32.h"

#include <windows.h>
#include <ddraw.h>

#include <cstdint>

#include "gameplay/fight_messages.h"
#include "gameplay/win32/game_windows.h"
#include "media/text.h"
#include "media/win32/display_present.h"
#include "platform/sound/sound_library.h"
#include "world/app_globals.h"
#include "world/map_world.h"
#include "world/win32/main_window.h"

// The build stops if the battle's own codes for paint, key-down and timer differ from the Windows
// messages.
static_assert(fightmsg::kPaint == WM_PAINT && fightmsg::kKeyDown == WM_KEYDOWN && fightmsg::kTimer == WM_TIMER,
              "window messages of the battle");

namespace {
class GameShell : public BattleShell {
public:
    void ShowMemberInCommandBar(int slot) override {
        // Does nothing before the command bar window exists; the slot travels in wParam.
        if (g_fightWnd) SendMessageA(g_fightWnd, WM_FIGHT_SETMEMBER, WPARAM(slot), 0);
    }
    void RefreshCommandBar() override {
        // FALSE keeps the background from being erased before the next paint.
        if (g_fightWnd) InvalidateRect(g_fightWnd, nullptr, FALSE);
    }
    // The control arrives as an integer; only a non-null window that descends from the command bar
    // counts.
    bool IsCommandBarControl(intptr_t control) override {
        HWND h = reinterpret_cast<HWND>(control);
        return g_fightWnd && h && IsChild(g_fightWnd, h);
    }
    // SendMessageA returns only after the main window has handled the message.
    void SendToMainWindow(unsigned message) override { SendMessageA(g_mainWnd, message, 0, 0); }
    intptr_t DefaultProcedure(HWND__* window, unsigned message, uintptr_t wParam, intptr_t lParam) override {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // BeginPaint and EndPaint validate the dirty region; the picture itself comes from
    // PresentFrame(1).
    void PaintWindow(HWND__* window) override {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        PresentFrame(1);
        EndPaint(window, &ps);
    }
    void QuitProgram(HWND__* window) override {
        g_mapWorld.CloseWalkSound();
        // The driver handle is zeroed after closing so later code sees no driver.
        if (g_digitalDriver) CloseSoundDriver(g_digitalDriver);
        g_digitalDriver = 0;
        KillTimer(window, 1);
        CloseFonts();
        // Posted last, after sound, timer 1 and fonts are closed, so the message loop ends once
        // teardown is done.
        PostQuitMessage(0);
    }
    // Lines are drawn at x 0, 16 pixels apart from top; a missing surface or failed GetDC draws
    // nothing, and the DC is always released after drawing.
    void DrawSurfaceText(IDirectDrawSurface4* surface, const char* const* lines, int count, int top) override {
        HDC dc = nullptr;
        if (!surface || FAILED(surface->GetDC(&dc))) return;
        for (int i = 0; i < count; ++i) TextOutA(dc, 0, top + 16 * i, lines[i], int(lstrlenA(lines[i])));
        surface->ReleaseDC(dc);
    }
};
}  // namespace

BattleShell& GameBattleShell() {
    // Built on the first call; every later call returns the same shell.
    static GameShell shell;
    return shell;
}
