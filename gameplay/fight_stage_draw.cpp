// FightStage's frame: the background, the animations of each mode in their order and styles, the
// floating numbers and the gauges, and the copy to the surface.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gameplay/battle_stage.h"
#include "gameplay/fight_stage.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/stage_surface.h"
#include "gameplay/tables_records.h"
#include "media/anim.h"
#include "media/blit_clip.h"
#include "media/video.h"

namespace {
// A digit cell in digits_ is 16 pixels wide. Digits advance by only 12 pixels, and cells 2 to 11
// hold the digits 0 to 9.
constexpr int kDigitCell = 16;
constexpr int kDigitAdvance = 12;
constexpr int kNegativeSignCell = 1;
constexpr int kFirstDigitCell = 2;
constexpr int kGaugeHeight = 8;
// A member with any of these ailments is drawn in STYLE_WHITE unless it is the current member.
constexpr int kTintedAilments = AILMENT_STUN | AILMENT_FRENZY | AILMENT_NUMB;
// Monsters are drawn from ring position 1 round to the front, which comes last.
constexpr int kRingDrawOrder[kStageMonsters] = {1, 2, 3, 0};

constexpr AnimStepResult kFinished{1, 0, 0};

// One step of an action's animation; an animation without frames (never opened, or an empty
// range) has finished, so that the battle goes on without it.
AnimStepResult StepAction(SpriteAnim* anim, int hold, SpriteAnim* observer) {
    if (!anim || anim->GetRangeLength() <= 0) return kFinished;
    return anim->Step(hold, observer);
}
}  // namespace

// target_ and currentMember_ come from the base stage. Everything else is drawn in STYLE_HALF.
int FightStage::MonsterStyle(int monster) const { return monster == target_ ? STYLE_NORMAL : STYLE_HALF; }

int FightStage::MemberStyle(int slot) const {
    if (slot == currentMember_) return STYLE_NORMAL;
    if (slot < PartyCount() && (g_partyRecords[slot].ailments & kTintedAilments)) return STYLE_WHITE;
    return STYLE_HALF;
}

void FightStage::AdvanceMonsters(int fromPosition) {
    // A fromPosition of 1 leaves out the front monster, whose action DrawMonsterAction steps
    // separately. Fallen monsters do not advance.
    for (int k = fromPosition; k < kStageMonsters; ++k) {
        int m = ring_[k];
        if (!monsterDown_[m]) monsterAnims_[m].Step(0, nullptr);
    }
}

void FightStage::AdvanceParty(int except) {
    for (int i = 0; i < partyCount_; ++i)
        if (i != except) partyAnims_[i].Step(partyHold_[i], nullptr);
}

void FightStage::DrawMonsters(int fromPosition, bool moved) {
    for (int k : kRingDrawOrder) {
        if (k < fromPosition) continue;
        int m = ring_[k];
        // The sprite uses the shifted place only when moved is true, but numbers always follow the
        // shifted place. For example, k=0 with ringStep_ 2 gives (16,-16).
        StagePoint plain = RingPlace(k, 0), shifted = RingPlace(k, ringStep_);
        StagePoint at = moved ? shifted : plain;
        if (monsterDown_[m]) continue;  // a fallen monster's number goes with it
        monsterAnims_[m].DrawStyled(scene_.data(), MonsterStyle(m), at.x, at.y);
        DrawMonsterNumbers(m, shifted.x, shifted.y);
    }
}

void FightStage::DrawMember(int slot, int x, int y) {
    partyAnims_[slot].DrawStyled(scene_.data(), MemberStyle(slot), x, y);
    DrawPartyNumbers(slot, x, y);
    DrawGauge(slot, x + kPartyGaugeOffset.x, y + kPartyGaugeOffset.y);
}

void FightStage::DrawParty(int except) {
    // Slots are drawn from the highest down, so slot 0 lands on top. The except slot is left out
    // together with its numbers and gauge.
    for (int i = partyCount_ - 1; i >= 0; --i)
        if (i != except) DrawMember(i, kPartyPositions[i].x, kPartyPositions[i].y);
}

void FightStage::DrawMonsterNumbers(int monster, int x, int y) {
    DrawNumber(x + kMonsterNumberOffset.x, y + kMonsterNumberOffset.y, monsterNumber_[monster],
               monsterNumberTimer_[monster]);
}

void FightStage::DrawPartyNumbers(int slot, int x, int y) {
    // Each later line sits 4 pixels further right and 8 pixels further down.
    for (int n = 0; n < kStageNumberLines; ++n)
        DrawNumber(x + kPartyNumberOffset.x + 4 * n, y + kPartyNumberOffset.y + 8 * n, partyNumber_[slot][n],
                   partyNumberTimer_[slot][n]);
}

void FightStage::DrawNumber(int x, int y, int& value, int& timer) {
    // The rise goes from 0 at a fresh timer of 64 up by one each frame. At 64 the value and timer
    // are cleared. A cleared slot keeps rise 64 and stays at zero.
    const int rise = kStageNumberFrames - timer;
    if (value != 0) {
        // Widening to long long lets even INT_MIN be negated. Digits are drawn right to left,
        // ending at x. For example, -305 puts 5, 0 and 3 at x-12, x-24 and x-36, then cell 1 at
        // x-48.
        long long magnitude = value < 0 ? -(long long)value : value;
        int at = x;
        do {
            at -= kDigitAdvance;
            int cell = kFirstDigitCell + int(magnitude % 10);
            digits_.BlitToScreenBuffer(scene_.data(), at, y - rise, cell * kDigitCell, 0, (cell + 1) * kDigitCell, kDigitCell);
            magnitude /= 10;
        } while (magnitude > 0);
        // A value of zero or above draws cell 0 in the sign place.
        int sign = value < 0 ? kNegativeSignCell : 0;
        digits_.BlitToScreenBuffer(scene_.data(), at - kDigitAdvance, y - rise, sign * kDigitCell, 0,
                                   (sign + 1) * kDigitCell, kDigitCell);
    }
    if (rise >= kStageNumberFrames) {
        value = 0;
        timer = 0;
    } else {
        --timer;
    }
}

void FightStage::DrawGauge(int slot, int x, int y) {
    int w = PartyGaugeLength(slot);
    if (w > 0) gaugeStrip_.BlitToScreenBuffer(scene_.data(), x, y, 0, 0, w, kGaugeHeight);
}

StageStatus FightStage::DrawIdle() {
    // SetMode's idle case sets ringStep_ to 0, so the shifted places drawn here equal the plain
    // ones.
    AdvanceMonsters(0);
    AdvanceParty(-1);
    DrawMonsters(0, true);
    DrawParty(-1);
    return StageStatus{};
}

StageStatus FightStage::DrawApproach() {
    if (!ringDone_) {
        bool targetInRing = ringTarget_ >= 0 && ringTarget_ < kStageMonsters;
        // While the target is not at the front, ringStep_ climbs to 4, one step per frame. The
        // next frame then rotates the ring. For example, a target at position 2 needs two
        // rotations, 5 frames each.
        if (targetInRing && ring_[0] != ringTarget_ && ringStep_ != kStageRingSteps) {
            AdvanceMonsters(0);
            ringStep_ = (ringStep_ + 1) % (kStageRingSteps + 1);
        } else if (ringStep_ == kStageRingSteps) {
            int last = ring_[3];
            // The rotation moves the monster at each position k to k + 1, and the one at position
            // 3 to the front. This matches the direction RingPlace moves them.
            ring_[3] = ring_[2], ring_[2] = ring_[1], ring_[1] = ring_[0], ring_[0] = last;
            ringStep_ = 0;
            ringDone_ = ring_[0] == ringTarget_;
        } else {
            // An invalid target, or a target already at the front with ringStep_ 0, finishes the
            // turn at once.
            ringDone_ = 1;
        }
    }
    if (!stepDone_) {
        AdvanceParty(-1);
        stepCount_ = (stepCount_ + 1) % (kStageApproachSteps + 1);
        stepDone_ = stepCount_ == kStageApproachSteps;
    }
    DrawMonsters(0, !ringDone_);
    for (int i = partyCount_ - 1; i >= 0; --i) {
        StagePoint at = kPartyPositions[i];
        // For example, slot 0 at stepCount_ 8 is drawn at (32-16, 48-24) = (16,24).
        if (i == actor_) at = {at.x + kPartySteps[i].x * stepCount_, at.y + kPartySteps[i].y * stepCount_};
        DrawMember(i, at.x, at.y);
    }
    StageStatus s{};
    s.ready = stepDone_ && ringDone_;
    return s;
}

StageStatus FightStage::DrawMemberAction() {
    StageStatus s{};
    AdvanceMonsters(0);
    AdvanceParty(actor_);
    // With an overlay, only the overlay steps with the observer. The monster entries are marked
    // done, so only the member's animations decide when the action ends.
    if (actorOverlay_) {
        s.anims[STAGE_MEMBER_OVERLAY] = StepAction(actorOverlay_, actorHold_, monsterActorAnim_);
        s.anims[STAGE_MEMBER_ANIM] = StepAction(actorAnim_, actorHold_, nullptr);
    } else {
        s.anims[STAGE_MEMBER_ANIM] = StepAction(actorAnim_, actorHold_, monsterActorAnim_);
        s.anims[STAGE_MEMBER_OVERLAY].done = 1;
    }
    s.anims[STAGE_MONSTER_ANIM].done = 1;
    s.anims[STAGE_MONSTER_OVERLAY].done = 1;
    s.ready = 1;
    DrawMonsters(0, false);
    // The actor is drawn at offset (0,0), at its frames' own placement. The blended overlay goes
    // over it, and the other members are drawn last.
    if (actorAnim_) actorAnim_->DrawStyled(scene_.data(), STYLE_NORMAL, 0, 0);
    if (actorOverlay_) actorOverlay_->DrawStyled(scene_.data(), STYLE_BLEND, 0, 0);
    DrawParty(actor_);
    return s;
}

StageStatus FightStage::DrawMonsterAction() {
    StageStatus s{};
    // The front monster steps only as monsterActorAnim_, so both the advance and the ring drawing
    // start at position 1.
    AdvanceMonsters(1);
    AdvanceParty(actor_);
    s.anims[STAGE_MEMBER_ANIM] = StepAction(actorAnim_, actorHold_, nullptr);
    s.anims[STAGE_MEMBER_OVERLAY].done = 1;
    if (monsterActorOverlay_) {
        s.anims[STAGE_MONSTER_OVERLAY] = StepAction(monsterActorOverlay_, monsterHold_, actorAnim_);
        s.anims[STAGE_MONSTER_ANIM] = StepAction(monsterActorAnim_, monsterHold_, nullptr);
    } else {
        s.anims[STAGE_MONSTER_OVERLAY].done = 1;
        s.anims[STAGE_MONSTER_ANIM] = StepAction(monsterActorAnim_, monsterHold_, actorAnim_);
    }
    s.ready = 1;
    DrawMonsters(1, false);
    if (monsterActorAnim_) monsterActorAnim_->DrawStyled(scene_.data(), STYLE_NORMAL, 0, 0);
    if (actorAnim_) actorAnim_->DrawStyled(scene_.data(), STYLE_NORMAL, 0, 0);
    if (actor_ >= 0 && actor_ < kStagePartySlots) {
        // The actor's numbers and gauge are drawn at offsets from (0,0), because DrawParty leaves
        // the actor out.
        DrawPartyNumbers(actor_, 0, 0);
        DrawGauge(actor_, kPartyGaugeOffset.x, kPartyGaugeOffset.y);
    }
    if (monsterActorOverlay_) monsterActorOverlay_->DrawStyled(scene_.data(), STYLE_BLEND, 0, 0);
    DrawMonsterNumbers(ring_[0], 0, 0);
    DrawParty(actor_);
    return s;
}

void FightStage::CopyBackground(const VIDEO& background) {
    // The scene is zeroed first, so any area that a smaller or missing background does not cover
    // stays 0.
    std::fill(scene_.begin(), scene_.end(), uint16_t(0));
    const uint16_t* src = background.GetBuffer();
    if (!src) return;
    int w = background.GetWidth() < kSceneWidth ? background.GetWidth() : kSceneWidth;
    int h = background.GetHeight() < kSceneHeight ? background.GetHeight() : kSceneHeight;
    // Source rows are read at the background's own width, and at most 640 x 480 is copied.
    for (int y = 0; y < h; ++y)
        std::memcpy(&scene_[size_t(y) * kSceneWidth], src + size_t(y) * size_t(background.GetWidth()), size_t(w) * 2);
}

void FightStage::CopyToSurface(IDirectDrawSurface4* surface) {
    if (!surface_ || !surface) return;
    PixelPlane plane = surface_->Lock(surface);
    // If the lock fails, nothing is copied, but the frame's status is still returned by Draw.
    if (plane.empty()) return;
    int w = plane.width < kSceneWidth ? plane.width : kSceneWidth;
    int h = plane.height < kSceneHeight ? plane.height : kSceneHeight;
    for (int y = 0; y < h; ++y) std::memcpy(plane.at(0, y), &scene_[size_t(y) * kSceneWidth], size_t(w) * 2);
    surface_->Unlock(surface);
}

StageStatus FightStage::Draw(IDirectDrawSurface4* surface, const VIDEO& background) {
    // A mode outside this range is reported ready without composing a frame or touching the
    // surface.
    if (mode_ < STAGE_MEMBER_ACTION || mode_ > STAGE_APPROACH) {
        StageStatus s{};
        s.ready = 1;
        return s;
    }
    CopyBackground(background);
    StageStatus s{};
    switch (mode_) {
    case STAGE_MEMBER_ACTION: s = DrawMemberAction(); break;
    case STAGE_MONSTER_ACTION: s = DrawMonsterAction(); break;
    case STAGE_IDLE: s = DrawIdle(); break;
    // Any other mode within the range is drawn as an approach.
    default: s = DrawApproach(); break;
    }
    CopyToSurface(surface);
    return s;
}
