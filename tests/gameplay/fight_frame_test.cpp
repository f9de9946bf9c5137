// The battle's frame step: gauges, the order of the states, a whole battle with its rolls, and
// the ends of a battle under each rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/game_random.h"
#include "battle_test_support.h"
#include "gameplay/battle_rules.h"
#include "gameplay/encounters.h"
#include "gameplay/fight_messages.h"
#include "gameplay/fight_scene.h"
#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/party_stats.h"
#include "gameplay/party_status.h"
#include "gameplay/rewards.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/present.h"
#include "world/game_state.h"
#include "world/step_list.h"

namespace {
using FightFrameTest = BattleTest;

TEST_F(FightFrameTest, AOneMonsterBattleGivesTheRollsDamageAndRewardInOrder) {
    CharacterRecord& hero = AddMember("昊元");
    AddWeaponRecord("劍", 0).maxAttack = 50;  // attack 20 to 29 with the sword
    hero.equipment[0] = 1;
    hero.attack = 200;
    RecomputePartyStats();
    ASSERT_EQ(hero.attackMin, 20);
    ASSERT_EQ(hero.attackMax, 30);
    AddItemRecord("金創藥");
    MonsterRecord& m = AddMonster(15);
    m.rewardExp = 12, m.rewardMoney = 40, m.rewardItem = 1;
    g_tuning[TUNE_DROP_CHANCE] = 10;
    g_money = 100;

    // Draws from state 1: 41 picks the music (2), 18467 the hit roll (67, below the hit chance
    // of 100), 6334 the damage (20 + 4), 26500 the drop (0, below 10).
    const uint32_t afterFourDraws = StateAfter(4);
    Start();
    EXPECT_EQ(sound_.calls.front(), "open soundmp3\\bk\\戰鬥2.mp3");
    int frames = RunToEnd();
    EXPECT_EQ(frames, 54);  // 50 frames of gauge, then approach, play, resolve, end
    ASSERT_EQ(shell_.sent, std::vector<unsigned>{MWM_BATTLETEXT});
    EXPECT_EQ(GameRandState(), afterFourDraws);
    ASSERT_EQ(MonsterNumbers(), std::vector<int>{-24});
    EXPECT_EQ(g_battleMonsters[0].hp, 0);
    EXPECT_EQ((std::vector<std::string>{"approach 0 0", "member 0 -2", "mode 3"}),
              std::vector<std::string>(stage_.calls.begin(), stage_.calls.begin() + 3));
    ASSERT_EQ(g_resultLineCount, 3);
    EXPECT_EQ(Line(0), "昊元獲得經驗值12");
    EXPECT_EQ(Line(1), "獲得金錢40");
    EXPECT_EQ(Line(2), "獲得金創藥");
    EXPECT_EQ(g_partyRecords[0].exp, 12);
    EXPECT_EQ(g_money, 140);
    EXPECT_TRUE(HasItem(0));
    EXPECT_EQ(scene_->RoundCount(), 1);
    EXPECT_FALSE(scene_->MusicOpen());
    EXPECT_EQ(sound_.calls.back(), "close 7 0");
    EXPECT_EQ(scene_->State(), FIGHT_IDLE);
}

TEST_F(FightFrameTest, ABattleWithoutASwordDrawsOnlyWhereTheRulesDo) {
    // No sword and a monster move of equal bounds: neither damage roll draws. A member's blow takes
    // its hit roll; a monster's action its target, its move and its hit roll.
    CharacterRecord& hero = AddMember("昊元");
    MonsterRecord& m = AddMonster(100, 60);
    m.moveMinAttack[0] = m.moveMaxAttack[0] = 5;
    Start();
    ASSERT_EQ(hero.attackMin, hero.attackMax);
    ASSERT_EQ(hero.action, -1);
    std::vector<uint32_t> states;
    for (int n = 0; n <= 20; ++n) states.push_back(StateAfter(n));
    std::vector<std::string> events;  // each number shown, with the draws taken before it
    size_t shown = 0;
    while (shell_.sent.empty() && events.size() < 20) {
        scene_->Update(nullptr, 0);
        for (; shown < stage_.numbers.size(); ++shown) {
            const RecordingStage::Number& n = stage_.numbers[shown];
            const auto at = std::find(states.begin(), states.end(), GameRandState());
            events.push_back((n.monster >= 0 ? "monster " + std::to_string(n.monsterValue)
                                             : "member " + std::to_string(n.value)) +
                             " after " + std::to_string(at - states.begin()));
        }
    }
    // Draw 1 the music; then the hero strikes at its gauge's 51st frame and the monster at its
    // 61st (each gauge stands while the other's action plays), turn about; the monster's hit rolls
    // (draws 5, 9 and 13: 69, 62, 81) all beat its threshold of 5. The fourth blow fells it, with
    // no drop to roll.
    EXPECT_EQ(events, (std::vector<std::string>{"monster -30 after 2", "member -5 after 5", "monster -30 after 6",
                                                "member -5 after 9", "monster -30 after 10", "member -5 after 13",
                                                "monster -30 after 14"}));
    EXPECT_EQ(shell_.sent, std::vector<unsigned>{MWM_BATTLETEXT});
    EXPECT_EQ(GameRandState(), StateAfter(14));
    EXPECT_EQ(hero.hp, hero.hpCap - 15);
}

TEST_F(FightFrameTest, EachRuleEndsWithItsMessage) {
    const struct {
        int mode;
        bool partyFalls;
        unsigned message;
        const char* firstLine;
    } cases[] = {
        {MANDEAD_NORMAL, true, MWM_TITLE, "戰鬥失敗"},
        {MANDEAD_NORMAL, false, MWM_BATTLETEXT, "昊元獲得經驗值0"},
        {MANDEAD_NO_DAMAGE, true, MWM_BATTLETEXT, "戰鬥失敗"},
        {MANDEAD_ROUND_LIMIT, true, MWM_BATTLELIMIT, "戰鬥失敗"},
        {MANDEAD_ROUND_LIMIT, false, MWM_BATTLELIMIT, "昊元獲得經驗值0"},
    };
    for (const auto& c : cases) {
        ResetBattle();
        g_manDeadMode = c.mode;
        CharacterRecord& hero = AddMember("昊元");
        MonsterRecord& m = AddMonster(c.partyFalls ? 1000 : 10, c.partyFalls ? 0 : 100000);
        m.moveMinAttack[0] = m.moveMaxAttack[0] = 500;
        if (c.partyFalls) hero.recovery = 300;  // the gauge limit 200: the monster strikes first
        RecomputePartyStats();
        Start();
        RunToEnd();
        EXPECT_EQ(shell_.sent, std::vector<unsigned>{c.message}) << c.mode << " " << c.partyFalls;
        EXPECT_EQ(Line(0), c.firstLine) << c.mode << " " << c.partyFalls;
    }
}

TEST_F(FightFrameTest, WithoutDamageToMonstersTheyShowTheirNumbersAndKeepTheirHp) {
    g_manDeadMode = MANDEAD_NO_DAMAGE;
    AddMember("昊元");
    AddMonster(10);
    Start();
    Play('M');
    EXPECT_EQ(MonsterNumbers(), std::vector<int>{-30});
    EXPECT_EQ(g_battleMonsters[0].hp, 10);
}

TEST_F(FightFrameTest, TheRoundLimitEndsAtTheFirstMonsterMoveAfterTwentyRounds) {
    g_manDeadMode = MANDEAD_ROUND_LIMIT;
    CharacterRecord& hero = AddMember("昊元", 2);
    hero.hp = hero.hpCap = 100000;
    MonsterRecord& m = AddMonster(1000000, 300);
    m.moveMinAttack[0] = m.moveMaxAttack[0] = 1;
    Start();
    RunToEnd(20000);
    ASSERT_EQ(shell_.sent, std::vector<unsigned>{MWM_BATTLELIMIT});
    EXPECT_EQ(g_resultLineCount, 0);
    ASSERT_GE(stage_.roundsAtMonsterMove.size(), 2u);
    for (size_t i = 0; i + 1 < stage_.roundsAtMonsterMove.size(); ++i) EXPECT_LT(stage_.roundsAtMonsterMove[i], 20);
    EXPECT_GE(stage_.roundsAtMonsterMove.back(), 20);
    EXPECT_EQ(scene_->RoundCount(), stage_.roundsAtMonsterMove.back());
    EXPECT_EQ(MonsterNumbers().front(), -1);  // 2 halved
}

TEST_F(FightFrameTest, GaugesFillOnlyWhileNothingPlays) {
    CharacterRecord& a = AddMember("昊元");
    CharacterRecord& b = AddMember("小雪");
    MonsterRecord& m = AddMonster(1000000);
    Start();
    a.gauge = b.gauge = 50;
    Frames(1);  // both fill in one frame: queued in slot order, the first taken at once
    EXPECT_EQ(stage_.calls.front(), "approach 0 0");
    EXPECT_EQ(scene_->Queue().Count(), 1);
    int monsterGauge = m.gauge;
    Frames(3);  // the first plays out; the second waits
    EXPECT_EQ(m.gauge, monsterGauge);
    Frames(1);
    EXPECT_EQ(stage_.calls[3], "approach 1 0");
    EXPECT_EQ(m.gauge, monsterGauge);
    Frames(3);
    EXPECT_EQ(MonsterNumbers(), (std::vector<int>{-30, -30}));
    Frames(1);
    EXPECT_EQ(m.gauge, monsterGauge + 1);  // idle again
}

TEST_F(FightFrameTest, AStunnedMemberLetsThreeFillsPassAndARestingOneNeverActs) {
    CharacterRecord& hero = AddMember("昊元");
    CharacterRecord& rester = AddMember("小雪");
    AddMonster(1000000);
    Start();
    AddAilment(0, AILMENT_STUN | AILMENT_CONFUSE);
    hero.actionDelay = 3;
    rester.action = -3;
    rester.ailments = AILMENT_NUMB;
    for (int fill = 0; fill < 3; ++fill) {
        Frames(51);
        EXPECT_TRUE(stage_.calls.empty()) << fill;
        EXPECT_EQ(hero.ailments, AILMENT_STUN | AILMENT_CONFUSE);
    }
    Frames(51);
    EXPECT_EQ(hero.ailments, AILMENT_CONFUSE);  // the stun ends when the member acts
    ASSERT_FALSE(stage_.calls.empty());
    EXPECT_EQ(stage_.calls.front(), "approach 0 0");
    Frames(200);
    for (const std::string& call : stage_.calls) EXPECT_EQ(call.find("approach 1"), std::string::npos);
    EXPECT_EQ(rester.ailments, AILMENT_NUMB);
}

TEST_F(FightFrameTest, BattlesNobodyCanPlayEndAtOnce) {
    // An emptied party loses at the first frame; no monster draws a target among nobody.
    AddMonster(100, 0);
    Start();
    EXPECT_EQ(RunToEnd(10), 1);
    EXPECT_EQ(shell_.sent, std::vector<unsigned>{MWM_TITLE});

    ResetBattle();
    AddMember("昊元");
    Start();  // no monsters
    RunToEnd(10);
    EXPECT_EQ(shell_.sent, std::vector<unsigned>{MWM_BATTLETEXT});
}

TEST_F(FightFrameTest, MovesStartTheirScreenEffectsFourFramesBeforeTheirOverlaysEnd) {
    const struct {
        char key;
        int action, magic, kind;
        int mode, steps;
    } cases[] = {
        {'M', 1, 0, 0, kEffectShake, 16},  // a move attacking all
        {'M', 3, 0, 0, kEffectFlash, 4},   // heal all
        {'M', 0, 0, 0, kEffectNone, 0},    // the first move of the list never shakes
        {'M', -1, 0, 0, kEffectNone, 0},   // an attack has no overlay
        {'C', 0, 1, 1, kEffectShakeRed, 16},
        {'C', 0, 1, 4, kEffectFlash, 4},
        {'C', 0, 0, 0, kEffectNone, 0},    // not magic
    };
    for (const auto& c : cases) {
        ResetBattle();
        AddMember("昊元").mp = 100;
        MonsterRecord& m = AddMonster(1000);
        m.moveIsMagic[0] = c.magic, m.moveKind[0] = c.kind;
        Start();
        g_partyRecords[0].action = c.action;
        g_screenEffectMode = kEffectNone, g_screenEffectSteps = g_screenEffectTotal = 0;
        stage_.overlayDraws = 2;
        scene_->OnTestMessage(nullptr, fightmsg::kKeyDown, uintptr_t(c.key), 0);
        Frames(3);  // approach, start, the overlay at its frame
        EXPECT_EQ(g_screenEffectMode, c.mode) << c.key << " " << c.action << " " << c.kind;
        EXPECT_EQ(g_screenEffectSteps, c.steps) << c.key << " " << c.action << " " << c.kind;
        EXPECT_EQ(g_screenEffectTotal, c.steps) << c.key << " " << c.action << " " << c.kind;
        EXPECT_NE(scene_->State(), FIGHT_RETURN);  // still playing while the overlay runs
    }
}

TEST_F(FightFrameTest, AQueuedPairPlaysTheOrderItsMemberHasWhenItsTurnComes) {
    const struct {
        const char* what;
        unsigned message;
        int button;
        std::string played;
        std::vector<int> numbers;
    } cases[] = {
        {"rest", WM_FIGHT_REST, FIGHT_BUTTON_REST, "member 1 -3", {-30}},      // no victims
        {"a move", WM_FIGHT_CAST, FIGHT_BUTTON_CAST, "member 1 0", {-30, -10}},  // r 34, a 10 + 26500 mod 10
        {"the same attack", WM_FIGHT_ATTACK, FIGHT_BUTTON_ATTACK, "member 1 -1", {-30, -30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattle();
        CharacterRecord& a = AddMember("昊元");
        CharacterRecord& b = AddMember("小雪");
        g_attackCharacterCount = 2;
        g_moveCount[1] = 1;
        g_attackMoves[1][0] = g_attackMoves[0][0];
        ClearLearnedMoves();
        ASSERT_TRUE(LearnMove(1, 0));
        MonsterRecord& m = AddMonster(1000);
        Start();
        b.mp = 50;
        a.gauge = b.gauge = 50;
        Frames(1);  // a plays, b's pair waits in the queue
        ASSERT_EQ(scene_->Queue().Count(), 1);
        scene_->SelectMember(1);
        scene_->OnMessage(nullptr, c.message, uintptr_t(c.button), RecordingShell::kButton);
        Frames(8);
        EXPECT_EQ(stage_.calls[4], c.played);
        EXPECT_EQ(MonsterNumbers(), c.numbers);
        int lost = 0;
        for (int n : c.numbers) lost -= n;
        EXPECT_EQ(m.hp, 1000 - lost);
        EXPECT_EQ(scene_->State(), FIGHT_IDLE);
    }
}

TEST_F(FightFrameTest, AMonstersTargetIsDrawnAmongTheBattleParty) {
    const struct {
        int members;
        std::string first, second;  // 18467 and 6334 modulo the battle party
    } cases[] = {{2, "approach 1 0", "approach 0 1"}, {3, "approach 2 0", "approach 1 1"}, {5, "approach 3 0", "approach 2 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        ResetBattle();
        for (int i = 0; i < c.members; ++i) AddMember(std::string(1, char('a' + i)).c_str());
        AddMonster(1000, 0);
        AddMonster(1000, 0);
        Start();  // draw 1 the music
        for (int i = 0; i < c.members; ++i) g_partyRecords[i].gauge = -100000;
        Frames(1);  // both monsters fill: one target draw each, in place order
        EXPECT_EQ(GameRandState(), StateAfter(3));
        Frames(3);
        Frames(1);
        ASSERT_GE(stage_.calls.size(), 3u);
        EXPECT_EQ(stage_.calls[0], c.first);
        EXPECT_EQ(stage_.calls[2], c.second);
    }
}

TEST_F(FightFrameTest, AFallenMembersTurnIsPlayedByTheLastOneStanding) {
    AddMember("昊元");
    AddMember("小雪");
    AddMonster(1000000);
    Start();
    scene_->OnTestMessage(nullptr, fightmsg::kKeyDown, 'M', 0);  // slot 0 against monster 0
    g_partyRecords[0].hp = 0;
    UpdateHpStatus(0);
    Frames(3);
    EXPECT_EQ(stage_.calls.front(), "approach 1 0");
    EXPECT_EQ(stage_.calls[1], "member 1 -1");
    EXPECT_EQ(MonsterNumbers(), std::vector<int>{-30});
}
}  // namespace
