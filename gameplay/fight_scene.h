// FightScene, the battle: its set-up, the orders given to the party, the window procedures of
// the battle states and the frame step that plays the queued actions by the battle's rules.
// The program holds one, g_fightScene.
//
// The battle works on the shared game data: the party records in party-slot order, the battle
// monsters g_battleMonsters, the moves, the items and the rule switches (gameplay/battle_rules.h).
// At most four party members (slots 0 to 3) and four monsters take part.
#pragma once
#include <cstdint>

#include "gameplay/battle_shell.h"
#include "gameplay/battle_stage.h"
#include "gameplay/magic_effect.h"
#include "media/video.h"
#include "world/map_world_sound.h"
#include "world/step_list.h"

struct HWND__;
struct IDirectDrawSurface4;

constexpr int kBattlePartySlots = 4;
constexpr int kBattleMonsters = 4;

// Frame states of Update.
enum FightState : int {
    FIGHT_IDLE = 0,            // take the next action from the queue
    FIGHT_MEMBER_APPROACH = 1,
    FIGHT_MEMBER_PLAYING = 2,  // resolved when its animations end
    FIGHT_MONSTER_APPROACH = 3,
    FIGHT_MONSTER_PLAYING = 4,
    FIGHT_RETURN = 5,          // back to idle
    FIGHT_OVER = 6,            // the battle ends and tells the main window
    FIGHT_ITEM_APPROACH = 7,
    FIGHT_ITEM_PLAYING = 8,    // the item applies when its animation ends
};

// The pair being played: the party slot (the acting member, or the member a monster acts
// against), the monster (the member's target, or the acting monster) and the move read when a
// member's action starts.
extern int g_battleMember;
extern int g_battleMonster;
extern int g_battleMove;

// The battle tester's indexes: monster, its move, character, its move.
extern int g_testMonster;
extern int g_testMonsterMove;
extern int g_testCharacter;
extern int g_testMemberMove;

// A script names the next battle's background ("fightbk\<name>.vd"); the battle uses it once.
extern int g_battleBgOverride;
extern char g_battleBgOverrideName[20];

class FightScene {
public:
    FightScene();

    // --- the operations, in the order of their slots ---

    // One battle frame: the gauges fill while nothing plays, the stage draws into surface, and
    // the frame state advances by at most one step. Returns 1.
    virtual int Update(IDirectDrawSurface4* surface, int unused);
    // Binds the image the battle was given at start-up (it draws into the back surface instead).
    virtual void SetSurface(VIDEO* image);
    virtual void StartMemberAction(int slot, int action);
    virtual void LoadPartyAnims(int* list, int count);
    virtual void LoadMonsterAnims(int* list, int count);
    virtual void StartMonsterAction(int monster, int move);
    // Aims the current member at the monster at a ring position (a fallen one is not taken).
    virtual void SelectTarget(int position);
    // Selects the current member again (slot 0 when it left the party) and shows it in the
    // command bar.
    virtual void RefreshMember();
    // Selects a party member; completes a pending choice of a member to heal.
    virtual void SelectMember(int slot);
    // The current member's action becomes move k when its character has learned it; a heal of a
    // chosen member then waits for a click on a party member.
    virtual void ChooseMove(int k);
    // The current member will use item next (used once); restoratives and antidotes wait for a
    // click on the party member to receive them.
    virtual void ChooseItem(int item);
    // kind -1: attack (with the sword when one is worn); any other value: rest.
    virtual void ChooseBasicAction(int kind);
    // A member's action back to attack, no item, no chosen member.
    virtual void ResetAction(int slot);
    // Space (32) shows the member action on the stage.
    virtual void OnKey(int key);
    // Sets up a battle: mode 0 a random encounter, 1 the group a script or the tester filled.
    virtual void StartBattle(int mode);
    virtual void Release();
    // The window procedure of the battle state; every message then goes to the default procedure,
    // whose answer is returned.
    virtual intptr_t OnMessage(HWND__* window, unsigned message, uintptr_t wParam, intptr_t lParam);
    // The battle tester's frame: the stage with the tester's help lines and its states without
    // gauges, damage, costs or an end.
    virtual int UpdateTest(IDirectDrawSurface4* surface, int unused);
    // The battle tester's procedure: the battle's messages and the tester's keys.
    virtual intptr_t OnTestMessage(HWND__* window, unsigned message, uintptr_t wParam, intptr_t lParam);

    virtual ~FightScene();
    FightScene(const FightScene&) = delete;
    FightScene& operator=(const FightScene&) = delete;

    // --- wiring (not owned; null restores the built-in one) ---

    // The stage with pictures; the battle starts with a SilentBattleStage.
    void SetStage(BattleStage* stage);
    // The windows around the battle; the battle starts with a NullBattleShell.
    void SetShell(BattleShell* shell);
    // The sound streams of the battle music; the battle starts with the sound library's over the
    // game's digital driver.
    void SetSoundOutput(WalkSoundOutput* output);

    // --- what the frame step and the tests read ---

    int State() const { return state_; }
    int CurrentMember() const { return currentMember_; }
    int PendingChooser() const { return pendingChooser_; }
    int RoundCount() const { return roundCount_; }
    int PendingItem() const { return pendingItem_; }
    bool MusicOpen() const { return music_ != 0; }
    const VIDEO& Background() const { return background_; }
    const StepList& Queue() const { return queue_; }
    BattleStage& Stage() { return *stage_; }
    // The three-layer spell effect the battle holds; its effects play through the stage instead.
    MagicEffect& Effect() { return effect_; }

private:
    struct Victims;

    // Set-up.
    void ChooseBackground(char* path, int size);
    void StartMusic();
    void CloseMusic();
    void LoadBackground(const char* path);

    // The frame step.
    void RunGauges();
    bool EndIfDecided();
    void Advance(const StageStatus& status, bool test);
    void TakeNextAction();
    void BeginMemberAction(bool test);
    void PlayMemberAction(const StageStatus& status, bool test);
    void PlayMonsterMove(const StageStatus& status, bool test);
    void PlayItem(const StageStatus& status);
    void EndBattle();

    // The rules.
    void ResolveMemberAction();
    template <typename Roll>
    void OneTarget(Victims& v, int ailment, bool hit, Roll roll, int side);
    void ResolveMonsterMove();
    void ApplyItem(int user);
    void GainHp(int slot, int amount);
    void LoseHpByMember(int slot, int amount);
    void LoseHpByMonster(int slot, int amount, int attribute);
    void MonsterLoses(int monster, int amount, bool scaled, bool dropRoll);
    void KillMonster(int monster, bool dropRoll);
    void AfterPartyLosses();
    int BattlePartyCount() const;
    bool BattlePartyDown() const;
    int LastStandingInBattle() const;
    bool MonsterStands(int monster) const;
    bool NoMonsterStands() const;
    void TestKey(HWND__* window, int key);

    VIDEO* outputImage_ = nullptr;
    uint16_t* outputPixels_ = nullptr;
    VIDEO background_;
    MagicEffect effect_;
    SilentBattleStage silentStage_;
    BattleStage* stage_ = &silentStage_;
    StepList queue_;
    SoundLibraryWalkOutput libraryOutput_;
    WalkSoundOutput* soundOutput_ = &libraryOutput_;
    WalkStream music_ = 0;
    NullBattleShell nullShell_;
    BattleShell* shell_ = &nullShell_;
    int state_ = FIGHT_IDLE;
    int currentMember_ = 0;
    int pendingItem_ = 0;
    int pendingChooser_ = 0;
    int roundCount_ = 0;
    // The item each member queued: two members may queue items in one frame.
    int queuedItem_[kBattlePartySlots] = {};
};
