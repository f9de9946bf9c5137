// Joining and leaving the party and the reserve list, and the working records around it.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/party.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "rules_test_support.h"

namespace {
class PartyTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Nine characters, indices 0 to 8: one more than the party holds.
        for (const char* name : {"昊元", "小雪", "阿功", "D", "E", "F", "G", "H", "I"}) AddCharacter(name);
    }
    // One digit per slot, which works because the character indices here stay below 10.
    static std::string Order() {
        std::string s;
        for (int i = 0; i < g_partySize; ++i) s += std::to_string(g_partyOrder[i]);
        return s;
    }
};

TEST_F(PartyTest, JoinLeaveAndRejoinKeepTheCharactersValues) {
    EXPECT_EQ(JoinParty("昊元", 1), 1);
    EXPECT_EQ(JoinParty("小雪", 1), 1);
    ASSERT_EQ(Order(), "01");
    EXPECT_EQ(g_partyRecords[1].gaugeLimit, 120);  // derived values are computed on joining

    g_partyRecords[1].exp = 777;
    g_partyRecords[1].hp = 33;
    // Leaving stores the working record back into the character table, so a later join reloads the
    // exp and hp.
    EXPECT_TRUE(LeaveParty("小雪", 1));
    EXPECT_EQ(Order(), "0");
    EXPECT_EQ(g_characters[1].exp, 777);

    EXPECT_EQ(JoinParty("小雪", 1), 1);
    EXPECT_EQ(g_partyRecords[1].exp, 777);
    EXPECT_EQ(g_partyRecords[1].hp, 33);
}

TEST_F(PartyTest, LeavingFromTheMiddleMovesTheLaterSlotsUp) {
    for (const char* name : {"昊元", "小雪", "阿功"}) ASSERT_EQ(JoinParty(name, 1), 1);
    g_partyRecords[2].exp = 5;
    // Slot 2 moves into slot 1 together with its working record.
    EXPECT_TRUE(LeaveParty("小雪", 1));
    EXPECT_EQ(Order(), "02");
    EXPECT_EQ(g_partyRecords[1].exp, 5);  // the working record moved with its member
    // The second leave finds the character gone and changes nothing.
    EXPECT_FALSE(LeaveParty("小雪", 1));
    EXPECT_FALSE(LeaveParty("nobody", 1));
    EXPECT_EQ(Order(), "02");
}

TEST_F(PartyTest, FullListsAndUnknownNamesChangeNothing) {
    for (int i = 0; i < 8; ++i) ASSERT_EQ(JoinParty(g_characters[i].name, 1), 1);
    // The ninth join finds the party full and returns 0; a name not in the table returns -1
    // instead.
    EXPECT_EQ(JoinParty("I", 1), 0);
    EXPECT_EQ(g_partySize, 8);
    EXPECT_EQ(JoinParty("nobody", 1), -1);
    EXPECT_EQ(JoinParty("昊", 1), -1);  // names match whole and exactly
    EXPECT_EQ(JoinParty("d", 1), -1);

    // The reserve list takes the same character eight times and then reports itself full;
    // LeaveParty removes one entry.
    for (int i = 0; i < 8; ++i) ASSERT_EQ(JoinParty("E", 0), 1);
    EXPECT_EQ(JoinParty("E", 0), 0);
    EXPECT_EQ(g_reserveCount, 8);
    EXPECT_TRUE(LeaveParty("E", 0));
    EXPECT_EQ(g_reserveCount, 7);
    // "F" was never added to the reserve list.
    EXPECT_FALSE(LeaveParty("F", 0));
}

TEST_F(PartyTest, ClearInAnyCaseStoresTheRecordsAndEmptiesBothLists) {
    // Each round joins 阿功, adds 10 exp and then clears. The clear stores the record, so the next
    // round loads it again; after three rounds the table holds 30.
    for (const char* clear : {"CLEAR", "clear", "Clear"}) {
        ASSERT_EQ(JoinParty("阿功", 1), 1);
        ASSERT_EQ(JoinParty("D", 0), 1);
        g_partyRecords[0].exp += 10;
        EXPECT_EQ(JoinParty(clear, 1), 1) << clear;
        EXPECT_EQ(g_partySize, 0);
        EXPECT_EQ(g_reserveCount, 0);
    }
    EXPECT_EQ(g_characters[2].exp, 30);
    EXPECT_EQ(JoinParty("CLEARX", 1), -1);
}

TEST_F(PartyTest, TheSameCharacterJoinsTwiceAndTheLaterSlotIsStoredLast) {
    ASSERT_EQ(JoinParty("昊元", 1), 1);
    ASSERT_EQ(JoinParty("昊元", 1), 1);
    EXPECT_EQ(Order(), "00");
    g_partyRecords[0].exp = 1;
    g_partyRecords[1].exp = 2;
    // Slots are stored in order, so the later slot's exp of 2 overwrites the earlier 1.
    StorePartyRecords();
    EXPECT_EQ(g_characters[0].exp, 2);
}

TEST_F(PartyTest, CharacterIndicesFromASavedGameAreChecked) {
    // A size of 12 and character index 55 are values a saved game could hold.
    g_partySize = 12;  // beyond the party
    for (int& ch : g_partyOrder) ch = 0;
    g_partyOrder[1] = 55;  // beyond the table
    g_partyRecords[1].exp = 9;
    // Loading and storing skip slot 1's unknown character, so its working exp of 9 survives.
    // PartyCount holds the size to 8, and joining sees a full party.
    LoadPartyRecords();
    StorePartyRecords();
    EXPECT_EQ(g_partyRecords[1].exp, 9);
    EXPECT_EQ(PartyCount(), 8);
    EXPECT_EQ(JoinParty("小雪", 1), 0);
}
}  // namespace
