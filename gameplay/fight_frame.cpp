// FightScene::Update, the battle's frame step: the gauges fill while nothing plays, and one queued
// action at a time goes through its states (approach, animation, resolution) back to idle.
//
// Action pairs in the queue: (s + 1, -(t + 1)) party slot s attacks or plays its move against
// monster t; (s + 1, -(t + 1000)) party slot s uses its queued item, t its monster target;
// (-(s + 1), m + 1) monster m acts against party slot s.
#include <cstdint>

#include "base/game_random.h"
#include "gameplay/battle_rules.h"
#include "gameplay/battle_shell.h"
#include "gameplay/battle_stage.h"
#include "gameplay/encounters.h"
#include "gameplay/fight_scene.h"
#include "gameplay/inventory.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/rewards.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/anim.h"
#include "media/error_log.h"
#include "media/present.h"
#include "world/game_state.h"
#include "world/stage_music.h"
#include "world/step_list.h"

namespace {
// Item pairs store the target as -(t + 1000), so any second value at or below -1000 marks an item
// use.
constexpr int kItemPairBase = 1000;
// A member whose action equals this value never queues a turn, but its full gauge is still
// emptied.
constexpr int kRestAction = -3;
constexpr int kEffectFrameLead = 4;  // a screen effect starts this many frames before the end
constexpr int kRoundLimit = 20;

void StartScreenEffect(int mode, int steps) {
    g_screenEffectMode = mode;
    g_screenEffectSteps = steps;
    g_screenEffectTotal = steps;
}

// The test is exact equality, so the effect starts on one frame only; with end 20 that frame is
// 16.
bool AtEffectFrame(const AnimStepResult& overlay) { return overlay.current == overlay.end - kEffectFrameLead; }

bool BothDone(const StageStatus& s, int anim, int overlay) { return s.anims[anim].done && s.anims[overlay].done; }
}  // namespace

int FightScene::Update(IDirectDrawSurface4* surface, int) {
    // Gauges fill only while no action is queued and none is playing, so the battle pauses between
    // turns.
    if (queue_.IsEmpty() && state_ == FIGHT_IDLE) RunGauges();
    StageStatus status = stage_->Draw(surface, background_);
    Advance(status, false);
    return 1;
}

void FightScene::RunGauges() {
    // A decided battle stops here, before any gauge fills or any turn is queued.
    if (EndIfDecided()) return;
    int party = BattlePartyCount();
    for (int i = 0; i < party; ++i) {
        UpdateHpStatus(i);
        CharacterRecord& r = g_partyRecords[i];
        if (r.status & STATUS_DOWN) continue;
        // The gauge grows by one per frame up to its limit. After that, actionDelay counts down
        // one frame at a time before the turn is queued.
        if (r.gauge < r.gaugeLimit) {
            ++r.gauge;
            continue;
        }
        if (r.actionDelay > 0) {
            --r.actionDelay;
        } else if (r.action != kRestAction) {
            CureAilments(i, AILMENT_STUN);
            bool queued;
            // itemChoice is the item index plus one, with 0 meaning none. For example, slot 1
            // targeting monster 2 queues (2, -1002) with an item and (2, -3) without one.
            if (r.itemChoice > 0) {
                queued = queue_.Push(i + 1, -(r.target + kItemPairBase));
                // The item is also kept per slot, because another member's item may replace
                // pendingItem_ before this pair is popped.
                queuedItem_[i] = pendingItem_ = r.itemChoice - 1;
                r.itemChoice = 0;
            } else {
                queued = queue_.Push(i + 1, -(r.target + 1));
            }
            if (!queued) LogErrorf("battle queue full: party slot %d loses its turn", i);
        }
        // The gauge empties even when the push failed or the member rested, so the turn is spent
        // either way.
        r.gauge = 0;
    }
    for (int j = 0; j < g_battleMonsterCount && j < kBattleMonsters; ++j) {
        MonsterRecord& m = g_battleMonsters[j];
        if (m.hp <= 0) continue;
        if (m.gauge < m.recovery) {
            ++m.gauge;
            continue;
        }
        if (m.actionDelay > 0) {
            --m.actionDelay;
        } else if (party > 0) {
            if (!queue_.Push(-(GameRand() % party + 1), j + 1)) LogErrorf("battle queue full: monster %d loses its turn", j);
        }
        m.gauge = 0;
    }
}

// A battle nobody can play on ends at once: an empty or fallen party loses, no monster standing
// wins (nothing else would end it).
bool FightScene::EndIfDecided() {
    if (BattlePartyDown()) {
        SetDefeatText();
        state_ = FIGHT_OVER;
        return true;
    }
    if (NoMonsterStands()) {
        ApplyBattleRewards();
        state_ = FIGHT_OVER;
        return true;
    }
    return false;
}

// With test set, the same states run without resolving any action, ending the battle or counting
// rounds.
void FightScene::Advance(const StageStatus& status, bool test) {
    switch (state_) {
        case FIGHT_IDLE: TakeNextAction(); break;
        case FIGHT_MEMBER_APPROACH:
            if (status.ready) BeginMemberAction(test);
            break;
        case FIGHT_MEMBER_PLAYING: PlayMemberAction(status, test); break;
        case FIGHT_MONSTER_APPROACH:
            if (status.ready) {
                // In test mode the move comes from g_testMonsterMove; otherwise -1 lets the front
                // monster draw one.
                stage_->SetMode(STAGE_MONSTER_ACTION, test ? g_testMonsterMove : -1);
                state_ = FIGHT_MONSTER_PLAYING;
            }
            break;
        case FIGHT_MONSTER_PLAYING: PlayMonsterMove(status, test); break;
        case FIGHT_RETURN:
            state_ = FIGHT_IDLE;
            stage_->SetMode(STAGE_IDLE, 0);
            break;
        case FIGHT_OVER:
            if (test)
                state_ = FIGHT_IDLE;
            else
                EndBattle();
            break;
        case FIGHT_ITEM_APPROACH:
            if (status.ready) {
                stage_->StartMemberAction(g_battleMember, -3);
                stage_->SetMode(STAGE_MEMBER_ACTION, 0);
                state_ = FIGHT_ITEM_PLAYING;
            }
            break;
        case FIGHT_ITEM_PLAYING:
            if (test)
                state_ = FIGHT_RETURN;
            else
                PlayItem(status);
            break;
        default: state_ = FIGHT_IDLE; break;
    }
}

// Decoding reverses the pairs. For (2, -1002), q 1002 becomes 3, and after the decrements member
// is 1 and monster is 2; (-3, 2) gives member 2 and monster 1.
void FightScene::TakeNextAction() {
    int p = 0, q = 0;
    if (!queue_.Pop(p, q)) return;
    int member, monster;
    if (p < 0) {
        state_ = FIGHT_MONSTER_APPROACH;
        member = -p;
        monster = q;
    } else {
        q = -q;
        if (q >= kItemPairBase) {
            state_ = FIGHT_ITEM_APPROACH;
            q -= kItemPairBase - 1;
            // pendingItem_ is reloaded only for a slot within the party slots.
            if (p >= 1 && p <= kBattlePartySlots) pendingItem_ = queuedItem_[p - 1];
        } else {
            state_ = FIGHT_MEMBER_APPROACH;
        }
        member = p;
        monster = q;
    }
    --member;
    --monster;
    // A target that no longer stands is replaced by the stage's target. A member that is out of
    // range or down is replaced by the last member standing.
    if (!MonsterStands(monster)) monster = stage_->GetTarget();
    if (member < 0 || member >= BattlePartyCount() || IsMemberDown(member)) member = LastStandingInBattle();
    g_battleMember = member;
    g_battleMonster = monster;
    stage_->Approach(member, monster);
}

// The move of a party slot's action, or null when the action is no move of its character's list.
static const AttackMove* MemberMove(BattleStage& stage, int slot, int action) {
    int ch = stage.MemberCharacter(slot);
    // A negative action, or an index past the character's move count, gives no move.
    if (action < 0 || ch < 0 || ch >= kCharacterCapacity || action >= kMovesPerCharacter || action >= g_moveCount[ch])
        return nullptr;
    return &g_attackMoves[ch][action];
}

void FightScene::BeginMemberAction(bool test) {
    CharacterRecord& r = g_partyRecords[g_battleMember];
    // g_battleMove keeps the chosen action, recorded before ResetAction may change it.
    g_battleMove = r.action;
    if (!test && r.action >= 0) {
        const AttackMove* move = MemberMove(*stage_, g_battleMember, r.action);
        // With no such move or too little MP the action is reset, and the stage then loads
        // whatever action the record holds after the reset.
        if (!move || r.mp < move->mpCost) ResetAction(g_battleMember);
    }
    stage_->StartMemberAction(g_battleMember, r.action);
    stage_->SetMode(STAGE_MEMBER_ACTION, 0);
    state_ = FIGHT_MEMBER_PLAYING;
    // Only member actions played outside test mode count toward the round limit, which is checked
    // after monster moves.
    if (!test) ++roundCount_;
}

void FightScene::PlayMemberAction(const StageStatus& status, bool test) {
    CharacterRecord& r = g_partyRecords[g_battleMember];
    if (r.action > 0 && AtEffectFrame(status.anims[STAGE_MEMBER_OVERLAY])) {
        if (const AttackMove* move = MemberMove(*stage_, g_battleMember, r.action)) {
            // The effect depends only on the move's type: types 0 and 1 shake for 16 steps, and
            // type 4 flashes for 4.
            if (move->type == 0 || move->type == 1) StartScreenEffect(kEffectShake, 16);
            if (move->type == 4) StartScreenEffect(kEffectFlash, 4);
        }
    }
    // The action resolves only once both the member's animation and its overlay report done.
    if (!BothDone(status, STAGE_MEMBER_ANIM, STAGE_MEMBER_OVERLAY)) return;
    state_ = FIGHT_RETURN;
    if (test) return;
    ResolveMemberAction();
    shell_->RefreshCommandBar();
}

void FightScene::PlayMonsterMove(const StageStatus& status, bool test) {
    const MonsterRecord& m = g_battleMonsters[g_battleMonster];
    int move = stage_->GetMonsterMove();
    // known bounds the move before it indexes moveIsMagic and moveKind, so a -1 from
    // DrawMonsterMove skips the effect.
    bool known = move >= 0 && move < kMovesPerMonster;
    if (known && m.moveIsMagic[move] && AtEffectFrame(status.anims[STAGE_MONSTER_OVERLAY])) {
        if (m.moveKind[move] == 0 || m.moveKind[move] == 1) StartScreenEffect(kEffectShakeRed, 16);
        if (m.moveKind[move] == 4) StartScreenEffect(kEffectFlash, 4);
    }
    if (!BothDone(status, STAGE_MONSTER_ANIM, STAGE_MONSTER_OVERLAY)) return;
    state_ = FIGHT_RETURN;
    if (test) return;
    ResolveMonsterMove();
    // The round limit is tested before the defeat check, so a fallen party still gets its defeat
    // text when both conditions hold.
    if (g_manDeadMode == MANDEAD_ROUND_LIMIT && roundCount_ >= kRoundLimit) state_ = FIGHT_OVER;
    if (BattlePartyDown()) {
        SetDefeatText();
        state_ = FIGHT_OVER;
    }
    shell_->RefreshCommandBar();
}

void FightScene::PlayItem(const StageStatus& status) {
    if (!BothDone(status, STAGE_MEMBER_ANIM, STAGE_MEMBER_OVERLAY)) return;
    state_ = FIGHT_RETURN;
    // An item the bag no longer holds (used up by another member meanwhile) does nothing.
    bool held = HasItem(pendingItem_) && pendingItem_ < g_itemCount;
    // The item leaves the bag before the command bar repaints and before the item takes effect.
    if (held) RemoveItem(pendingItem_);
    shell_->RefreshCommandBar();
    if (held) ApplyItem(g_battleMember);
}

void FightScene::EndBattle() {
    CloseMusic();
    ResumeMusic();
    state_ = FIGHT_IDLE;
    stage_->SetMode(STAGE_IDLE, 0);
    unsigned message = MWM_BATTLETEXT;
    // A fallen party goes to the title only in the normal mode. The round-limit mode always sends
    // MWM_BATTLELIMIT, and every other end sends MWM_BATTLETEXT.
    if (BattlePartyDown() && g_manDeadMode == MANDEAD_NORMAL)
        message = MWM_TITLE;
    else if (g_manDeadMode == MANDEAD_ROUND_LIMIT)
        message = MWM_BATTLELIMIT;
    shell_->SendToMainWindow(message);
}
