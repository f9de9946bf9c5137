// The map-file dialog.
#include "editor/win32/map_file_dialog.h"

#include <cstdio>

#include "base/big5.h"
#include "editor/map_object_tables.h"
#include "editor/win32/editor_dialog.h"
#include "editor/win32/map_object_panel.h"
#include "editor/win32/object_dialogs.h"
#include "world/editor_input.h"
#include "world/editor_state.h"
#include "world/map_file_names.h"
#include "world/map_world.h"
#include "world/map_world_links.h"
#include "world/stage.h"
#include "world/win32/main_window.h"
#include "world/win32/map_file_listing.h"

namespace {
enum : int { kFolder = 1095, kMaps = 1089, kLoad = 1094, kSave = 1088, kQuit = 1085 };

HWND g_mapFileWnd = nullptr;
}  // namespace

void ShowMapFolder(HWND dialog, int folderEdit, int mapCombo) {
    ListMapFiles(g_mapFolder);
    SendDlgItemMessageA(dialog, mapCombo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < g_mapFileNames.count; ++i)
        SendDlgItemMessageA(dialog, mapCombo, CB_ADDSTRING, 0, LPARAM(g_mapFileNames.names[i]));
    ShowLoadedMapName(dialog, folderEdit, mapCombo);
}

void ShowLoadedMapName(HWND dialog, int folderEdit, int mapCombo) {
    char folder[kMapFolderSize], name[kMapPathSize];
    SplitMapPath(folder, sizeof folder, name, sizeof name);
    SetDlgItemTextA(dialog, folderEdit, folder);
    char file[kMapPathSize + 8];
    std::snprintf(file, sizeof file, "%s.map", name);
    // The list as the combo holds it, which a listing since may have changed.
    int chosen = -1;
    const int count = int(SendDlgItemMessageA(dialog, mapCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count && chosen < 0; ++i) {
        char item[kMapFileNameSize] = {};
        if (SendDlgItemMessageA(dialog, mapCombo, CB_GETLBTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof item)) continue;
        SendDlgItemMessageA(dialog, mapCombo, CB_GETLBTEXT, WPARAM(i), LPARAM(item));
        if (Big5EqualNoCase(item, file)) chosen = i;
    }
    SendDlgItemMessageA(dialog, mapCombo, CB_SETCURSEL, WPARAM(chosen), 0);
}

bool LoadChosenMap(HWND dialog, int mapCombo) {
    const int chosen = ComboSelection(dialog, mapCombo, g_mapFileNames.count);
    if (chosen < 0) return false;
    // The load drops the old map's selection and ends its object tool; its dialog goes with it.
    CloseMapObjectDialog(nullptr);
    char path[kMapFolderSize + kMapFileNameSize + 2];
    std::snprintf(path, sizeof path, "%s\\%s", g_mapFolder, g_mapFileNames.names[chosen]);
    g_mapWorld.LoadMap(path);
    g_mapWorld.CenterView(0, 0);
    g_mapWorld.GetViewCell(g_editViewX, g_editViewY);
    g_mapWorld.ShowAllNpcs();
    return true;
}

void AskAndSaveMap(HWND dialog) {
    // The question names the file the map is written to: the one it was loaded from.
    char question[sizeof g_mapPath + 16];
    std::snprintf(question, sizeof question, "儲存%s", g_mapPath);
    // The write may end well after the answer; a refused or failed one shows its error box instead.
    if (EditorAsk(dialog, question) && g_mapWorld.SaveMap()) EditorMessage(dialog, "儲存完畢");
}

INT_PTR CALLBACK MapFileDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case EDM_FILL: ShowMapFolder(dialog, kFolder, kMaps); return TRUE;
        case EDM_REFRESH: InvalidateRect(dialog, nullptr, TRUE); return TRUE;
        case EDM_STORE: return TRUE;
        case WM_DESTROY:
            if (g_mapFileWnd == dialog) g_mapFileWnd = nullptr;
            return FALSE;
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) return FALSE;
            switch (LOWORD(wParam)) {
                case kLoad:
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
    if (g_mapFileWnd) return;
    SetMapLoadedListener(ShowLoadedMapInEditor);
    ReadMapObjectTables();
    g_mapFileWnd = CreateEditorDialog(instance, 111, owner, MapFileDlgProc);
    if (!g_mapFileWnd) return;
    SendMessageA(g_mapFileWnd, EDM_FILL, 0, 0);
    ShowWindow(g_mapFileWnd, SW_SHOWNOACTIVATE);
    if (g_mainWnd) SendMessageA(g_mainWnd, EDN_TILETOOL, 0, 0);
}

HWND MapFileDialogWindow() { return g_mapFileWnd; }

void RefreshPanelIfMapDialog() {
    if (g_mapFileWnd) RefreshMapObjectPanel();
}

void ShowLoadedMapInEditor(const MapWorld& world) {
    if (&world != &g_mapWorld) return;
    ShowLoadedMapInPanel();
    if (!g_mapFileWnd) return;
    ShowLoadedMapName(g_mapFileWnd, kFolder, kMaps);
    InvalidateRect(g_mapFileWnd, nullptr, TRUE);
}
