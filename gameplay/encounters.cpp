// The encounter list, the enemy group and the random group of a random battle.
#include "gameplay/encounters.h"

#include "base/game_random.h"
#include "gameplay/name_lookups.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "media/error_log.h"

int g_encounterList[kEncounterListCapacity] = {};
int g_encounterCount = 0;
MonsterRecord g_battleMonsters[kBattleGroupCapacity] = {};
int g_battleMonsterCount = 0;
int g_encounterFlag = 0;

namespace {
int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// The list's count as far as the list can hold it (a saved game may bring any number).
int ListCount() { return Clamp(g_encounterCount, 0, kEncounterListCapacity); }
}  // namespace

int AddEncounterMonster(const char* name) {
    const int monster = FindMonsterByName(name);
    if (monster < 0) return -1;
    const int count = ListCount();
    if (count < kEncounterListCapacity) {
        g_encounterList[count] = monster;
        g_encounterCount = count + 1;
    }
    return monster;
}

void RemoveEncounterMonster(const char* name) {
    const int monster = FindMonsterByName(name);
    if (monster < 0) return;
    const int count = ListCount();
    for (int i = 0; i < count; ++i) {
        if (g_encounterList[i] != monster) continue;
        for (int j = i + 1; j < count; ++j) g_encounterList[j - 1] = g_encounterList[j];
        g_encounterCount = count - 1;
        return;
    }
}

void ClearEncounterList() { g_encounterCount = 0; }

void ClearEnemyGroup() { g_battleMonsterCount = 0; }

bool AddEnemyToGroup(int monster) {
    const int size = Clamp(g_battleMonsterCount, 0, kBattleGroupCapacity);
    if (monster < 0 || monster >= g_monsterCount || monster >= kMonsterCapacity || size >= kBattleGroupCapacity)
        return false;
    MonsterRecord& copy = g_battleMonsters[size];
    copy = g_monsters[monster];
    // The battle draws a move with rand() modulo the count and reads it from the six the record holds.
    copy.moveCount = Clamp(copy.moveCount, 1, kMovesPerMonster);
    g_battleMonsterCount = size + 1;
    return true;
}

void RollEncounter() {
    ClearEnemyGroup();
    const int count = ListCount();
    if (count == 0) {
        LogError("random battle with an empty encounter list");
        return;
    }
    const int places = GameRand() % Clamp(g_tuning[TUNE_ENCOUNTER_GROUP], 1, kBattleGroupCapacity) + 1;
    for (int i = 0; i < places; ++i) {
        const int monster = g_encounterList[GameRand() % count];
        if (!AddEnemyToGroup(monster)) LogErrorf("encounter list entry %d is not a monster", monster);
    }
}
