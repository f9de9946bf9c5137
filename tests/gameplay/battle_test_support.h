// Shared set-up of the battle tests: a scene of its own with a stage that records what the battle
// asks of it, a shell that records the messages it sends, and a sound output that records the
// music's streams. The generator starts at its first state when the battle starts.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/game_random.h"
#include "gameplay/battle_rules.h"
#include "gameplay/battle_shell.h"
#include "gameplay/battle_stage.h"
#include "gameplay/encounters.h"
#include "gameplay/fight_messages.h"
#include "gameplay/fight_scene.h"
#include "gameplay/party.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/anim.h"
#include "media/video.h"
#include "rules_test_support.h"
#include "world/map_file_backgrounds.h"
#include "world/map_world_sound.h"

class RecordingStage : public SilentBattleStage {
public:
    struct Number {
        int slot, value, monster, monsterValue, line;
    };
    std::vector<Number> numbers;
    std::vector<std::string> calls;
    std::vector<int> roundsAtMonsterMove;
    const FightScene* scene = nullptr;

    void StartMemberAction(int slot, int action) override {
        calls.push_back("member " + std::to_string(slot) + " " + std::to_string(action));
    }
    int SetMode(int mode, int move) override {
        if (mode == STAGE_MONSTER_ACTION && scene) roundsAtMonsterMove.push_back(scene->RoundCount());
        if (mode != STAGE_IDLE) calls.push_back("mode " + std::to_string(mode));
        return SilentBattleStage::SetMode(mode, move);
    }
    void Approach(int member, int monster) override {
        calls.push_back("approach " + std::to_string(member) + " " + std::to_string(monster));
        SilentBattleStage::Approach(member, monster);
    }
    void ShowNumbers(int slot, int value, int monster, int monsterValue, int line) override {
        numbers.push_back({slot, value, monster, monsterValue, line});
    }
    // Draws during which an action's overlay stands 4 frames before its end (frame 6 of 10).
    int overlayDraws = 0;
    StageStatus Draw(IDirectDrawSurface4* surface, const VIDEO& background) override {
        StageStatus s = SilentBattleStage::Draw(surface, background);
        int entry = Mode() == STAGE_MEMBER_ACTION ? STAGE_MEMBER_OVERLAY : Mode() == STAGE_MONSTER_ACTION ? STAGE_MONSTER_OVERLAY : -1;
        if (entry >= 0 && overlayDraws > 0) {
            --overlayDraws;
            s.anims[entry] = {0, 6, 10};
        }
        return s;
    }
};

class RecordingShell : public NullBattleShell {
public:
    std::vector<unsigned> sent;
    std::vector<int> shownMembers;
    int refreshes = 0;
    static constexpr intptr_t kButton = 0x1234;  // a control of the command bar
    void ShowMemberInCommandBar(int slot) override { shownMembers.push_back(slot); }
    void RefreshCommandBar() override { ++refreshes; }
    bool IsCommandBarControl(intptr_t control) override { return control == kButton; }
    void SendToMainWindow(unsigned message) override { sent.push_back(message); }
    std::vector<std::string> text;
    int textTop = -1;
    void DrawSurfaceText(IDirectDrawSurface4*, const char* const* lines, int count, int top) override {
        text.assign(lines, lines + count);
        textTop = top;
    }
    int quits = 0;
    void QuitProgram(HWND__*) override { ++quits; }
};

class RecordingSound : public WalkSoundOutput {
public:
    std::vector<std::string> calls;
    bool driver = true;
    WalkStream next = 7;
    bool HasDriver() override { return driver; }
    WalkStream OpenStream(const char* path) override {
        calls.push_back(std::string("open ") + path);
        return next++;
    }
    void SetVolume(WalkStream s, int v) override { calls.push_back(Call("volume", s, v)); }
    void SetLoopCount(WalkStream s, int n) override { calls.push_back(Call("loops", s, n)); }
    bool IsPlaying(WalkStream) override { return false; }
    void Start(WalkStream s) override { calls.push_back(Call("start", s, 0)); }
    void Pause(WalkStream s, int on) override { calls.push_back(Call("pause", s, on)); }
    void Close(WalkStream s) override { calls.push_back(Call("close", s, 0)); }

private:
    static std::string Call(const char* what, WalkStream s, int v) {
        return std::string(what) + " " + std::to_string(s) + " " + std::to_string(v);
    }
};

class BattleTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        ResetBattle();
    }
    // A fresh scene and empty tables, party, bag and battle, for one more case in the same test.
    void ResetBattle() {
        scene_.reset();
        stage_ = RecordingStage();
        shell_ = RecordingShell();
        sound_ = RecordingSound();
        scene_ = std::make_unique<FightScene>();
        stage_.scene = scene_.get();
        scene_->SetStage(&stage_);
        scene_->SetShell(&shell_);
        scene_->SetSoundOutput(&sound_);
        g_characterCount = g_itemCount = g_weaponCount = 0;
        ResetRules();
        g_hpLossEnabled = 1;
        g_battleBackgroundCount = 0;
        g_battleBgOverride = 0;
        g_battleMonsterCount = 0;
        std::memset(g_battleMonsters, 0, sizeof g_battleMonsters);
        g_tuning[TUNE_AILMENT_CHANCE] = 0;
        g_tuning[TUNE_DROP_CHANCE] = 0;
        g_attackCharacterCount = 1;
        g_moveCount[0] = 4;
        AddMove(0, "劍氣", 0, 5, 10, 20);  // attack one
        AddMove(1, "劍雨", 1, 8, 10, 20);  // attack all
        AddMove(2, "回春", 3, 4, 25, 25);  // heal a chosen member
        AddMove(3, "普渡", 4, 6, 12, 12);  // heal all
    }
    // The generator's state after n draws from its first state.
    static uint32_t StateAfter(int n) {
        uint32_t keep = GameRandState();
        SetGameRandState(1);
        for (int i = 0; i < n; ++i) GameRand();
        uint32_t s = GameRandState();
        SetGameRandState(keep);
        return s;
    }
    void TearDown() override {
        scene_.reset();
        RulesTest::TearDown();
    }

    static void AddMove(int k, const char* name, int type, int mpCost, int minDamage, int maxDamage) {
        AttackMove& m = g_attackMoves[0][k];
        std::memset(&m, 0, sizeof m);
        std::strncpy(m.name, name, sizeof m.name - 1);
        m.type = type, m.mpCost = mpCost, m.minDamage = minDamage, m.maxDamage = maxDamage;
    }
    // A party member of character 0 with a fixed attack of `attack` that hits always and whose
    // gauge fills after gaugeLimit frames.
    static CharacterRecord& AddMember(const char* name, int attack = 30) {
        CharacterRecord& c = AddCharacter(name);
        c.attack = attack * 10, c.accuracy = 100, c.recovery = 80;  // gauge limit 50
        EXPECT_EQ(JoinParty(name, 1), 1);
        return g_partyRecords[g_partySize - 1];
    }
    // A monster of the battle that waits `recovery` frames between its moves.
    static MonsterRecord& AddMonster(int hp, int recovery = 100000) {
        MonsterRecord& m = g_battleMonsters[g_battleMonsterCount++];
        std::memset(&m, 0, sizeof m);
        std::snprintf(m.name, sizeof m.name, "怪%d", g_battleMonsterCount);
        m.hp = hp, m.recovery = recovery, m.moveCount = 1, m.damagePercent = 100;
        return m;
    }
    // Starts a scripted battle with the generator at its first state.
    void Start() {
        SetGameRandState(1);
        scene_->StartBattle(1);
    }
    // Runs frames until the battle sends its end message (or n frames passed); the frames run.
    int RunToEnd(int n = 5000) {
        int frames = 0;
        while (shell_.sent.empty() && frames < n) {
            scene_->Update(nullptr, 0);
            ++frames;
        }
        return frames;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene_->Update(nullptr, 0);
    }
    // Queues one action through the tester's keys: 'M' party slot 0 against monster 0, 'C'
    // monster 0 against party slot 0; then plays it back to idle.
    void Play(char key) {
        scene_->OnTestMessage(nullptr, fightmsg::kKeyDown, uintptr_t(key), 0);
        Frames(4);
    }
    // The numbers shown over monsters, in order.
    std::vector<int> MonsterNumbers() const {
        std::vector<int> v;
        for (const auto& n : stage_.numbers)
            if (n.monster >= 0) v.push_back(n.monsterValue);
        return v;
    }

    std::unique_ptr<FightScene> scene_;
    RecordingStage stage_;
    RecordingShell shell_;
    RecordingSound sound_;
};
