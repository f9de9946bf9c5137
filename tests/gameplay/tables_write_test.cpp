// The table writers: their text against the tables' column layouts, round trips through the
// readers, numbers that do not drift under the tunables, and failures that keep the old file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/big5.h"
#include "base/file_system.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tables_test_support.h"
#include "tests/support/test_files.h"

namespace {
// text left-aligned in width bytes, as a column of the files.
std::string L(const std::string& text, size_t width) {
    // Text as wide as the width or wider comes back whole, not cut, so an overflowing field widens
    // its row. Widths count bytes as std::string::size does, so a character of several bytes takes
    // several.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
// text right-aligned in width bytes.
std::string R(const std::string& text, size_t width) {
    // The same rule as L, with the padding placed before the text.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
// Number forms of R and L on the decimal text std::to_string gives, so R(-1, 4) is "  -1".
std::string R(int n, size_t width) { return R(std::to_string(n), width); }
std::string L(int n, size_t width) { return L(std::to_string(n), width); }

// A small deterministic generator for the round-trip records.
struct Numbers {
    // A fixed seed, so each run builds the same records.
    uint32_t state = 12345;
    int next() {
        // A linear congruential step that wraps around in 32 bits.
        state = state * 1103515245u + 12345u;
        // state >> 8 is below 2^24, so the cast stays positive and the result runs from -10000 to
        // 10000.
        return int(state >> 8) % 20001 - 10000;
    }
};

// Texts the writers must carry through: an empty one, which goes out as "#", one with "#" inside,
// and names of several lengths.
const char* const kTexts[] = {"昊元", "", "m001001A", "九轉還陽", "功夫~品", "一二三四五六七八九x", "#x"};
template <size_t N>
void SetText(char (&field)[N], Numbers& n) {
    // n.next() + 10000 lies in 0 to 20000, so the index modulo the count of texts picks one of the
    // seven.
    CopyBig5Field(field, N, kTexts[unsigned(n.next() + 10000) % (sizeof kTexts / sizeof kTexts[0])]);
}

// Fills the tables with values from one Numbers in a fixed order, so every call gives the same
// tables.
void FillTables() {
    Numbers n;
    // The character writer writes g_characterTable, so that is the table filled and compared;
    // g_characters is left alone.
    g_characterTableCount = 3;
    for (int i = 0; i < g_characterTableCount; ++i) {
        CharacterRecord& r = g_characterTable[i];
        SetText(r.name, n);
        SetText(r.image, n);
        for (int* f : {&r.exp, &r.levelCost, &r.level, &r.maxLevel, &r.hpCost, &r.hp, &r.hpCap, &r.maxHp, &r.powerCost,
                       &r.power, &r.maxPower, &r.mpCost, &r.mp, &r.mpCap, &r.maxMp, &r.attack, &r.defence, &r.agility,
                       &r.accuracy, &r.resistance, &r.recovery})
            *f = n.next();
        r.action = 1;  // the battle fields as a load leaves them
        r.damagePercent = 100;
    }
    g_attackCharacterCount = 2;
    for (int c = 0; c < g_attackCharacterCount; ++c) {
        // Character 0 fills every move slot, so a full row of moves is written and read; character
        // 1 has 2 moves.
        g_moveCount[c] = c == 0 ? kMovesPerCharacter : 2;
        // The starts take any number; the magic starts are left at 0, the value a load gives them.
        g_normalMoveStart[c] = n.next();
        g_toolMoveStart[c] = n.next();
        for (int j = 0; j < g_moveCount[c]; ++j) {
            AttackMove& m = g_attackMoves[c][j];
            SetText(m.file, n);
            SetText(m.user, n);
            SetText(m.name, n);
            for (int* f : {&m.icon, &m.mpCost, &m.minDamage, &m.maxDamage, &m.type}) *f = n.next();
        }
    }
    g_itemCount = 4;
    for (int i = 0; i < g_itemCount; ++i) {
        ItemRecord& r = g_items[i];
        for (int* f : {&r.icon, &r.kind, &r.hpValue, &r.mpValue, &r.buyPrice, &r.sellPrice, &r.levelLimit, &r.powerLimit})
            *f = n.next();
        SetText(r.name, n);
        SetText(r.message, n);
        SetText(r.extra, n);
    }
    g_weaponCount = 4;
    for (int i = 0; i < g_weaponCount; ++i) {
        WeaponRecord& r = g_weapons[i];
        for (int* f : {&r.icon, &r.kind, &r.shape, &r.hpRecovery, &r.mpRecovery, &r.buyPrice, &r.sellPrice, &r.levelLimit,
                       &r.powerLimit, &r.minAttack, &r.maxAttack, &r.defence, &r.speed, &r.accuracy, &r.weight, &r.shop})
            *f = n.next();
        SetText(r.name, n);
        SetText(r.message, n);
        SetText(r.extra, n);
    }
    g_monsterCount = 3;
    for (int i = 0; i < g_monsterCount; ++i) {
        MonsterRecord& m = g_monsters[i];
        // id is the index, as the reader sets it.
        m.id = i;
        SetText(m.name, n);
        // Move counts 1, 2 and 6; monster 2 fills all six slots a monster holds.
        m.moveCount = i + 1 + (i == 2 ? 3 : 0);
        for (int j = 0; j < m.moveCount; ++j) {
            SetText(m.moveFile[j], n);
            for (int* f : {&m.moveMinAttack[j], &m.moveMaxAttack[j], &m.moveKind[j], &m.moveIsMagic[j], &m.moveMpCost[j]})
                *f = n.next();
        }
        for (int* f : {&m.attribute, &m.hp, &m.mp, &m.rewardExp, &m.rewardMoney, &m.rewardItem, &m.recovery}) *f = n.next();
        // The value the reader sets, so the snapshot after reading back matches.
        m.damagePercent = 100;
    }
}

bool WriteAll(const char* tag) {
    std::string t(tag);
    // The && chain stops at the first writer that fails, leaving the later tables unwritten.
    return WriteCharacterTable((t + "人物.txt").c_str()) && WriteAttackTable((t + "攻擊.txt").c_str()) &&
           WriteItemTable((t + "物品.txt").c_str()) && WriteWeaponTable((t + "武器.txt").c_str()) &&
           WriteMonsterTable((t + "怪物.txt").c_str());
}

bool ReadAll(const char* tag) {
    std::string t(tag);
    return ReadCharacterTable((t + "人物.txt").c_str()) && ReadAttackTable((t + "攻擊.txt").c_str()) &&
           ReadItemTable((t + "物品.txt").c_str()) && ReadWeaponTable((t + "武器.txt").c_str()) &&
           ReadMonsterTable((t + "怪物.txt").c_str());
}

// Every table and count the writers write, as bytes.
std::string Snapshot() {
    // Includes the move starts and counts, so a round trip must restore those as well as the
    // records.
    std::string s;
    auto add = [&s](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
    add(g_characterTable, sizeof g_characterTable);
    add(&g_characterTableCount, sizeof(int));
    add(g_attackMoves, sizeof g_attackMoves);
    add(&g_attackCharacterCount, sizeof(int));
    add(g_moveCount, sizeof g_moveCount);
    add(g_normalMoveStart, sizeof g_normalMoveStart);
    add(g_magicMoveStart, sizeof g_magicMoveStart);
    add(g_toolMoveStart, sizeof g_toolMoveStart);
    add(g_items, sizeof g_items);
    add(&g_itemCount, sizeof(int));
    add(g_weapons, sizeof g_weapons);
    add(&g_weaponCount, sizeof(int));
    add(g_monsters, sizeof g_monsters);
    add(&g_monsterCount, sizeof(int));
    return s;
}

// g_magicMoveStart is not cleared: it holds 0 throughout, and the readers set it to 0.
void ClearTables() {
    std::memset(g_characterTable, 0, sizeof g_characterTable);
    std::memset(g_attackMoves, 0, sizeof g_attackMoves);
    std::memset(g_moveCount, 0, sizeof g_moveCount);
    std::memset(g_normalMoveStart, 0, sizeof g_normalMoveStart);
    std::memset(g_toolMoveStart, 0, sizeof g_toolMoveStart);
    std::memset(g_items, 0, sizeof g_items);
    std::memset(g_weapons, 0, sizeof g_weapons);
    std::memset(g_monsters, 0, sizeof g_monsters);
    g_characterTableCount = g_attackCharacterCount = g_itemCount = g_weaponCount = g_monsterCount = 0;
}

using WriterTest = TablesTest;
}  // namespace

TEST_F(WriterTest, ItemTableIsWrittenInItsColumns) {
    g_itemCount = 1;
    ItemRecord& r = g_items[0];
    // In order: icon 3, kind 0, hpValue 50, mpValue 0, buyPrice 100, sellPrice 50, levelLimit 0,
    // powerLimit 1, a field the file does not hold, then the three texts.
    r = ItemRecord{3, 0, 50, 0, 100, 50, 0, 1, 0, "金創藥", "", "療傷"};
    ASSERT_TRUE(WriteItemTable("items.txt"));
    // The item file right-aligns its numbers and left-aligns its texts; the empty message goes out
    // as "#" padded to 60 bytes.
    std::string want = R("圖示", 4) + " " + L("名  稱", 20) + " " + R("種類", 4) + " " + L("體力", 8) + " " + L("魔法", 8) +
                       " " + L("買", 8) + " " + L("賣", 8) + " " + L("等級限制", 8) + " " + L("功力限制", 8) + " " +
                       L("訊                  息", 60) + " " + L("額外資訊", 20) + "\r\n" +
                       "種類  0補充性藥品 1密笈 2攻擊暗器 3解毒品 4昇級品 5特殊用品\r\n" + "1\r\n" + R(3, 4) + " " +
                       L("金創藥", 20) + " " + R(0, 4) + " " + R(50, 8) + " " + R(0, 8) + " " + R(100, 8) + " " + R(50, 8) +
                       " " + R(0, 8) + " " + R(1, 8) + " " + L("#", 60) + " " + L("療傷", 20) + "\r\n";
    EXPECT_EQ(ReadTestText("items.txt"), want);
    EXPECT_STREQ(r.message, "");  // "#" stands in the file only
}

TEST_F(WriterTest, OtherTablesAreWrittenInTheirColumns) {
    g_characterTableCount = 1;
    CharacterRecord& c = g_characterTable[0];
    std::strcpy(c.name, "昊元");
    std::strcpy(c.image, "p00");
    int v = 1;
    // Each number is its place in the list, 1 to 21, so two swapped columns show in the expected
    // row.
    for (int* f : {&c.exp, &c.levelCost, &c.level, &c.maxLevel, &c.hpCost, &c.hp, &c.hpCap, &c.maxHp, &c.powerCost,
                   &c.power, &c.maxPower, &c.mpCost, &c.mp, &c.mpCap, &c.maxMp, &c.attack, &c.defence, &c.agility,
                   &c.accuracy, &c.resistance, &c.recovery})
        *f = v++;
    ASSERT_TRUE(WriteCharacterTable("characters.txt"));
    std::string text = ReadTestText("characters.txt");
    std::string row = L("昊元", 10) + " " + L("p00", 30) + " " + L(1, 6) + " " + L(2, 10) + " " + L(3, 4) + " " + L(4, 8) +
                      " " + L(5, 12) + " " + L(6, 6) + " " + L(7, 10) + " " + L(8, 10) + " " + L(9, 10) + " " + L(10, 4) +
                      " " + L(11, 8) + " " + L(12, 8) + " " + L(13, 4) + " " + L(14, 8) + " " + L(15, 8) + " " + L(16, 6) +
                      " " + L(17, 6) + " " + L(18, 6) + " " + L(19, 6) + " " + L(20, 6) + " " + L(21, 6) + "\r\n";
    // Only the first 11 bytes of the caption line are checked: the name column's heading and the
    // space after it.
    EXPECT_EQ(text.substr(0, 11), L("名字", 10) + " ");
    // After the caption come the count line and one row, every number left-aligned in its column's
    // width.
    EXPECT_EQ(text.substr(text.find("\r\n") + 2), "1\r\n" + row);

    g_attackCharacterCount = 1;
    g_moveCount[0] = 1;
    g_normalMoveStart[0] = 4;
    g_toolMoveStart[0] = 5;
    // File, user and name, then icon 1, mpCost 5, minDamage 10, maxDamage 20 and type 0.
    g_attackMoves[0][0] = AttackMove{"p00000c", "昊元", "朝陽掌", 1, 5, 10, 20, 0};
    ASSERT_TRUE(WriteAttackTable("moves.txt"));
    // The numbers line holds the move count 1, the normal start 4, the magic start 1 and the tool
    // start 5.
    EXPECT_EQ(ReadTestText("moves.txt"),
              "全部人物\r\n1\r\n" + R("全部招式", 12) + " " + R("一般開始", 12) + " " + R("魔法開始", 12) + " " +
                  R("工具開始", 12) + "\r\n" + R(1, 12) + " " + R(4, 12) + " " + R(1, 12) + " " + R(5, 12) + "\r\n" +
                  L("序號", 4) + " " + L("檔名", 20) + " " + L("使用者", 10) + " " + L("魔法名稱", 20) + " " +
                  L("小圖示", 6) + " " + R("魔法修正值", 10) + " " + R("最小損傷", 8) + " " + R("最大損傷", 8) + " " +
                  R("魔法類別", 8) + "\r\n" + R(0, 4) + " " + L("p00000c", 20) + " " + L("昊元", 10) + " " +
                  L("朝陽掌", 20) + " " + R(1, 6) + " " + R(5, 10) + " " + R(10, 8) + " " + R(20, 8) + " " + R(0, 8) +
                  "\r\n");
    EXPECT_EQ(g_magicMoveStart[0], 0);  // 1 in the file, 0 in memory: learned moves keep counting from 0

    g_weaponCount = 1;
    // In order: icon, kind, shape, hpRecovery, mpRecovery, buyPrice 900, sellPrice 500, limits 5
    // and 6, minAttack 10, maxAttack 30, defence, speed 11, accuracy 9, weight 8, shop 2, then the
    // texts.
    g_weapons[0] = WeaponRecord{7, 0, 1, 3, 4, 900, 500, 5, 6, 10, 30, -1, 11, 9, 8, 2, "青鋼劍", "鋒利", ""};
    ASSERT_TRUE(WriteWeaponTable("weapons.txt"));
    std::string weapons = ReadTestText("weapons.txt");
    const std::string weaponHead = "武器資料設定\r\n";
    EXPECT_EQ(weapons.substr(0, weaponHead.size()), weaponHead);
    // The row after the count line: the sellPrice 500 under 買 and the buyPrice 900 under 賣,
    // maxAttack before minAttack, and the empty extra as "#".
    EXPECT_EQ(weapons.substr(weapons.rfind("\r\n1\r\n") + 5),
              L(7, 4) + " " + L("青鋼劍", 20) + " " + L(0, 4) + " " + L(1, 8) + " " + L(2, 6) + " " + L(3, 8) + " " +
                  L(4, 8) + " " + L(500, 8) + " " + L(900, 8) + " " + L(5, 8) + " " + L(6, 8) + " " + L(30, 10) + " " +
                  L(10, 10) + " " + L(-1, 6) + " " + L(8, 4) + " " + L(9, 10) + " " + L(11, 4) + " " + L("鋒利", 20) +
                  " " + L("#", 60) + "\r\n");

    g_monsterCount = 1;
    MonsterRecord& m = g_monsters[0];
    m = MonsterRecord{};
    std::strcpy(m.name, "山賊");
    m.moveCount = 2;
    std::strcpy(m.moveFile[0], "m001001A");
    std::strcpy(m.moveFile[1], "m001002C");
    m.moveMpCost[1] = 3;
    m.moveKind[1] = 1;
    m.moveIsMagic[1] = 1;
    m.moveMinAttack[0] = 10;
    m.moveMaxAttack[0] = 20;
    m.moveMinAttack[1] = 11;
    m.moveMaxAttack[1] = 21;
    m.recovery = 80;
    m.attribute = 2;
    m.hp = 101;
    m.mp = 50;
    m.rewardExp = 7;
    m.rewardMoney = 30;
    m.rewardItem = 4;
    ASSERT_TRUE(WriteMonsterTable("monsters.txt"));
    // Each move is one row that repeats the monster's shared columns; only the file, mp cost,
    // kind, magic flag and attack pair differ.
    auto monsterRow = [](const char* file, int mpCost, int kind, int magic, int lo, int hi) {
        return L(0, 4) + " " + L(file, 10) + " " + L("山賊", 20) + " " + L(80, 8) + " " + L(2, 4) + " " + L(101, 10) +
               " " + L(50, 10) + " " + L(mpCost, 10) + " " + L(kind, 8) + " " + L(magic, 10) + " " + L(lo, 10) + " " +
               L(hi, 10) + " " + L(7, 10) + " " + L(30, 10) + " " + L(4, 10) + "\r\n";
    };
    std::string monsters = ReadTestText("monsters.txt");
    const std::string monsterHead = "0一般怪物 1痲  2昏\r\n1\r\n";
    EXPECT_EQ(monsters.substr(0, monsterHead.size()), monsterHead);
    // From the last caption heading on: the move count 2, then one row per move.
    EXPECT_EQ(monsters.substr(monsters.find("可得物品")), L("可得物品", 10) + "\r\n2\r\n" +
                                                             monsterRow("m001001A", 0, 0, 0, 10, 20) +
                                                             monsterRow("m001002C", 3, 1, 1, 11, 21));
}

TEST_F(WriterTest, EveryTableReadsBackAsItWasWritten) {
    FillTables();
    // The state before writing, compared after clearing and reading back.
    std::string written = Snapshot();
    ASSERT_TRUE(WriteAll("a"));
    ClearTables();
    ASSERT_TRUE(ReadAll("a"));
    EXPECT_TRUE(Snapshot() == written) << "a record changed on its way through the files";
    // A second write of what was read must give the same bytes as the first.
    ASSERT_TRUE(WriteAll("b"));
    for (const char* table : {"人物.txt", "攻擊.txt", "物品.txt", "武器.txt", "怪物.txt"})
        EXPECT_EQ(ReadTestText(std::string("a") + table), ReadTestText(std::string("b") + table)) << table;
    // Nothing was logged across all the writes and reads.
    EXPECT_EQ(Log(), "Log error start");
}

TEST_F(WriterTest, ScaledNumbersDoNotDriftThroughRepeatedSaves) {
    // Items with hp 101, mp 33 and -7, monsters with hp 101, mp 33 and attacks 7, 9, 3 and 5, so
    // the tunables 50 and 333 truncate them and 0 loads them all as 0.
    const std::string items = "a\r\nb\r\n2\r\n1 藥 0 101 33 5 2 0 0 # #\r\n2 丹 0 -7 1 5 2 0 0 # #\r\n";
    const std::string monsters = "a\r\n1\r\nb\r\n2\r\n0 m1 狼 80 1 101 33 0 0 0 7 9 5 11 0\r\n"
                                 "0 m2 狼 80 1 101 33 0 0 0 3 5 5 11 0\r\n";
    for (int tunable : {50, 0, 333}) {
        SCOPED_TRACE(tunable);
        // Every tunable at once, for each of the three values.
        for (int i = 0; i < kTuningCount; ++i) g_tuning[i] = tunable;
        ASSERT_TRUE(LoadText(LoadItemTableText, items));
        ASSERT_TRUE(LoadText(LoadMonsterTableText, monsters));
        std::string loaded = Snapshot();
        ASSERT_TRUE(WriteItemTable("items.txt"));
        ASSERT_TRUE(WriteMonsterTable("monsters.txt"));
        std::string firstItems = ReadTestText("items.txt"), firstMonsters = ReadTestText("monsters.txt");
        // The file's own numbers go back, not the scaled ones.
        EXPECT_NE(firstItems.find(R(101, 8) + " " + R(33, 8)), std::string::npos) << firstItems;
        EXPECT_NE(firstMonsters.find(L(101, 10) + " " + L(33, 10)), std::string::npos) << firstMonsters;

        for (int round = 0; round < 3; ++round) {
            // Writing under other tunables must not change the files: the writers go by the
            // tunables the tables were loaded with.
            for (int& t : g_tuning) t = 100;  // as a saved game may bring other tunables
            ASSERT_TRUE(WriteItemTable("items.txt"));
            ASSERT_TRUE(WriteMonsterTable("monsters.txt"));
            EXPECT_EQ(ReadTestText("items.txt"), firstItems);
            EXPECT_EQ(ReadTestText("monsters.txt"), firstMonsters);
            for (int& t : g_tuning) t = tunable;
            ASSERT_TRUE(ReadItemTable("items.txt"));
            ASSERT_TRUE(ReadMonsterTable("monsters.txt"));
            // Reading the unchanged files under the loading tunable gives back the state first
            // loaded, round after round.
            EXPECT_TRUE(Snapshot() == loaded);
        }
    }
}

TEST_F(WriterTest, EditedValuesAreWrittenSoThatTheyLoadAsEdited) {
    g_tuning[TUNE_CHARACTER_HP] = 50;
    // The file's hp 101 loads as 50 under this tunable.
    ASSERT_TRUE(LoadText(LoadCharacterTableText, "c\r\n1\r\n昊元 p00 0 10 1 99 5 101 120 999 3 10 99 4 20 30 999 50 40 30 80 5 120\r\n"));
    ASSERT_EQ(g_characterTable[0].hp, 50);
    g_characterTable[0].hp = 77;
    g_tuning[TUNE_CHARACTER_HP] = 100;  // a saved game loaded since: the table keeps its own tunable
    ASSERT_TRUE(WriteCharacterTable("characters.txt"));
    // 77 under the table's 50 goes out as 154, the smallest file value with 154 x 50 / 100 = 77;
    // under the current 100 it would have gone out as 77.
    EXPECT_NE(ReadTestText("characters.txt").find(" " + L(154, 6) + " "), std::string::npos);
    g_tuning[TUNE_CHARACTER_HP] = 50;
    ASSERT_TRUE(ReadCharacterTable("characters.txt"));
    EXPECT_EQ(g_characterTable[0].hp, 77);
}

TEST_F(WriterTest, TablesThatCannotReadBackAreNotWritten) {
    FillTables();
    ASSERT_TRUE(WriteAll("old"));
    const std::string oldItems = ReadTestText("old物品.txt");

    // A name with a space would read back as two tokens.
    std::strcpy(g_items[1].name, "兩 個");
    EXPECT_FALSE(WriteItemTable("old物品.txt"));
    EXPECT_TRUE(Logged("old物品.txt line 5: 名稱 \"兩 個\" holds white space in WriteItemTable(); table not written\r\n"));
    // "#" alone is the file's empty text: a text "#" would lose itself at the next read.
    std::strcpy(g_items[1].name, "#");
    EXPECT_FALSE(WriteItemTable("old物品.txt"));
    EXPECT_TRUE(Logged("old物品.txt line 5: 名稱 \"#\" would read back as an empty text in WriteItemTable(); table not written\r\n"));
    std::strcpy(g_items[1].name, "#1");  // "#" within a text reads back as it is
    ASSERT_TRUE(WriteItemTable("hash物品.txt"));
    ASSERT_TRUE(ReadItemTable("hash物品.txt"));
    EXPECT_STREQ(g_items[1].name, "#1");
    std::strcpy(g_items[1].name, "藥");

    // 401 rows, one past the 400 the table holds.
    g_itemCount = kItemCapacity + 1;
    EXPECT_FALSE(WriteItemTable("old物品.txt"));
    EXPECT_TRUE(Logged("item count 401 outside 0 to 400 in WriteItemTable()"));
    g_itemCount = 4;

    // Zero is below the 1 to 6 moves the writer allows a monster.
    g_monsters[1].moveCount = 0;
    EXPECT_FALSE(WriteMonsterTable("old怪物.txt"));
    EXPECT_TRUE(Logged("move count 0 of monster 1 outside 1 to 6 in WriteMonsterTable()"));

    // The temporary file cannot be made: the old file stays.
    ASSERT_TRUE(WriteItemTable("keep.txt"));
    std::string kept = ReadTestText("keep.txt");
    // A directory at "keep.txt.tmp" stops the writer making its temporary file; the changed icon
    // would otherwise change the file.
    std::filesystem::create_directory("keep.txt.tmp");
    g_items[0].icon += 1;
    EXPECT_FALSE(WriteItemTable("keep.txt"));
    EXPECT_TRUE(Logged("keep.txt file create error in WriteItemTable()"));
    EXPECT_EQ(ReadTestText("keep.txt"), kept);
    // A folder that does not exist fails the write as well.
    EXPECT_FALSE(WriteItemTable("no_such_folder/items.txt"));
    // None of the refused writes above touched the old file.
    EXPECT_EQ(ReadTestText("old物品.txt"), oldItems);
}

TEST_F(WriterTest, ATableFileTheReaderRefusedIsNotReplaced) {
    struct Table {
        const char* name;
        bool (*read)(const char*);
        bool (*write)(const char*);
    } tables[] = {{"人物.txt", ReadCharacterTable, WriteCharacterTable}, {"攻擊.txt", ReadAttackTable, WriteAttackTable},
                  {"物品.txt", ReadItemTable, WriteItemTable},         {"武器.txt", ReadWeaponTable, WriteWeaponTable},
                  {"怪物.txt", ReadMonsterTable, WriteMonsterTable}};
    // One line and nothing more: each reader refuses it.
    const std::string refused = "不是表格\r\n";
    FillTables();
    ASSERT_TRUE(WriteAll("good"));
    for (const Table& t : tables) {
        const std::string bad = std::string("bad") + t.name, none = std::string("none") + t.name,
                          good = std::string("good") + t.name;
        WriteTestFile(bad, refused);
        EXPECT_FALSE(t.read(bad.c_str())) << bad;
        // The refusal is kept for that path: the writer leaves the file as it was and logs why.
        EXPECT_FALSE(t.write(bad.c_str())) << bad;
        EXPECT_EQ(ReadTestText(bad), refused);
        EXPECT_TRUE(Logged(bad + " was refused when last read; table not written")) << bad;

        // A read that fails on opening marks nothing, so the writer creates the file.
        EXPECT_FALSE(t.read(none.c_str())) << none;  // a missing file is no refusal
        EXPECT_TRUE(t.write(none.c_str())) << none;
        EXPECT_TRUE(TestFileExists(none)) << none;

        EXPECT_TRUE(t.read(good.c_str())) << good;
        EXPECT_TRUE(t.write(good.c_str())) << good;

        // A file read whole since, or gone, is written again.
        WriteTestFile(bad, ReadTestText(good));
        // The good text under the bad name reads whole, which lifts the refusal.
        EXPECT_TRUE(t.read(bad.c_str())) << bad;
        EXPECT_TRUE(t.write(bad.c_str())) << bad;
        WriteTestFile(bad, refused);
        EXPECT_FALSE(t.read(bad.c_str())) << bad;
        // Refused again, then deleted: with no file left to keep, the writer writes it.
        ASSERT_TRUE(DeleteFileAt(bad.c_str())) << bad;
        EXPECT_TRUE(t.write(bad.c_str())) << bad;
    }
}
