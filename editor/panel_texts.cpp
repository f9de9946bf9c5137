// Texts of the map-object panel.
#include "editor/panel_texts.h"

#include <cstdio>
#include <cstring>

#include "base/big5.h"
#include "world/map_file_names.h"
#include "world/map_records.h"
#include "world/script_files.h"

void NewObjectName(const char* rowName, const char* suffix, char (&out)[20]) {
    // A null rowName counts as empty. CopyBig5Field bounds the joined text to out.
    std::string whole = std::string(rowName ? rowName : "") + suffix;
    CopyBig5Field(out, sizeof out, whole.c_str());
}

std::string CellReadout(int event, int x, int y) {
    char text[96];
    // Events are numbered from 1, so event 1 shows script 0. Event 0, a negative event, or one
    // past the clamped script count shows only the coordinates.
    const int scripts = g_scriptCount < kScriptCount ? g_scriptCount : kScriptCount;
    if (event > 0 && event - 1 < scripts) {
        // One byte longer than the field and zeroed, so a name that fills its field is still
        // terminated.
        char name[kScriptNameSize + 1] = {};
        std::memcpy(name, g_scriptNames[event - 1], kScriptNameSize);
        std::snprintf(text, sizeof text, "(%d,%d)劇本:%s", x, y, name);
    } else {
        std::snprintf(text, sizeof text, "(%d,%d)", x, y);
    }
    return text;
}

std::string EntryPointReadout(int x, int y, int facing) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d)F(%d)", x, y, facing);
    return text;
}

std::string ObjectFileMismatch(const char* folder, const char* name, const char* mapPath) {
    if (IsObjectFileOfMap(folder, name, mapPath)) return "";
    const std::string named = std::string(folder) + "\\" + name + ".npc";
    // With no object file derivable from mapPath, only the named file is reported.
    if (ObjectFileOfMap(mapPath).empty()) return "沒有載入的地圖路徑,物件檔 " + named + " 未儲存";
    return "物件檔 " + named + " 不是載入的地圖 " + mapPath + " 的物件檔 " + ObjectFileOfMap(mapPath) + ",未儲存";
}
