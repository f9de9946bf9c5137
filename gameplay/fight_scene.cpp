// FightScene: the set-up of a battle, its music and background, and the orders given to the party.
#include "gameplay/fight_scene.h"

#include <cstdio>

#include "base/game_random.h"
#include "gameplay/encounters.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/rewards.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/error_log.h"
#include "media/video.h"
#include "world/app_globals.h"
#include "world/map_file_backgrounds.h"
#include "world/stage_music.h"

int g_battleMember = 0;
// ChooseBackground clears the flag as it reads the name, so an override serves one battle only;
// the name holds at most 19 characters.
int g_battleBgOverride = 0;
char g_battleBgOverrideName[20] = {};
int g_battleMonster = 0;
int g_battleMove = 0;

namespace {
// Reserved again by every StartBattle; a failure is only logged.
constexpr int kQueuePairs = 10;
constexpr int kMusicVolume = 100;
constexpr int kMusicLoops = 5000;
constexpr int kBackgroundWidth = 640, kBackgroundHeight = 480;
constexpr int kPictureHeight = 360;  // the command bar covers the rows below
constexpr int kItemKindRestorative = 0, kItemKindAntidote = 3;
constexpr int kMoveHealChosen = 3;
constexpr int kSpaceKey = 32;

// The action a member attacks with: -2 with a sword, else -1.
int AttackAction(const CharacterRecord& r) { return r.equipment[0] != 0 ? -2 : -1; }
}  // namespace

// Stage, shell and sound output start as the built-in members, so none of the three pointers is
// ever null.
FightScene::FightScene() : libraryOutput_(g_digitalDriver) {}

FightScene::~FightScene() {
    // CloseMusic runs through soundOutput_, so an output passed to SetSoundOutput must outlive
    // this object while a stream is open.
    CloseMusic();
    Release();
}

// A null argument restores the built-in object, which keeps every later call through these
// pointers free of null checks.
void FightScene::SetStage(BattleStage* stage) { stage_ = stage ? stage : &silentStage_; }
void FightScene::SetShell(BattleShell* shell) { shell_ = shell ? shell : &nullShell_; }
void FightScene::SetSoundOutput(WalkSoundOutput* output) { soundOutput_ = output ? output : &libraryOutput_; }

// The pixel pointer is taken once at binding; a null image clears both fields.
void FightScene::SetSurface(VIDEO* image) {
    outputImage_ = image;
    outputPixels_ = image ? image->GetBuffer() : nullptr;
}

void FightScene::StartMemberAction(int slot, int action) { stage_->StartMemberAction(slot, action); }
void FightScene::LoadPartyAnims(int* list, int count) { stage_->LoadPartyAnims(list, count); }
void FightScene::LoadMonsterAnims(int* list, int count) { stage_->LoadMonsterAnims(list, count); }
void FightScene::StartMonsterAction(int monster, int move) { stage_->StartMonsterAction(monster, move); }
void FightScene::Release() {}

void FightScene::OnKey(int key) {
    // Every key other than space is ignored.
    if (key == kSpaceKey) stage_->SetMode(STAGE_MEMBER_ACTION, 0);
}

// --- set-up ---

void FightScene::ChooseBackground(char* path, int size) {
    if (g_battleBgOverride) {
        g_battleBgOverride = 0;
        // %.*s stops at 19 characters even without a terminator: a name "cave" gives
        // "fightbk\cave.vd".
        std::snprintf(path, size_t(size), "fightbk\\%.*s.vd", int(sizeof g_battleBgOverrideName) - 1, g_battleBgOverrideName);
    } else if (g_battleBackgroundCount <= 0) {
        std::snprintf(path, size_t(size), "fightbk\\s5war007.vd");
    } else {
        // The branch guarantees count is at least 1, so the modulo never divides by zero; this is
        // the only branch that draws a random number.
        int count = g_battleBackgroundCount < kMaxMapBattleBackgrounds ? g_battleBackgroundCount : kMaxMapBattleBackgrounds;
        const char* name = g_battleBackgrounds[GameRand() % count];
        std::snprintf(path, size_t(size), "fightbk\\%.*s.vd", kBattleBackgroundNameSize - 1, name);
    }
}

void FightScene::CloseMusic() {
    // A zero stream means none is open; zeroing it after Close makes a second call do nothing.
    if (!music_) return;
    soundOutput_->Pause(music_, 1);
    soundOutput_->Close(music_);
    music_ = 0;
}

void FightScene::StartMusic() {
    char path[64];
    // The draw picks 1 or 2 and happens even when no driver is present.
    std::snprintf(path, sizeof path, "soundmp3\\bk\\戰鬥%d.mp3", GameRand() % 2 + 1);
    CloseMusic();
    // Without a driver music_ stays 0 after CloseMusic, so MusicOpen reports false.
    if (!soundOutput_->HasDriver()) return;
    music_ = soundOutput_->OpenStream(path);
    if (!music_) return;
    soundOutput_->SetVolume(music_, kMusicVolume);
    soundOutput_->SetLoopCount(music_, kMusicLoops);
    soundOutput_->Start(music_);
}

void FightScene::LoadBackground(const char* path) {
    VIDEO picture;
    // A failed load leaves background_ as StartBattle created it.
    if (!picture.LoadFile(path)) return;  // reported by the loader; the battle goes on
    // The copy is clamped to 640 by 360, leaving the rows below for the command bar.
    int w = picture.GetWidth() < kBackgroundWidth ? picture.GetWidth() : kBackgroundWidth;
    int h = picture.GetHeight() < kPictureHeight ? picture.GetHeight() : kPictureHeight;
    background_.PasteRect(0, 0, picture, 0, 0, w, h);
}

void FightScene::StartBattle(int mode) {
    background_.Create(kBackgroundWidth, kBackgroundHeight);
    char path[96];
    // The background's draw precedes the music's, and both precede the encounter roll, which fixes
    // the order of GameRand calls in each battle.
    ChooseBackground(path, sizeof path);
    PauseMusic();
    StartMusic();
    LoadBackground(path);
    stage_->ResetSelection();
    if (!queue_.Reserve(kQueuePairs)) LogError("battle queue not allocated");

    // Only mode 0 rolls an encounter; any other mode keeps the caller's group, which is then
    // clamped to 0 to 4 monsters.
    if (mode == 0) RollEncounter();
    if (g_battleMonsterCount < 0) g_battleMonsterCount = 0;
    if (g_battleMonsterCount > kBattleMonsters) g_battleMonsterCount = kBattleMonsters;
    // The animation list is the identity 0 to 3; only the first g_battleMonsterCount entries are
    // read.
    int monsters[kBattleMonsters] = {0, 1, 2, 3};
    stage_->LoadMonsterAnims(monsters, g_battleMonsterCount);

    int party = BattlePartyCount();
    int characters[kBattlePartySlots] = {};
    for (int i = 0; i < party; ++i) {
        UpdateHpStatus(i);
        ResetAction(i);
        // Each battle starts members at full damage (100 percent), with no dodges and no queued
        // item.
        g_partyRecords[i].damagePercent = 100;
        g_partyRecords[i].dodgeCount = 0;
        characters[i] = g_partyOrder[i];
        queuedItem_[i] = 0;
    }
    stage_->LoadPartyAnims(characters, party);

    stage_->SetMode(STAGE_IDLE, 0);
    // The member is selected before the target so the target lands in member 0's record;
    // ResetAction has already cleared any stale heal choice when the party has members.
    SelectMember(0);
    SelectTarget(0);
    ResetBattleRewards();
    pendingChooser_ = 0;
    state_ = FIGHT_IDLE;
    roundCount_ = 0;
}

// --- orders ---

void FightScene::ChooseMove(int k) {
    if (currentMember_ < 0 || currentMember_ >= BattlePartyCount()) return;
    int ch = stage_->MemberCharacter(currentMember_);
    // Any failed check leaves the member's action untouched.
    if (ch < 0 || ch >= kCharacterCapacity || k < 0 || k >= kMovesPerCharacter || k >= g_moveCount[ch]) return;
    if (!HasLearnedMove(ch, k)) return;
    CharacterRecord& r = g_partyRecords[currentMember_];
    r.action = k;
    r.partyTarget = 0;
    // The chooser is stored as slot plus one so 0 means none: member 2 choosing a heal gives 3,
    // and a click on slot 0 then sets record 2's partyTarget to 1.
    pendingChooser_ = g_attackMoves[ch][k].type == kMoveHealChosen ? currentMember_ + 1 : 0;
}

void FightScene::ChooseItem(int item) {
    if (currentMember_ < 0 || currentMember_ >= BattlePartyCount()) return;
    if (item < 0 || item >= g_itemCount || item >= kItemCapacity) return;
    // Stored as item plus one, so 0 means no item.
    g_partyRecords[currentMember_].itemChoice = item + 1;
    int kind = g_items[item].kind;
    pendingChooser_ = (kind == kItemKindRestorative || kind == kItemKindAntidote) ? currentMember_ + 1 : 0;
}

void FightScene::ChooseBasicAction(int kind) {
    if (currentMember_ >= 0 && currentMember_ < BattlePartyCount()) {
        CharacterRecord& r = g_partyRecords[currentMember_];
        // Any kind other than -1 becomes rest (-3).
        if (kind == -1) {
            r.action = AttackAction(r);
            r.partyTarget = 0;
        } else {
            r.action = -3;
        }
    }
    // The pending choice is cleared even when no valid member is current.
    pendingChooser_ = 0;
}

void FightScene::ResetAction(int slot) {
    if (IsPartyRecordSlot(slot)) {
        CharacterRecord& r = g_partyRecords[slot];
        r.action = AttackAction(r);
        r.partyTarget = 0;
        r.itemChoice = 0;
    }
    // Cleared whether or not the slot names a party record.
    pendingChooser_ = 0;
}

void FightScene::SelectTarget(int position) {
    stage_->SelectTargetAt(position);
    // The record takes the stage's answer, not the clicked position, so a refused click leaves the
    // stage's previous target.
    if (currentMember_ >= 0 && currentMember_ < BattlePartyCount())
        g_partyRecords[currentMember_].target = stage_->GetTarget();
}

void FightScene::SelectMember(int slot) {
    stage_->SetCurrentMember(slot);
    // Read back from the stage, which may not accept the requested slot.
    currentMember_ = stage_->GetCurrentMember();
    if (pendingChooser_ != 0) {
        int chooser = pendingChooser_ - 1;
        // The choice is used once: it is cleared even when the stored chooser has left the battle
        // party.
        if (chooser >= 0 && chooser < BattlePartyCount()) g_partyRecords[chooser].partyTarget = currentMember_ + 1;
        pendingChooser_ = 0;
    }
}

void FightScene::RefreshMember() {
    // Checked against g_partySize, not the battle's four-slot cap.
    if (currentMember_ >= g_partySize || currentMember_ < 0) currentMember_ = 0;
    stage_->SetCurrentMember(currentMember_);
    currentMember_ = stage_->GetCurrentMember();
    shell_->ShowMemberInCommandBar(currentMember_);
}

// --- the battle's party ---

int FightScene::BattlePartyCount() const {
    int n = PartyCount();
    // Members beyond slot 3 never take part.
    return n < kBattlePartySlots ? n : kBattlePartySlots;
}

// An empty battle party counts as down.
bool FightScene::BattlePartyDown() const {
    for (int i = 0, n = BattlePartyCount(); i < n; ++i)
        if (!IsMemberDown(i)) return false;
    return true;
}

int FightScene::LastStandingInBattle() const {
    for (int i = BattlePartyCount() - 1; i >= 0; --i)
        if (!IsMemberDown(i)) return i;
    // Returns 0 both when slot 0 stands last and when nobody stands.
    return 0;
}

bool FightScene::MonsterStands(int monster) const {
    // Bounds are checked before the stage is asked, so the stage sees only valid indexes.
    return monster >= 0 && monster < g_battleMonsterCount && monster < kBattleMonsters && !stage_->IsMonsterDown(monster);
}

// With no monsters at all this answers true.
bool FightScene::NoMonsterStands() const {
    for (int j = 0; j < g_battleMonsterCount && j < kBattleMonsters; ++j)
        if (MonsterStands(j)) return false;
    return true;
}
