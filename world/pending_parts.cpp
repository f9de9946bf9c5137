// Stand-ins for portable functions of subsystems not built yet: each does nothing and reports
// that nothing was read, found or opened.
#include "world/pending_parts.h"

#include "media/error_log.h"

// The stand-ins of the calls the script interpreter makes say that they were reached.
#define PENDING(name) LogError(name ": not built yet")

bool FindPortrait(const char*, char* outPicture) { outPicture[0] = '\0'; return true; }
int AddEncounterMonster(const char*) { PENDING("AddEncounterMonster"); return -1; }
void RemoveEncounterMonster(const char*) { PENDING("RemoveEncounterMonster"); }
void ClearEncounterList() { PENDING("ClearEncounterList"); }
int g_encounterFlag = 0;
int g_encounterCount = 0;
int g_encounterList[40] = {};
void RollEncounter() {}
MonsterRecord g_battleMonsters[4] = {};
int g_battleMonsterCount = 0;
int g_battleBgOverride = 0;
char g_battleBgOverrideName[20] = {};

int g_encountersOn = 0;

// The world map's operations that its rendering, path-search, interaction, actor, saved-game and
// editor files will hold.
void MapWorld::OnActionKey(int) {}
int MapWorld::SetPendingEvent(int, int) { return 1; }
int MapWorld::HitTestObject(int, int, int*, int*) { return 0; }
int MapWorld::HotSpotAtCursor() { return 0; }
int MapWorld::RunInteraction() { return 0; }
int MapWorld::CheckStep() { return 0; }
int MapWorld::FindInteraction(int, int, int*, int*) { return 0; }
int MapWorld::EventOfObject(int, int) { return -1; }
