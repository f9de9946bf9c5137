// The script settings and the number dialog: modeless, they hand the keys back to the walking
// state of the main window when they close.
#include "editor/win32/script_settings_dialog.h"

#include "editor/win32/editor_dialog.h"
#include "media/win32/display_present.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/win32/main_window.h"

namespace {
// The control ids of dialogs 103 and 104: the script combo box, the auto-check box and the number
// field.
enum : int { kScripts = 1005, kAutoCheck = 1006, kLevel = 1007 };

// Both dialogs close through here. The dialog is destroyed first, then the main window gets the
// focus when it exists, and the state returns to GS_WALK so keys go to walking again.
void BackToWalking(HWND dialog) {
    DestroyWindow(dialog);
    if (g_mainWnd) SetFocus(g_mainWnd);
    g_gameState = GS_WALK;
}

// Validating the whole dialog stops further WM_PAINT messages for it, and PresentFrame(0) shows
// the composed frame in place of the dialog's own painting.
void Present(HWND dialog) {
    ValidateRect(dialog, nullptr);
    PresentFrame(0);
}
}  // namespace

INT_PTR CALLBACK ScriptSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            CheckDlgButton(dialog, kAutoCheck, g_autoCheck ? BST_CHECKED : BST_UNCHECKED);
            FillScriptNames(dialog, kScripts);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                g_autoCheck = IsDlgButtonChecked(dialog, kAutoCheck) == BST_CHECKED;
                // The selection is bounded by kScriptCount. A negative result leaves g_editScript
                // as it was, while the auto-check switch is stored in any case.
                const int chosen = ComboSelection(dialog, kScripts, kScriptCount);
                if (chosen >= 0) g_editScript = chosen;
            }
            // Only OK and Cancel close the dialog, and Cancel stores nothing. Other commands, such
            // as combo box notifications, get the default handling.
            if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
            BackToWalking(dialog);
            return TRUE;
        case WM_PAINT: Present(dialog); return TRUE;
        default: return FALSE;
    }
}

void OpenScriptSettingsDialog(HINSTANCE instance) {
    HWND dialog = CreateEditorDialog(instance, 103, nullptr, ScriptSettingsDlgProc);
    if (dialog) ShowWindow(dialog, SW_SHOW);
}

INT_PTR CALLBACK LevelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: ShowNumber(dialog, kLevel, g_editLayer, true); return TRUE;
        case WM_COMMAND:
            // The number is read with the same flag it was shown with. Cancel leaves g_editLayer
            // unchanged.
            if (LOWORD(wParam) == IDOK) g_editLayer = ReadNumber(dialog, kLevel, true);
            if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
            BackToWalking(dialog);
            return TRUE;
        case WM_PAINT: Present(dialog); return TRUE;
        default: return FALSE;
    }
}
