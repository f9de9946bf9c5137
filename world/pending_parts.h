// Stand-ins for the portable functions and objects that the start-up and the game states call
// in subsystems not built yet. Each does nothing (or reports nothing read) until its owner lands;
// the owner's real declaration then replaces the line here.
#pragma once
#include <cstdint>

#include "gameplay/tables_records.h"
#include "media/video.h"
#include "world/editor_state.h"
#include "world/map_world.h"

// Portraits and encounters (game rules).
bool FindPortrait(const char* key, char* outPicture);    // name lookups: empty when none
int AddEncounterMonster(const char* name);  // encounters
void RemoveEncounterMonster(const char* name);  // encounters
void ClearEncounterList();                  // encounters
extern int g_encounterFlag;                 // world interaction: a random battle started
extern int g_encounterCount;                // encounters: monsters in the encounter list
extern int g_encounterList[40];             // encounters: monster indices
void RollEncounter();                       // encounters: a random group into g_battleMonsters
extern MonsterRecord g_battleMonsters[4];   // encounters: the monsters of the current battle
extern int g_battleMonsterCount;            // encounters
extern int g_battleBgOverride;              // interpreter: the next battle's background is named
extern char g_battleBgOverrideName[20];     // interpreter

// Switches other subsystems own.
extern int g_encountersOn;                  // world interaction: random encounters on

#include "media/present_screen.h"
#include "media/text.h"
