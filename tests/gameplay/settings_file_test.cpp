// "velm.ini": fifteen label and number pairs, the last 13 numbers the tunables.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/game_data.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tables_test_support.h"
#include "tests/support/test_files.h"

namespace {
using SettingsFileTest = TablesTest;

// A one-row character table shared by two tests: with default tunables the row loads with hp 101
// and hpCap 120, and with both HP tunables at zero those become 0 while maxHp stays 999.
const char kCharacters[] = "caption\r\n1\r\n昊元 p00 0 10 1 99 5 101 120 999 3 10 99 4 20 30 999 50 40 30 80 5 120\r\n";
}  // namespace

TEST_F(SettingsFileTest, TheLastThirteenNumbersAreTheTunables) {
    // The first two pairs (7 and 8) are skipped, so the thirteen numbers from 50 on land in
    // g_tuning in file order, the negative -5 included; the last pair has no trailing line break,
    // so a value at the very end of the file must still be read.
    WriteTestFile("velm.ini", std::string("版本 7\r\n難度 8\r\n"
                                          "人物生命 50\r\n人物上限 60\r\n招式 70\r\n物品體力 80\r\n物品魔法 90\r\n"
                                          "遇敵數 3\r\n遇敵率 25\r\n異常 15\r\n掉寶 -5\r\n"
                                          "怪物生命 110\r\n怪物魔法 120\r\n怪物攻擊 130\r\n怪物錢 140"));
    ASSERT_TRUE(ReadSettings());
    const int want[kTuningCount] = {50, 60, 70, 80, 90, 3, 25, 15, -5, 110, 120, 130, 140};
    for (int i = 0; i < kTuningCount; ++i) EXPECT_EQ(g_tuning[i], want[i]) << "tunable " << i;
    // A good read adds nothing to the log beyond its opening text.
    EXPECT_EQ(Log(), "Log error start");
}

TEST_F(SettingsFileTest, MissingFileLeavesAPlayableGame) {
    // Zeroing every tunable first shows that the failed read writes the defaults rather than
    // leaving whatever was there.
    for (int& t : g_tuning) t = 0;
    EXPECT_FALSE(ReadSettings());
    EXPECT_TRUE(Logged("velm.ini file open error in ReadSettings(): default tunables used\r\n"));
    for (int i = 0; i < kTuningCount; ++i) EXPECT_EQ(g_tuning[i], kDefaultTuning[i]);
    // Tunables 5 and 6 divide elsewhere, so their defaults must be above zero for the game to stay
    // playable.
    EXPECT_GT(g_tuning[TUNE_ENCOUNTER_GROUP], 0);
    EXPECT_GT(g_tuning[TUNE_ENCOUNTER_DIVISOR], 0);

    // With the defaults nothing scales: characters keep the HP of their table.
    WriteTestFile(kCharacterTablePath, std::string(kCharacters));
    // ResetGameData loads the character table just written, giving exactly one character.
    ResetGameData();
    ASSERT_EQ(g_characterCount, 1);
    EXPECT_EQ(g_characters[0].hp, 101);
    EXPECT_EQ(g_characters[0].hpCap, 120);
}

TEST_F(SettingsFileTest, BrokenFileFallsBackToTheDefaultsWhole) {
    WriteTestFile("velm.ini", std::string("a 1\r\nb 2\r\nc 55\r\nd\r\n"));
    // The pair c 55 would have become the character HP tunable, so ending on the default shows
    // that pairs read before the failure are thrown away.
    g_tuning[TUNE_CHARACTER_HP] = 1;
    EXPECT_FALSE(ReadSettings());
    EXPECT_EQ(g_tuning[TUNE_CHARACTER_HP], kDefaultTuning[TUNE_CHARACTER_HP]);
    EXPECT_TRUE(Logged("velm.ini line 5: value expected, end of file in ReadSettings()\r\n"
                       "velm.ini: default tunables used\r\n"));
}

TEST_F(SettingsFileTest, ZeroDivisorsAreReplacedAndScalingZeroIsKept) {
    // Labels and numbers need only spaces between them: two skipped pairs, then thirteen pairs
    // labelled t.
    std::string text = "a 0 b 0";
    // Only the two divisors, indices 5 and 6, are zero and need replacing; indices 7 and 8 are 9,
    // showing that other values pass through unchanged.
    const int values[kTuningCount] = {0, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0};
    for (int v : values) text += " t " + std::to_string(v);
    ASSERT_TRUE(LoadText(LoadSettingsText, text));
    EXPECT_EQ(g_tuning[TUNE_ENCOUNTER_GROUP], kDefaultTuning[TUNE_ENCOUNTER_GROUP]);
    EXPECT_EQ(g_tuning[TUNE_ENCOUNTER_DIVISOR], kDefaultTuning[TUNE_ENCOUNTER_DIVISOR]);
    EXPECT_TRUE(Logged("tunable 5 is 0 and divides; 4 used"));
    EXPECT_TRUE(Logged("tunable 6 is 0 and divides"));
    EXPECT_EQ(g_tuning[TUNE_CHARACTER_HP], 0);  // a file may ask for zero scaling
    EXPECT_EQ(g_tuning[TUNE_AILMENT_CHANCE], 9);

    // A saved game may bring zeros back; RepairTuning mends them again.
    g_tuning[TUNE_ENCOUNTER_DIVISOR] = 0;
    // RepairTuning runs the same divisor check outside a file load.
    RepairTuning();
    EXPECT_EQ(g_tuning[TUNE_ENCOUNTER_DIVISOR], kDefaultTuning[TUNE_ENCOUNTER_DIVISOR]);
}

TEST_F(SettingsFileTest, ZeroScalingLoadsCharactersWithNoHp) {
    g_tuning[TUNE_CHARACTER_HP] = 0;
    g_tuning[TUNE_CHARACTER_HP_CAP] = 0;
    ASSERT_TRUE(LoadText(LoadCharacterTableText, kCharacters));
    EXPECT_EQ(g_characters[0].hp, 0);
    EXPECT_EQ(g_characters[0].hpCap, 0);
    EXPECT_EQ(g_characters[0].maxHp, 999);
}
