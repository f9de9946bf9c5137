// The map folder's controls, the chosen map's load and the current map's save, as the map-file
// dialog and the map-object panel both have them.
#include "editor/win32/map_file_controls.h"

#include <cstdio>

#include "base/big5.h"
#include "editor/win32/editor_dialog.h"
#include "editor/win32/object_dialogs.h"
#include "world/editor_state.h"
#include "world/map_file_names.h"
#include "world/map_world.h"
#include "world/stage.h"
#include "world/win32/map_file_listing.h"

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
