// Stand-ins for the portable functions and objects that the start-up and the game states call
// in subsystems not built yet. Each does nothing (or reports nothing read) until its owner lands;
// the owner's real declaration then replaces the line here.
#pragma once
#include <cstdint>

#include "media/video.h"
#include "world/map_world.h"

// Learned moves and encounters (game rules).
void LearnMoveByName(int character, const char* name);  // learned moves
extern int g_encounterCount;                // encounters: monsters in the encounter list

// Switches other subsystems own.
extern int g_hpLossEnabled;                 // battle rules: 1, the party takes damage
extern int g_encountersOn;                  // world interaction: random encounters on
extern int g_snapWalkTarget;                // editor: click-to-walk snaps a blocked target

// Stages and scripts (stages, script files, interpreter).
struct ScriptInstruction;
void LoadStage(const char* varFile, const char* library, const char* messageFile);  // stages
void SelectScript(int n);                   // script files
void CloseScriptFiles();                    // script files
int RunScript(const ScriptInstruction* record);  // interpreter: null runs the selected script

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
