// ListMapFiles over the file listing, and ResaveAllMaps.
#include "world/win32/map_file_listing.h"

#include <cstdio>

#include "world/map_file_names.h"
#include "world/map_world.h"
#include "world/stage.h"
#include "world/win32/editor_message_box.h"
#include "world/win32/file_list.h"

namespace {
// Found names before the ones that do not fit are left out.
constexpr int kListedMapFiles = 256;
char g_foundNames[kListedMapFiles][kListedNameSize];
}  // namespace

void ListMapFiles(const char* folder) {
    ClearMapFileNames();
    const int found = ListFiles(folder, "*.map", g_foundNames, kListedMapFiles);
    for (int i = 0; i < found && g_mapFileNames.count < kMaxMapFileNames; ++i) AddMapFileName(g_foundNames[i]);
}

void ResaveAllMaps(HWND owner) {
    if (!AskEditorYesNo(owner, "開始重新儲存MAPFILE")) return;
    ListMapFiles(g_mapFolder);
    for (int i = 0; i < g_mapFileNames.count; ++i) {
        char path[MAX_PATH];
        const int n = std::snprintf(path, sizeof path, "%s\\%s", g_mapFolder, g_mapFileNames.names[i]);
        if (n < 0 || size_t(n) >= sizeof path) continue;
        // A map that cannot be read is not written back over.
        if (g_mapWorld.LoadMap(path)) (void)g_mapWorld.RebuildAndSaveMap();
    }
    EditorMessageBox(owner, "儲存完畢", MB_OK);
}
