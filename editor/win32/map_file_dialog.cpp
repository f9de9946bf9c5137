// The map-file dialog.
#include "editor/win32/map_file_dialog.h"

#include "editor/loaded_map_notifier.h"
#include "editor/map_object_tables.h"
#include "editor/win32/editor_dialog.h"
#include "editor/win32/map_file_controls.h"
#include "world/editor_input.h"
#include "world/win32/main_window.h"

namespace {
enum : int { kFolder = 1095, kMaps = 1089, kLoad = 1094, kSave = 1088, kQuit = 1085 };

// Open-once handle, cleared in WM_DESTROY so that a destroyed dialog can be opened again.
HWND g_mapFileWnd = nullptr;

// Registered with TellOnMapLoad and never removed, so it does nothing while the dialog is closed.
void ShowLoadedMapInDialog() {
    if (!g_mapFileWnd) return;
    ShowLoadedMapName(g_mapFileWnd, kFolder, kMaps);
    InvalidateRect(g_mapFileWnd, nullptr, TRUE);
}
}  // namespace

INT_PTR CALLBACK MapFileDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case EDM_FILL: ShowMapFolder(dialog, kFolder, kMaps); return TRUE;
        // EDM_REFRESH has the same value as EDM_SHOW; here it only repaints.
        case EDM_REFRESH: InvalidateRect(dialog, nullptr, TRUE); return TRUE;
        case EDM_STORE: return TRUE;
        case WM_DESTROY:
            if (g_mapFileWnd == dialog) g_mapFileWnd = nullptr;
            return FALSE;
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) return FALSE;
            switch (LOWORD(wParam)) {
                case kLoad:
                    // LoadChosenMap returns false when no map is chosen, and then nothing is
                    // repainted.
                    if (LoadChosenMap(dialog, kMaps)) SendMessageA(dialog, EDM_REFRESH, 0, 0);
                    return TRUE;
                case kSave: AskAndSaveMap(dialog); return TRUE;
                case kQuit: PostQuitMessage(0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

void OpenMapFileDialog(HINSTANCE instance, HWND owner) {
    // A second opening leaves the existing dialog as it is.
    if (g_mapFileWnd) return;
    // Registered before the dialog is made, so a map loaded while it is open updates it.
    TellOnMapLoad(ShowLoadedMapInDialog);
    ReadMapObjectTables();
    g_mapFileWnd = CreateEditorDialog(instance, 111, owner, MapFileDlgProc);
    if (!g_mapFileWnd) return;
    SendMessageA(g_mapFileWnd, EDM_FILL, 0, 0);
    ShowWindow(g_mapFileWnd, SW_SHOWNOACTIVATE);
    // The main window is told once the dialog is up and showing.
    if (g_mainWnd) SendMessageA(g_mainWnd, EDN_TILETOOL, 0, 0);
}

HWND MapFileDialogWindow() { return g_mapFileWnd; }
