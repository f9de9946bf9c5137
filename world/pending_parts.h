// Stand-ins for the portable functions and objects that the start-up and the game states call
// in subsystems not built yet. Each does nothing (or reports nothing read) until its owner lands;
// the owner's real declaration then replaces the line here.
#pragma once
#include <cstdint>

#include "gameplay/tables_records.h"
#include "media/video.h"
#include "world/map_world.h"

// Party, money and result lines (game rules).
void MaxOutParty();                         // game rules
void AddMoneyUnclamped(int amount);         // game rules
void AddPartyExp(int amount);               // game rules
void RaisePartyStats();                     // game rules
void ResetPartyGauge(int slot);             // game rules: gauge of a party slot back to 0
extern char g_resultLines[15][80];          // game rules
extern int g_resultLineCount;               // game rules
extern int g_resultLineIndex;               // game rules
extern int g_money;                         // game rules
void AddMoney(int amount);                  // game rules: a negative amount then limits to 0-9999
void JoinParty(const char* name, int flag); // game rules
void LeaveParty(const char* name, int flag);  // game rules
void RestorePartyHp();                      // game rules
void RestorePartyMp();                      // game rules
void DividePartyHp(int divisor);            // game rules
extern int g_storyFlagCount;                // game rules
extern int g_partySize;                     // game rules
extern CharacterRecord g_partyRecords[kCharacterCapacity];  // game rules: working copies by slot
void LearnMoveByName(const char* character, const char* move);   // game rules
void ForgetMoveByName(const char* character, const char* move);  // game rules

// Item bag, weapon grid and name lookups (game rules).
void RetryPendingThings();                  // game rules
bool AddWeapon(int weapon);                 // game rules
int FindWeaponByName(const char* name);     // game rules: index, or -1
int FindItemByName(const char* name);       // game rules: index, or -1
int FindMonsterByName(const char* name);    // game rules: index, or -1
bool FindPortrait(const char* key, char* outPicture);  // game rules: empty when none
void AddItem(int item);                     // game rules
void RemoveItem(int item);                  // game rules
void RemoveWeapon(int weapon);              // game rules
bool HasItem(int item);                     // game rules
bool HasWeapon(int weapon);                 // game rules

// Encounters and the battle's settings.
extern int g_encounterFlag;                 // world interaction: a random battle started
int AddEncounterMonster(const char* name);  // game rules
void RemoveEncounterMonster(const char* name);  // game rules
void ClearEncounterList();                  // game rules
extern MonsterRecord g_battleMonsters[4];   // game rules: the enemy group
extern int g_battleMonsterCount;            // game rules
extern int g_manDeadMode;                   // battle
extern int g_battleBgOverride;              // battle
extern char g_battleBgOverrideName[20];     // battle

// Switches other subsystems own.
extern int g_hpLossEnabled;                 // battle rules: 1, the party takes damage
extern int g_encountersOn;                  // world interaction: random encounters on
extern int g_snapWalkTarget;                // editor: click-to-walk snaps a blocked target

// Stages.
void LoadStage(const char* varFile, const char* library, const char* messageFile);  // stages
void KeepStageMessageFile(const char* name);  // stages: the message file of the stage record
extern char g_musicPath[256];               // stages: the current music path
extern char g_rememberedMusicPath[256];     // stages
void PauseMusic();                          // stages
void RestartMusic();                        // stages: reopen and play the current music path
extern int g_editScript;                    // editor: the script chosen in its panel

#include "media/present_screen.h"
#include "media/text.h"

// The battle (its window procedures take the Win32 handle and message parameters).
struct HWND__;
class FightScene {
public:
    void SetSurface(VIDEO* image);          // battle
    void StartBattle(int mode);             // battle: 0 random encounter, 1 scripted
    void RefreshMember();                   // battle
    int Update(IDirectDrawSurface4* surface, int ignored);  // battle frame
    intptr_t OnMessage(HWND__* window, unsigned message, uintptr_t wParam, intptr_t lParam);      // battle
    intptr_t OnTestMessage(HWND__* window, unsigned message, uintptr_t wParam, intptr_t lParam);  // battle
};
