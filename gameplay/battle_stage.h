// What the battle asks of its stage: the animations of the party and the monsters, the movements
// that bring an actor and its target together, the floating numbers and the gauges. The battle
// drives the stage through this interface and learns from each draw which animations finished.
#pragma once
#include "media/anim.h"
#include "media/video.h"

struct IDirectDrawSurface4;

// Stage modes.
enum StageMode : int {
    STAGE_MEMBER_ACTION = 3,   // the member actor plays its action
    STAGE_MONSTER_ACTION = 4,  // the monster in front plays a move against the member actor
    STAGE_IDLE = 5,            // every animation loops
    STAGE_APPROACH = 6,        // the monster ring turns the target to the front, the actor steps up
};

// Entries of a draw's report.
enum StageAnim : int {
    STAGE_MEMBER_ANIM = 0,
    STAGE_MEMBER_OVERLAY = 1,  // an action without an overlay reports it finished
    STAGE_MONSTER_ANIM = 2,
    STAGE_MONSTER_OVERLAY = 3,
};

// What one draw reports: the step of each action animation and whether the approach is complete.
struct StageStatus {
    AnimStepResult anims[4];
    int ready;
};

// Party slots and monster places the stage shows.
constexpr int kStagePartySlots = 5;
constexpr int kStageMonsters = 4;

class BattleStage {
public:
    virtual ~BattleStage() = default;
    // Current member 0, target 0, approach undone, idle.
    virtual void ResetSelection() = 0;
    // The party's animations: entry i of characters is the character shown in party slot i.
    virtual void LoadPartyAnims(const int* characters, int count) = 0;
    // The monsters' animations from g_battleMonsters; places from count to 3 are down.
    virtual void LoadMonsterAnims(const int* monsters, int count) = 0;
    // Loads the animation (and sound) of a member's action: a move index, -1 bare attack, -2
    // weapon attack, -3 the item pose, -4 the idle pose.
    virtual void StartMemberAction(int slot, int action) = 0;
    // Loads a monster's move (-1 its idle animation).
    virtual void StartMonsterAction(int monster, int move) = 0;
    // Enters a mode. For STAGE_MONSTER_ACTION, move -1 lets the monster in front draw its move
    // (DrawMonsterMove). Returns 1.
    virtual int SetMode(int mode, int move) = 0;
    // Brings monster to the front and member forward (STAGE_APPROACH).
    virtual void Approach(int member, int monster) = 0;
    // Draws one frame of the current mode over background and advances its animations.
    virtual StageStatus Draw(IDirectDrawSurface4* surface, const VIDEO& background) = 0;
    // Shows monsterValue over monster (when monster >= 0) and value on line 0 to 3 of party slot
    // slot (when slot >= 0).
    virtual void ShowNumbers(int slot, int value, int monster, int monsterValue, int line) = 0;
    // The monster at a ring position becomes the target when it is not down.
    virtual void SelectTargetAt(int position) = 0;
    virtual int GetTarget() const = 0;
    // Ignored for a slot at or above the party count loaded.
    virtual void SetCurrentMember(int slot) = 0;
    virtual int GetCurrentMember() const = 0;
    // True for a fallen or absent monster (and for a place outside 0 to 3).
    virtual bool IsMonsterDown(int monster) const = 0;
    // The move the acting monster plays (-1 none).
    virtual int GetMonsterMove() const = 0;
    // The character shown in a party slot (-1 outside the slots loaded).
    virtual int MemberCharacter(int slot) const = 0;
    // Marks monster down; when it was the target the lowest monster standing becomes the target.
    // Returns true when no monster is left standing.
    virtual bool MarkMonsterDown(int monster) = 0;
};

// The move a monster of g_battleMonsters plays: GameRand() modulo its move count; -1, without a
// draw, for a monster without moves (or a place outside the battle).
int DrawMonsterMove(int monster);

// A stage that shows nothing: every animation has finished as soon as it starts and every
// approach is complete at the next draw. It keeps the stage's bookkeeping (the ring of monsters,
// the fallen monsters, the current member and target, the monster's move), so a battle runs on it
// by its rules alone. The battle uses it until a stage with pictures is installed; tests and the
// stage with pictures (FightStage) extend it.
class SilentBattleStage : public BattleStage {
public:
    void ResetSelection() override;
    void LoadPartyAnims(const int* characters, int count) override;
    void LoadMonsterAnims(const int* monsters, int count) override;
    void StartMemberAction(int slot, int action) override {}
    void StartMonsterAction(int monster, int move) override {}
    int SetMode(int mode, int move) override;
    void Approach(int member, int monster) override;
    StageStatus Draw(IDirectDrawSurface4* surface, const VIDEO& background) override;
    void ShowNumbers(int slot, int value, int monster, int monsterValue, int line) override {}
    void SelectTargetAt(int position) override;
    int GetTarget() const override { return target_; }
    void SetCurrentMember(int slot) override;
    int GetCurrentMember() const override { return currentMember_; }
    bool IsMonsterDown(int monster) const override;
    int GetMonsterMove() const override { return monsterMove_; }
    int MemberCharacter(int slot) const override;
    bool MarkMonsterDown(int monster) override;

    int Mode() const { return mode_; }
    // The monster at ring position 0.
    int FrontMonster() const { return ring_[0]; }

protected:
    int mode_ = STAGE_IDLE;
    int partyCount_ = 0;
    int partyCharacter_[kStagePartySlots] = {};
    int ring_[kStageMonsters] = {0, 1, 2, 3};
    bool monsterDown_[kStageMonsters] = {true, true, true, true};
    int currentMember_ = 0;
    int target_ = 0;
    int monsterMove_ = -1;
};
