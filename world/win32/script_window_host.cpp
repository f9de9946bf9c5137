// The script host's window calls, and RunScript against the game.
#include "world/win32/script_window_host.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "common/mesgbox.h"
#include "gameplay/shop_rules.h"
#include "gameplay/win32/game_windows.h"
#include "gameplay/win32/shop_views.h"
#include "world/game_state.h"
#include "world/script_files.h"
#include "world/script_host.h"
#include "world/script_interpreter.h"
#include "world/win32/main_window.h"

namespace {
// Numbers that IsMessageWindowNumber rejects never index g_userWindows and give null, as does an
// empty slot, so every caller below then does nothing.
HWND UserWindow(int window) { return IsMessageWindowNumber(window) ? g_userWindows[window] : nullptr; }

// SendMessageA is synchronous, so the target window has handled the message before the script
// instruction goes on.
void SendUserWindow(int window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HWND target = UserWindow(window)) SendMessageA(target, message, wParam, lParam);
}

// The one host that the free RunScript below hands to the interpreter.
Win32ScriptHost g_scriptHost;
}  // namespace

void Win32ScriptHost::SetMessagePortrait(int window, const char* picture) {
    // The picture pointer travels as the LPARAM and the window number only picks the target.
    SendUserWindow(window, WM_MSGBOX_SETPORTRAIT, 0, reinterpret_cast<LPARAM>(picture));
}

void Win32ScriptHost::SetMessageText(int window, int which, const char* text) {
    SendUserWindow(window, WM_MSGBOX_SETTEXT, WPARAM(which), reinterpret_cast<LPARAM>(text));
}

void Win32ScriptHost::AskYesNo(int window) { SendUserWindow(window, WM_MSGBOX_ASK, 0, 0); }

// Returns g_yesNoAnswer as it stands; nothing here waits for the question sent by AskYesNo to be
// answered.
int Win32ScriptHost::YesNoAnswer() { return g_yesNoAnswer; }

void Win32ScriptHost::ShowUserWindow(int window) {
    if (HWND target = UserWindow(window)) ShowWindow(target, SW_SHOW);
}

void Win32ScriptHost::InvalidateUserWindow(int window) {
    if (HWND target = UserWindow(window)) InvalidateRect(target, nullptr, FALSE);
}

// Puts the cursor 32 pixels left of and above the window's bottom-right corner in screen
// coordinates: a rect ending at (600, 400) gives (568, 368). Nothing moves when the window is
// missing or GetWindowRect fails.
void Win32ScriptHost::MoveCursorToCorner(int window) {
    RECT r;
    HWND target = UserWindow(window);
    if (target && GetWindowRect(target, &r)) SetCursorPos(r.right - 32, r.bottom - 32);
}

// The count is stored unchecked, unlike the slots below.
void Win32ScriptHost::SetShopGoodsCount(int count) { g_shopGoodsCount = count; }

void Win32ScriptHost::SetShopGoods(int slot, int index) {
    // Slots outside 0 to kShopGoodsCapacity - 1 are dropped.
    if (slot >= 0 && slot < kShopGoodsCapacity) g_shopGoods[slot] = index;
}

void Win32ScriptHost::OpenShop(int kind) {
    // The buy view is user window 7; it is opened with the kind first and refreshed after.
    constexpr int kBuyView = 7;
    SendUserWindow(kBuyView, WM_SHOP_OPEN, WPARAM(kind), 0);
    SendUserWindow(kBuyView, WM_SHOP_REFRESH, 0, 0);
}

void Win32ScriptHost::SendMainWindow(unsigned message, int wParam, int lParam) {
    SendMessageA(g_mainWnd, message, WPARAM(wParam), LPARAM(lParam));
}

// Prints, flushes so the line is not lost, then ends the process with status 1; it does not
// return.
void Win32ScriptHost::FailDataError() {
    std::printf("Data Error\n");
    std::fflush(stdout);
    std::exit(1);
}

int RunScript(const ScriptInstruction* record) { return RunScript(g_scriptHost, record); }
