// Stand-ins for portable functions of subsystems not built yet: each does nothing and reports
// that nothing was read, found or opened.
#include "world/pending_parts.h"

void LearnMoveByName(int, const char*) {}
int g_encounterCount = 0;
int HasLearnedMove(int, int) { return 0; }
int g_learnedMoves[kCharacterCapacity][kMovesPerCharacter] = {};
LearnedMoveCount g_learnedMoveCounts[kCharacterCapacity] = {};
int g_encounterList[40] = {};
int g_encounterFlag = 0;
void RollEncounter() {}
MonsterRecord g_battleMonsters[4] = {};
int g_battleMonsterCount = 0;
int g_battleBgOverride = 0;
char g_battleBgOverrideName[20] = {};

int g_encountersOn = 0;
int g_snapWalkTarget = 0;

void OpenStageScriptFiles(const char*, const char*, const char*) {}
void SelectScript(int) {}
void CloseScriptFiles() {}
int RunScript(const ScriptInstruction*) { return 0; }

// The world map's operations that its rendering, path-search, interaction, actor, saved-game and
// editor files will hold.
void MapWorld::PaintFrame(IDirectDrawSurface4*, int) {}
void MapWorld::EndScroll() {}
int MapWorld::WalkToPoint(int, int) { return 0; }
void MapWorld::StepPlayer(int) {}
int MapWorld::IsWalkDone(int) { return 1; }
void MapWorld::OnActionKey(int) {}
void MapWorld::EndTransition() {}
int MapWorld::SetPendingEvent(int, int) { return 1; }
int MapWorld::HitTestObject(int, int, int*, int*) { return 0; }
int MapWorld::HotSpotAtCursor() { return 0; }
int MapWorld::RunInteraction() { return 0; }
void MapWorld::SaveScreen(IDirectDrawSurface4*) {}
void MapWorld::RestoreScreen(IDirectDrawSurface4*) {}
