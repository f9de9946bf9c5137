// A table file another program holds without read sharing when the game reads it: the read fails
// and is logged, and the writers keep the file until a later read takes it whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/file_system.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tables_test_support.h"
#include "tests/support/test_files.h"
#include "tests/support/test_windows.h"

namespace {
using HeldTableTest = TablesTest;

constexpr int kRows = 3;

template <size_t N>
void Name(char (&field)[N], int i) {
    std::snprintf(field, N, "r%d", i);
}

struct Table {
    const char* file;
    void (*fill)();  // kRows rows in memory
    int* count;      // the rows in memory
    bool (*read)(const char*);
    bool (*write)(const char*);
};

const Table kTables[] = {
    {"人物.txt",
     [] {
         g_characterTableCount = kRows;
         for (int i = 0; i < kRows; ++i) Name(g_characterTable[i].name, i);
     },
     &g_characterTableCount, ReadCharacterTable, WriteCharacterTable},
    {"攻擊.txt",
     [] {
         g_attackCharacterCount = kRows;
         for (int c = 0; c < kRows; ++c) g_moveCount[c] = 1;
     },
     &g_attackCharacterCount, ReadAttackTable, WriteAttackTable},
    {"物品.txt",
     [] {
         g_itemCount = kRows;
         for (int i = 0; i < kRows; ++i) Name(g_items[i].name, i);
     },
     &g_itemCount, ReadItemTable, WriteItemTable},
    {"武器.txt",
     [] {
         g_weaponCount = kRows;
         for (int i = 0; i < kRows; ++i) Name(g_weapons[i].name, i);
     },
     &g_weaponCount, ReadWeaponTable, WriteWeaponTable},
    {"怪物.txt",
     [] {
         g_monsterCount = kRows;
         for (int i = 0; i < kRows; ++i) {
             Name(g_monsters[i].name, i);
             g_monsters[i].moveCount = 1;
             g_monsters[i].id = i;  // as a read numbers them
         }
     },
     &g_monsterCount, ReadMonsterTable, WriteMonsterTable},
};
}  // namespace

TEST_F(HeldTableTest, ATableHeldAtItsReadIsNotReplacedOnceReleased) {
    ASSERT_EQ(MakeFolder("屬性"), MakeFolderResult::kCreated);
    for (const Table& t : kTables) {
        const std::string path = std::string("屬性\\") + t.file;
        SCOPED_TRACE(path);
        t.fill();
        ASSERT_TRUE(t.write(path.c_str()));
        const std::string made = ReadTestText(path);

        HeldFile other(path);
        ASSERT_TRUE(other.held());
        *t.count = 0;
        EXPECT_FALSE(t.read(path.c_str()));
        EXPECT_TRUE(Logged(path + " file open error"));
        other.release();

        EXPECT_FALSE(t.write(path.c_str())) << "the empty table in memory would replace the file";
        EXPECT_TRUE(ReadTestText(path) == made) << "the file was replaced";
        EXPECT_TRUE(Logged(path + " could not be read when last read; table not written"));

        // Read whole once let go, the table is the file's and is written again.
        ASSERT_TRUE(t.read(path.c_str()));
        EXPECT_EQ(*t.count, kRows);
        EXPECT_TRUE(t.write(path.c_str()));
        EXPECT_TRUE(ReadTestText(path) == made) << "the file was replaced";
    }
}
