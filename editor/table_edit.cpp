// Row and move edits of the data tables for the editor's table dialogs.
#include "editor/table_edit.h"

#include <cstdint>
#include <cstdio>

#include "base/big5.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"

int PreviousRow(int current, int count) {
    // Moves back with wrap-around. With count 5: 3 gives 2, 0 gives 4, and 7 (out of range) gives
    // 4. An empty table gives 0.
    if (count <= 0) return 0;
    if (current <= 0 || current > count) return count - 1;
    return current - 1;
}

int NextRow(int current, int count) {
    // Moves forward with wrap-around. With count 5: 2 gives 3, 4 gives 0, and -1 gives 0.
    if (count <= 0) return 0;
    if (current < 0 || current >= count - 1) return 0;
    return current + 1;
}

namespace {
// A table of the dialogs, with what moves with its rows: the file numbers its writer keeps
// beside them, and for the characters the game's.
template <typename T>
struct EditedTable {
    T* rows;
    // A reference, so row edits change the table's global count directly.
    int& count;
    int capacity;
    // Called with the RowMove of every insert or delete, so the data kept beside the rows shifts
    // with them.
    void (*moveWithRows)(RowMove);
};

// Items and weapons: a new row shows its own index as its icon.
template <typename T>
void ShowOwnIndex(T&, int) {}
// These plain overloads are chosen over the template for items and weapons. Every other record
// keeps its fields from InsertRow.
void ShowOwnIndex(ItemRecord& r, int index) { r.icon = index; }
void ShowOwnIndex(WeaponRecord& r, int index) { r.icon = index; }

// The weapon table scales nothing, so nothing moves beside its rows.
void NoFileNumbers(RowMove) {}

template <typename T>
RowEdit InsertInto(const EditedTable<T>& table, int at) {
    RowMove moved;
    // moveWithRows is called whatever InsertRow returns, with the moved it filled in. Only a
    // successful insert gets its icon set.
    const RowEdit done = InsertRow(table.rows, table.count, table.capacity, at, moved);
    if (done == RowEdit::Done) ShowOwnIndex(table.rows[moved.at], moved.at);
    table.moveWithRows(moved);
    return done;
}

template <typename T>
RowEdit AppendTo(const EditedTable<T>& table, int& current) {
    // Inserts at the end. For example, count 3 inserts at 3, the count becomes 4, and current
    // becomes 3.
    const RowEdit done = InsertInto(table, table.count);
    if (done == RowEdit::Done) current = table.count - 1;
    return done;
}

template <typename T>
RowEdit DeleteFrom(const EditedTable<T>& table, int& current) {
    RowMove moved;
    // current is passed on by reference so DeleteRow can update the selected row.
    const RowEdit done = DeleteRow(table.rows, table.count, current, moved);
    table.moveWithRows(moved);
    return done;
}

// The game's character array can be shorter than the editor's table, so a row must exist in both
// the count and the capacity.
bool IsGameCharacter(int row) { return row >= 0 && row < g_characterCount && row < kCharacterCapacity; }

// The game's characters where the game has the row that moved.
void MoveGameCharacters(RowMove moved) {
    RowMove ignored;
    int at = moved.at;
    // at may equal g_characterCount, so an append to the editor's table also appends a game
    // character. A delete mirrors only a row the game has. The second RowMove is discarded.
    if (moved.kind == RowMove::Inserted && moved.at >= 0 && moved.at <= g_characterCount)
        InsertRow(g_characters, g_characterCount, kCharacterCapacity, at, ignored);
    if (moved.kind == RowMove::Deleted && IsGameCharacter(moved.at)) DeleteRow(g_characters, g_characterCount, at, ignored);
}

void MoveCharacterRows(RowMove moved) {
    // The file numbers move before the game's characters.
    MoveCharacterFileNumbers(moved);
    MoveGameCharacters(moved);
}

EditedTable<CharacterRecord> Characters() {
    // Each call binds the global table, its count and its capacity afresh.
    return {g_characterTable, g_characterTableCount, kCharacterCapacity, MoveCharacterRows};
}
EditedTable<ItemRecord> Items() { return {g_items, g_itemCount, kItemCapacity, MoveItemFileNumbers}; }
EditedTable<WeaponRecord> Weapons() { return {g_weapons, g_weaponCount, kWeaponCapacity, NoFileNumbers}; }
EditedTable<MonsterRecord> Monsters() { return {g_monsters, g_monsterCount, kMonsterCapacity, MoveMonsterFileNumbers}; }
}  // namespace

RowEdit InsertCharacter(int at) { return InsertInto(Characters(), at); }
RowEdit AppendCharacter(int& current) { return AppendTo(Characters(), current); }
RowEdit DeleteCharacter(int& current) { return DeleteFrom(Characters(), current); }
RowEdit InsertItem(int at) { return InsertInto(Items(), at); }
RowEdit AppendItem(int& current) { return AppendTo(Items(), current); }
RowEdit DeleteItem(int& current) { return DeleteFrom(Items(), current); }
RowEdit InsertWeapon(int at) { return InsertInto(Weapons(), at); }
RowEdit AppendWeapon(int& current) { return AppendTo(Weapons(), current); }
RowEdit DeleteWeapon(int& current) { return DeleteFrom(Weapons(), current); }
RowEdit InsertMonster(int at) { return InsertInto(Monsters(), at); }
RowEdit AppendMonster(int& current) { return AppendTo(Monsters(), current); }
RowEdit DeleteMonster(int& current) { return DeleteFrom(Monsters(), current); }

void ShareCharacterField(int row, size_t offset, size_t size) {
    // Copies bytes [offset, offset + size) of the editor's character row into the game's row.
    // Offset 8, size 4 copies bytes 8 to 11. A range reaching past the record is refused.
    if (row < 0 || row >= g_characterTableCount || !IsGameCharacter(row)) return;
    if (offset > sizeof(CharacterRecord) || size > sizeof(CharacterRecord) - offset) return;
    std::memcpy(reinterpret_cast<char*>(&g_characters[row]) + offset,
                reinterpret_cast<const char*>(&g_characterTable[row]) + offset, size);
}

namespace {
// One character of the attack table: its move list and the four numbers beside it.
struct AttackCharacter {
    AttackMove moves[kMovesPerCharacter];
    int moveCount, normalStart, magicStart, toolStart;
};

AttackCharacter TakeAttackCharacter(int c) {
    AttackCharacter a{};
    std::memcpy(a.moves, g_attackMoves[c], sizeof a.moves);
    a.moveCount = g_moveCount[c];
    a.normalStart = g_normalMoveStart[c];
    a.magicStart = g_magicMoveStart[c];
    a.toolStart = g_toolMoveStart[c];
    return a;
}

void PutAttackCharacter(int c, const AttackCharacter& a) {
    std::memcpy(g_attackMoves[c], a.moves, sizeof a.moves);
    g_moveCount[c] = a.moveCount;
    g_normalMoveStart[c] = a.normalStart;
    g_magicMoveStart[c] = a.magicStart;
    g_toolMoveStart[c] = a.toolStart;
}

// The attack table's parallel arrays as rows, edited by the row templates and put back; the
// moves' file numbers move with their characters.
template <typename Edit>
RowEdit EditAttackCharacters(Edit edit) {
    // All kCharacterCapacity rows are taken, so the rows past count move too. The count is clamped
    // to 0..kCharacterCapacity first.
    AttackCharacter rows[kCharacterCapacity];
    int count = g_attackCharacterCount < 0 ? 0 : (g_attackCharacterCount > kCharacterCapacity ? kCharacterCapacity : g_attackCharacterCount);
    for (int c = 0; c < kCharacterCapacity; ++c) rows[c] = TakeAttackCharacter(c);
    RowMove moved;
    const RowEdit done = edit(rows, count, moved);
    // Rows, count and file numbers are written back only on Done. Any other result leaves the
    // attack table untouched.
    if (done == RowEdit::Done) {
        for (int c = 0; c < kCharacterCapacity; ++c) PutAttackCharacter(c, rows[c]);
        g_attackCharacterCount = count;
        MoveAttackCharacterFileNumbers(moved);
    }
    return done;
}

bool IsAttackCharacter(int ch) { return ch >= 0 && ch < g_attackCharacterCount && ch < kCharacterCapacity; }

// Clamps a stored move count to 0..kMovesPerCharacter.
int MoveCountOf(int ch) {
    const int n = g_moveCount[ch];
    return n < 0 ? 0 : (n > kMovesPerCharacter ? kMovesPerCharacter : n);
}

// A new move of character ch at index at.
AttackMove NewAttackMove(int ch, int at) {
    AttackMove m{};
    // The user comes from move 0 and is forced to end within its field.
    std::memcpy(m.user, g_attackMoves[ch][0].user, sizeof m.user);
    m.user[sizeof m.user - 1] = 0;
    // The icon is one past the previous move's icon, or 0 at the start: inserting at 2 after icon
    // 7 gives 8. maxDamage starts at 1, and every other field is zero.
    m.icon = at > 0 ? g_attackMoves[ch][at - 1].icon + 1 : 0;
    m.maxDamage = 1;
    return m;
}

// One monster's moves as rows of the row templates.
struct MonsterMove {
    char file[20];
    int32_t minAttack, maxAttack, kind, isMagic, mpCost;
};

int MonsterMoveCountOf(const MonsterRecord& r) {
    return r.moveCount < 0 ? 0 : (r.moveCount > kMovesPerMonster ? kMovesPerMonster : r.moveCount);
}

// One monster's moves as rows, edited by the row templates and put back with their file numbers.
template <typename Edit>
RowEdit EditMonsterMoves(int m, Edit edit) {
    // An index outside the monsters loaded or their capacity edits nothing and reports Empty.
    if (m < 0 || m >= g_monsterCount || m >= kMonsterCapacity) return RowEdit::Empty;
    MonsterRecord& r = g_monsters[m];
    MonsterMove rows[kMovesPerMonster];
    for (int j = 0; j < kMovesPerMonster; ++j) {
        std::memcpy(rows[j].file, r.moveFile[j], sizeof rows[j].file);
        rows[j].minAttack = r.moveMinAttack[j];
        rows[j].maxAttack = r.moveMaxAttack[j];
        rows[j].kind = r.moveKind[j];
        rows[j].isMagic = r.moveIsMagic[j];
        rows[j].mpCost = r.moveMpCost[j];
    }
    int count = MonsterMoveCountOf(r);
    RowMove moved;
    const RowEdit done = edit(rows, count, moved);
    // A failed edit returns before anything is written back, leaving the monster record as it was.
    if (done != RowEdit::Done) return done;
    // The file numbers move before the edited rows are copied back into the record.
    MoveMonsterMoveFileNumbers(m, moved);
    for (int j = 0; j < kMovesPerMonster; ++j) {
        std::memcpy(r.moveFile[j], rows[j].file, sizeof rows[j].file);
        r.moveMinAttack[j] = rows[j].minAttack;
        r.moveMaxAttack[j] = rows[j].maxAttack;
        r.moveKind[j] = rows[j].kind;
        r.moveIsMagic[j] = rows[j].isMagic;
        r.moveMpCost[j] = rows[j].mpCost;
    }
    r.moveCount = count;
    return done;
}
}  // namespace

RowEdit InsertAttackCharacter(int at) {
    return EditAttackCharacters([at](AttackCharacter* rows, int& count, RowMove& moved) {
        return InsertRow(rows, count, kCharacterCapacity, at, moved);
    });
}
RowEdit AppendAttackCharacter(int& current) {
    return EditAttackCharacters([&current](AttackCharacter* rows, int& count, RowMove& moved) {
        return AppendRow(rows, count, kCharacterCapacity, current, moved);
    });
}
RowEdit DeleteAttackCharacter(int& current) {
    return EditAttackCharacters([&current](AttackCharacter* rows, int& count, RowMove& moved) {
        return DeleteRow(rows, count, current, moved);
    });
}

RowEdit InsertAttackMove(int ch, int at) {
    if (!IsAttackCharacter(ch)) return RowEdit::Empty;
    int count = MoveCountOf(ch);
    if (count >= kMovesPerCharacter) return RowEdit::Full;
    // at is clamped to 0..count: with 3 moves, 9 becomes 3.
    at = at < 0 ? 0 : (at > count ? count : at);
    // The new move is built before the insert, so its icon comes from the neighbour before the
    // rows shift.
    const AttackMove made = NewAttackMove(ch, at);
    RowMove moved;
    // InsertRow's result is not needed: the count is already known to be below capacity and at
    // lies inside the table. The shifted-in slot is then overwritten.
    InsertRow(g_attackMoves[ch], count, kMovesPerCharacter, at, moved);
    g_attackMoves[ch][at] = made;
    g_moveCount[ch] = count;
    MoveAttackMoveFileNumbers(ch, moved);
    return RowEdit::Done;
}

RowEdit AppendAttackMove(int ch, int& current) {
    if (!IsAttackCharacter(ch)) return RowEdit::Empty;
    int count = MoveCountOf(ch);
    if (count >= kMovesPerCharacter) return RowEdit::Full;
    // The new move's icon follows the current last move.
    const AttackMove made = NewAttackMove(ch, count);
    RowMove moved;
    AppendRow(g_attackMoves[ch], count, kMovesPerCharacter, current, moved);
    // AppendRow sets current to the new row, which then receives the built move.
    g_attackMoves[ch][current] = made;
    g_moveCount[ch] = count;
    MoveAttackMoveFileNumbers(ch, moved);
    return RowEdit::Done;
}

RowEdit DeleteAttackMove(int ch, int& current) {
    if (!IsAttackCharacter(ch)) return RowEdit::Empty;
    int count = MoveCountOf(ch);
    RowMove moved;
    const RowEdit done = DeleteRow(g_attackMoves[ch], count, current, moved);
    if (done == RowEdit::Done) g_moveCount[ch] = count;
    // The file numbers get moved whether or not the delete succeeded.
    MoveAttackMoveFileNumbers(ch, moved);
    return done;
}

RowEdit InsertMonsterMove(int m, int at) {
    return EditMonsterMoves(m, [at](MonsterMove* rows, int& count, RowMove& moved) {
        return InsertRow(rows, count, kMovesPerMonster, at, moved);
    });
}
RowEdit AppendMonsterMove(int m, int& current) {
    return EditMonsterMoves(m, [&current](MonsterMove* rows, int& count, RowMove& moved) {
        return AppendRow(rows, count, kMovesPerMonster, current, moved);
    });
}
RowEdit DeleteMonsterMove(int m, int& current) {
    return EditMonsterMoves(m, [&current](MonsterMove* rows, int& count, RowMove& moved) {
        // A monster always keeps at least one move: with 1 or 0 moves, deleting reports Empty.
        return count <= 1 ? RowEdit::Empty : DeleteRow(rows, count, current, moved);
    });
}

namespace {
// Every move's file and type, and with users its user, after its character and place.
void NameMoves(bool users) {
    const int characters = g_attackCharacterCount < kCharacterCapacity ? g_attackCharacterCount : kCharacterCapacity;
    for (int c = 0; c < characters; ++c) {
        // One byte longer than the name field and zeroed, so the character's name is always
        // terminated.
        char name[sizeof g_characterTable[c].name + 1] = {};
        std::memcpy(name, g_characterTable[c].name, sizeof g_characterTable[c].name);
        for (int j = 0; j < MoveCountOf(c); ++j) {
            AttackMove& m = g_attackMoves[c][j];
            // For c = 3, j = 1 and a magic start of 10 this gives "p03011c", truncated to the file
            // field if needed.
            std::snprintf(m.file, sizeof m.file, "p%02d%03dc", c, j + g_magicMoveStart[c]);
            // Wraps any type into 0..4, negative values included: -1 becomes 4 and 7 becomes 2.
            m.type = ((m.type % 5) + 5) % 5;
            if (users) CopyBig5Field(m.user, sizeof m.user, name);
        }
    }
}
}  // namespace

// Renames files and types, and also overwrites every user with the character's name.
void MakeMoveAnimNames() { NameMoves(true); }
// Renames only files and types, and leaves users as they are.
void MakeMoveFileNames() { NameMoves(false); }

void NameMonsterMoveFile(int m, int j) {
    // Bounded by capacity, not by g_monsterCount, so a row past the loaded monsters can be named
    // too.
    if (m < 0 || m >= kMonsterCapacity || j < 0 || j >= kMovesPerMonster) return;
    MonsterRecord& r = g_monsters[m];
    // Monster and move are numbered from 1. Monster 0, move 2, magic gives "m001003C"; a non-magic
    // move ends in 'A'.
    std::snprintf(r.moveFile[j], sizeof r.moveFile[j], "m%03d%03d%c", m + 1, j + 1, r.moveIsMagic[j] ? 'C' : 'A');
}

std::string FormatItemKindHelp(int kind) {
    // Each row is padded with null pointers after its last line, and kind 5 has no lines at all.
    static const char* const kLines[8][7] = {
        {"[體力恢復值]==>填體力補充值", "[法力恢復值]==>填法力補充值", "[等級限制]==>若為1代表該物品可還魂",
         "[功力限制]==>若為1代表可使用在全體身上"},
        {"[體力恢復值]==>填可修練的人的ID", "[等級限制]==>可修練等級限制", "[功力限制]==>可修練法力限制"},
        {"[體力恢復值]==>填攻擊力", "[功力限制]==>若為1代表可攻擊全部怪物"},
        {"[體力恢復值]==>填", "[1 昏][2 狂][4 迷][8 麻]"},
        {"[體力恢復值]==>填法術提昇值", "[法力恢復值]==>填體力提昇值"},
        {},
        {"[等級限制]==>0  減少怪物攻擊N次", "[體力恢復值]==>N", "[功力限制]==>若為1則可用在全部的怪物",
         "[等級限制]==>1  增加怪物受傷％", "[體力恢復值]==>％", "[功力限制]==>若為1則可用在全部的怪物"},
        {"[等級限制]==>0  躲避攻擊N次", "[體力恢復值]==>N", "[功力限制]==>若為1則可用在全部的人身上",
         "[等級限制]==>1  減輕受傷％", "[體力恢復值]==>％", "[功力限制]==>若為1則可用在全部的人身上"},
    };
    std::string text;
    // A kind outside 0..7 gives an empty text.
    if (kind < 0 || kind > 7) return text;
    for (const char* line : kLines[kind]) {
        // The first null pointer ends the kind's lines, and each line ends with CRLF for a
        // multi-line edit box.
        if (!line) break;
        text += line;
        text += "\r\n";
    }
    return text;
}
