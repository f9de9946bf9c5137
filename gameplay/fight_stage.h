// FightStage, what the player sees of a battle: the party's and the monsters' animations with
// their sounds, the ring of monsters turning its target to the front, the member stepping up,
// the floating numbers, the gauges and the background.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gameplay/battle_stage.h"
#include "gameplay/stage_surface.h"
#include "media/anim.h"
#include "media/video.h"
#include "world/map_world_sound.h"

constexpr int kStageNumberLines = 4;   // number lines per party slot
constexpr int kStageNumberFrames = 64; // a number rises this many pixels, one a frame
constexpr int kStageApproachSteps = 16;
constexpr int kStageRingSteps = 4;
constexpr int kStageGaugeWidth = 64;

// Offsets added to each animation's own frame placement.
struct StagePoint {
    int x, y;
};
constexpr StagePoint kRingPositions[kStageMonsters] = {{0, 0}, {32, -32}, {-32, -32}, {-64, 0}};
constexpr StagePoint kRingSteps[kStageMonsters] = {{8, -8}, {-16, 0}, {-8, 8}, {16, 0}};
constexpr StagePoint kPartyPositions[kStagePartySlots] = {{32, 48}, {96, 48}, {160, 32}, {160, -16}, {0, 0}};
constexpr StagePoint kPartySteps[kStagePartySlots] = {{-2, -3}, {-6, -3}, {-10, -2}, {-10, 1}, {0, 0}};
constexpr StagePoint kMonsterNumberOffset{224, 152};
constexpr StagePoint kPartyNumberOffset{400, 216};
constexpr StagePoint kPartyGaugeOffset{400, 280};

// Draw styles of SpriteAnim::DrawStyled.
enum StageStyle : int { STYLE_NORMAL = 0, STYLE_HALF = 1, STYLE_BLEND = 2, STYLE_WHITE = 3 };

// The gauge bar's width of a party slot: gauge x 64 / gaugeLimit, kept within 0 to 64 (0 for a
// slot outside the party or a limit of 0 or less).
int PartyGaugeLength(int slot);
// The same for a battle monster's place: gauge x 64 / recovery, kept within 0 to 64 (0 for a
// place outside the group or a recovery of 0 or less). The stage draws no monster gauge.
int MonsterGaugeLength(int place);

// The stage position of a monster at ring position k, moved by ringStep steps toward k + 1.
StagePoint RingPlace(int k, int ringStep);

class FightStage : public SilentBattleStage {
public:
    // Loads "系統\num.vd" and "系統\集氣.vd".
    FightStage();
    ~FightStage() override;
    FightStage(const FightStage&) = delete;
    FightStage& operator=(const FightStage&) = delete;

    // What the stage draws on and plays its sounds through (not owned; null: no surface, and the
    // sound library over the game's digital driver).
    void SetSurface(StageSurface* surface) { surface_ = surface; }
    void SetSoundOutput(WalkSoundOutput* output);

    void ResetSelection() override;
    void LoadPartyAnims(const int* characters, int count) override;
    void LoadMonsterAnims(const int* monsters, int count) override;
    void StartMemberAction(int slot, int action) override;
    void StartMonsterAction(int monster, int move) override;
    int SetMode(int mode, int move) override;
    void Approach(int member, int monster) override;
    // Composes the frame over background in a 640 x 480 buffer of its own, then copies it to the
    // locked surface row by row at the surface's pitch (clipped to the surface). The animations
    // advance and the status is reported whether or not the surface could be locked.
    StageStatus Draw(IDirectDrawSurface4* surface, const VIDEO& background) override;
    void ShowNumbers(int slot, int value, int monster, int monsterValue, int line) override;

    // What the tests read.
    const std::vector<uint16_t>& Scene() const { return scene_; }
    int RingAt(int position) const { return ring_[position & 3]; }
    int RingStep() const { return ringStep_; }
    int StepCount() const { return stepCount_; }
    int Actor() const { return actor_; }
    int PartyHold(int slot) const { return partyHold_[slot]; }
    const SpriteAnim& PartyAnim(int slot) const { return partyAnims_[slot]; }
    const SpriteAnim& MonsterAnim(int monster) const { return monsterAnims_[monster]; }
    bool HasMemberOverlay() const { return loadedMemberOverlay_ != nullptr; }
    int MonsterNumber(int monster) const { return monsterNumber_[monster]; }
    int PartyNumber(int slot, int line) const { return partyNumber_[slot][line]; }

private:
    // Opens an animation; a file that does not open is reported once per path.
    bool OpenAnim(SpriteAnim& anim, const char* path, int preload);
    // Opens a sound on the digital driver at the effects' volume (not started); 0 when there is
    // no driver or the file does not open (reported once).
    WalkStream OpenSound(const char* path);
    void CloseSound(WalkStream& sound);
    void StartSound(WalkStream sound);
    void OpenIdlePose(int slot);
    void ReportOnce(const char* what, const char* path);

    // The frame's parts (fight_stage_draw.cpp).
    StageStatus DrawIdle();
    StageStatus DrawApproach();
    StageStatus DrawMemberAction();
    StageStatus DrawMonsterAction();
    void AdvanceMonsters(int fromPosition);
    void AdvanceParty(int except);
    void DrawMonsters(int fromPosition, bool moved);
    void DrawMember(int slot, int x, int y);
    void DrawParty(int except);
    void DrawMonsterNumbers(int monster, int x, int y);
    void DrawPartyNumbers(int slot, int x, int y);
    void DrawNumber(int x, int y, int& value, int& timer);
    void DrawGauge(int slot, int x, int y);
    int MonsterStyle(int monster) const;
    int MemberStyle(int slot) const;
    void CopyBackground(const VIDEO& background);
    void CopyToSurface(IDirectDrawSurface4* surface);

    VIDEO digits_;
    VIDEO gaugeStrip_;
    SpriteAnim memberOverlay_;
    SpriteAnim monsterOverlay_;
    SpriteAnim partyAnims_[kStagePartySlots];
    SpriteAnim monsterAnims_[kStageMonsters];
    int partyHold_[kStagePartySlots] = {};
    int monsterNumber_[kStageMonsters] = {};
    int monsterNumberTimer_[kStageMonsters] = {};
    int partyNumber_[kStagePartySlots][kStageNumberLines] = {};
    int partyNumberTimer_[kStagePartySlots][kStageNumberLines] = {};
    int stepCount_ = kStageApproachSteps;
    int ringStep_ = 0;
    int monsterCount_ = 0;
    SpriteAnim* actorAnim_ = nullptr;
    SpriteAnim* actorOverlay_ = nullptr;
    SpriteAnim* loadedMemberOverlay_ = nullptr;
    SpriteAnim* monsterActorAnim_ = nullptr;
    SpriteAnim* monsterActorOverlay_ = nullptr;
    SpriteAnim* loadedMonsterOverlay_ = nullptr;
    int actorHold_ = 0;
    int monsterHold_ = 0;
    int ringDone_ = 0;
    int stepDone_ = 0;
    uint8_t hitSide_ = 0;
    int ringTarget_ = 0;
    int actor_ = 0;
    WalkStream memberSound_ = 0;
    WalkStream monsterSound_ = 0;

    StageSurface* surface_ = nullptr;
    SoundLibraryWalkOutput libraryOutput_;
    WalkSoundOutput* sound_ = &libraryOutput_;
    std::vector<uint16_t> scene_;  // 640 x 480, rows of 640
    std::set<std::string> reported_;
};
