// The file numbers kept for the scaled columns follow their rows through the table dialogs' row
// edits: after an insert, append or delete under a tunable that loses them (0, 50), every row is
// written with its own file numbers, and a new row with the numbers that load as its values.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "editor/table_edit.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/tables_scaling.h"
#include "tests/gameplay/tables_test_support.h"

namespace {
// Adds nothing to TablesTest; it only names this suite.
class TableRowNumbers : public TablesTest {};

// A row of a table by its name, with the numbers of its scaled columns.
struct Row {
    // The row's name field, used as the key that matches a row before and after an edit.
    std::string tag;
    // The row's scaled columns in a fixed order per table, compared as one vector.
    std::vector<int> numbers;
};

// N is deduced from the array, so snprintf truncates to the field instead of writing past it.
// Formats that use one number ignore b.
template <size_t N>
void Tag(char (&field)[N], const char* format, int a, int b = 0) {
    std::snprintf(field, N, format, a, b);
}

// Each table filled with distinct odd numbers (so that a tunable of 50 loses them), and read back
// as rows.
struct Table {
    const char* file;
    // Sets the table's count and fills its scaled columns from a running counter. Starting from
    // next = 1, each next += 10 gives 11, 21, 31, …, which are all odd and all distinct.
    void (*fill)(int& next);
    // Reads the tables as they are now in memory into one Row per record, so the same function
    // serves before and after the edit.
    std::vector<Row> (*rows)();
    // The table's own writer and reader, called on file; each returns false on failure.
    bool (*write)(const char*);
    bool (*read)(const char*);
};

// Four items, each with hp and mp as its scaled numbers.
const Table kItems{
    "items.txt",
    [](int& next) {
        g_itemCount = 4;
        for (int i = 0; i < g_itemCount; ++i) {
            Tag(g_items[i].name, "item%d", i);
            g_items[i].hpValue = next += 10;
            g_items[i].mpValue = next += 10;
        }
    },
    [] {
        std::vector<Row> rows;
        for (int i = 0; i < g_itemCount; ++i) rows.push_back({g_items[i].name, {g_items[i].hpValue, g_items[i].mpValue}});
        return rows;
    },
    WriteItemTable, ReadItemTable};

// Three character rows, each with hp and hpCap as its scaled numbers.
const Table kCharacters{
    "characters.txt",
    [](int& next) {
        g_characterTableCount = 3;
        for (int i = 0; i < g_characterTableCount; ++i) {
            Tag(g_characterTable[i].name, "char%d", i);
            g_characterTable[i].hp = next += 10;
            g_characterTable[i].hpCap = next += 10;
        }
    },
    [] {
        std::vector<Row> rows;
        for (int i = 0; i < g_characterTableCount; ++i)
            rows.push_back({g_characterTable[i].name, {g_characterTable[i].hp, g_characterTable[i].hpCap}});
        return rows;
    },
    WriteCharacterTable, ReadCharacterTable};

// Three monsters, each with three moves. A monster's own row carries hp, mp and reward money, and
// each move row, tagged "mv<monster>_<move>", carries min and max attack.
const Table kMonsters{
    "monsters.txt",
    [](int& next) {
        g_monsterCount = 3;
        for (int i = 0; i < g_monsterCount; ++i) {
            MonsterRecord& m = g_monsters[i];
            Tag(m.name, "mon%d", i);
            m.hp = next += 10;
            m.mp = next += 10;
            m.rewardMoney = next += 10;
            m.moveCount = 3;
            for (int j = 0; j < m.moveCount; ++j) {
                Tag(m.moveFile[j], "mv%d_%d", i, j);
                m.moveMinAttack[j] = next += 10;
                m.moveMaxAttack[j] = next += 10;
            }
        }
    },
    [] {
        std::vector<Row> rows;
        for (int i = 0; i < g_monsterCount; ++i) {
            const MonsterRecord& m = g_monsters[i];
            rows.push_back({m.name, {m.hp, m.mp, m.rewardMoney}});
            for (int j = 0; j < m.moveCount; ++j) rows.push_back({m.moveFile[j], {m.moveMinAttack[j], m.moveMaxAttack[j]}});
        }
        return rows;
    },
    WriteMonsterTable, ReadMonsterTable};

// Three attack characters with three moves each. A move is tagged "atk<character>_<move>" and
// carries min and max damage.
const Table kAttacks{
    "attacks.txt",
    [](int& next) {
        g_attackCharacterCount = 3;
        for (int c = 0; c < g_attackCharacterCount; ++c) {
            g_moveCount[c] = 3;
            for (int j = 0; j < g_moveCount[c]; ++j) {
                Tag(g_attackMoves[c][j].name, "atk%d_%d", c, j);
                g_attackMoves[c][j].minDamage = next += 10;
                g_attackMoves[c][j].maxDamage = next += 10;
            }
        }
    },
    [] {
        std::vector<Row> rows;
        for (int c = 0; c < g_attackCharacterCount; ++c)
            for (int j = 0; j < g_moveCount[c]; ++j)
                rows.push_back({g_attackMoves[c][j].name, {g_attackMoves[c][j].minDamage, g_attackMoves[c][j].maxDamage}});
        return rows;
    },
    WriteAttackTable, ReadAttackTable};

// Gives every tuning entry the same value: 100 for the maker's write and the final reread, and 0
// or 50 for the game's load.
void SetTunables(int tunable) {
    for (int i = 0; i < kTuningCount; ++i) g_tuning[i] = tunable;
}
}  // namespace

// For each tunable and case: the tables are filled and written at 100, read under the tunable,
// edited, written again, and reread at 100. Every row must then hold the numbers recorded for its
// tag.
TEST_F(TableRowNumbers, RowEditsKeepEveryRowsOwnFileNumbers) {
    struct Case {
        const char* edit;
        const Table* table;
        void (*apply)();
    } cases[] = {
        {"item inserted at 0", &kItems, [] { ASSERT_EQ(InsertItem(0), RowEdit::Done); Tag(g_items[0].name, "new%d", 0); }},
        {"item inserted at 2", &kItems, [] { ASSERT_EQ(InsertItem(2), RowEdit::Done); Tag(g_items[2].name, "new%d", 0); }},
        {"item 0 deleted", &kItems, [] { int current = 0; ASSERT_EQ(DeleteItem(current), RowEdit::Done); }},
        {"item 1 deleted, one appended", &kItems,
         [] {
             int current = 1;
             ASSERT_EQ(DeleteItem(current), RowEdit::Done);
             ASSERT_EQ(AppendItem(current), RowEdit::Done);
             Tag(g_items[current].name, "new%d", 0);
         }},
        {"item appended after a shorter table was read", &kItems,
         [] {
             g_itemCount = 2;
             ASSERT_TRUE(WriteItemTable("short.txt"));
             ASSERT_TRUE(ReadItemTable("short.txt"));
             int current = 0;
             ASSERT_EQ(AppendItem(current), RowEdit::Done);
             Tag(g_items[current].name, "new%d", 0);
         }},
        {"character inserted at 0", &kCharacters,
         [] { ASSERT_EQ(InsertCharacter(0), RowEdit::Done); Tag(g_characterTable[0].name, "new%d", 0); }},
        {"character 0 deleted", &kCharacters, [] { int current = 0; ASSERT_EQ(DeleteCharacter(current), RowEdit::Done); }},
        {"monster inserted at 0", &kMonsters,
         [] {
             ASSERT_EQ(InsertMonster(0), RowEdit::Done);
             Tag(g_monsters[0].name, "new%d", 0);
             ASSERT_EQ(InsertMonsterMove(0, 0), RowEdit::Done);
             Tag(g_monsters[0].moveFile[0], "newmv%d", 0);
         }},
        {"monster 0 deleted", &kMonsters, [] { int current = 0; ASSERT_EQ(DeleteMonster(current), RowEdit::Done); }},
        {"monster move inserted at 0", &kMonsters,
         [] { ASSERT_EQ(InsertMonsterMove(1, 0), RowEdit::Done); Tag(g_monsters[1].moveFile[0], "newmv%d", 0); }},
        {"monster move 0 deleted", &kMonsters,
         [] { int current = 0; ASSERT_EQ(DeleteMonsterMove(1, current), RowEdit::Done); }},
        {"monster move appended after one deleted", &kMonsters,
         [] {
             int current = 1;
             ASSERT_EQ(DeleteMonsterMove(0, current), RowEdit::Done);
             ASSERT_EQ(AppendMonsterMove(0, current), RowEdit::Done);
             Tag(g_monsters[0].moveFile[current], "newmv%d", 0);
         }},
        {"attack move inserted at 0", &kAttacks,
         [] { ASSERT_EQ(InsertAttackMove(0, 0), RowEdit::Done); Tag(g_attackMoves[0][0].name, "new%d", 0); }},
        {"attack move 0 deleted", &kAttacks, [] { int current = 0; ASSERT_EQ(DeleteAttackMove(1, current), RowEdit::Done); }},
        {"attack move appended after one deleted", &kAttacks,
         [] {
             int current = 0;
             ASSERT_EQ(DeleteAttackMove(2, current), RowEdit::Done);
             ASSERT_EQ(AppendAttackMove(2, current), RowEdit::Done);
             Tag(g_attackMoves[2][current].name, "new%d", 0);
         }},
        {"attack character inserted at 0", &kAttacks,
         [] {
             ASSERT_EQ(InsertAttackCharacter(0), RowEdit::Done);
             ASSERT_EQ(InsertAttackMove(0, 0), RowEdit::Done);
             Tag(g_attackMoves[0][0].name, "new%d", 0);
         }},
        {"attack character 0 deleted", &kAttacks,
         [] { int current = 0; ASSERT_EQ(DeleteAttackCharacter(current), RowEdit::Done); }},
    };
    for (int tunable : {0, 50}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.edit) + ", tunable " + std::to_string(tunable));
            // The maker's file, then the game's read of it under the tunable.
            SetTunables(100);
            // The counter restarts for every case, so each case begins from the same numbers.
            int next = 1;
            c.table->fill(next);
            // Keyed by tag, which works because every fill gives distinct names within its table.
            std::map<std::string, std::vector<int>> want;
            for (const Row& r : c.table->rows()) want[r.tag] = r.numbers;
            ASSERT_TRUE(c.table->write(c.table->file));
            // After this read, the values in memory differ from those in the file, so only the
            // file numbers kept per row can bring the file's values back.
            SetTunables(tunable);
            ASSERT_TRUE(c.table->read(c.table->file));

            // Edits whose new rows are tagged "new0" or "newmv0", names that no filled row has.
            c.apply();
            // A new row's numbers are those that load as its values; the others stay the file's.
            for (const Row& r : c.table->rows()) {
                // A row that existed before the edit must be written with its original file
                // numbers, whatever row it has moved to.
                if (want.count(r.tag)) continue;
                // Assigning first and then looping over the stored vector by reference turns the
                // new row's loaded values, in place, into the numbers that load as those values
                // under this tunable.
                for (int& n : want[r.tag] = r.numbers) n = UnscaleByTunable(n, tunable);
            }
            // The write happens while the tunable is still 0 or 50, and the reread at 100 then
            // shows the written numbers unchanged.
            ASSERT_TRUE(c.table->write(c.table->file));
            SetTunables(100);
            ASSERT_TRUE(c.table->read(c.table->file));
            for (const Row& r : c.table->rows()) {
                // Every reread row must have a known tag. A deleted row's tag is simply absent and
                // is not checked.
                ASSERT_TRUE(want.count(r.tag)) << r.tag;
                EXPECT_EQ(r.numbers, want[r.tag]) << r.tag;
            }
        }
    }
}
