// FightStage: loading the animations and sounds of the party, the monsters and their actions, and
// the stage modes.
#include "gameplay/fight_stage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "gameplay/encounters.h"
#include "gameplay/fight_scene.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/error_log.h"
#include "media/sound_device.h"
#include "media/video.h"
#include "world/app_globals.h"
#include "world/stage.h"

namespace {
// Every animation this stage opens uses this value as the delay argument of SpriteAnim::Open.
constexpr int kAnimDelay = 100;
// A pose number becomes the digit before "a" in a member's file name, as in "p%02d00%da.A16".
constexpr int kIdlePose = 4, kLowHpPose = 6, kDownPose = 7;
// These are the negative action codes of StartMemberAction. The value -action is the pose digit,
// so -1 opens pose 1 and -2 opens pose 2. Any other negative code except kIdleAction is also read
// as a pose.
constexpr int kBareAttack = -1, kWeaponAttack = -2, kIdleAction = -4;
// kMonsterIdle is below zero, so StartMonsterAction takes its out-of-range branch and reopens the
// monster's first move file.
constexpr int kMonsterIdle = -1;
// These are the hold values kept in partyHold_ and actorHold_ and passed to SpriteAnim::Step.
constexpr int kLoop = 0, kHold = 1;

// A table name of 20 bytes, which need not end in a NUL.
struct Name {
    char text[21];
    // The copy takes all 20 bytes and then writes a NUL at index 20. The text is therefore
    // terminated even when the field has no NUL of its own.
    explicit Name(const char (&field)[20]) {
        std::memcpy(text, field, sizeof field);
        text[20] = 0;
    }
};

// A monster index must be valid for every per-monster array here, each of which has kStageMonsters
// entries.
bool ValidMonster(int monster) { return monster >= 0 && monster < kStageMonsters; }

// The product is computed in long long so that gauge x 64 cannot overflow int. For example, gauge
// 30 with limit 120 gives 30*64/120 = 16. A gauge above its limit is capped: gauge 200 with limit
// 100 gives 128, which becomes 64.
int GaugeWidth(int gauge, int limit) {
    if (limit <= 0 || gauge <= 0) return 0;
    long long w = (long long)gauge * kStageGaugeWidth / limit;
    return w > kStageGaugeWidth ? kStageGaugeWidth : int(w);
}
}  // namespace

int PartyGaugeLength(int slot) {
    if (slot < 0 || slot >= PartyCount()) return 0;
    return GaugeWidth(g_partyRecords[slot].gauge, g_partyRecords[slot].gaugeLimit);
}

int MonsterGaugeLength(int place) {
    // A place must be within both the current group size and the array's capacity.
    if (place < 0 || place >= g_battleMonsterCount || place >= kBattleMonsters) return 0;
    return GaugeWidth(g_battleMonsters[place].gauge, g_battleMonsters[place].recovery);
}

// The position wraps through k & 3. After kStageRingSteps steps a monster reaches the next
// position. For example, k=1 with ringStep 4 gives (32-64, -32) = (-32,-32), which is position 2.
// Likewise k=3 with ringStep 4 gives (0,0), which is position 0.
StagePoint RingPlace(int k, int ringStep) {
    k &= 3;
    return {kRingPositions[k].x + kRingSteps[k].x * ringStep, kRingPositions[k].y + kRingSteps[k].y * ringStep};
}

// scene_ starts as a zeroed 640 x 480 buffer. sound_ starts out pointing at libraryOutput_, which
// is built over g_digitalDriver.
FightStage::FightStage() : libraryOutput_(g_digitalDriver), scene_(size_t(kSceneWidth) * kSceneHeight, 0) {
    digits_.LoadFile("系統\\num.vd");
    gaugeStrip_.LoadFile("系統\\集氣.vd");
}

FightStage::~FightStage() {
    // Both streams are closed through sound_ while the output object is still alive.
    CloseSound(memberSound_);
    CloseSound(monsterSound_);
}

void FightStage::SetSoundOutput(WalkSoundOutput* output) {
    // Open streams are closed through the output that opened them before sound_ changes. A null
    // output brings back the library output.
    CloseSound(memberSound_);
    CloseSound(monsterSound_);
    sound_ = output ? output : &libraryOutput_;
}

void FightStage::ReportOnce(const char* what, const char* path) {
    // reported_ is keyed by path only. A path that fails once as an animation is therefore not
    // logged again, even if it later fails as a sound.
    if (reported_.insert(path).second) LogErrorf("%s %s open error in FightStage", path, what);
}

bool FightStage::OpenAnim(SpriteAnim& anim, const char* path, int preload) {
    if (anim.Open(path, preload, kAnimDelay)) return true;
    ReportOnce("animation", path);
    return false;
}

WalkStream FightStage::OpenSound(const char* path) {
    // With no driver, the result is 0 and nothing is logged.
    if (!sound_->HasDriver()) return 0;
    WalkStream s = sound_->OpenStream(path);
    if (!s) {
        ReportOnce("sound", path);
        return 0;
    }
    // Only the volume is set here. Playback waits for StartSound, which SetMode calls.
    sound_->SetVolume(s, g_effectVolume);
    return s;
}

void FightStage::CloseSound(WalkStream& sound) {
    if (!sound) return;
    // Resetting the handle to 0 makes later CloseSound and StartSound calls on it do nothing.
    sound_->Pause(sound, 1);
    sound_->Close(sound);
    sound = 0;
}

void FightStage::StartSound(WalkStream sound) {
    // When g_soundOn is off, the stream stays open but silent until it is closed.
    if (sound && g_soundOn) sound_->Start(sound);
}

void FightStage::ResetSelection() {
    SilentBattleStage::ResetSelection();
    // Clearing these flags makes the next approach turn the ring and step again.
    ringDone_ = 0;
    stepDone_ = 0;
}

void FightStage::OpenIdlePose(int slot) {
    // A slot beyond PartyCount has status 0, so it gets the looping idle pose. The down check runs
    // first, so a member who is both down and low on HP shows the down pose.
    int status = slot < PartyCount() ? g_partyRecords[slot].status : 0;
    int pose = kIdlePose;
    partyHold_[slot] = kLoop;
    if (status & STATUS_DOWN) {
        pose = kDownPose;
        partyHold_[slot] = kHold;
    } else if (status & STATUS_LOW_HP) {
        pose = kLowHpPose;
        partyHold_[slot] = kHold;
    }
    char path[96];
    std::snprintf(path, sizeof path, "戰鬥人物\\man\\p%02d00%da.A16", partyCharacter_[slot], pose);
    OpenAnim(partyAnims_[slot], path, 1);
}

void FightStage::LoadPartyAnims(const int* characters, int count) {
    SilentBattleStage::LoadPartyAnims(characters, count);
    // Starting at kStageApproachSteps means the first DrawApproach frame wraps stepCount_ to 0.
    // The step-up then takes 17 frames.
    stepCount_ = kStageApproachSteps;
    for (int i = 0; i < partyCount_; ++i) OpenIdlePose(i);
    actor_ = 0;
    loadedMemberOverlay_ = nullptr;
    std::memset(partyNumber_, 0, sizeof partyNumber_);
    std::memset(partyNumberTimer_, 0, sizeof partyNumberTimer_);
}

void FightStage::LoadMonsterAnims(const int* monsters, int count) {
    SilentBattleStage::LoadMonsterAnims(monsters, count);
    // The count is clamped to 0..kStageMonsters. Each monster's first move file serves as its
    // standing animation.
    monsterCount_ = count < 0 ? 0 : (count > kStageMonsters ? kStageMonsters : count);
    ringTarget_ = 0;
    ringStep_ = 0;
    char path[96];
    for (int i = 0; i < monsterCount_; ++i) {
        std::snprintf(path, sizeof path, "戰鬥人物\\moster\\%s.A16", Name(g_battleMonsters[i].moveFile[0]).text);
        OpenAnim(monsterAnims_[i], path, 1);
    }
    loadedMonsterOverlay_ = nullptr;
    std::memset(monsterNumber_, 0, sizeof monsterNumber_);
    std::memset(monsterNumberTimer_, 0, sizeof monsterNumberTimer_);
}

void FightStage::StartMemberAction(int slot, int action) {
    // The previous member sound is closed even when the slot turns out to be invalid. SetMode
    // starts the newly opened sound later.
    CloseSound(memberSound_);
    if (slot < 0 || slot >= partyCount_) return;
    const int ch = partyCharacter_[slot];
    SpriteAnim& anim = partyAnims_[slot];
    char path[96];
    char sound[kMediaRootSize + 64];
    if (action == kIdleAction) {
        OpenIdlePose(slot);
        loadedMemberOverlay_ = nullptr;
    } else if (action == kBareAttack || action == kWeaponAttack) {
        // For example, kWeaponAttack (-2) gives pose 2 and the files "p%02d002a.A16" and
        // "p%02d002a.mp3".
        int pose = -action;
        std::snprintf(path, sizeof path, "戰鬥人物\\man\\p%02d00%da.A16", ch, pose);
        OpenAnim(anim, path, 1);
        if (action == kWeaponAttack) anim.SetTrigger(0);
        partyHold_[slot] = kHold;
        std::snprintf(sound, sizeof sound, "%ssoundmp3\\fight\\p%02d00%da.mp3", g_mediaRoot, ch, pose);
        memberSound_ = OpenSound(sound);
        loadedMemberOverlay_ = nullptr;
    } else if (action < 0) {
        // Other negative actions only swap the pose, with hold and trigger 0. They open no sound
        // and no overlay.
        std::snprintf(path, sizeof path, "戰鬥人物\\man\\p%02d00%da.A16", ch, -action);
        OpenAnim(anim, path, 1);
        anim.SetTrigger(0);
        partyHold_[slot] = kHold;
        loadedMemberOverlay_ = nullptr;
    } else {
        // A nonnegative action is a move index into g_attackMoves. The animation is opened with
        // preload 0, and a missing ".ma" overlay leaves loadedMemberOverlay_ null.
        if (ch < 0 || ch >= kCharacterCapacity || action >= kMovesPerCharacter) return;
        Name file(g_attackMoves[ch][action].file);
        std::snprintf(path, sizeof path, "戰鬥人物\\man\\%s.A16", file.text);
        OpenAnim(anim, path, 0);
        std::snprintf(sound, sizeof sound, "%ssoundmp3\\fight\\%s.mp3", g_mediaRoot, file.text);
        memberSound_ = OpenSound(sound);
        std::snprintf(path, sizeof path, "戰鬥人物\\man\\%s.ma", file.text);
        loadedMemberOverlay_ = OpenAnim(memberOverlay_, path, 0) ? &memberOverlay_ : nullptr;
    }
}

void FightStage::StartMonsterAction(int monster, int move) {
    CloseSound(monsterSound_);
    if (!ValidMonster(monster)) return;
    const MonsterRecord& m = g_battleMonsters[monster];
    char path[96];
    // An out-of-range move brings back the standing animation from moveFile[0]. It leaves no
    // overlay and opens no sound.
    if (move < 0 || move >= kMovesPerMonster) {
        std::snprintf(path, sizeof path, "戰鬥人物\\moster\\%s.A16", Name(m.moveFile[0]).text);
        OpenAnim(monsterAnims_[monster], path, 1);
        loadedMonsterOverlay_ = nullptr;
        return;
    }
    Name file(m.moveFile[move]);
    std::snprintf(path, sizeof path, "戰鬥人物\\moster\\%s.A16", file.text);
    OpenAnim(monsterAnims_[monster], path, 0);
    std::snprintf(path, sizeof path, "戰鬥人物\\moster\\%s.ma", file.text);
    loadedMonsterOverlay_ = OpenAnim(monsterOverlay_, path, 0) ? &monsterOverlay_ : nullptr;
    char sound[kMediaRootSize + 64];
    std::snprintf(sound, sizeof sound, "%ssoundmp3\\moster\\%s.mp3", g_mediaRoot, file.text);
    LogError(sound);
    monsterSound_ = OpenSound(sound);
}

int FightStage::SetMode(int mode, int move) {
    // For a member action, StartMemberAction must already have run, because this case takes the
    // overlay and sound it loaded.
    mode_ = mode;
    // actorSlot is null when actor_ is not a valid party slot, for example a negative value passed
    // to Approach.
    SpriteAnim* actorSlot = actor_ >= 0 && actor_ < kStagePartySlots ? &partyAnims_[actor_] : nullptr;
    switch (mode) {
    case STAGE_MEMBER_ACTION:
        actorAnim_ = actorSlot;
        actorOverlay_ = loadedMemberOverlay_;
        actorHold_ = kHold;
        hitSide_ = 1;
        StartSound(memberSound_);
        break;
    case STAGE_MONSTER_ACTION:
        // A move of -1 lets DrawMonsterMove choose a move for the front monster, ring_[0]. The
        // move is loaded and its sound started here, unlike a member's.
        monsterMove_ = move == -1 ? DrawMonsterMove(ring_[0]) : move;
        StartMonsterAction(ring_[0], monsterMove_);
        StartSound(monsterSound_);
        monsterActorAnim_ = &monsterAnims_[ring_[0] & 3];
        monsterActorOverlay_ = loadedMonsterOverlay_;
        actorAnim_ = actorSlot;
        actorHold_ = actorSlot ? partyHold_[actor_] : kHold;
        actorOverlay_ = nullptr;
        monsterHold_ = kHold;
        hitSide_ = 2;
        break;
    case STAGE_IDLE:
        ringStep_ = 0;
        StartMemberAction(actor_, kIdleAction);
        StartMonsterAction(ring_[0], kMonsterIdle);
        if (actorAnim_) actorAnim_->SetTrigger(0);
        monsterActorAnim_ = monsterActorOverlay_ = nullptr;
        actorHold_ = monsterHold_ = 0;
        hitSide_ = 0;
        // actor_ is changed only after StartMemberAction has reopened the old actor's idle pose.
        actor_ = kStagePartySlots - 1;
        break;
    default:
        break;
    }
    // Side 0 clears the trigger on all four animations. Sides 1 and 2 set the trigger on the
    // acting side's overlay when it has one, and otherwise on its animation. A mode that matches
    // no case keeps the previous hitSide_.
    if (hitSide_ == 0) {
        for (SpriteAnim* a : {actorAnim_, actorOverlay_, monsterActorAnim_, monsterActorOverlay_})
            if (a) a->SetTrigger(0);
    } else if (hitSide_ == 1) {
        if (SpriteAnim* a = actorOverlay_ ? actorOverlay_ : actorAnim_) a->SetTrigger(1);
    } else {
        if (SpriteAnim* a = monsterActorOverlay_ ? monsterActorOverlay_ : monsterActorAnim_) a->SetTrigger(1);
    }
    return 1;
}

void FightStage::Approach(int member, int monster) {
    // Only the request is recorded here. DrawApproach turns the ring until ring_[0] equals
    // ringTarget_ and steps actor_ forward.
    ringTarget_ = monster;
    actor_ = member;
    mode_ = STAGE_APPROACH;
    stepDone_ = 0;
    ringDone_ = 0;
}

void FightStage::ShowNumbers(int slot, int value, int monster, int monsterValue, int line) {
    // The monster and party parts are independent. An invalid monster, or an invalid slot or line,
    // skips only its own part. Setting the timer to kStageNumberFrames restarts the number's rise.
    if (ValidMonster(monster)) {
        monsterNumber_[monster] = monsterValue;
        monsterNumberTimer_[monster] = kStageNumberFrames;
    }
    if (slot >= 0 && slot < kStagePartySlots && line >= 0 && line < kStageNumberLines) {
        partyNumber_[slot][line] = value;
        partyNumberTimer_[slot][line] = kStageNumberFrames;
    }
}
