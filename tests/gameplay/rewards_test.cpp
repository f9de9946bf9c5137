// Money, battle rewards and their result lines.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/inventory.h"
#include "gameplay/party.h"
#include "gameplay/rewards.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables_records.h"
#include "rules_test_support.h"

namespace {
class RewardsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        AddCharacter("昊元");
        AddCharacter("小雪");
        AddItemRecord("金創藥");
        // Item 1 is 解毒丹 of kind 3, and weapon 0 has shape 1.
        AddItemRecord("解毒丹", 3);
        AddWeaponRecord("青鋼劍", 0, 1);
    }
};

TEST_F(RewardsTest, ANegativeAmountLimitsMoneyTo0To9999APositiveOneIsNotCapped) {
    const struct {
        int before, amount, want;
    } cases[] = {{30, -50, 0},  {0, 20000, 20000}, {100, -30, 70}, {20000, -1, 9999}, {10000, -1, 9999},
                 {9999, 0, 9999}, {20000, 0, 20000}, {2147483000, 1000, 2147483647}};
    // Only a negative amount clamps: 20000 - 1 gives 9999 and 30 - 50 gives 0. A zero amount
    // leaves 20000 alone, and a positive sum saturates at 2147483647.
    for (const auto& c : cases) {
        g_money = c.before;
        AddMoney(c.amount);
        EXPECT_EQ(g_money, c.want) << c.before << " + " << c.amount;
    }
    g_money = 30;
    // The unclamped form lets money go below zero.
    AddMoneyUnclamped(-50);
    EXPECT_EQ(g_money, -20);
}

TEST_F(RewardsTest, AWonBattleGivesExperienceMoneyAndDropsWithTheirLines) {
    ASSERT_EQ(JoinParty("昊元", 1), 1);
    ASSERT_EQ(JoinParty("小雪", 1), 1);
    // A chance of 100 makes every roll drop.
    g_tuning[TUNE_DROP_CHANCE] = 100;
    AddRewardExp(0, 30);
    AddRewardExp(1, 12);
    // Experience adds up per slot: 12 and 3 make the 15 shown on the second line.
    AddRewardExp(1, 3);
    AddBattleMoney(40);
    RollItemDrop(2);  // item 1
    // Argument 0 names no item, while argument 2 named item 1.
    RollItemDrop(0);  // nothing to drop
    g_money = 5;
    // Applying turns each slot's experience, then the money, then each drop into one line each, in
    // that order, and resets the line index to 0. The money becomes 5 + 40.
    ApplyBattleRewards();
    ASSERT_EQ(g_resultLineCount, 4);
    EXPECT_EQ(g_resultLineIndex, 0);
    EXPECT_EQ(Line(0), "昊元獲得經驗值30");
    EXPECT_EQ(Line(1), "小雪獲得經驗值15");
    EXPECT_EQ(Line(2), "獲得金錢40");
    EXPECT_EQ(Line(3), "獲得解毒丹");
    EXPECT_EQ(g_partyRecords[1].exp, 15);
    EXPECT_EQ(g_money, 45);
    EXPECT_TRUE(HasItem(1));
}

TEST_F(RewardsTest, BattleMoneyFillsThePurseTo9999ButNeverEmptiesIt) {
    const struct {
        int before, won, want;
    } cases[] = {{9990, 20, 9999}, {9990, 9, 9999}, {9000, 500, 9500}, {20000, 20, 20000}};
    // Battle money raises the purse to at most 9999 but never lowers a purse already above that:
    // 20000 + 20 stays 20000.
    for (const auto& c : cases) {
        g_money = c.before;
        // Rewards are reset for each case, so no won money carries over.
        ResetBattleRewards();
        AddBattleMoney(c.won);
        ApplyBattleRewards();
        EXPECT_EQ(g_money, c.want) << c.before << " + " << c.won;
    }
}

TEST_F(RewardsTest, DropsFollowTheTunableAndTheGenerator) {
    // The first draws of the generator from state 1 are 41, 18467, 6334, 26500, 19169: modulo 100
    // 41, 67, 34, 0, 69.
    g_tuning[TUNE_DROP_CHANCE] = 42;
    // The rolls draw 41, 67, 34, 0 and 69 modulo 100, and three of them are below 42.
    for (int i = 0; i < 5; ++i) RollItemDrop(1);
    EXPECT_EQ(g_rewardDropCount, 3);  // 41, 34 and 0 are below 42
    g_tuning[TUNE_DROP_CHANCE] = 0;
    for (int i = 0; i < 20; ++i) RollItemDrop(1);
    EXPECT_EQ(g_rewardDropCount, 3);
    g_tuning[TUNE_DROP_CHANCE] = 100;
    for (int i = 0; i < 20; ++i) RollItemDrop(1);
    // Once the drop list is full, any further drops are logged as lost.
    EXPECT_EQ(g_rewardDropCount, kMaxRewardDrops);
    EXPECT_TRUE(Logged("item drop 0 lost"));
}

TEST_F(RewardsTest, RewardsOfSlotsBeyondTheTableAreNone) {
    for (int i = 0; i < 8; ++i) ASSERT_EQ(JoinParty("昊元", 1), 1);
    // Slot 6 lies beyond the reward table, so its experience is not recorded; slot 4 lies within
    // it.
    AddRewardExp(6, 50);
    EXPECT_EQ(RewardExpOf(6), 0);
    AddRewardExp(4, 50);
    g_tuning[TUNE_DROP_CHANCE] = 100;
    for (int i = 0; i < 10; ++i) RollItemDrop(1);
    ApplyBattleRewards();
    EXPECT_EQ(g_partyRecords[4].exp, 50);
    EXPECT_EQ(g_partyRecords[6].exp, 0);
    EXPECT_EQ(g_resultLineCount, kResultLineCapacity);  // 8 + 1 + 10 lines, the last 4 dropped
    EXPECT_EQ(BagCount(0), 10);                          // every drop is still given
}

TEST_F(RewardsTest, DefeatAndTreasureLines) {
    // SetDefeatText replaces the lines with a single one and resets the index.
    g_resultLineIndex = 3;
    SetDefeatText();
    ASSERT_EQ(g_resultLineCount, 1);
    EXPECT_EQ(Line(0), "戰鬥失敗");
    EXPECT_EQ(g_resultLineIndex, 0);

    // GiveThings takes a kind (0 for item, 1 for weapon), an index and a count, and writes one
    // line that includes the count.
    EXPECT_TRUE(GiveThings(0, 0, 3));
    EXPECT_EQ(Line(0), "獲得金創藥數量3");
    EXPECT_EQ(BagCount(0), 3);
    EXPECT_TRUE(GiveThings(1, 0, 2));
    EXPECT_EQ(Line(0), "獲得青鋼劍數量2");
    EXPECT_TRUE(HasWeapon(0));
    EXPECT_EQ(g_weaponBag[0], 1);
    // The first sword takes cells 0 and 5; cell 5 holds 1 << 8 alongside the weapon value 1. The
    // second sword starts at cell 1.
    EXPECT_EQ(g_weaponBag[5], 1 | 1 << 8);
    EXPECT_EQ(g_weaponBag[1], 1);  // the second one

    // An index outside the table or a count of 0 fails and leaves the last line untouched.
    EXPECT_FALSE(GiveThings(0, 7, 1));
    EXPECT_FALSE(GiveThings(1, 0, 0));
    EXPECT_EQ(Line(0), "獲得青鋼劍數量2");
}
}  // namespace
