// Status bits and ailments of the party members.
#include "gameplay/party_status.h"

#include <gtest/gtest.h>

#include <string>

#include "gameplay/party.h"
#include "gameplay/tables_records.h"
#include "rules_test_support.h"

namespace {
using PartyStatusTest = RulesTest;

TEST_F(PartyStatusTest, LowHpIsAtOrBelowAFifthOfTheCapAndDownAtZero) {
    const struct {
        int hp, hpCap, statusBefore, want;
    } cases[] = {
        {20, 100, 0, STATUS_LOW_HP},
        {21, 100, STATUS_LOW_HP, 0},
        {0, 100, 0, STATUS_LOW_HP | STATUS_DOWN},
        {-5, 100, 0, STATUS_LOW_HP | STATUS_DOWN},
        {50, 100, STATUS_DOWN, STATUS_DOWN},  // only a reviving item clears down
        {1, 4, 0, 0},                         // 4 x 20 / 100 is 0
    };
    // Low hp means hp at or below hpCap * 20 / 100, using integer division. Zero or negative hp
    // adds the down bit too, and a down bit that is already set stays.
    for (const auto& c : cases) {
        g_partyRecords[0].hp = c.hp, g_partyRecords[0].hpCap = c.hpCap, g_partyRecords[0].status = c.statusBefore;
        UpdateHpStatus(0);
        EXPECT_EQ(g_partyRecords[0].status, c.want) << c.hp << "/" << c.hpCap;
    }
}

TEST_F(PartyStatusTest, AilmentsAddAndCureByBit) {
    // Confusion adds no delay, while a stun given alone sets actionDelay to 3.
    AddAilment(0, AILMENT_CONFUSE);
    EXPECT_EQ(g_partyRecords[0].actionDelay, 0);
    AddAilment(0, AILMENT_STUN);
    EXPECT_EQ(g_partyRecords[0].actionDelay, 3);
    g_partyRecords[0].actionDelay = 0;
    AddAilment(0, AILMENT_STUN | AILMENT_NUMB);  // only the stun alone holds the member back
    EXPECT_EQ(g_partyRecords[0].actionDelay, 0);
    // HasAilment is true when any bit of the mask is set.
    EXPECT_TRUE(HasAilment(0, AILMENT_NUMB | AILMENT_FRENZY));
    EXPECT_FALSE(HasAilment(0, AILMENT_FRENZY));
    // Curing clears only the given bits, leaving confusion and numbness.
    CureAilments(0, AILMENT_STUN);
    EXPECT_EQ(g_partyRecords[0].ailments, AILMENT_CONFUSE | AILMENT_NUMB);
    AddAilment(25, AILMENT_STUN);  // no such record: nothing
    // Index -1 finds nothing either.
    EXPECT_FALSE(HasAilment(-1, 15));
}

TEST_F(PartyStatusTest, DownMembersAndTheLastOneStanding) {
    EXPECT_TRUE(IsPartyDown());  // an empty party
    // With nobody standing, LastStandingMember returns 0.
    EXPECT_EQ(LastStandingMember(), 0);
    g_partySize = 3;
    g_partyRecords[1].status = STATUS_DOWN;
    EXPECT_FALSE(IsPartyDown());
    // The last standing member is the highest slot that is not down, slot 2 here.
    EXPECT_EQ(LastStandingMember(), 2);
    g_partyRecords[2].status = STATUS_DOWN;
    // Slot 0 is now the only one standing, so this 0 cannot be told apart from the empty-party
    // case.
    EXPECT_EQ(LastStandingMember(), 0);
    g_partyRecords[0].status = STATUS_DOWN | STATUS_LOW_HP;
    EXPECT_TRUE(IsPartyDown());
    EXPECT_EQ(LastStandingMember(), 0);
    // A slot outside the party counts as down.
    EXPECT_TRUE(IsMemberDown(20));
}
}  // namespace
