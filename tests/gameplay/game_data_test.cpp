// The reset of the game data at start and for a new game.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/battle_rules.h"
#include "gameplay/encounters.h"
#include "gameplay/game_data.h"
#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/rewards.h"
#include "gameplay/story_flags.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "rules_test_support.h"
#include "tests/support/test_files.h"

namespace {
using GameDataTest = RulesTest;

const char kCharacters[] =
    "caption\r\n2\r\n"
    "昊元 p00 0 10 1 99 5 101 120 999 3 10 99 4 20 30 999 50 40 30 80 5 120\r\n"
    "小雪 p01 7 10 1 99 5 60 70 999 3 10 99 4 20 30 999 50 40 30 80 5 120\r\n";

// Every piece of state is set to something other than its starting value first, so each
// expectation after the reset shows that ResetGameData clears or keeps it.
TEST_F(GameDataTest, ResetCopiesTheCharactersIntoThePartyRecordsAndEmptiesTheRest) {
    // The table has a caption line, a count of 2 and one row per character. The test checks that
    // the first number after the tag is read as exp (7) and the sixth as hp (60).
    WriteTestFile(kCharacterTablePath, std::string(kCharacters));
    AddCharacter("old");
    ASSERT_EQ(JoinParty("old", 1), 1);
    ASSERT_EQ(JoinParty("old", 0), 1);
    // Counts of 1 make index 0 a valid item and weapon record, so AddItem and AddWeapon accept it
    // without loading tables.
    g_itemCount = 1, g_weaponCount = 1;
    ASSERT_EQ(AddItem(0, 0), 1);
    ASSERT_TRUE(AddWeapon(0));
    GetStoryFlag("map", 1);
    g_money = 500, g_battleMoney = 20, g_manDeadMode = MANDEAD_ROUND_LIMIT, g_encounterCount = 6;
    g_pendingItems[0] = 0, g_pendingItemCount = 1;
    g_moveCount[0] = 1;
    ASSERT_TRUE(LearnMove(0, 0));
    // The top field is set directly, so only the reset can bring it back to 0.
    g_learnedMoveCounts[0].top = 3;

    ResetGameData();
    // The loaded table replaces the one added character, which leaves two records.
    ASSERT_EQ(g_characterCount, 2);
    EXPECT_STREQ(g_partyRecords[1].name, "小雪");
    EXPECT_EQ(g_partyRecords[1].exp, 7);
    EXPECT_EQ(g_partyRecords[1].hp, 60);
    EXPECT_EQ(g_partySize, 0);
    EXPECT_EQ(g_reserveCount, 0);
    EXPECT_EQ(g_encounterCount, 0);
    EXPECT_FALSE(HasItem(0));
    EXPECT_FALSE(HasWeapon(0));
    EXPECT_EQ(g_storyFlagCount, 0);
    EXPECT_EQ(g_money, 0);
    EXPECT_EQ(g_battleMoney, 0);
    EXPECT_EQ(g_manDeadMode, MANDEAD_NORMAL);
    EXPECT_EQ(LearnedMoveTotal(0), 0);
    EXPECT_EQ(g_learnedMoveCounts[0].top, 0);
    EXPECT_EQ(g_pendingItemCount, 1);  // the waiting things are kept
}

// No table file is written here, so the reset finds none and keeps the added record and its exp of
// 42.
TEST_F(GameDataTest, AMissingCharacterTableKeepsThePartyRecords) {
    AddCharacter("old");
    g_partyRecords[0].exp = 42;
    ResetGameData();
    EXPECT_EQ(g_characterCount, 1);
    EXPECT_EQ(g_partyRecords[0].exp, 42);
}
}  // namespace
