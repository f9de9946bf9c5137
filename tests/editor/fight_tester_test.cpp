// The battle tester: its choices bounded to four and to the tables, the exact instruction records
// that start its battle, the checked moves becoming the learned ones, and the save names it
// accepts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/fight_test.h"
#include "editor/save_name.h"
#include "gameplay/learned_moves.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tests/gameplay/tables_test_support.h"
#include "world/script_files.h"

namespace {
class FightTester : public TablesTest {
protected:
    // Every test starts from these fixed tables: three characters with four moves each and six
    // monsters. The out-of-range cases below depend on these counts, such as character 3 and
    // monster 6.
    void SetUp() override {
        TablesTest::SetUp();
        // The party, monster list and move checks are globals that outlive a test, so they are
        // zeroed here. Otherwise earlier tests' members would count against the four-member limit.
        g_testPartyCount = g_testMonsterCount = 0;
        std::memset(g_testMoveChecks, 0, sizeof g_testMoveChecks);
        ClearLearnedMoves();
        // Both counts are 3, so AddTestMember(3) is one past the attack table and must fail.
        g_attackCharacterCount = g_characterCount = 3;
        for (int c = 0; c < 3; ++c) {
            // Four moves per character is the bound StoreTestMoveChecks keeps to, so a check at
            // index 10 is dropped.
            g_moveCount[c] = 4;
            std::snprintf(g_characters[c].name, sizeof g_characters[c].name, "hero%d", c);
            // Each character's first attack move names "user0", "user1" or "user2". That is the
            // name its member record carries in the built script.
            std::snprintf(g_attackMoves[c][0].user, sizeof g_attackMoves[c][0].user, "user%c", char('0' + c));
        }
        g_monsterCount = 6;
        for (int m = 0; m < 6; ++m) std::snprintf(g_monsters[m].name, sizeof g_monsters[m].name, "mon%d", m);
    }
};

// Reads a little-endian 32-bit value from four bytes starting at `at`. For example, bytes 25 00 00
// 00 give 37.
int32_t I32(const ScriptInstruction& r, int at) {
    return int32_t(uint32_t(r.bytes[at]) | uint32_t(r.bytes[at + 1]) << 8 | uint32_t(r.bytes[at + 2]) << 16 |
                   uint32_t(r.bytes[at + 3]) << 24);
}

// "op", "op name" or "op name flag" of a record of the given size.
std::string Describe(const ScriptInstruction& r, int size) {
    // The record's declared size decides how much is described. Size 4 gives only the value at
    // offset 0, size 24 adds the name in bytes 4..23, and size 28 or more adds the value at 24.
    std::string s = std::to_string(I32(r, 0));
    if (size >= 24) {
        s += " " + std::string(reinterpret_cast<const char*>(r.bytes + 4), strnlen(reinterpret_cast<const char*>(r.bytes + 4), 20));
        // Any non-zero byte after the name's terminator adds a marker, so a record that is not
        // zero-padded fails the comparison with the expected list.
        for (int i = 4 + int(strnlen(reinterpret_cast<const char*>(r.bytes + 4), 20)); i < 24; ++i)
            if (r.bytes[i] != 0) s += " (name not padded)";
    }
    if (size >= 28) s += " " + std::to_string(I32(r, 24));
    return s;
}
}  // namespace

TEST_F(FightTester, ChoicesStayWithinFourAndTheirTables) {
    EXPECT_FALSE(AddTestMember(-1)) << "a list answering no selection";
    EXPECT_FALSE(AddTestMember(3)) << "past the attack table";
    EXPECT_FALSE(AddTestMonster(6));
    // i % 3 adds 0, 1, 2, 0, so the same character may join twice.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(AddTestMember(i % 3));
    EXPECT_FALSE(AddTestMember(0)) << "a fifth member";
    EXPECT_EQ(g_testPartyCount, 4);

    // Removing position 1 shifts the later entries down, so [0,1,2,0] becomes [0,2,0].
    EXPECT_TRUE(RemoveTestMember(1));
    EXPECT_EQ(g_testPartyCount, 3);
    EXPECT_EQ(g_testParty[0], 0);
    EXPECT_EQ(g_testParty[1], 2);
    EXPECT_EQ(g_testParty[2], 0);
    EXPECT_FALSE(RemoveTestMember(3));
    EXPECT_FALSE(RemoveTestMember(-1));
    EXPECT_FALSE(RemoveTestMonster(0)) << "an empty list";
}

// Members are added as 2 then 0, and their records appear in that order ("user2" before "user0"),
// followed by the one monster's records.
TEST_F(FightTester, TheBattleIsStartedByExactInstructionRecords) {
    ASSERT_TRUE(AddTestMember(2));
    ASSERT_TRUE(AddTestMember(0));
    ASSERT_TRUE(AddTestMonster(5));
    std::vector<std::string> ran;
    std::vector<int> sizes;
    const FightTestScript script = BuildFightTestScript();
    // records and recordSizes are parallel arrays, and a size mismatch would make the loop read
    // past the shorter one.
    ASSERT_EQ(script.records.size(), script.recordSizes.size());
    for (size_t i = 0; i < script.records.size(); ++i) {
        ran.push_back(Describe(script.records[i], script.recordSizes[i]));
        sizes.push_back(script.recordSizes[i]);
    }
    const std::vector<std::string> expected = {"37", "38 CLEAR", "33 CLEAR 1", "33 user2 1", "33 user0 1",
                                               "35 mon5", "38 mon5", "46"};
    EXPECT_EQ(ran, expected);
    // Sizes are checked on their own because Describe cannot tell a 28-byte record from a longer
    // one.
    EXPECT_EQ(sizes, (std::vector<int>{4, 24, 28, 28, 28, 24, 24, 4}));
}

// With no members or monsters the callback still receives four records. Only each record's first
// value is compared.
TEST_F(FightTester, AnEmptyPartyStillClearsAndStarts) {
    std::vector<int32_t> ops;
    RunFightTest([&](const ScriptInstruction* r) { ops.push_back(I32(*r, 0)); return 0; });
    EXPECT_EQ(ops, (std::vector<int32_t>{37, 38, 33, 46}));
}

TEST_F(FightTester, EachChosenCharacterLearnsExactlyItsCheckedMovesAfterJoining) {
    ASSERT_TRUE(AddTestMember(1));
    ASSERT_TRUE(LearnMove(1, 2));
    bool checked[kMovesPerCharacter] = {};
    checked[0] = checked[3] = true;
    checked[10] = true;  // beyond the character's four moves: not stored
    // Only the first four checks are stored, so index 10 keeps the zero SetUp wrote.
    StoreTestMoveChecks(1, checked);
    EXPECT_EQ(g_testMoveChecks[1][10], 0);

    // -1 means no matching record was seen, so a run that never names user1 fails the check.
    int learnedWhenJoining = -1;
    RunFightTest([&](const ScriptInstruction* r) {
        // The total is sampled while the record naming user1 is handed over. It is still 1, the
        // earlier LearnMove(1, 2), so the checked moves are applied later.
        if (I32(*r, 0) == 33 && std::strcmp(reinterpret_cast<const char*>(r->bytes + 4), "user1") == 0)
            learnedWhenJoining = LearnedMoveTotal(1);
        return 0;
    });
    EXPECT_EQ(learnedWhenJoining, 1) << "the moves change after the character joins";
    // Afterwards only moves 0 and 3 remain: the earlier move 2 is dropped, not merged.
    EXPECT_EQ(LearnedMoveTotal(1), 2);
    EXPECT_EQ(HasLearnedMove(1, 0), 1);
    EXPECT_EQ(HasLearnedMove(1, 3), 1);
    EXPECT_EQ(HasLearnedMove(1, 2), 0);
}

TEST(SaveName, PlainNamesOnlyAndTheirLengthBounded) {
    // Accepted names include multi-byte ones and a dot inside a name. Names that are empty, only
    // dots, or contain a path separator, colon, '?', tab or a cut lead byte are rejected, and so
    // is anything longer than kSaveNameMax.
    struct Case { std::string name; bool ok; } cases[] = {
        {"進度0", true},
        {"功力", true},  // its trail bytes include a backslash byte
        {"a.b", true},
        {"", false},
        {".", false},
        {"..", false},
        {"..\\x", false},
        {"a/b", false},
        {"c:x", false},
        {"a?", false},
        {"a\tb", false},
        {std::string("ab\xA4", 3), false},  // a lead byte without its trail byte
        {std::string(kSaveNameMax, 'x'), true},
        {std::string(kSaveNameMax + 1, 'x'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSaveName(c.name.c_str()), c.ok) << c.name;
    EXPECT_FALSE(IsSaveName(nullptr));
}
