// The table dialogs' record edits: moving through a table, rows inserted, appended and deleted
// with the parallel move tables kept in step, and the names and texts derived from the records.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/table_edit.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tests/gameplay/tables_test_support.h"

namespace {
// Adds nothing to TablesTest, so every test here starts from whatever state that fixture's set-up
// leaves in the shared tables.
class TableEdit : public TablesTest {};

// Sets the character table to count rows named "c0", "c1", … with hp 100 + index (count 3 gives
// c0/100, c1/101, c2/102), so a row can be followed by its name after a shift. Rows at and past
// count are left as they were.
void NameCharacters(int count) {
    g_characterTableCount = count;
    for (int i = 0; i < count; ++i) {
        std::snprintf(g_characterTable[i].name, sizeof g_characterTable[i].name, "c%d", i);
        g_characterTable[i].hp = 100 + i;
    }
}
}  // namespace

// Both functions must return an index inside the table for any input. An empty table gives 0
// rather than -1 or a division by zero, and an index outside the table is brought back in.
TEST_F(TableEdit, PreviousAndNextWrapAndNeverLeaveTheTable) {
    // Each case reads as: from row current of count rows, stepping back gives previous and
    // stepping forward gives next. For example {9, 10, 8, 0} steps forward from the last row back
    // round to row 0.
    struct Case { int current, count, previous, next; } cases[] = {
        {0, 10, 9, 1}, {9, 10, 8, 0}, {4, 10, 3, 5}, {0, 1, 0, 0},
        {0, 0, 0, 0},    // empty: no -1, no modulo by zero
        {12, 10, 9, 0},  // a stale index comes back into the table
        {-1, 10, 9, 0},
    };
    // The streamed text names the failing case, since the loop otherwise reports only the line.
    for (const Case& c : cases) {
        EXPECT_EQ(PreviousRow(c.current, c.count), c.previous) << c.current << " of " << c.count;
        EXPECT_EQ(NextRow(c.current, c.count), c.next) << c.current << " of " << c.count;
    }
}

// Deleting row 5 of 10 moves rows 6 to 9 down by one, clears the freed row 9, and moves current to
// the new last row (8), not to the row after the deleted one.
TEST_F(TableEdit, DeletingMovesLaterRowsDownAndShowsTheNewLast) {
    NameCharacters(10);
    // current is taken by reference: it picks the row to delete and receives the row to show next.
    int current = 5;
    EXPECT_EQ(DeleteCharacter(current), RowEdit::Done);
    EXPECT_EQ(g_characterTableCount, 9);
    EXPECT_EQ(current, 8);
    EXPECT_STREQ(g_characterTable[4].name, "c4");
    EXPECT_STREQ(g_characterTable[5].name, "c6");
    EXPECT_STREQ(g_characterTable[8].name, "c9");
    EXPECT_STREQ(g_characterTable[9].name, "") << "the freed row is cleared";

    // Only the count is cut; row 0 still holds "c0" from above, so this exercises deleting the
    // only row.
    g_characterTableCount = 1;
    current = 0;
    EXPECT_EQ(DeleteCharacter(current), RowEdit::Done);
    EXPECT_EQ(g_characterTableCount, 0);
    EXPECT_EQ(current, 0);
    // On an empty table the delete is refused with Empty, and the count stays 0 instead of going
    // negative.
    EXPECT_EQ(DeleteCharacter(current), RowEdit::Empty);
    EXPECT_EQ(g_characterTableCount, 0);
}

// Inserting at 0 of 3 rows puts a blank row (empty name, hp 0) at 0 and moves c0 to c2 up to rows
// 1 to 3. The write and reread then show that the file holds all four rows.
TEST_F(TableEdit, InsertingAtZeroMovesEveryRowUpAndTheWrittenFileHasOneMoreRow) {
    NameCharacters(3);
    EXPECT_EQ(InsertCharacter(0), RowEdit::Done);
    EXPECT_EQ(g_characterTableCount, 4);
    EXPECT_STREQ(g_characterTable[0].name, "");
    EXPECT_EQ(g_characterTable[0].hp, 0);
    EXPECT_STREQ(g_characterTable[1].name, "c0");
    EXPECT_STREQ(g_characterTable[3].name, "c2");
    // The blank row is given a name so it can be recognised after the reread.
    std::snprintf(g_characterTable[0].name, sizeof g_characterTable[0].name, "new");
    std::snprintf(g_characterTable[0].image, sizeof g_characterTable[0].image, "img");

    ASSERT_TRUE(WriteCharacterTable("chars.txt"));
    // The count is cleared so that the count of 4 afterwards can come only from the file.
    g_characterTableCount = 0;
    ASSERT_TRUE(ReadCharacterTable("chars.txt"));
    EXPECT_EQ(g_characterTableCount, 4);
    EXPECT_STREQ(g_characterTable[0].name, "new");
    EXPECT_STREQ(g_characterTable[3].name, "c2");
}

// Row i of the character table is the game's character i: a row edit moves the game's characters
// alike where the game has the row, and a field edit reaches the game's character of its row; the
// game's own values (here experience) stay with their characters.
TEST_F(TableEdit, CharacterEditsReachTheGamesCharacterOfTheirRow) {
    // Copies the first count table rows into the game's characters and gives each an exp of 500 +
    // index, a value the table rows don't carry. The expected strings can then tell whether each
    // game character kept its own exp through the edit.
    auto gameOf = [](int count) {
        g_characterCount = count;
        for (int i = 0; i < count; ++i) {
            g_characters[i] = g_characterTable[i];
            g_characters[i].exp = 500 + i;
        }
    };
    // Lists the game's characters as "name/exp " in order. A blank character inserted by an edit
    // shows as "/0 ".
    auto gameNames = [] {
        std::string names;
        for (int i = 0; i < g_characterCount; ++i) names += std::string(g_characters[i].name) + "/" + std::to_string(g_characters[i].exp) + " ";
        return names;
    };
    // One case is a label, the number of game characters made from the table's first rows, the
    // edit to apply, and the game's characters expected afterwards.
    struct Case {
        const char* what;
        int gameCount;  // the game's characters: the table's first rows
        // A captureless lambda converted to a plain function pointer. An ASSERT that fails inside
        // it returns only from the lambda, so the loop goes on to compare the game's list.
        void (*edit)();
        const char* game;
    } cases[] = {
        {"inserted at 1", 3, [] { ASSERT_EQ(InsertCharacter(1), RowEdit::Done); }, "c0/500 /0 c1/501 c2/502 "},
        {"appended", 3, [] { int current = 0; ASSERT_EQ(AppendCharacter(current), RowEdit::Done); }, "c0/500 c1/501 c2/502 /0 "},
        {"row 0 deleted", 3, [] { int current = 0; ASSERT_EQ(DeleteCharacter(current), RowEdit::Done); }, "c1/501 c2/502 "},
        {"a row the game lacks deleted", 2, [] { int current = 2; ASSERT_EQ(DeleteCharacter(current), RowEdit::Done); },
         "c0/500 c1/501 "},
        {"appended past the game's", 2, [] { int current = 0; ASSERT_EQ(AppendCharacter(current), RowEdit::Done); },
         "c0/500 c1/501 "},
        {"inserted among the game's", 2, [] { ASSERT_EQ(InsertCharacter(0), RowEdit::Done); }, "/0 c0/500 c1/501 "},
        {"a field edited", 3,
         [] {
             // ShareCharacterField copies the given byte range of table row 1 into game character
             // 1. The EXPECT checks that the attack value arrived; the expected string checks that
             // the name "bob" reached character 2 while its exp 502 stayed.
             g_characterTable[1].attack = 250;
             ShareCharacterField(1, offsetof(CharacterRecord, attack), sizeof(int32_t));
             std::strcpy(g_characterTable[2].name, "bob");
             ShareCharacterField(2, offsetof(CharacterRecord, name), sizeof g_characterTable[2].name);
             EXPECT_EQ(g_characters[1].attack, 250);
         },
         "c0/500 c1/501 bob/502 "},
        {"a field of a row the game lacks", 2,
         [] {
             // Row 2 has no game character when the game has only two, so this name edit changes
             // nothing in the game.
             std::strcpy(g_characterTable[2].name, "bob");
             ShareCharacterField(2, offsetof(CharacterRecord, name), sizeof g_characterTable[2].name);
             ShareCharacterField(1, sizeof(CharacterRecord) - 2, 4);  // past the record: ignored
             // A negative row is ignored as well, leaving the game's two characters as they were.
             ShareCharacterField(-1, 0, 4);
         },
         "c0/500 c1/501 "},
    };
    // Each case rebuilds three table rows and a fresh game, so no case depends on the edits of the
    // one before it.
    for (const Case& c : cases) {
        // Failures inside the case are labelled with its name.
        SCOPED_TRACE(c.what);
        NameCharacters(3);
        gameOf(c.gameCount);
        c.edit();
        EXPECT_EQ(gameNames(), c.game);
    }
}

// Insert and append on a full table both return Full and change nothing: not the count, not
// current, and not the rows (row 3 is still "c3").
TEST_F(TableEdit, AFullTableRefusesInsertAndAppend) {
    NameCharacters(kCharacterCapacity);
    int current = 3;
    EXPECT_EQ(InsertCharacter(3), RowEdit::Full);
    EXPECT_EQ(AppendCharacter(current), RowEdit::Full);
    EXPECT_EQ(g_characterTableCount, kCharacterCapacity);
    EXPECT_EQ(current, 3);
    EXPECT_STREQ(g_characterTable[3].name, "c3");

    // The item table is separate from the full character table, so appending to 7 items succeeds.
    // current moves to the new row 7, and the new item's icon is set to its own index.
    g_itemCount = 7;
    EXPECT_EQ(AppendItem(current), RowEdit::Done);
    EXPECT_EQ(current, 7);
    EXPECT_EQ(g_itemCount, 8);
    EXPECT_EQ(g_items[7].icon, 7) << "a new item shows its own index";
    // An insert index past the end is taken as the end. On an empty weapon table it makes row 0,
    // whose icon is 0.
    EXPECT_EQ(InsertWeapon(99), RowEdit::Done) << "an insert past the end lands at the end";
    EXPECT_EQ(g_weaponCount, 1);
    EXPECT_EQ(g_weapons[0].icon, 0);
}

// The per-character move tables run in parallel with the attack characters. Character c starts
// with c + 2 moves, starts of 10 + c, 20 + c and 30 + c, and a first move named "m<c>", so each
// column shows which row's values it holds after the shift.
TEST_F(TableEdit, AttackCharactersCarryTheirMovesAndNumbers) {
    g_attackCharacterCount = 2;
    for (int c = 0; c < 2; ++c) {
        g_moveCount[c] = 2 + c;
        g_normalMoveStart[c] = 10 + c;
        g_magicMoveStart[c] = 20 + c;
        g_toolMoveStart[c] = 30 + c;
        std::snprintf(g_attackMoves[c][0].name, sizeof g_attackMoves[c][0].name, "m%d", c);
    }
    // Inserting at 1 zeroes every parallel column for the new row 1 and moves all of the old row
    // 1's columns, its moves included, to row 2.
    EXPECT_EQ(InsertAttackCharacter(1), RowEdit::Done);
    EXPECT_EQ(g_attackCharacterCount, 3);
    EXPECT_EQ(g_moveCount[1], 0);
    EXPECT_EQ(g_magicMoveStart[1], 0);
    EXPECT_STREQ(g_attackMoves[1][0].name, "");
    EXPECT_EQ(g_moveCount[2], 3);
    EXPECT_EQ(g_normalMoveStart[2], 11);
    EXPECT_EQ(g_magicMoveStart[2], 21);
    EXPECT_EQ(g_toolMoveStart[2], 31);
    EXPECT_STREQ(g_attackMoves[2][0].name, "m1");

    // Deleting row 0 of three moves the blank row to 0 and the old "m1" row to 1. current becomes
    // 1, the new last row.
    int current = 0;
    EXPECT_EQ(DeleteAttackCharacter(current), RowEdit::Done);
    EXPECT_EQ(g_attackCharacterCount, 2);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(g_moveCount[0], 0);
    EXPECT_EQ(g_moveCount[1], 3);
    EXPECT_STREQ(g_attackMoves[1][0].name, "m1");
}

// Character 0 has two moves: move 0 with user "hero" and icon 5, and move 1 named "second" with
// icon 9.
TEST_F(TableEdit, NewAttackMovesTakeTheirDefaultsAndStopAt24) {
    g_attackCharacterCount = 1;
    g_moveCount[0] = 2;
    std::snprintf(g_attackMoves[0][0].user, sizeof g_attackMoves[0][0].user, "hero");
    g_attackMoves[0][0].icon = 5;
    g_attackMoves[0][1].icon = 9;
    std::snprintf(g_attackMoves[0][1].name, sizeof g_attackMoves[0][1].name, "second");

    // The inserted move takes the user of move 0 and the icon after move 0's (5 + 1 = 6), with an
    // empty name, mp cost 0, damage 0 to 1 and type 0. The old move 1 moves up to 2.
    EXPECT_EQ(InsertAttackMove(0, 1), RowEdit::Done);
    EXPECT_EQ(g_moveCount[0], 3);
    const AttackMove& made = g_attackMoves[0][1];
    EXPECT_STREQ(made.user, "hero");
    EXPECT_STREQ(made.name, "");
    EXPECT_EQ(made.icon, 6) << "the icon after the move before it";
    EXPECT_EQ(made.mpCost, 0);
    EXPECT_EQ(made.minDamage, 0);
    EXPECT_EQ(made.maxDamage, 1);
    EXPECT_EQ(made.type, 0);
    EXPECT_STREQ(g_attackMoves[0][2].name, "second");

    // At index 0 there is no earlier move to take the icon from, so the icon is 0.
    EXPECT_EQ(InsertAttackMove(0, 0), RowEdit::Done);
    EXPECT_EQ(g_attackMoves[0][0].icon, 0) << "move 0 has no move before it";

    // current follows each append, ending on the last move once the character is full.
    int current = 0;
    while (g_moveCount[0] < kMovesPerCharacter) ASSERT_EQ(AppendAttackMove(0, current), RowEdit::Done);
    EXPECT_EQ(current, kMovesPerCharacter - 1);
    // Once full, both append and insert are refused, and the count stays at kMovesPerCharacter.
    EXPECT_EQ(AppendAttackMove(0, current), RowEdit::Full);
    EXPECT_EQ(InsertAttackMove(0, 0), RowEdit::Full);
    EXPECT_EQ(g_moveCount[0], kMovesPerCharacter);
    // Only character 0 exists, so index 1 and a negative index both return Empty.
    EXPECT_EQ(InsertAttackMove(1, 0), RowEdit::Empty) << "no such character";
    EXPECT_EQ(InsertAttackMove(-1, 0), RowEdit::Empty);
}

// A monster's moves are parallel arrays inside its record. Inserting at 1 of 2 clears every column
// at 1 and moves all of move 1's columns (file, max attack, magic flag and mp cost) to 2.
TEST_F(TableEdit, MonsterMovesShiftAllTheirValuesAndKeepTheLastOne) {
    g_monsterCount = 1;
    MonsterRecord& m = g_monsters[0];
    m.moveCount = 2;
    std::snprintf(m.moveFile[0], sizeof m.moveFile[0], "a");
    std::snprintf(m.moveFile[1], sizeof m.moveFile[1], "b");
    m.moveMaxAttack[1] = 40;
    m.moveIsMagic[1] = 1;
    m.moveMpCost[1] = 7;

    EXPECT_EQ(InsertMonsterMove(0, 1), RowEdit::Done);
    EXPECT_EQ(m.moveCount, 3);
    EXPECT_STREQ(m.moveFile[1], "");
    EXPECT_EQ(m.moveMaxAttack[1], 0);
    EXPECT_STREQ(m.moveFile[2], "b");
    EXPECT_EQ(m.moveMaxAttack[2], 40);
    EXPECT_EQ(m.moveIsMagic[2], 1);
    EXPECT_EQ(m.moveMpCost[2], 7);

    // Of three moves ("a", blank, "b"), deleting move 0 leaves two and sets current to the last,
    // 1.
    int current = 0;
    EXPECT_EQ(DeleteMonsterMove(0, current), RowEdit::Done);
    EXPECT_EQ(current, 1) << "the last move is shown";
    current = 0;
    // Deleting move 0 again leaves only "b". The next delete is refused, so a monster always keeps
    // at least one move.
    EXPECT_EQ(DeleteMonsterMove(0, current), RowEdit::Done);
    EXPECT_EQ(m.moveCount, 1);
    EXPECT_EQ(DeleteMonsterMove(0, current), RowEdit::Empty) << "the monster's columns live on its move rows";
    EXPECT_EQ(m.moveCount, 1);
    EXPECT_STREQ(m.moveFile[0], "b");

    while (m.moveCount < kMovesPerMonster) ASSERT_EQ(AppendMonsterMove(0, current), RowEdit::Done);
    // At kMovesPerMonster moves an append is refused.
    EXPECT_EQ(AppendMonsterMove(0, current), RowEdit::Full);
    // Only monster 0 exists, so monster 3 gives Empty.
    EXPECT_EQ(InsertMonsterMove(3, 0), RowEdit::Empty) << "no such monster";
}

// Character 3 has five moves with its magic start at 0. Character 1 has one move with its magic
// start at 1, so its only move comes before its magic start. Each file name pairs the two-digit
// character index with a three-digit move number.
TEST_F(TableEdit, MoveAnimationNamesFollowTheCharacterAndFitTheUserField) {
    g_attackCharacterCount = 4;
    g_characterTableCount = 4;
    g_moveCount[3] = 5;
    g_magicMoveStart[3] = 0;
    // Nine characters of two bytes: the user field keeps four of them (8 bytes) and its end.
    std::snprintf(g_characterTable[3].name, sizeof g_characterTable[3].name, "%s", "一二三四五六七八九");
    // Preset values, which the naming must overwrite (type) or leave alone (name).
    g_attackMoves[3][4].type = 7;
    std::snprintf(g_attackMoves[3][4].name, sizeof g_attackMoves[3][4].name, "keep");
    g_moveCount[1] = 1;
    g_magicMoveStart[1] = 1;

    MakeMoveAnimNames();
    EXPECT_STREQ(g_attackMoves[3][4].file, "p03004c");
    // Type 7 is replaced by 2 for this move; character 1's move, which comes before its magic
    // start, gets type 1 below.
    EXPECT_EQ(g_attackMoves[3][4].type, 2);
    EXPECT_STREQ(g_attackMoves[3][4].user, "一二三四");
    // name follows user in the record, and "keep" surviving shows the copied character name was
    // cut to fit user.
    EXPECT_STREQ(g_attackMoves[3][4].name, "keep") << "nothing runs past the user field";
    EXPECT_STREQ(g_attackMoves[1][0].file, "p01001c") << "counted from the magic start";
    EXPECT_STREQ(g_attackMoves[3][5].file, "") << "beyond the move count nothing is named";

    // Without the users: files and types as above, each user kept.
    AttackMove& own = g_attackMoves[1][0];
    std::snprintf(own.user, sizeof own.user, "%s", "own");
    std::snprintf(own.file, sizeof own.file, "%s", "x");
    own.type = 6;
    // This pass sets file and type as MakeMoveAnimNames does but leaves user alone, so "own" stays
    // while the preset "x" and type 6 are replaced.
    MakeMoveFileNames();
    EXPECT_STREQ(own.file, "p01001c");
    EXPECT_EQ(own.type, 1);
    EXPECT_STREQ(own.user, "own");

    // Monster and move indices appear one-based in three digits each (11 gives 012, move 2 gives
    // 003). The last letter is C for a move marked magic and A for the unmarked move 0 of monster
    // 0.
    g_monsters[11].moveIsMagic[2] = 1;
    NameMonsterMoveFile(11, 2);
    EXPECT_STREQ(g_monsters[11].moveFile[2], "m012003C");
    NameMonsterMoveFile(0, 0);
    EXPECT_STREQ(g_monsters[0].moveFile[0], "m001001A");
}

// Kinds 2 and 3 each have a two-line text. Kinds 5, 8 and -1 have none, and an out-of-range kind
// gives an empty string rather than failing.
TEST_F(TableEdit, ItemKindHelpTexts) {
    struct Case { int kind; std::string text; } cases[] = {
        {3, "[體力恢復值]==>填\r\n[1 昏][2 狂][4 迷][8 麻]\r\n"},
        {2, "[體力恢復值]==>填攻擊力\r\n[功力限制]==>若為1代表可攻擊全部怪物\r\n"},
        {5, ""},
        {8, ""},
        {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatItemKindHelp(c.kind), c.text) << c.kind;
    // Kind 7's text is checked only by its last line and its number of lines.
    const std::string seven = FormatItemKindHelp(7);
    // rfind landing at size minus the line's length means the text ends with exactly that line.
    EXPECT_EQ(seven.rfind("[功力限制]==>若為1則可用在全部的人身上\r\n"), seven.size() - std::strlen("[功力限制]==>若為1則可用在全部的人身上\r\n"));
    size_t lines = 0;
    // Counts CRLF pairs, resuming two bytes after each match, so six pairs means six lines that
    // each end in CRLF.
    for (size_t at = seven.find("\r\n"); at != std::string::npos; at = seven.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 6u);
}
