// The built-in table of battle backgrounds per map, and its lookup by map file name.
#include "world/map_file_backgrounds.h"

#include <cstring>

#include "base/big5.h"

// Each row gives a map file name without its extension, then the first and second battle
// backgrounds. An empty string means there is no background in that place. Matching ignores ASCII
// case, so the mixed case in the table does not matter.
const MapBattleBackgroundRow g_mapBattleBackgrounds[kMapBattleBackgroundRows] = {
    {"S1-M01", "S1WAR001", ""},         {"S1-M02", "S1WAR001", "S1war002"}, {"S1-m03", "S1war003", "S1war004"},
    {"S2-m01", "S1war005", ""},         {"S2-m02", "S2war003", ""},         {"S2-r04a", "S2war001", ""},
    {"S2-r04b", "S2war001", ""},        {"S3-m01", "S2war003", ""},         {"S3-m02", "S2war003", ""},
    {"S3-m03", "S3war004", ""},         {"s3-r22a", "S3war001", ""},        {"s3-r22b", "S3war001", ""},
    {"S3-m04", "S3war003", ""},         {"S3-m05", "S3war004", ""},         {"S3-m06", "S3war004", ""},
    {"S3-m06b", "S3war004", ""},        {"S4-m01", "S3war004", ""},         {"S4-m03", "s4war001", ""},
    {"S4-m04", "S3war004", ""},         {"S4-m05", "S3war004", ""},         {"S4-m06", "S4war004", ""},
    {"S4-m07", "S4war005", ""},         {"S4-m07b", "S4war005", ""},        {"S4-m08", "s4war001", ""},
    {"s4-r47a", "s4war008", "s4war009"}, {"s4-r47b", "s4war008", "s4war009"}, {"s4-r47c", "s4war008", "s4war009"},
    {"s4-r48a", "S4war002", ""},        {"s4-r48b", "S4war002", ""},        {"s4-r49", "s4war006", ""},
    {"S5-m01", "s5war007", ""},         {"S5-m02", "s5war001", ""},         {"S5-m03a", "s5war002", "s5war003"},
    {"S5-m03b", "s5war002", "s5war003"}, {"S5-m04", "s5war007", ""},        {"S5-m05a", "s5war005", "s5war006"},
    {"S5-m05b", "s5war005", "s5war006"}, {"S5-m07", "s5war007", ""},        {"S5-m08", "s5war007", ""},
    {"S5-m09", "s5war008", ""},         {"S5-m11", "s5war009", ""},         {"S5-m12a", "s5war010", ""},
    {"S5-m12b", "s5war010", ""},        {"S5-m13", "s5war011", ""},         {"s5-r02", "S2war002", ""},
    {"s5-r27a", "S3war001", ""},        {"s5-r27b", "S3war001", ""},        {"s5-r27c", "S3war001", ""},
    {"S6-m01", "s6war007", ""},         {"S6-m02a", "s6war003", ""},        {"S6-m02b", "s6war004", ""},
    {"S6-M05", "s6war001", ""},         {"S6-M06", "s6war003", "s6war004"}, {"S6-M07a", "s6war005", ""},
    {"S6-M07", "s6war006", ""},         {"S6-M08", "s6war006", ""},         {"S6-M09", "s6war003", ""},
};

// The backgrounds chosen for the current map, filled from g_battleBackgrounds[0] up;
// g_battleBackgroundCount of them are valid.
char g_battleBackgrounds[kMaxMapBattleBackgrounds][kBattleBackgroundNameSize] = {};
int g_battleBackgroundCount = 0;

namespace {

// Lowers ASCII A to Z only, with no dependence on the locale.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Compares the n bytes of name with the zero-terminated text, ignoring ASCII letter case.
bool EqualsIgnoringCase(const char* name, size_t n, const char* text) {
    // text must have exactly n characters. For n = 7, "S4-m07" fails at i = 6, where text ends,
    // and "S4-m07b" matches.
    for (size_t i = 0; i < n; ++i)
        if (text[i] == '\0' || AsciiLower(name[i]) != AsciiLower(text[i])) return false;
    return text[n] == '\0';
}

// The part of path after its last backslash, stepping over two-byte characters whose trail byte is
// 0x5C.
const char* FileNameOf(const char* path) {
    // With no backslash, the whole path is the name. Only a backslash separates folders; a slash
    // does not.
    const char* name = path;
    size_t n = std::strlen(path);
    // Big5CharLength steps over a whole two-byte character, so its trail byte is never taken for a
    // separator.
    for (size_t i = 0; i < n; i += Big5CharLength(path, i, n))
        if (path[i] == '\\') name = path + i + 1;
    return name;
}

void AppendBackground(const char* name) {
    // Empty table entries are skipped, so a row with no second background adds one name. Once the
    // table is full, further names are dropped.
    if (name[0] == '\0' || g_battleBackgroundCount >= kMaxMapBattleBackgrounds) return;
    std::memcpy(g_battleBackgrounds[g_battleBackgroundCount++], name, kBattleBackgroundNameSize);
}

}  // namespace

void SelectBattleBackgrounds(const char* mapPath) {
    // The count is reset first, so a map with no row ends with no backgrounds.
    g_battleBackgroundCount = 0;
    const char* name = FileNameOf(mapPath);
    size_t length = std::strlen(name);
    // Drops the last four characters, the ".map" extension. For example, "maps\\S4-m07b.map" gives
    // "S4-m07b.map", with a length of 11 cut to 7. A name of four characters or fewer gives 0 and
    // matches no row.
    length = length > 4 ? length - 4 : 0;
    for (const MapBattleBackgroundRow& row : g_mapBattleBackgrounds) {
        if (!EqualsIgnoringCase(name, length, row.mapName)) continue;
        AppendBackground(row.first);
        AppendBackground(row.second);
        // The first matching row wins and the search stops.
        return;
    }
}
