// The derived battle values and the changes made to the whole party.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "gameplay/inventory.h"
#include "gameplay/party.h"
#include "gameplay/party_stats.h"
#include "gameplay/rewards.h"
#include "gameplay/tables_records.h"
#include "rules_test_support.h"

namespace {
// Character 0 joins slot 0, with one weapon record of each kind from 0 to 4. The equipment slots
// below hold a weapon index plus one, so 1 means the sword.
class PartyStatsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        AddCharacter("昊元");  // attack 200, level 10: u = 20; defence 100: 10
        AddCharacter("小雪");
        sword_ = &AddWeaponRecord("劍", 0);
        sword_->minAttack = 50, sword_->maxAttack = 150, sword_->weight = 10, sword_->accuracy = 20;
        AddWeaponRecord("甲", 1).defence = 50;
        AddWeaponRecord("帽", 2).defence = 30;
        WeaponRecord& charm = AddWeaponRecord("符", 3);
        charm.speed = 5, charm.accuracy = 40;
        AddWeaponRecord("鐲", 4).speed = 7;
        ASSERT_EQ(JoinParty("昊元", 1), 1);
    }
    WeaponRecord* sword_ = nullptr;
};

// Six ints in record order with no padding, so one memcmp compares all of them.
struct Derived {
    int attackMin, attackMax, defenceValue, agilityValue, hitChance, gaugeLimit;
};

TEST_F(PartyStatsTest, DerivedValuesFollowTheWeaponsWorn) {
    // Worked numbers from the expected values: attack 200 at level 10 gives 20 for both ends. The
    // sword adds 10 and 30, a fifth of its 50 and 150, and its weight 10 takes agility from 30 to
    // 20. In every case the gauge limit is recovery minus the agility value, held to 50..200: 150
    // - 42 is 108, 300 - 10 is cut to 200, and 40 - 10 is raised to 50. In the truncating case,
    // 199 * 7 / 100 gives 13.
    const struct {
        const char* what;
        std::function<void(CharacterRecord&)> set;
        Derived want;
    } cases[] = {
        {"no weapons", [](CharacterRecord&) {}, {20, 20, 10, 30, 70, 120}},
        {"sword", [](CharacterRecord& r) { r.equipment[0] = 1; }, {30, 50, 10, 20, 90, 130}},
        {"armour and headwear", [](CharacterRecord& r) { r.equipment[1] = 2, r.equipment[2] = 3; }, {20, 20, 18, 30, 70, 120}},
        {"charm and hand-wear", [](CharacterRecord& r) { r.equipment[3] = 4, r.equipment[4] = 5; }, {20, 20, 10, 42, 100, 108}},
        {"hit chance at least 50", [](CharacterRecord& r) { r.accuracy = 10; }, {20, 20, 10, 30, 50, 120}},
        {"gauge limit at most 200", [](CharacterRecord& r) { r.recovery = 300, r.agility = 10; }, {20, 20, 10, 10, 70, 200}},
        {"gauge limit at least 50", [](CharacterRecord& r) { r.recovery = 40, r.agility = 10; }, {20, 20, 10, 10, 70, 50}},
        {"defence at least 1", [](CharacterRecord& r) { r.defence = 0; }, {20, 20, 1, 30, 70, 120}},
        {"truncating", [](CharacterRecord& r) { r.attack = 199, r.level = 7; }, {13, 13, 7, 30, 70, 120}},
        {"no such weapon", [](CharacterRecord& r) { r.equipment[0] = 99, r.equipment[1] = -4; }, {20, 20, 10, 30, 70, 120}},
    };
    // Each case starts from the same record, so no change leaks into the next case.
    const CharacterRecord base = g_partyRecords[0];
    for (const auto& c : cases) {
        g_partyRecords[0] = base;
        c.set(g_partyRecords[0]);
        RecomputePartyStats();
        const CharacterRecord& r = g_partyRecords[0];
        Derived got{r.attackMin, r.attackMax, r.defenceValue, r.agilityValue, r.hitChance, r.gaugeLimit};
        EXPECT_EQ(std::memcmp(&got, &c.want, sizeof got), 0)
            << c.what << ": " << got.attackMin << " " << got.attackMax << " " << got.defenceValue << " "
            << got.agilityValue << " " << got.hitChance << " " << got.gaugeLimit;
    }
}

TEST_F(PartyStatsTest, ValuesAreCutToTheirCeilingsBeforeZeroCeilingsBecome1000) {
    CharacterRecord& r = g_partyRecords[0];
    // Each value is cut to its ceiling first, so hp 80 under a cap of 0 becomes 0 before the cap
    // turns into 1000. Level and maxLevel follow the same order.
    r.hp = 80, r.hpCap = 0;
    r.level = 20, r.maxLevel = 0;
    r.power = 120, r.maxPower = 99;
    r.mp = 70, r.mpCap = 60;
    RecomputePartyStats();
    EXPECT_EQ(r.hp, 0);
    EXPECT_EQ(r.hpCap, 1000);
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.maxLevel, 1000);
    EXPECT_EQ(r.power, 99);
    EXPECT_EQ(r.mp, 60);
    EXPECT_EQ(r.attackMin, 0);  // u with level 0
}

TEST_F(PartyStatsTest, PartyWideChangesActOnEverySlot) {
    ASSERT_EQ(JoinParty("小雪", 1), 1);
    g_partyRecords[0].hp = 9, g_partyRecords[1].hp = 51;
    // AddPartyExp gives the full amount to every slot.
    AddPartyExp(100);
    EXPECT_EQ(g_partyRecords[1].exp, 100);
    EXPECT_TRUE(DividePartyHp(2));
    // Halving truncates: 9 gives 4 and 51 gives 25.
    EXPECT_EQ(g_partyRecords[0].hp, 4);
    EXPECT_EQ(g_partyRecords[1].hp, 25);
    // Dividing by zero is refused and leaves hp unchanged.
    EXPECT_FALSE(DividePartyHp(0));
    EXPECT_EQ(g_partyRecords[1].hp, 25);
    RestorePartyHp();
    g_partyRecords[1].mp = 1;
    RestorePartyMp();
    // Restoring fills hp and mp to their caps, 100 and 50 here.
    EXPECT_EQ(g_partyRecords[1].hp, 100);
    EXPECT_EQ(g_partyRecords[1].mp, 50);
}

TEST_F(PartyStatsTest, RaisingStopsAtTheCeilings) {
    CharacterRecord& r = g_partyRecords[0];
    // hpCap stops at 999 and level at 99. mpCap and power, still far from their ceilings, rise by
    // 10.
    r.hpCap = 995, r.level = 95, r.mpCap = 50, r.power = 5;
    RaisePartyStats();
    EXPECT_EQ(r.hpCap, 999);
    EXPECT_EQ(r.level, 99);
    EXPECT_EQ(r.mpCap, 60);
    EXPECT_EQ(r.power, 15);
    EXPECT_EQ(r.attackMin, 200 * 99 / 100);  // recomputed
}

TEST_F(PartyStatsTest, MaxingOutFillsHpToTheNewCap) {
    CharacterRecord& r = g_partyRecords[0];
    r.hp = 1;
    // MaxOutParty also sets the money to 10000. Each value goes to its ceiling from AddCharacter,
    // and hp and mp fill to the new caps. Attack 198 is 200 * 99 / 100 with no weapon.
    MaxOutParty();
    EXPECT_EQ(g_money, 10000);
    EXPECT_EQ(r.hpCap, 999);
    EXPECT_EQ(r.hp, 999);
    EXPECT_EQ(r.level, 99);
    EXPECT_EQ(r.power, 99);
    EXPECT_EQ(r.mpCap, 500);
    EXPECT_EQ(r.mp, 500);
    EXPECT_EQ(r.attackMax, 198);
}

TEST_F(PartyStatsTest, RecomputingRetriesTheWaitingWeapons) {
    // Every grid cell is taken, so AddWeapon fails and queues the weapon as waiting.
    for (int i = 0; i < kWeaponGridCells; ++i) g_weaponBag[i] = 2;
    EXPECT_FALSE(AddWeapon(0));
    ASSERT_EQ(g_pendingWeaponCount, 1);
    // Freeing cell 7 gives the waiting weapon a place, and the recompute puts weapon 0 there,
    // stored as 1.
    g_weaponBag[7] = 0;
    RecomputePartyStats();
    EXPECT_EQ(g_pendingWeaponCount, 0);
    EXPECT_EQ(g_weaponBag[7], 1);
}
}  // namespace
