// Stand-ins for the portable functions and objects that the start-up and the game states call
// in subsystems not built yet. Each does nothing (or reports nothing read) until its owner lands;
// the owner's real declaration then replaces the line here.
#pragma once
#include <cstdint>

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

// Item bag, weapon grid and name lookups (game rules).
void RetryPendingThings();                  // game rules
bool AddWeapon(int weapon);                 // game rules
int FindWeaponByName(const char* name);     // game rules: index, or -1

// Switches other subsystems own.
extern int g_hpLossEnabled;                 // battle rules: 1, the party takes damage
extern int g_encountersOn;                  // world interaction: random encounters on
extern int g_snapWalkTarget;                // editor: click-to-walk snaps a blocked target
extern int g_editInfoMode;                  // editor: what the status line shows, 0 to 2
extern int g_editHeight;                    // editor: the height the status line shows
extern int g_editLayer;                     // editor: the storey the status line shows

// Stages and scripts (stages, script files, interpreter).
struct ScriptInstruction;
void LoadStage(const char* varFile, const char* library, const char* messageFile);  // stages
void SelectScript(int n);                   // script files
void CloseScriptFiles();                    // script files
int RunScript(const ScriptInstruction* record);  // interpreter: null runs the selected script
extern char g_scriptNames[256][40];         // script files: the scripts' names
extern char g_messageFileLabel[64];         // script files: "訊息檔 %s" of the open message file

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
