// Broken table texts: each is either refused whole, with the table kept and one line in
// "error.log", or loaded within the table's capacities with the problem reported; either way the
// writers do not replace the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tables_test_support.h"
#include "tests/support/test_files.h"

namespace {
using Loader = bool (*)(const char*, const uint8_t*, size_t);

// One broken text, the loader it is fed to, and what must follow: the load result in loads and the
// tail of the log line in logs.
struct MalformedCase {
    const char* what;
    Loader load;
    std::string text;
    bool loads;        // whether the reader still loads the table
    const char* logs;  // the line "error.log" gets, after "fixture line "
};

// Joins n copies of row; n of zero or less gives an empty string. Builds the over-capacity texts,
// such as 401 item rows for a table of 400.
std::string Repeat(const std::string& row, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += row;
    return out;
}

const std::string kItemHead = "caption\r\nlegend\r\n";
const std::string kItemRow = "1 藥 0 10 0 5 2 0 0 # #\r\n";
const std::string kMonsterHead = "legend\r\n1\r\ncaption\r\n";
const std::string kMonsterRow = "0 m001001A 山賊 80 1 101 50 0 0 0 10 20 5 10 0\r\n";
const std::string kMoveHead = "caption\r\n1\r\ncaption\r\n";
const std::string kMoveRow = "0 p00000c 昊元 朝陽掌 1 5 10 20 0\r\n";
// A name, an image and 21 numbers: one full row of the character table.
const std::string kCharacterRow = "昊元 p00 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21\r\n";

// Cases with loads false must leave every table byte for byte as it was; those with true load up
// to the table's capacity and still log the problem, so 401 items keep the first 400.
std::vector<MalformedCase> Cases() {
    return {
        {"a word in a number column", LoadItemTableText, kItemHead + "1\r\n1 藥 0 abc 0 5 2 0 0 # #\r\n", false,
         "4: number expected for 體力 in ReadItemTable()"},
        {"fewer rows than the count", LoadItemTableText, kItemHead + "2\r\n" + kItemRow, false,
         "5: 圖示 expected, end of file in ReadItemTable()"},
        {"a row cut short", LoadWeaponTableText, "a\r\nb\r\nc\r\n1\r\n7 劍 0 1 2 3\r\n", false,
         "6: 法力恢復 expected, end of file in ReadWeaponTable()"},
        {"a negative count", LoadItemTableText, kItemHead + "-1\r\n", false, "3: item count -1 below 0"},
        {"a number beyond int", LoadItemTableText, kItemHead + "1\r\n1 藥 0 2147483648 0 5 2 0 0 # #\r\n", false,
         "4: number out of range for 體力"},
        {"a lone sign", LoadPortraitTableText, "-\r\n", false, "1: number expected for portrait count"},
        {"an empty file", LoadCharacterTableText, "", false, "1: character count expected, end of file"},
        {"a text missing at the end", LoadPortraitTableText, "1\r\n昊元", false, "2: image expected, end of file"},
        {"a monster without moves", LoadMonsterTableText, kMonsterHead + "0\r\n", false, "4: move count 0 below 1"},
        {"an empty velm.ini", LoadSettingsText, "", false, "1: label expected, end of file in ReadSettings()"},
        {"velm.ini with fourteen pairs", LoadSettingsText, Repeat("x 1\r\n", 14), false,
         "15: label expected, end of file in ReadSettings()"},
        {"velm.ini with a word for a number", LoadSettingsText, "a 1 b x", false, "1: number expected for value"},

        {"an overlong name", LoadItemTableText, kItemHead + "1\r\n1 " + Repeat("藥", 15) + " 0 10 0 5 2 0 0 # #\r\n", true,
         "4: 名稱 cut to 18 bytes in ReadItemTable()"},
        {"an overlong key", LoadPortraitTableText, "1\r\n" + std::string(300, 'k') + " a.vd\r\n", true,
         "2: key cut to 19 bytes"},
        {"more items than the table holds", LoadItemTableText, kItemHead + "401\r\n" + Repeat(kItemRow, 401), true,
         "3: item count 401 above 400, the first 400 kept"},
        {"more characters than the table holds", LoadCharacterTableText, "c\r\n21\r\n" + Repeat(kCharacterRow, 21), true,
         "2: character count 21 above 20, the first 20 kept"},
        {"more moves than a character holds", LoadAttackTableText, kMoveHead + "25 0 1 0\r\ncaption\r\n" + Repeat(kMoveRow, 25),
         true, "4: move count 25 above 24, the first 24 kept"},
        {"more monster moves than a monster holds", LoadMonsterTableText, kMonsterHead + "9\r\n" + Repeat(kMonsterRow, 9),
         true, "4: move count 9 above 6, the first 6 kept"},
        {"more portraits than the table holds", LoadPortraitTableText, "301\r\n" + Repeat("k a.vd\r\n", 301), true,
         "1: portrait count 301 above 300, the first 300 kept"},
        {"text after the last row", LoadItemTableText, kItemHead + "1\r\n" + kItemRow + "junk\r\n", true,
         "5: text after the last row ignored"},
    };
}

// The tables a case can touch, as bytes.
std::string Snapshot() {
    // The monster table is left out: a refused monster load empties it, as
    // BrokenMonsterTableLeavesNoMonsters checks.
    std::string s;
    // Appends the raw bytes of each object, so two snapshots are equal only if every byte of these
    // tables, counts and tunables is the same.
    auto add = [&s](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
    add(g_characterTable, sizeof g_characterTable);
    add(&g_characterTableCount, sizeof g_characterTableCount);
    add(g_characters, sizeof g_characters);
    add(&g_characterCount, sizeof g_characterCount);
    add(g_attackMoves, sizeof g_attackMoves);
    add(g_moveCount, sizeof g_moveCount);
    add(&g_attackCharacterCount, sizeof g_attackCharacterCount);
    add(g_items, sizeof g_items);
    add(&g_itemCount, sizeof g_itemCount);
    add(g_weapons, sizeof g_weapons);
    add(&g_weaponCount, sizeof g_weaponCount);
    add(g_portraits, sizeof g_portraits);
    add(&g_portraitCount, sizeof g_portraitCount);
    add(g_tuning, sizeof g_tuning);
    return s;
}

using MalformedTableTest = TablesTest;
}  // namespace

TEST_F(MalformedTableTest, EachBrokenTextIsRefusedOrLoadedWithinItsTable) {
    // SetUp runs once for the whole loop, so each case sets its own starting contents and reads
    // only the log lines written after it began.
    for (const MalformedCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Something in every table to keep.
        std::memset(g_characterTable, 0x11, sizeof g_characterTable);
        g_characterTableCount = 3;
        std::memset(g_characters, 0x11, sizeof g_characters);
        g_characterCount = 3;
        std::memset(g_items, 0x22, sizeof g_items);
        g_itemCount = 5;
        g_portraitCount = 4;
        // A tunable off its default, so a refused load that touched the tunables would also show.
        g_tuning[TUNE_ITEM_MP] = 37;
        size_t logBefore = Log().size();
        std::string before = Snapshot();

        bool loaded = c.load("fixture", reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size());
        EXPECT_EQ(loaded, c.loads);
        // Only this case's lines, so a line an earlier case logged cannot satisfy the check.
        std::string logged = Log().substr(logBefore);
        // A substring match: a case's expected text may be only the leading part of its line, as
        // "4: number out of range for 體力" is.
        EXPECT_NE(logged.find(std::string("fixture line ") + c.logs), std::string::npos) << logged;
        // Settings cases skip the byte comparison; for them only the result and the log line are
        // checked.
        if (!c.loads && c.load != LoadSettingsText) {
            EXPECT_TRUE(Snapshot() == before) << "the table changed";
        }
    }
}

TEST_F(MalformedTableTest, OverCapacityTablesKeepTheirFirstRows) {
    // Each row's icon is its index, 0 to 401, so the icons show which rows were kept.
    std::string items = kItemHead + "402\r\n";
    for (int i = 0; i < 402; ++i) items += std::to_string(i) + " 藥 0 10 0 5 2 0 0 # #\r\n";
    ASSERT_TRUE(LoadText(LoadItemTableText, items));
    EXPECT_EQ(g_itemCount, kItemCapacity);
    // Icon 399 in the last slot shows that the first 400 rows were kept, not the last 400.
    EXPECT_EQ(g_items[kItemCapacity - 1].icon, kItemCapacity - 1);

    std::string monster = kMonsterHead + "8\r\n";
    // Row j carries the move file "m<j>" and j in the money column, so monster 0 gets eight move
    // rows against the six slots a monster holds.
    for (int j = 0; j < 8; ++j) monster += "0 m" + std::to_string(j) + " 山賊 80 1 101 50 0 0 0 10 20 5 " + std::to_string(j) + " 0\r\n";
    ASSERT_TRUE(LoadText(LoadMonsterTableText, monster));
    // Rows 0 to 5 fill the six slots and rows 6 and 7 are dropped, so slot 5 holds "m5".
    EXPECT_EQ(g_monsters[0].moveCount, kMovesPerMonster);
    EXPECT_STREQ(g_monsters[0].moveFile[5], "m5");
    EXPECT_EQ(g_monsters[0].rewardMoney, 5);  // the last row kept stands
}

TEST_F(MalformedTableTest, BrokenMonsterTableLeavesNoMonsters) {
    ASSERT_TRUE(LoadText(LoadMonsterTableText, kMonsterHead + "1\r\n" + kMonsterRow));
    ASSERT_EQ(g_monsterCount, 1);
    // The count promises two move rows but the text holds one; the refused load ends with no
    // monsters at all rather than the one loaded before, unlike the other tables, which keep their
    // rows.
    EXPECT_FALSE(LoadText(LoadMonsterTableText, kMonsterHead + "2\r\n" + kMonsterRow));
    EXPECT_EQ(g_monsterCount, 0);
}

TEST_F(MalformedTableTest, NulInsideATokenEndsTheText) {
    // Found by fuzzing: "#" followed by a NUL is the empty-text mark, as C would read it, so the
    // table writes back as it read.
    const char kRow[] = "1 藥\0x 0 10 0 5 2 0 0 #\0 \0\0g\r\n";
    // sizeof kRow - 1 drops only the literal's closing NUL; the embedded NULs stay in the text,
    // which std::string(kRow) would cut at the first one.
    std::string row = kItemHead + "1\r\n" + std::string(kRow, sizeof kRow - 1);
    ASSERT_TRUE(LoadText(LoadItemTableText, row));
    // The name token "藥\0x" reads as "藥", "#\0" as the empty-text mark, and "\0\0g" as an empty
    // text.
    EXPECT_STREQ(g_items[0].name, "藥");
    EXPECT_STREQ(g_items[0].message, "");
    EXPECT_STREQ(g_items[0].extra, "");
    ASSERT_TRUE(WriteItemTable("items.txt"));
    ItemRecord before = g_items[0];
    ASSERT_TRUE(ReadItemTable("items.txt"));
    // Comparing whole records checks that writing and reading back changes no byte of the record,
    // not only its texts.
    EXPECT_EQ(std::memcmp(&before, &g_items[0], sizeof before), 0);
}

// A file the reader took only in part (rows past the count or the capacity, text after the last
// row, a text cut) keeps what it holds: the table in memory lacks it, so the writer leaves the
// file as it is and says why, as for a file the reader refused.
TEST_F(MalformedTableTest, ATableReadInPartIsNotWrittenOver) {
    // Icon, name, fifteen numbers and two texts: one row of the weapon table.
    const std::string weaponRow = "7 劍 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 # #\r\n";
    // Each case pairs a text the reader accepts only in part with that table's reader and writer.
    const struct {
        const char* what;
        bool (*read)(const char*);
        bool (*write)(const char*);
        std::string text;
    } cases[] = {
        {"characters past the count", ReadCharacterTable, WriteCharacterTable, "c\r\n1\r\n" + Repeat(kCharacterRow, 2)},
        {"characters past the capacity", ReadCharacterTable, WriteCharacterTable, "c\r\n21\r\n" + Repeat(kCharacterRow, 21)},
        {"moves past the count", ReadAttackTable, WriteAttackTable, kMoveHead + "1 0 1 0\r\ncaption\r\n" + Repeat(kMoveRow, 3)},
        {"moves past the capacity", ReadAttackTable, WriteAttackTable,
         kMoveHead + "25 0 1 0\r\ncaption\r\n" + Repeat(kMoveRow, 25)},
        {"items past the count", ReadItemTable, WriteItemTable, kItemHead + "1\r\n" + Repeat(kItemRow, 3)},
        {"items past the capacity", ReadItemTable, WriteItemTable, kItemHead + "401\r\n" + Repeat(kItemRow, 401)},
        {"an item name cut", ReadItemTable, WriteItemTable, kItemHead + "1\r\n1 " + Repeat("藥", 15) + " 0 10 0 5 2 0 0 # #\r\n"},
        {"weapons past the count", ReadWeaponTable, WriteWeaponTable, "a\r\nb\r\nc\r\n1\r\n" + Repeat(weaponRow, 2)},
        {"weapons past the capacity", ReadWeaponTable, WriteWeaponTable, "a\r\nb\r\nc\r\n401\r\n" + Repeat(weaponRow, 401)},
        {"monsters past the count", ReadMonsterTable, WriteMonsterTable, kMonsterHead + Repeat("1\r\n" + kMonsterRow, 2)},
        {"monster moves past the capacity", ReadMonsterTable, WriteMonsterTable, kMonsterHead + "7\r\n" + Repeat(kMonsterRow, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestFile("table.txt", c.text);
        // The reader still succeeds on a text it takes only in part.
        ASSERT_TRUE(c.read("table.txt"));
        // The writer then refuses, leaves the file byte for byte as it was and logs the reason
        // checked below.
        EXPECT_FALSE(c.write("table.txt"));
        EXPECT_EQ(ReadTestText("table.txt"), c.text);
        EXPECT_TRUE(Logged("table.txt was read in part when last read; table not written"));

        // Once the file reads whole, the table is written again.
        ASSERT_TRUE(DeleteFileAt("table.txt"));
        // With the file gone the writer creates it; reading that file back whole clears the mark,
        // so the next write over it succeeds.
        ASSERT_TRUE(c.write("table.txt"));
        ASSERT_TRUE(c.read("table.txt"));
        EXPECT_TRUE(c.write("table.txt"));
    }
}
