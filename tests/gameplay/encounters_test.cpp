// The encounter list, the enemy group and the random group drawn with the game's generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/game_random.h"
#include "gameplay/encounters.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tables_test_support.h"

namespace {

// The generator's rule written out again, so that a draw is checked against the sequence itself.
struct Lcg {
    uint32_t state;
    // The state wraps modulo 2^32, and bits 16 to 30 are returned, giving 0..32767. From state 1,
    // the state becomes 2745024, whose bits from 16 up give 41.
    int Next() {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
};

class EncounterTest : public TablesTest {
protected:
    // The three monsters take ids 0, 1 and 2, which the encounter entries index, and both lists
    // start empty in every test.
    void SetUp() override {
        TablesTest::SetUp();
        for (const char* name : {"slime", "bat", "wolf"}) AddMonster(name, 3);
        ClearEncounterList();
        ClearEnemyGroup();
    }
    static MonsterRecord& AddMonster(const char* name, int moves) {
        MonsterRecord& m = g_monsters[g_monsterCount];
        std::memset(&m, 0, sizeof m);
        m.id = g_monsterCount++;
        std::strncpy(m.name, name, sizeof m.name - 1);
        m.hp = 40;
        m.moveCount = moves;
        return m;
    }
    static std::vector<int> List() { return std::vector<int>(g_encounterList, g_encounterList + g_encounterCount); }
    static std::vector<std::string> Group() {
        std::vector<std::string> names;
        for (int i = 0; i < g_battleMonsterCount; ++i) names.push_back(g_battleMonsters[i].name);
        return names;
    }
};

}  // namespace

TEST_F(EncounterTest, TheListTakesNamedMonstersAndRemovesTheFirstMatch) {
    EXPECT_EQ(AddEncounterMonster("slime"), 0);
    EXPECT_EQ(AddEncounterMonster("bat"), 1);
    // Adding returns the monster's index, and a name already listed adds another entry.
    EXPECT_EQ(AddEncounterMonster("slime"), 0);
    EXPECT_EQ(AddEncounterMonster("Slime"), -1) << "names are compared exactly";
    EXPECT_EQ(AddEncounterMonster("dragon"), -1);
    EXPECT_EQ(List(), (std::vector<int>{0, 1, 0}));

    // Only the first matching entry goes, so {0, 1, 0} becomes {1, 0}; a name with no entry leaves
    // the list as it was.
    RemoveEncounterMonster("slime");
    EXPECT_EQ(List(), (std::vector<int>{1, 0}));
    RemoveEncounterMonster("wolf");
    RemoveEncounterMonster("dragon");
    EXPECT_EQ(List(), (std::vector<int>{1, 0}));

    // Additions past capacity still return the index, but the count stops at the capacity.
    for (int i = 0; i < 45; ++i) EXPECT_EQ(AddEncounterMonster("wolf"), 2);
    EXPECT_EQ(g_encounterCount, kEncounterListCapacity);
    EXPECT_EQ(g_encounterList[kEncounterListCapacity - 1], 2);
    ClearEncounterList();
    EXPECT_TRUE(List().empty());
}

TEST_F(EncounterTest, ARandomGroupFollowsTheGeneratorWithinTheTunedSize) {
    AddEncounterMonster("slime");
    AddEncounterMonster("slime");
    AddEncounterMonster("bat");
    const char* const names[] = {"slime", "slime", "bat"};
    struct Case {
        int tunable;
        int largest;  // the group size the draw allows
    };
    // The largest group size is the tunable held to 1..4, so 9 allows 4, and 0 or -2 allow 1.
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{4, 4}, Case{9, 4}, Case{0, 1}, Case{-2, 1}}) {
        SCOPED_TRACE(c.tunable);
        g_tuning[TUNE_ENCOUNTER_GROUP] = c.tunable;
        for (uint32_t seed : {1u, 77u, 123456u}) {
            SetGameRandState(seed);
            Lcg lcg{seed};
            // One draw sets the size, then one draw per monster picks an entry modulo 3. From seed
            // 1 with largest 3: 41 % 3 + 1 = 3 monsters, then 18467 % 3 = 2 gives bat, 6334 % 3 =
            // 1 slime and 26500 % 3 = 1 slime.
            const int size = lcg.Next() % c.largest + 1;
            std::vector<std::string> expected;
            for (int i = 0; i < size; ++i) expected.push_back(names[lcg.Next() % 3]);
            RollEncounter();
            EXPECT_EQ(Group(), expected);
            // An equal state shows the roll takes exactly size + 1 draws and no others.
            EXPECT_EQ(GameRandState(), lcg.state);
        }
    }
}

TEST_F(EncounterTest, OverManyBattlesADoubledEntryMeetsTwiceAsOften) {
    AddEncounterMonster("slime");
    AddEncounterMonster("slime");
    AddEncounterMonster("bat");
    g_tuning[TUNE_ENCOUNTER_GROUP] = 3;
    int sizes[4] = {}, slimes = 0, bats = 0;
    for (int i = 0; i < 3000; ++i) {
        RollEncounter();
        ASSERT_GE(g_battleMonsterCount, 1);
        ASSERT_LE(g_battleMonsterCount, 3);
        ++sizes[g_battleMonsterCount];
        for (const std::string& name : Group()) (name == "slime" ? slimes : bats)++;
    }
    // Over 3000 rolls each size is expected about 1000 times, and slime holds two of the three
    // entries, so slimes should come about twice as often as bats.
    EXPECT_GT(sizes[1], 800);
    EXPECT_GT(sizes[2], 800);
    EXPECT_GT(sizes[3], 800);
    EXPECT_NEAR(double(slimes) / bats, 2.0, 0.25);
}

TEST_F(EncounterTest, AnEmptyListOrAnUnknownEntryGivesNoMonsterThere) {
    g_battleMonsterCount = 2;
    SetGameRandState(5);
    RollEncounter();
    EXPECT_EQ(g_battleMonsterCount, 0);
    // An empty list clears the group without drawing, leaving the state at 5.
    EXPECT_EQ(GameRandState(), 5u) << "nothing is drawn from an empty list";
    EXPECT_TRUE(Logged("empty encounter list"));

    // A saved game may bring an index the table does not hold.
    g_encounterCount = 1;
    // Entry 150 is past the three monsters of the table, so it adds no monster.
    g_encounterList[0] = 150;
    g_tuning[TUNE_ENCOUNTER_GROUP] = 4;
    RollEncounter();
    EXPECT_EQ(g_battleMonsterCount, 0);
    EXPECT_TRUE(Logged("entry 150 is not a monster"));
    // Every slot is set to 1, so whatever is drawn from the first 40 must be bat.
    g_encounterCount = 99;  // beyond the list: only its 40 entries are drawn from
    for (int& m : g_encounterList) m = 1;
    RollEncounter();
    EXPECT_GE(g_battleMonsterCount, 1);
    for (const std::string& name : Group()) EXPECT_EQ(name, "bat");
}

TEST_F(EncounterTest, TheEnemyGroupHoldsFourCopiesWithTheirMovesBounded) {
    AddMonster("hydra", 9);
    AddMonster("stone", 0);
    EXPECT_TRUE(AddEnemyToGroup(3));
    EXPECT_TRUE(AddEnemyToGroup(4));
    // Ids 0 to 4 exist after adding hydra and stone, so 5 is refused.
    EXPECT_FALSE(AddEnemyToGroup(5)) << "beyond the table's count";
    EXPECT_FALSE(AddEnemyToGroup(-1));
    EXPECT_TRUE(AddEnemyToGroup(0));
    EXPECT_TRUE(AddEnemyToGroup(0));
    EXPECT_FALSE(AddEnemyToGroup(1)) << "a group holds four";
    EXPECT_EQ(Group(), (std::vector<std::string>{"hydra", "stone", "slime", "slime"}));
    // Move counts are held in range: hydra's 9 becomes kMovesPerMonster, stone's 0 becomes 1, and
    // slime's 3 stays.
    EXPECT_EQ(g_battleMonsters[0].moveCount, kMovesPerMonster);
    EXPECT_EQ(g_battleMonsters[1].moveCount, 1);
    EXPECT_EQ(g_battleMonsters[2].moveCount, 3);

    // The group holds copies, so a hit on one leaves the table's record at 40.
    g_battleMonsters[2].hp = 1;
    EXPECT_EQ(g_monsters[0].hp, 40) << "the battle changes copies";
    ClearEnemyGroup();
    EXPECT_EQ(g_battleMonsterCount, 0);
}
