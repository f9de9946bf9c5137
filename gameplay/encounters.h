// The encounter list of the current area, the enemy group of the next battle, and the random
// group drawn from the list when a random battle starts.
#pragma once
#include "gameplay/tables_records.h"

constexpr int kEncounterListCapacity = 40;
constexpr int kBattleGroupCapacity = 4;

// Monster indices that random battles draw from (duplicates make a monster more likely).
extern int g_encounterList[kEncounterListCapacity];
extern int g_encounterCount;
// Copies of the monsters of the current battle, which the battle changes; the table stays as
// loaded.
extern MonsterRecord g_battleMonsters[kBattleGroupCapacity];
extern int g_battleMonsterCount;
// 1 once a random encounter has started (saved with the game).
extern int g_encounterFlag;

// Appends the monster of that name to the encounter list while it holds fewer than 40. Returns
// the monster's index, or -1 (nothing changes) when the table has no monster of that name.
int AddEncounterMonster(const char* name);
// Removes the first entry of the monster of that name; the later entries move up.
void RemoveEncounterMonster(const char* name);
// Empties the encounter list.
void ClearEncounterList();

// Empties the enemy group.
void ClearEnemyGroup();
// Appends a copy of monster (a table index) to the enemy group. Its move count is kept within 1
// and the moves its record holds. False, changing nothing, for an index outside the table or a
// full group.
bool AddEnemyToGroup(int monster);

// The group of a random battle: rand() modulo the group-size tunable (taken within 1 to 4) plus
// one places, each a copy of a monster drawn from the encounter list with rand() modulo its
// count. An empty list gives an empty group without drawing; an entry outside the monster table
// leaves its place empty (logged).
void RollEncounter();
