// The battle backgrounds of a map: the built-in table by map name and the current map's list.
#pragma once

constexpr int kBattleBackgroundNameSize = 16;
constexpr int kMapBattleBackgroundRows = 57;
constexpr int kMaxMapBattleBackgrounds = 2;  // a map names one or two backgrounds

// One row of the table: map name, first background, second background (empty when none).
struct MapBattleBackgroundRow {
    char mapName[kBattleBackgroundNameSize];
    char first[kBattleBackgroundNameSize];
    char second[kBattleBackgroundNameSize];
};

extern const MapBattleBackgroundRow g_mapBattleBackgrounds[kMapBattleBackgroundRows];

// The current map's backgrounds, of which the battle set-up picks one at random.
extern char g_battleBackgrounds[kMaxMapBattleBackgrounds][kBattleBackgroundNameSize];
extern int g_battleBackgroundCount;

// Fills g_battleBackgrounds for the map file at mapPath: the file name after the last backslash
// (the whole path when there is none) less its last four characters is compared, ignoring case,
// with the table's map names; the first matching row gives its non-empty backgrounds. No match
// leaves the list empty.
void SelectBattleBackgrounds(const char* mapPath);
