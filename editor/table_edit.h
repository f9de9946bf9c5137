// The record edits of the data-table dialogs: moving through a table, inserting, appending and
// deleting rows of the fixed-capacity tables, the moves of the attack and monster tables, and the
// names and help texts the dialogs derive from the records.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

#include "gameplay/tables_scaling.h"

// What an insert, append or delete did: Done, or nothing because the table was full or empty.
enum class RowEdit { Done, Full, Empty };

// The row before current, the last row from row 0; 0 for an empty table.
[[nodiscard]] int PreviousRow(int current, int count);
// The row after current, row 0 after the last; 0 for an empty table.
[[nodiscard]] int NextRow(int current, int count);

// The row edits below say in moved which rows moved (RowMove::None when none did), so that
// what is kept per row beside the records can move with them.

// Inserts a cleared row at (rows at .. count - 1 move up one place; at is bounded to 0..count).
template <typename T>
RowEdit InsertRow(T* rows, int& count, int capacity, int at, RowMove& moved) {
    moved = RowMove{};
    if (count >= capacity) return RowEdit::Full;
    if (count < 0) count = 0;
    if (at < 0) at = 0;
    if (at > count) at = count;
    std::memmove(static_cast<void*>(rows + at + 1), rows + at, sizeof(T) * size_t(count - at));
    rows[at] = T{};
    ++count;
    moved = RowMove{RowMove::Inserted, at};
    return RowEdit::Done;
}

// Appends a cleared row; current becomes its index.
template <typename T>
RowEdit AppendRow(T* rows, int& count, int capacity, int& current, RowMove& moved) {
    const RowEdit done = InsertRow(rows, count, capacity, count, moved);
    if (done == RowEdit::Done) current = moved.at;
    return done;
}

// Deletes row current (the later rows move down); current becomes the last row, 0 when none
// is left.
template <typename T>
RowEdit DeleteRow(T* rows, int& count, int& current, RowMove& moved) {
    moved = RowMove{};
    if (count <= 0) return RowEdit::Empty;
    if (current >= 0 && current < count) {
        std::memmove(static_cast<void*>(rows + current), rows + current + 1, sizeof(T) * size_t(count - current - 1));
        --count;
        rows[count] = T{};
        moved = RowMove{RowMove::Deleted, current};
    }
    current = count > 0 ? count - 1 : 0;
    return RowEdit::Done;
}

// The tables' own rows. A new item or weapon shows its own index as its icon.
// The character table's rows are g_characterTable's. Row i of the table is the game's character
// i (as a load takes the table's columns): a row edit moves the game's characters alike where the
// game has that row (a loaded game may have fewer or more characters than the table).
RowEdit InsertCharacter(int at);
RowEdit AppendCharacter(int& current);
RowEdit DeleteCharacter(int& current);
RowEdit InsertItem(int at);
RowEdit AppendItem(int& current);
RowEdit DeleteItem(int& current);
RowEdit InsertWeapon(int at);
RowEdit AppendWeapon(int& current);
RowEdit DeleteWeapon(int& current);
RowEdit InsertMonster(int at);
RowEdit AppendMonster(int& current);
RowEdit DeleteMonster(int& current);

// Characters of the attack table: their 24 moves and four numbers move with them; a new one has
// no moves and zero numbers.
RowEdit InsertAttackCharacter(int at);
RowEdit AppendAttackCharacter(int& current);
RowEdit DeleteAttackCharacter(int& current);

// The moves of character ch of the attack table. A new move has the user of the first move, an
// empty name, the icon of the move before it + 1 (0 at move 0), cost 0, damage 0 to 1, type 0.
// Full at 24 moves; Empty for a character outside the table.
RowEdit InsertAttackMove(int ch, int at);
RowEdit AppendAttackMove(int ch, int& current);
RowEdit DeleteAttackMove(int ch, int& current);

// The moves of monster m. A new move is all empty and zero. Full at 6 moves. The file keeps a
// monster's own columns on its move rows, so its last move is not deleted (Empty).
RowEdit InsertMonsterMove(int m, int at);
RowEdit AppendMonsterMove(int m, int& current);
RowEdit DeleteMonsterMove(int m, int& current);

// Names every move of the attack table after its character and place: file "p%02d%03dc" with
// the character and the move's index + its magic start, type into 0..4, user the name of the
// character table's row cut to the field.
void MakeMoveAnimNames();
// The same without the users: each move keeps its user (nothing calls it).
void MakeMoveFileNames();
// Move j of monster m: "m%03d%03d%c" with m + 1, j + 1 and 'A' ('C' for magic) into its file.
void NameMonsterMoveFile(int m, int j);

// The character dialog has stored a new value into the size bytes at offset of the character
// table's row `row` (a field of CharacterRecord): the game's character of that row, when the
// game has one, takes it too. A field outside the record or a row outside the table is ignored.
void ShareCharacterField(int row, size_t offset, size_t size);

// The lines explaining an item kind's fields, each ending with CR LF; empty for kind 5 and for
// kinds the game does not know.
[[nodiscard]] std::string FormatItemKindHelp(int kind);
