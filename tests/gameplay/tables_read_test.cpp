// The table readers on fixtures written byte by byte in the tables' own layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tables_test_support.h"
#include "tests/support/test_files.h"
#include "world/map_records.h"
#include "world/map_world.h"

namespace {
// A caption, the count 2, then one row per character of a name, an image and 21 numbers. The
// second row uses a tab, a double space and a bare LF, so any white space must separate tokens.
const char kCharacterFixture[] =
    "名字 圖檔 經驗值 exp轉等級 等級 最大等級 exp轉生命值 生命值 生命值上限 最大生命值\r\n"
    "2\r\n"
    "昊元 p00 100 10 1 99 5 101 120 999 3 10 99 4 20 30 999 50 40 30 80 5 120\r\n"
    "小雪\tp01  0 11 2 98 6 50 60 900 4 11 98 5 21 31 998 51 41 31 81 6 121\n";

// After a caption and the character count, each character has a caption, a line of move count,
// normal start, magic start and tool start, a column caption, then its move rows.
const char kAttackFixture[] =
    "全部人物\r\n"
    "2\r\n"
    "    全部招式     一般開始     魔法開始     工具開始\r\n"
    "           3            0            1            2\r\n"
    "序號 檔名 使用者 魔法名稱 小圖示 魔法修正值 最小損傷 最大損傷 魔法類別\r\n"
    "   0 p00000c              昊元       朝陽掌                    1          5       10       20        0\r\n"
    "   1 p00001c              昊元       歸元劍法                  2          6       11       21        1\r\n"
    "   2 p00002c              昊元       九轉還陽                  3          7       31       41        2\r\n"
    "    全部招式     一般開始     魔法開始     工具開始\r\n"
    "           1            4            1            5\r\n"
    "序號 檔名 使用者 魔法名稱 小圖示 魔法修正值 最小損傷 最大損傷 魔法類別\r\n"
    "   0 p01000c              小雪       蓮心咒                    4          8       -9       40        3\r\n";

// Two caption lines, then the count and the rows; "#" in a text column is the file's empty text,
// met here once as a message and once as extra.
const char kItemFixture[] =
    "圖示 名  稱 種類 體力 魔法 買 賣 等級限制 功力限制 訊                  息 額外資訊\r\n"
    "種類  0補充性藥品 1密笈 2攻擊暗器 3解毒品 4昇級品 5特殊用品\r\n"
    "2\r\n"
    "   1 金創藥                  0      101       51      100       50        0        1 #     療傷\r\n"
    "   2 解毒丹                  3        5        0       80       40        0        0 可解百毒 #\r\n";

// Three caption lines come before the count. The row's 500 stands under 買 and its 900 under 賣.
const char kWeaponFixture[] =
    "武器資料設定\r\n"
    "類別1:0劍 1護甲 2頭戴物 3幸運物 4手戴物  類別2:0佔一格 1佔二格 2佔四格\r\n"
    "小圖 名稱 類別 小圖大小 武器店 體力恢復 法力恢復 買 賣 等級限制 功力限制 最大攻擊力 最小攻擊力 防禦力 重量 命中力 速度 訊息 額外資料\r\n"
    "1\r\n"
    "7    青鋼劍 0 1 2 3 4 500 900 5 6 30 10 -1 8 9 11 鋒利 #\r\n";

// A legend, the monster count, a caption, then for each monster its move count followed by that
// many rows. Each row repeats every column; the 9 and 5 in the first column are not kept, since id
// becomes the monster's index.
const char kMonsterFixture[] =
    "0一般怪物 1痲  2昏\r\n"
    "2\r\n"
    "編號 檔案 怪物名稱 回復值 屬性 HP MP 減少法力 攻擊類別 是否為魔法 最小攻擊力 最大攻擊力 可得經驗值 可得錢 可得物品\r\n"
    "3\r\n"
    "9    m001001A   山賊   80 1 101 50 0 0 0 10 20 5 10 0\r\n"
    "9    m001002A   山賊   81 2 102 51 3 1 0 11 21 6 20 3\r\n"
    "9    m001003C   山賊王 82 3 103 52 4 2 1 12 22 7 30 4\r\n"
    "1\r\n"
    "5    m002001A   野狼   90 0 40 0 0 0 0 3 6 2 1 0\r\n";

// The count, then a key and an image per line; the backslash is one ordinary character of the
// file.
const char kPortraitFixture[] =
    "2\r\n"
    "昊元 介面\\昊元.vd\r\n"
    "小雪 介面\\小雪.vd\r\n";

using ReaderTest = TablesTest;
}  // namespace

TEST_F(ReaderTest, CharactersLoadScaledWithTheirBattleFieldsReset) {
    // Only hp and hpCap move under these two tunables; every other number below loads as the file
    // writes it.
    g_tuning[TUNE_CHARACTER_HP] = 50;
    g_tuning[TUNE_CHARACTER_HP_CAP] = 200;
    // 0x5A in every byte makes the fields the reader resets, and the rows past the count, show
    // what the reader did with them.
    std::memset(g_characters, 0x5A, sizeof g_characters);
    ASSERT_TRUE(LoadText(LoadCharacterTableText, kCharacterFixture));
    ASSERT_EQ(g_characterCount, 2);

    const CharacterRecord& a = g_characters[0];
    EXPECT_STREQ(a.name, "昊元");
    EXPECT_STREQ(a.image, "p00");
    // The numbers that are not scaled, in file order with hp and hpCap left out; want holds the
    // file's values for them.
    const int numbers[] = {a.exp, a.levelCost, a.level, a.maxLevel, a.hpCost, a.maxHp, a.powerCost, a.power,
                           a.maxPower, a.mpCost, a.mp, a.mpCap, a.maxMp, a.attack, a.defence, a.agility,
                           a.accuracy, a.resistance, a.recovery};
    const int want[] = {100, 10, 1, 99, 5, 999, 3, 10, 99, 4, 20, 30, 999, 50, 40, 30, 80, 5, 120};
    for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i) EXPECT_EQ(numbers[i], want[i]) << "column " << i;
    EXPECT_EQ(a.hp, 50);      // 101 x 50 / 100, truncated
    EXPECT_EQ(a.hpCap, 240);  // 120 x 200 / 100

    // Both rows get the battle fields the reader sets, whatever the 0x5A fill held.
    for (const CharacterRecord& r : {g_characters[0], g_characters[1]}) {
        EXPECT_EQ(r.action, 1);
        EXPECT_EQ(r.damagePercent, 100);
        const int cleared[] = {r.itemChoice, r.target, r.gauge, r.reserved152, r.partyTarget, r.status,
                               r.ailments, r.dodgeCount, r.actionDelay, r.equipment[0], r.equipment[4]};
        for (int v : cleared) EXPECT_EQ(v, 0);
    }
    EXPECT_STREQ(g_characters[1].name, "小雪");  // tab and LF-only lines separate as well
    EXPECT_EQ(g_characters[1].recovery, 121);
    // The second row's 50 loads as 50 x 50 / 100 = 25.
    EXPECT_EQ(g_characters[1].hp, 25);
    EXPECT_EQ(g_characters[2].level, 0x5A5A5A5A);  // rows past the count are left alone
}

TEST_F(ReaderTest, CharactersTellTheWorldTheirNamesAndImages) {
    // Reset empties the world first, so the party names counted below come only from this load.
    g_mapWorld.Reset();
    ASSERT_EQ(g_mapWorld.FindNamedRecord(MAPOBJ_PARTY, "小雪"), -1);
    ASSERT_TRUE(LoadText(LoadCharacterTableText, kCharacterFixture));
    EXPECT_EQ(g_mapWorld.PartyNameCount(), 2);
    EXPECT_STREQ(g_mapWorld.GetPartyName(0).name, "昊元");
    EXPECT_STREQ(g_mapWorld.GetPartyName(0).image, "p00");
    // The second character's name resolves to its row index, 1.
    EXPECT_EQ(g_mapWorld.FindNamedRecord(MAPOBJ_PARTY, "小雪"), 1);
}

TEST_F(ReaderTest, AttackMovesLoadWithDamageScaledAndMagicStartZero) {
    g_tuning[TUNE_MOVE_DAMAGE] = 50;
    // 7 in every slot, so the check below shows the reader sets each slot to 0, the second
    // character's 1 in the file included and the slots past the count too.
    for (int& start : g_magicMoveStart) start = 7;
    ASSERT_TRUE(LoadText(LoadAttackTableText, kAttackFixture));
    ASSERT_EQ(g_attackCharacterCount, 2);
    EXPECT_EQ(g_moveCount[0], 3);
    EXPECT_EQ(g_normalMoveStart[0], 0);
    EXPECT_EQ(g_toolMoveStart[0], 2);
    EXPECT_EQ(g_moveCount[1], 1);
    EXPECT_EQ(g_normalMoveStart[1], 4);
    EXPECT_EQ(g_toolMoveStart[1], 5);
    for (int start : g_magicMoveStart) EXPECT_EQ(start, 0);

    const AttackMove& m = g_attackMoves[0][1];
    EXPECT_STREQ(m.file, "p00001c");
    EXPECT_STREQ(m.user, "昊元");
    EXPECT_STREQ(m.name, "歸元劍法");
    EXPECT_EQ(m.icon, 2);
    EXPECT_EQ(m.mpCost, 6);
    EXPECT_EQ(m.minDamage, 5);   // 11 x 50 / 100
    EXPECT_EQ(m.maxDamage, 10);  // 21 x 50 / 100
    EXPECT_EQ(m.type, 1);
    EXPECT_EQ(g_attackMoves[1][0].minDamage, -4);  // truncation toward zero
    EXPECT_EQ(g_attackMoves[1][0].type, 3);
}

TEST_F(ReaderTest, ItemsLoadScaledWithHashAsEmptyText) {
    g_tuning[TUNE_ITEM_HP] = 50;
    g_tuning[TUNE_ITEM_MP] = 200;
    g_items[0].spare = 77;
    ASSERT_TRUE(LoadText(LoadItemTableText, kItemFixture));
    ASSERT_EQ(g_itemCount, 2);
    const ItemRecord& a = g_items[0];
    EXPECT_EQ(a.icon, 1);
    EXPECT_STREQ(a.name, "金創藥");
    EXPECT_EQ(a.kind, 0);
    // 101 x 50 / 100 = 50.5, cut to 50; mpValue is 51 x 200 / 100 = 102.
    EXPECT_EQ(a.hpValue, 50);
    EXPECT_EQ(a.mpValue, 102);
    EXPECT_EQ(a.buyPrice, 100);
    EXPECT_EQ(a.sellPrice, 50);
    EXPECT_EQ(a.levelLimit, 0);
    EXPECT_EQ(a.powerLimit, 1);
    EXPECT_STREQ(a.message, "");
    EXPECT_STREQ(a.extra, "療傷");
    EXPECT_EQ(a.spare, 77);  // not in the file
    EXPECT_STREQ(g_items[1].message, "可解百毒");
    EXPECT_STREQ(g_items[1].extra, "");
}

TEST_F(ReaderTest, WeaponsLoadWithTheirPriceColumnsCrossed) {
    // Every tunable at 0: a scaled number would then load as 0, so each nonzero value below shows
    // it was not scaled.
    for (int& t : g_tuning) t = 0;  // weapons are never scaled
    ASSERT_TRUE(LoadText(LoadWeaponTableText, kWeaponFixture));
    ASSERT_EQ(g_weaponCount, 1);
    const WeaponRecord& w = g_weapons[0];
    EXPECT_EQ(w.icon, 7);
    EXPECT_STREQ(w.name, "青鋼劍");
    EXPECT_EQ(w.kind, 0);
    EXPECT_EQ(w.shape, 1);
    EXPECT_EQ(w.shop, 2);
    EXPECT_EQ(w.hpRecovery, 3);
    EXPECT_EQ(w.mpRecovery, 4);
    EXPECT_EQ(w.sellPrice, 500);  // column 買: what the shops pay
    EXPECT_EQ(w.buyPrice, 900);   // column 賣: what the shops charge
    EXPECT_EQ(w.levelLimit, 5);
    EXPECT_EQ(w.powerLimit, 6);
    EXPECT_EQ(w.maxAttack, 30);
    EXPECT_EQ(w.minAttack, 10);
    EXPECT_EQ(w.defence, -1);
    EXPECT_EQ(w.weight, 8);
    EXPECT_EQ(w.accuracy, 9);
    EXPECT_EQ(w.speed, 11);
    EXPECT_STREQ(w.message, "鋒利");
    EXPECT_STREQ(w.extra, "");
}

TEST_F(ReaderTest, MonstersTakeTheLastRowsSharedColumnsAndScaleAfterwards) {
    // 0x33 in every byte, so the battle fields checked below cannot read 0 or 100 by chance.
    std::memset(g_monsters, 0x33, sizeof g_monsters);
    ASSERT_TRUE(LoadText(LoadMonsterTableText, kMonsterFixture));
    ASSERT_EQ(g_monsterCount, 2);
    const MonsterRecord& m = g_monsters[0];
    EXPECT_EQ(m.id, 0);  // the index, not the file's 9
    // The name, recovery, attribute, hp, mp and rewards come from the monster's last row,
    // m001003C; each row's move columns fill their own slot.
    EXPECT_STREQ(m.name, "山賊王");
    EXPECT_EQ(m.moveCount, 3);
    EXPECT_STREQ(m.moveFile[0], "m001001A");
    EXPECT_STREQ(m.moveFile[2], "m001003C");
    EXPECT_EQ(m.moveMpCost[1], 3);
    EXPECT_EQ(m.moveKind[2], 2);
    EXPECT_EQ(m.moveIsMagic[2], 1);
    EXPECT_EQ(m.moveMinAttack[1], 11);
    EXPECT_EQ(m.moveMaxAttack[2], 22);
    EXPECT_EQ(m.recovery, 82);
    EXPECT_EQ(m.attribute, 3);
    EXPECT_EQ(m.hp, 103);
    EXPECT_EQ(m.mp, 52);
    EXPECT_EQ(m.rewardExp, 7);
    EXPECT_EQ(m.rewardMoney, 30);
    EXPECT_EQ(m.rewardItem, 4);
    EXPECT_EQ(m.gauge, 0);
    EXPECT_EQ(m.reserved264, 0);
    EXPECT_EQ(m.actionDelay, 0);
    EXPECT_EQ(m.damagePercent, 100);
    EXPECT_EQ(g_monsters[1].id, 1);
    EXPECT_STREQ(g_monsters[1].name, "野狼");
    EXPECT_EQ(g_monsters[1].moveCount, 1);

    g_tuning[TUNE_MONSTER_HP] = 50;
    g_tuning[TUNE_MONSTER_MP] = 10;
    g_tuning[TUNE_MONSTER_ATTACK] = 150;
    g_tuning[TUNE_MONSTER_MONEY] = 50;
    // The same text loaded again under the new tunables; m still refers to slot 0 and so shows the
    // new values.
    ASSERT_TRUE(LoadText(LoadMonsterTableText, kMonsterFixture));
    // hp is 103 x 50 / 100 = 51.5, cut to 51, and mp 52 x 10 / 100 = 5.2, cut to 5.
    EXPECT_EQ(m.hp, 51);
    EXPECT_EQ(m.mp, 5);
    EXPECT_EQ(m.rewardMoney, 15);  // the last row's 30, then scaled
    EXPECT_EQ(m.moveMinAttack[0], 15);
    // 21 x 150 / 100 = 31.5 cut to 31; the minimums around it are 10 x 150 / 100 = 15 and 12 x 150
    // / 100 = 18.
    EXPECT_EQ(m.moveMaxAttack[1], 31);
    EXPECT_EQ(m.moveMinAttack[2], 18);
}

TEST_F(ReaderTest, PortraitsLoadKeysAndPictures) {
    ASSERT_TRUE(LoadText(LoadPortraitTableText, kPortraitFixture));
    ASSERT_EQ(g_portraitCount, 2);
    EXPECT_STREQ(g_portraits[0].key, "昊元");
    EXPECT_STREQ(g_portraits[0].image, "介面\\昊元.vd");
    EXPECT_STREQ(g_portraits[1].image, "介面\\小雪.vd");
}

TEST_F(ReaderTest, TablesUnderTheirOwnPathsLoadFromFiles) {
    // Each fixture goes under the path its reader uses, and is read through the file readers
    // rather than the loaders for bytes in memory.
    WriteTestFile(kCharacterTablePath, std::string(kCharacterFixture));
    WriteTestFile(kAttackTablePath, std::string(kAttackFixture));
    WriteTestFile(kItemTablePath, std::string(kItemFixture));
    WriteTestFile(kWeaponTablePath, std::string(kWeaponFixture));
    WriteTestFile(kMonsterTablePath, std::string(kMonsterFixture));
    WriteTestFile(kPortraitTablePath, std::string(kPortraitFixture));
    EXPECT_TRUE(ReadCharacterTable(kCharacterTablePath));
    EXPECT_TRUE(ReadAttackTable(kAttackTablePath));
    EXPECT_TRUE(ReadItemTable(kItemTablePath));
    EXPECT_TRUE(ReadWeaponTable(kWeaponTablePath));
    EXPECT_TRUE(ReadMonsterTable(kMonsterTablePath));
    EXPECT_TRUE(ReadPortraitTable(kPortraitTablePath));
    // 2 + 2 + 2 + 1 + 2 + 2 = 11 rows over the six tables.
    EXPECT_EQ(g_characterCount + g_attackCharacterCount + g_itemCount + g_weaponCount + g_monsterCount + g_portraitCount,
              2 + 2 + 2 + 1 + 2 + 2);
    EXPECT_EQ(Log(), "Log error start");  // nothing to report
}

TEST_F(ReaderTest, MissingFilesLeaveTheTablesAsTheyWere) {
    // Every table holds rows before the failed reads, so a reader that emptied its table would
    // show.
    ASSERT_TRUE(LoadText(LoadCharacterTableText, kCharacterFixture));
    ASSERT_TRUE(LoadText(LoadAttackTableText, kAttackFixture));
    ASSERT_TRUE(LoadText(LoadItemTableText, kItemFixture));
    ASSERT_TRUE(LoadText(LoadWeaponTableText, kWeaponFixture));
    ASSERT_TRUE(LoadText(LoadPortraitTableText, kPortraitFixture));
    ASSERT_TRUE(LoadText(LoadMonsterTableText, kMonsterFixture));
    // The item rows as bytes, to show that the failed read writes nothing into them.
    std::string itemsBefore(reinterpret_cast<const char*>(g_items), sizeof g_items);

    // "no.txt" does not exist in the fresh working folder, so each reader fails on opening it.
    EXPECT_FALSE(ReadCharacterTable("no.txt"));
    EXPECT_FALSE(ReadAttackTable("no.txt"));
    EXPECT_FALSE(ReadItemTable("no.txt"));
    EXPECT_FALSE(ReadWeaponTable("no.txt"));
    EXPECT_FALSE(ReadPortraitTable("no.txt"));
    EXPECT_FALSE(ReadMonsterTable("no.txt"));
    EXPECT_EQ(g_characterCount, 2);
    EXPECT_EQ(g_attackCharacterCount, 2);
    EXPECT_EQ(g_itemCount, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_items), sizeof g_items), itemsBefore);
    EXPECT_EQ(g_weaponCount, 1);
    EXPECT_EQ(g_portraitCount, 2);
    EXPECT_EQ(g_monsterCount, 0);  // the monster reader empties its table first
    // Each failed open is logged with the name of its reader.
    EXPECT_TRUE(Logged("no.txt file open error in ReadItemTable()\r\n"));
    EXPECT_TRUE(Logged("no.txt file open error in ReadMonsterTable()\r\n"));
}
