// The title screen, the in-game menu and its screens, the battle windows and the result lines.
#include "world/win32/game_screens.h"

#include <windows.h>

#include "common/mesgbox.h"
#include "gameplay/inventory.h"
#include "gameplay/rewards.h"
#include "gameplay/win32/game_windows.h"
#include "gameplay/win32/save_window.h"
#include "media/video.h"
#include "world/app_globals.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/win32/main_window.h"
#include "world/win32/world_surface_ddraw.h"

namespace {
void ShowAndInvalidate(HWND window) {
    ShowWindow(window, SW_SHOW);
    InvalidateRect(window, nullptr, FALSE);
}

// The menu is hidden before its screen is shown. The state stays GS_MENU while the screen is open.
void OpenScreen(HWND screen) {
    ShowWindow(g_menuWnd, SW_HIDE);
    ShowAndInvalidate(screen);
    g_gameState = GS_MENU;
}

// The number of result lines that can be shown: the count, capped by the table's 15 lines.
int ShowableResultLines() {
    // The capacity comes from the array's size, so a larger count is clipped. A negative count
    // gives a negative limit that no index passes.
    const int capacity = int(sizeof g_resultLines / sizeof g_resultLines[0]);
    return g_resultLineCount < capacity ? g_resultLineCount : capacity;
}
}  // namespace

void CaptureWorldScreen() {
    // The flag is cleared after saving, so a second call keeps the first saved screen until
    // ControlPlayer paints and sets the flag again.
    if (!g_worldDirty) return;
    g_worldDirty = 0;
    g_mapWorld.SaveScreen(BackWorldSurface());
}

void MakeSaveThumbnail() {
    g_saveThumbnail.Create(192, 143);
    g_mapWorld.MakeThumbnail(BackWorldSurface(), &g_saveThumbnail);
}

void ShowTitleScreen() {
    ShowAndInvalidate(g_titleWnd);
    g_gameState = GS_MENU;
}

void OpenGameMenu() {
    // The capture runs first, while the back surface still holds the world frame the thumbnail is
    // scaled from.
    CaptureWorldScreen();
    MakeSaveThumbnail();
    ShowAndInvalidate(g_menuWnd);
    g_gameState = GS_MENU;
}

void OpenItemWindow() {
    // Pending items are retried before the item window is shown, so it opens with their outcome.
    RetryPendingThings();
    OpenScreen(g_thingWnd);
}

void OpenStatusWindow() { OpenScreen(g_statusWnd); }

void OpenSaveWindow(int mode) {
    ShowWindow(g_menuWnd, SW_HIDE);
    ShowWindow(g_saveWnd, SW_SHOW);
    // The mode message is sent before invalidating, so the first paint already has the save or
    // load mode.
    SendMessageA(g_saveWnd, mode == 0 ? GSM_SAVEMODE : GSM_LOADMODE, 0, 0);
    InvalidateRect(g_saveWnd, nullptr, FALSE);
    g_gameState = GS_MENU;
}

void OpenSystemWindow() { OpenScreen(g_systemWnd); }

void CloseGameMenu() {
    // SetDirty makes the next paint redraw the whole world, and g_presentPending asks WorldTick to
    // present on its next tick.
    g_mapWorld.SetDirty();
    ShowWindow(g_menuWnd, SW_HIDE);
    SetFocus(g_mainWnd);
    g_presentPending = 1;
    g_gameState = GS_WALK;
    g_activeMessageWindow = 0;
}

void HideBattleWindows() {
    ShowWindow(g_fightWnd, SW_HIDE);
    ShowWindow(g_userWindows[4], SW_HIDE);
    ShowWindow(g_userWindows[5], SW_HIDE);
}

int ShowNextResultLine(int window) {
    // An index outside the shown range returns 0 before any window is touched. Example: with 3
    // lines and an index of 3, nothing happens.
    if (g_resultLineIndex < 0 || g_resultLineIndex >= ShowableResultLines()) return 0;
    // -1 reuses the box of the previous call. The chosen number becomes the active one, so later
    // -1 calls continue in the same box.
    int n = window == -1 ? g_activeMessageWindow : window;
    if (!IsMessageWindowNumber(n)) return 0;
    g_activeMessageWindow = n;
    HWND box = g_userWindows[n];
    SendMessageA(box, WM_MSGBOX_SETPORTRAIT, 0, LPARAM(""));
    SendMessageA(box, WM_MSGBOX_SETTEXT, 0, LPARAM(g_resultLines[g_resultLineIndex]));
    ShowAndInvalidate(box);
    RECT frame;
    // The cursor is placed 32 pixels inside the box's bottom-right corner.
    if (GetWindowRect(box, &frame)) SetCursorPos(frame.right - 32, frame.bottom - 32);
    ++g_resultLineIndex;
    return 1;
}
