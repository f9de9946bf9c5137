// The monster-move draw and the stage that shows nothing.
#include "gameplay/battle_stage.h"

#include "base/game_random.h"
#include "gameplay/encounters.h"
#include "gameplay/tables_records.h"
#include "media/video.h"

// A count above kMovesPerMonster is capped so the index stays inside the record's moves. A count
// below 1 returns -1 before GameRand is called. For example, count 3 with GameRand 7 gives move 1.
int DrawMonsterMove(int monster) {
    if (monster < 0 || monster >= kStageMonsters) return -1;
    int count = g_battleMonsters[monster].moveCount;
    if (count > kMovesPerMonster) count = kMovesPerMonster;
    if (count < 1) return -1;
    return GameRand() % count;
}

void SilentBattleStage::ResetSelection() {
    currentMember_ = 0;
    target_ = 0;
    mode_ = STAGE_IDLE;
}

void SilentBattleStage::LoadPartyAnims(const int* characters, int count) {
    // count is held within 0 to kStagePartySlots, so 7 becomes 5, and only that many entries of
    // characters are read.
    partyCount_ = count < 0 ? 0 : (count > kStagePartySlots ? kStagePartySlots : count);
    for (int i = 0; i < partyCount_; ++i) partyCharacter_[i] = characters[i];
}

void SilentBattleStage::LoadMonsterAnims(const int*, int count) {
    // The monster list is ignored. Places at or past count are marked down, and the ring goes back
    // to 0, 1, 2, 3.
    for (int i = 0; i < kStageMonsters; ++i) {
        monsterDown_[i] = i >= count;
        ring_[i] = i;
    }
}

int SilentBattleStage::SetMode(int mode, int move) {
    mode_ = mode;
    if (mode == STAGE_MONSTER_ACTION) monsterMove_ = move == -1 ? DrawMonsterMove(ring_[0]) : move;
    return 1;
}

void SilentBattleStage::Approach(int, int monster) {
    mode_ = STAGE_APPROACH;
    // Each turn rotates the ring one step right until monster is in front. For monster 2, 0,1,2,3
    // becomes 3,0,1,2 and then 2,3,0,1. A monster never found leaves the ring as it was after
    // kStageMonsters turns.
    for (int turns = 0; turns < kStageMonsters && ring_[0] != monster; ++turns) {
        int last = ring_[3];
        ring_[3] = ring_[2], ring_[2] = ring_[1], ring_[1] = ring_[0], ring_[0] = last;
    }
}

StageStatus SilentBattleStage::Draw(IDirectDrawSurface4*, const VIDEO&) {
    StageStatus s{};
    // Every animation reports done and the approach reports ready, so each state waiting on them
    // moves on at the next frame.
    for (AnimStepResult& a : s.anims) a.done = 1;
    s.ready = 1;
    return s;
}

void SilentBattleStage::SelectTargetAt(int position) {
    if (position < 0 || position >= kStageMonsters) return;
    if (!monsterDown_[ring_[position]]) target_ = ring_[position];
}

void SilentBattleStage::SetCurrentMember(int slot) {
    if (slot >= 0 && slot < partyCount_) currentMember_ = slot;
}

bool SilentBattleStage::IsMonsterDown(int monster) const {
    return monster < 0 || monster >= kStageMonsters || monsterDown_[monster];
}

int SilentBattleStage::MemberCharacter(int slot) const {
    return slot >= 0 && slot < partyCount_ ? partyCharacter_[slot] : -1;
}

bool SilentBattleStage::MarkMonsterDown(int monster) {
    if (monster < 0 || monster >= kStageMonsters) return false;
    monsterDown_[monster] = true;
    int first = -1;
    // The scan runs downward, so first ends on the lowest standing place. For example, down flags
    // true,false,true,false give 1; first stays -1 when none stands.
    for (int i = kStageMonsters - 1; i >= 0; --i)
        if (!monsterDown_[i]) first = i;
    if (monster == target_ && first >= 0) target_ = first;
    return first < 0;
}
