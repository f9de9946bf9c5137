// Stand-ins for portable functions of subsystems not built yet: each does nothing and reports
// that nothing was read, found or opened.
#include "world/pending_parts.h"

void MaxOutParty() {}
void AddMoneyUnclamped(int) {}
void AddPartyExp(int) {}
void RaisePartyStats() {}
void ResetPartyGauge(int) {}
char g_resultLines[15][80] = {};
int g_resultLineCount = 0;
int g_resultLineIndex = 0;

void RetryPendingThings() {}
bool AddWeapon(int) { return false; }
int FindWeaponByName(const char*) { return -1; }

int g_hpLossEnabled = 1;
int g_encountersOn = 0;
int g_snapWalkTarget = 0;
int g_editInfoMode = 0;
int g_editHeight = 0;
int g_editLayer = 0;

void LoadStage(const char*, const char*, const char*) {}
void SelectScript(int) {}
void CloseScriptFiles() {}
int RunScript(const ScriptInstruction*) { return 0; }
char g_scriptNames[256][40] = {};
char g_messageFileLabel[64] = {};

// The world map's operations that its rendering, path-search, interaction, actor, saved-game and
// editor files will hold.
void MapWorld::ResetActors(int) {}
void MapWorld::OnActionKey(int) {}
void MapWorld::EndAnimWait() {}
int MapWorld::SetPendingEvent(int, int) { return 1; }
int MapWorld::HitTestObject(int, int, int*, int*) { return 0; }
int MapWorld::HotSpotAtCursor() { return 0; }
int MapWorld::RunInteraction() { return 0; }
int MapWorld::AllNpcsDone() { return 1; }
void MapWorld::MakeThumbnail(IDirectDrawSurface4*, VIDEO*) {}
void MapWorld::ShowAllNpcs() {}
int MapWorld::CheckStep() { return 0; }
int MapWorld::FindInteraction(int, int, int*, int*) { return 0; }
int MapWorld::EventOfObject(int, int) { return -1; }
void MapWorld::PurgeFinishedNpcs() {}

void FightScene::SetSurface(VIDEO*) {}
void FightScene::StartBattle(int) {}
void FightScene::RefreshMember() {}
int FightScene::Update(IDirectDrawSurface4*, int) { return 0; }
