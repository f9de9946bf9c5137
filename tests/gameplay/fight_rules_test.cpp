// The rules of member actions, monster moves and items in battle, as tables of cases. Each case
// plays one queued action with the generator at a known state.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/game_random.h"
#include "battle_test_support.h"
#include "common/grcmctrl.h"
#include "gameplay/battle_rules.h"
#include "gameplay/encounters.h"
#include "gameplay/fight_messages.h"
#include "gameplay/fight_scene.h"
#include "gameplay/inventory.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/rewards.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables_records.h"
#include "world/game_state.h"

namespace {
class FightRulesTest : public BattleTest {
protected:
    // Two members (hp 50 of 100, attack 30, hit chance 100) and two monsters of 100 hp.
    void Arrange() {
        ResetBattle();
        AddMember("昊元").hp = 50;
        AddMember("小雪").hp = 50;
        AddMonster(100);
        AddMonster(100);
        Start();
        g_partyRecords[0].mp = 50;
    }
    // Sets the generator so that the next draws are the sequence from state 1 after `skip` draws
    // (from state 1: 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464).
    static void DrawsFrom(int skip) { SetGameRandState(StateAfter(skip)); }
};

// Each case runs on a fresh Arrange(), so no hp, mp or ailment carries over from one row to the
// next. The noted hit rolls match the draws taken mod 100. For example, skip 1 starts at 18467,
// which gives 67. That is at or above the hit chance of 60, so the attack misses and monster 0
// stays at 100.
TEST_F(FightRulesTest, MemberActionsFollowTheirAilmentsInOrder) {
    // The members wear no sword: their attack roll has equal bounds and draws nothing.
    const struct {
        const char* what;
        // skip is how many draws from state 1 are passed over before the action. It picks which
        // listed value the action's first draw meets.
        int action, ailments, skip;      // the first draw is the hit roll
        int hp0;                         // member 0's hp before
        // Worked rows. A plain hit takes 30, so 100 becomes 70. Confusion halves it to 15, giving
        // 85. Move one deals 10 + 18467 mod 10 = 17, giving 83. Under confusion that becomes 17 /
        // 2 = 8, giving 92. Numbness heals member 0 by 17 from 90 to 107, with no cap.
        int monster0, member0, member1;  // hp afterwards
        // This includes every roll the action makes. Move all takes the hit roll and then one
        // damage roll per monster: 41, then 18467 for 17, then 6334 for 14.
        int draws;                       // taken by the action
    } cases[] = {
        {"attack hits", -1, 0, 0, 50, 70, 50, 50, 1},  // 41 against a hit chance of 60
        {"attack misses", -1, 0, 1, 50, 100, 50, 50, 1},  // 67
        {"frenzy heals a comrade", -1, AILMENT_FRENZY, 0, 50, 100, 50, 80, 2},  // s = 18467 mod 2
        {"frenzy picks itself: nothing", -1, AILMENT_FRENZY, 1, 50, 100, 50, 50, 2},  // s = 6334 mod 2
        {"confusion halves and never misses", -1, AILMENT_CONFUSE | AILMENT_NUMB, 1, 50, 85, 50, 50, 1},
        {"numbness heals itself", -1, AILMENT_NUMB, 0, 50, 100, 80, 50, 1},
        {"move one hits", 0, 0, 0, 50, 83, 50, 50, 2},  // 10 + 18467 mod 10
        {"move one misses", 0, 0, 1, 50, 100, 50, 50, 1},
        {"frenzied move strikes a comrade", 0, AILMENT_FRENZY, 0, 50, 100, 50, 36, 3},  // r 41, s 1, a 14
        {"frenzied move finds itself: no roll", 0, AILMENT_FRENZY, 2, 50, 100, 50, 50, 2},  // r 34, s 0
        {"numb move heals past the cap", 0, AILMENT_NUMB, 0, 90, 100, 107, 50, 2},
        {"move all", 1, 0, 0, 50, 83, 50, 50, 3},  // 17, then 14 for monster 1
        {"confused move all halves", 1, AILMENT_CONFUSE, 0, 50, 92, 50, 50, 3},
        {"frenzied move all strikes the party", 1, AILMENT_FRENZY, 0, 50, 100, 33, 36, 3},
        {"heal a chosen member", 2, 0, 0, 50, 100, 50, 75, 1},
        {"heal all", 3, 0, 0, 50, 100, 62, 62, 1},
    };
    for (const auto& c : cases) {
        Arrange();
        // partyTarget 2 names member 1. Party targets are stored one above the member's index, as
        // the click test also shows with 3 for member 2. This is why the heal and frenzy rows
        // change member 1.
        g_partyRecords[0].action = c.action;
        g_partyRecords[0].hp = c.hp0;
        g_partyRecords[0].ailments = c.ailments;
        g_partyRecords[0].partyTarget = 2;
        g_partyRecords[0].hitChance = 60;
        // The generator is set last, after Arrange, so nothing in the setup can use up a draw the
        // case counts on.
        DrawsFrom(c.skip);
        Play('M');
        EXPECT_EQ(g_battleMonsters[0].hp, c.monster0) << c.what;
        EXPECT_EQ(g_partyRecords[0].hp, c.member0) << c.what;
        EXPECT_EQ(g_partyRecords[1].hp, c.member1) << c.what;
        // Comparing the final state with StateAfter(skip + draws) fails on any extra or missing
        // draw, even when the hp values happen to match.
        EXPECT_EQ(GameRandState(), StateAfter(c.skip + c.draws)) << c.what;
        // Only the plain move-all row checks monster 1. That monster takes the second damage roll,
        // 6334 mod 10 + 10 = 14, so 100 becomes 86.
        if (c.action == 1 && c.ailments == 0) {
            EXPECT_EQ(g_battleMonsters[1].hp, 86) << c.what;
        }
    }
}

// Move all costs 8 mp here: 10 falls to 2. With 7 left the member can't pay, so the action falls
// back to the attack (-1), the mp is untouched, and the stage is told "member 0 -1" just before
// its last call.
TEST_F(FightRulesTest, MovesCostMpAndAMemberShortOfItAttacksInstead) {
    Arrange();
    g_partyRecords[0].action = 1;
    g_partyRecords[0].mp = 10;
    Play('M');
    EXPECT_EQ(g_partyRecords[0].mp, 2);
    g_partyRecords[0].mp = 7;
    Play('M');
    EXPECT_EQ(g_partyRecords[0].action, -1);
    EXPECT_EQ(g_partyRecords[0].mp, 7);
    EXPECT_EQ(stage_.calls[stage_.calls.size() - 2], "member 0 -1");

    Arrange();
    // The frenzied move still strikes member 1 for the same 14 as in the ailment table: r 41, s 1,
    // then 6334 gives 14, so 50 becomes 36.
    g_hpLossEnabled = 0;  // moves cost nothing, a frenzied move still hurts the party
    g_partyRecords[0].action = 0;
    g_partyRecords[0].ailments = AILMENT_FRENZY;
    DrawsFrom(0);
    Play('M');
    EXPECT_EQ(g_partyRecords[0].mp, 50);
    EXPECT_EQ(g_partyRecords[1].hp, 36);
}

// Every case deals the fixed 20, so member 0 goes from 50 to 30. Only the draw count shows whether
// an ailment roll happened. Attributes 0 and -1 stop after two draws. Attributes 5 and 99 take the
// third draw but set nothing. Only 1 (stun) and 4 (numb) set an ailment.
TEST_F(FightRulesTest, AMonstersAttributeOutsideOneToFourRollsForAnAilmentButInflictsNone) {
    const struct {
        int attribute, ailments, draws;  // the move, r, then the ailment roll when there is one
    } cases[] = {{0, 0, 2}, {-1, 0, 2}, {1, AILMENT_STUN, 3}, {4, AILMENT_NUMB, 3}, {5, 0, 3}, {99, 0, 3}};
    for (const auto& c : cases) {
        Arrange();
        MonsterRecord& m = g_battleMonsters[0];
        m.moveMinAttack[0] = m.moveMaxAttack[0] = 20;  // equal bounds: no damage roll
        m.attribute = c.attribute;
        // At 100 percent, any attribute that can inflict an ailment always does, so a missing
        // ailment can only come from the attribute itself.
        g_tuning[TUNE_AILMENT_CHANCE] = 100;
        DrawsFrom(0);
        Play('C');
        EXPECT_EQ(g_partyRecords[0].hp, 30) << c.attribute;
        EXPECT_EQ(g_partyRecords[0].ailments, c.ailments) << c.attribute;
        EXPECT_EQ(GameRandState(), StateAfter(c.draws)) << c.attribute;
    }
}

// Kind 0 hits one member and kind 1 hits each standing member. Kind 2 sets the monster's own hp to
// the roll, and kind 4 does the same for every monster. That is why 100 becomes 20 in those rows.
// damagePercent 50 halves the 20 to 10, giving 40. A dodge count takes the whole blow and leaves
// hp at 50.
TEST_F(FightRulesTest, MonsterMovesByKind) {
    const struct {
        const char* what;
        int kind, attribute;
        std::function<void()> set;
        int member0, member1, ailments, delay, damagePercent, monster0, monster1;
    } cases[] = {
        {"one member hit", 0, 0, [] {}, 30, 50, 0, 0, 100, 100, 100},
        {"every standing member", 1, 0, [] {}, 30, 30, 0, 0, 100, 100, 100},
        {"dodged", 0, 0, [] { g_partyRecords[0].dodgeCount = 1, g_partyRecords[0].damagePercent = 50; }, 50, 50, 0, 0, 50, 100, 100},
        {"protected", 0, 0, [] { g_partyRecords[0].damagePercent = 50; }, 40, 50, 0, 0, 100, 100, 100},
        {"stunning", 0, 1, [] { g_tuning[TUNE_AILMENT_CHANCE] = 100; }, 30, 50, AILMENT_STUN, 3, 100, 100, 100},
        {"numbing", 0, 4, [] { g_tuning[TUNE_AILMENT_CHANCE] = 100; }, 30, 50, AILMENT_NUMB, 0, 100, 100, 100},
        {"no hp loss", 0, 0, [] { g_hpLossEnabled = 0; }, 50, 50, 0, 0, 100, 100, 100},
        {"heal itself to the roll", 2, 0, [] {}, 50, 50, 0, 0, 100, 20, 100},
        {"heal all monsters", 4, 0, [] {}, 50, 50, 0, 0, 100, 20, 20},
    };
    for (const auto& c : cases) {
        Arrange();
        MonsterRecord& m = g_battleMonsters[0];
        m.moveKind[0] = c.kind;
        m.moveMinAttack[0] = m.moveMaxAttack[0] = 20;
        m.attribute = c.attribute;
        // The per-case setup runs after Arrange and before DrawsFrom, so it changes records and
        // tuning without moving the generator.
        c.set();
        DrawsFrom(0);  // the move (one), then r = 67 above the threshold 20 / 10
        Play('C');
        const CharacterRecord& r = g_partyRecords[0];
        EXPECT_EQ(r.hp, c.member0) << c.what;
        EXPECT_EQ(g_partyRecords[1].hp, c.member1) << c.what;
        EXPECT_EQ(r.ailments, c.ailments) << c.what;
        EXPECT_EQ(r.actionDelay, c.delay) << c.what;
        EXPECT_EQ(r.damagePercent, c.damagePercent) << c.what;
        EXPECT_EQ(g_battleMonsters[0].hp, c.monster0) << c.what;
        EXPECT_EQ(g_battleMonsters[1].hp, c.monster1) << c.what;
    }
}

// With moveCount 0 the battle must still finish the monster's turn. Member 0 takes no damage and
// the scene returns to idle.
TEST_F(FightRulesTest, AMonsterWithoutMovesDividesByNothing) {
    Arrange();
    g_battleMonsters[0].moveCount = 0;
    Play('C');
    EXPECT_EQ(g_partyRecords[0].hp, 50);
    EXPECT_EQ(scene_->State(), FIGHT_IDLE);
}

// hpValue is each kind's amount or mask. levelLimit 1 widens the item to the whole side, or for
// kind 0 allows a downed target. For kinds 6 and 7, powerLimit 1 makes hpValue a damagePercent
// instead of a delay or a dodge count.
TEST_F(FightRulesTest, ItemsByKind) {
    const struct {
        const char* what;
        int kind, hpValue, mpValue, levelLimit, powerLimit;
        std::function<void()> check;
    } cases[] = {
        {"restorative to the chosen member", 0, 80, 30, 0, 0, [] {
             // 50 + 80 is clipped to the hp cap of 100. Likewise 40 + 30 mp is clipped to 50.
             EXPECT_EQ(g_partyRecords[1].hp, 100);
             EXPECT_EQ(g_partyRecords[1].mp, 50);  // at most the cap
             EXPECT_EQ(g_partyRecords[0].partyTarget, 0);
         }},
        {"revival", 0, 20, 0, 1, 0, [] {
             EXPECT_EQ(g_partyRecords[1].hp, 20);
             EXPECT_FALSE(IsMemberDown(1));
         }},
        {"thrown at one", 2, 40, 0, 0, 0, [] {
             EXPECT_EQ(g_battleMonsters[0].hp, 60);
             EXPECT_EQ(g_battleMonsters[1].hp, 100);
             EXPECT_EQ(g_battleMonsters[0].damagePercent, 200);  // a thrown item ignores it
         }},
        {"thrown at all", 2, 40, 0, 1, 0, [] { EXPECT_EQ(g_battleMonsters[1].hp, 60); }},
        {"antidote", 3, AILMENT_FRENZY | AILMENT_NUMB, 0, 0, 0, [] {
             // The antidote clears its hpValue mask from the clicked member only. Frenzy|confuse
             // minus frenzy|numb leaves confuse, and member 0 keeps its numbness.
             EXPECT_EQ(g_partyRecords[1].ailments, AILMENT_CONFUSE);
             EXPECT_EQ(g_partyRecords[0].ailments, AILMENT_NUMB);
         }},
        {"antidote for all", 3, AILMENT_NUMB, 0, 1, 0, [] { EXPECT_EQ(g_partyRecords[0].ailments, 0); }},
        {"weakener holds one back", 6, 3, 0, 0, 0, [] {
             EXPECT_EQ(g_battleMonsters[0].actionDelay, 3);
             EXPECT_EQ(g_battleMonsters[1].actionDelay, 0);
         }},
        {"weakener for all", 6, 150, 0, 1, 1, [] { EXPECT_EQ(g_battleMonsters[1].damagePercent, 150); }},
        {"protector dodges", 7, 2, 0, 0, 0, [] {
             EXPECT_EQ(g_partyRecords[0].dodgeCount, 2);  // the user: a protector waits for no click
             EXPECT_EQ(g_partyRecords[1].dodgeCount, 0);
         }},
        {"protector for all", 7, 50, 0, 1, 1, [] { EXPECT_EQ(g_partyRecords[0].damagePercent, 50); }},
    };
    for (const auto& c : cases) {
        Arrange();
        ItemRecord& item = AddItemRecord("物", c.kind);
        item.hpValue = c.hpValue, item.mpValue = c.mpValue, item.levelLimit = c.levelLimit, item.powerLimit = c.powerLimit;
        // AddItem(0, 0) puts one of item record 0 in the bag. Every case then checks that this
        // single item is used up.
        ASSERT_EQ(AddItem(0, 0), 1);
        g_partyRecords[1].mp = 40;
        g_partyRecords[0].ailments = AILMENT_NUMB;
        g_partyRecords[1].ailments = AILMENT_FRENZY | AILMENT_CONFUSE;
        g_battleMonsters[0].damagePercent = 200;
        // Only the revival row lays member 1 down at 0 hp, so the other kind 0 row heals a
        // standing member.
        if (c.levelLimit == 1 && c.kind == 0) g_partyRecords[1].hp = 0, g_partyRecords[1].status = STATUS_DOWN;
        scene_->ChooseItem(0);
        // Only the restorative and the antidote wait for a party click. The region's member index
        // rides in the high 16 bits, here member 1.
        if (c.kind == 0 || c.kind == 3) scene_->OnMessage(nullptr, WM_REGIONCLICK, FIGHT_REGION_PARTY | 1 << 16, 0);
        // A full gauge lets member 0 act on the next frames, and five frames are enough for the
        // queued item to resolve.
        g_partyRecords[0].gauge = g_partyRecords[0].gaugeLimit;
        Frames(5);
        c.check();
        EXPECT_FALSE(HasItem(0)) << c.what;
        EXPECT_EQ(scene_->State(), FIGHT_IDLE) << c.what;
    }
}

TEST_F(FightRulesTest, EachQueuedItemIsItsOwnAndOnlyAHeldItemWorks) {
    Arrange();
    // Member 0 heals itself for 10, from 50 to 60. Member 1 throws a knife for 7, so monster 0
    // goes from 100 to 93. Each queued choice keeps its own item.
    AddItemRecord("金創藥").hpValue = 10;
    AddItemRecord("飛刀", 2).hpValue = 7;
    ASSERT_EQ(AddItem(0, 0), 1);
    ASSERT_EQ(AddItem(1, 0), 1);
    scene_->ChooseItem(0);  // member 0 heals itself
    scene_->SelectMember(0);
    scene_->SelectMember(1);
    scene_->ChooseItem(1);  // member 1 throws
    // Both gauges are filled at once, so the two queued items resolve within the same nine frames.
    g_partyRecords[0].gauge = g_partyRecords[1].gauge = 50;
    Frames(9);
    EXPECT_EQ(g_partyRecords[0].hp, 60);
    EXPECT_EQ(g_battleMonsters[0].hp, 93);
    EXPECT_FALSE(HasItem(0));
    EXPECT_FALSE(HasItem(1));

    scene_->SelectMember(0);
    // The knife was used up above, so this order finds nothing to throw, and monster 0 stays at
    // 93.
    scene_->ChooseItem(1);  // none left in the bag
    g_partyRecords[0].gauge = 50;
    Frames(5);
    EXPECT_EQ(g_battleMonsters[0].hp, 93);
}

// Monster 0 has 5 hp and the knife deals 7, so one throw ends the battle. This holds even though
// the drop chance is 100.
TEST_F(FightRulesTest, AThrownItemThatFellsTheLastMonsterRollsNoDrop) {
    ResetBattle();
    AddMember("昊元");
    MonsterRecord& m = AddMonster(5);
    m.rewardItem = 1, m.rewardMoney = 9;
    AddItemRecord("飛刀", 2).hpValue = 7;
    ASSERT_EQ(AddItem(0, 0), 1);
    g_tuning[TUNE_DROP_CHANCE] = 100;
    Start();
    scene_->ChooseItem(0);
    g_partyRecords[0].gauge = 50;
    // The state is taken after Start, so any draw made while the battle ends shows as a
    // difference.
    uint32_t before = GameRandState();
    RunToEnd(10);
    EXPECT_EQ(GameRandState(), before);
    EXPECT_EQ(shell_.sent, std::vector<unsigned>{MWM_BATTLETEXT});
    // Two result lines are produced, and the second one reports only the money reward of 9.
    EXPECT_EQ(g_resultLineCount, 2);
    EXPECT_EQ(Line(1), "獲得金錢9");
}
}  // namespace
