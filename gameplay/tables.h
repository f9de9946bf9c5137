// The game's data tables: the global tables with their counts, and their readers and writers.
//
// The tables are Big5 text files under "屬性". Readers scale values by the tunables (g_tuning,
// gameplay/settings_file.h) as they load. A reader loads the whole table or nothing: a file that
// cannot be read, or whose text breaks the format, is reported to "error.log" and leaves the
// table as it was (the monster table is emptied first). Writers write through a temporary file,
// so a failed write keeps the old file; they give back the file's own numbers for values that
// are still as they loaded, so writing and reading a table changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gameplay/tables_records.h"
#include "gameplay/tables_scaling.h"

inline constexpr char kCharacterTablePath[] = "屬性\\人物.txt";
inline constexpr char kAttackTablePath[] = "屬性\\攻擊.txt";
inline constexpr char kItemTablePath[] = "屬性\\物品.txt";
inline constexpr char kWeaponTablePath[] = "屬性\\武器.txt";
inline constexpr char kMonsterTablePath[] = "屬性\\怪物.txt";
inline constexpr char kPortraitTablePath[] = "屬性\\肖像對照.txt";

// The game's characters: the character table's rows as the reader gives them, then as a loaded
// game and play change them (experience, level, HP, MP...). The game and its saves use these.
extern CharacterRecord g_characters[kCharacterCapacity];
extern int g_characterCount;

// The character table's own rows: as the reader read them, with the editor's edits
// (editor/table_edit.h), which reach the game's characters too. No load or play changes them;
// WriteCharacterTable writes them.
extern CharacterRecord g_characterTable[kCharacterCapacity];
extern int g_characterTableCount;

// Per character: its list of moves and the index numbers of the list's sections.
extern AttackMove g_attackMoves[kCharacterCapacity][kMovesPerCharacter];
extern int g_attackCharacterCount;
extern int g_moveCount[kCharacterCapacity];
extern int g_normalMoveStart[kCharacterCapacity];
extern int g_magicMoveStart[kCharacterCapacity];  // 0 once read: learned moves count from it
extern int g_toolMoveStart[kCharacterCapacity];

extern ItemRecord g_items[kItemCapacity];
extern int g_itemCount;

extern WeaponRecord g_weapons[kWeaponCapacity];
extern int g_weaponCount;

extern MonsterRecord g_monsters[kMonsterCapacity];
extern int g_monsterCount;

extern PortraitEntry g_portraits[kPortraitCapacity];
extern int g_portraitCount;

// Readers: true when the table was loaded from the file at path. Rows beyond a table's capacity
// are read and dropped (reported); an overlong text is cut to its field (reported).

// Characters, with hp and hpCap scaled and the battle fields reset (action 1, damagePercent 100,
// the rest 0): the table's rows, which the game's characters become.
bool ReadCharacterTable(const char* path);
// Moves, with damage scaled; every g_magicMoveStart becomes 0.
bool ReadAttackTable(const char* path);
// Items, with hpValue and mpValue scaled.
bool ReadItemTable(const char* path);
// Weapons, unscaled.
bool ReadWeaponTable(const char* path);
// Monsters, with hp, mp, rewardMoney and the move attacks scaled, id set to the index.
bool ReadMonsterTable(const char* path);
// Portraits.
bool ReadPortraitTable(const char* path);

// The same readers over a file's bytes already in memory; name is used in the messages.
bool LoadCharacterTableText(const char* name, const uint8_t* data, size_t size);
bool LoadAttackTableText(const char* name, const uint8_t* data, size_t size);
bool LoadItemTableText(const char* name, const uint8_t* data, size_t size);
bool LoadWeaponTableText(const char* name, const uint8_t* data, size_t size);
bool LoadMonsterTableText(const char* name, const uint8_t* data, size_t size);
bool LoadPortraitTableText(const char* name, const uint8_t* data, size_t size);

// Writers: false, with the old file kept and the reason in "error.log", when the file cannot be
// written, when a record cannot be written so that it reads back (a text holding a blank, a text
// "#" alone, a count outside its table), or when the last read of that file could not read it
// (another program held it), refused it or left some of it out, and the file is still there. An
// empty text is written as "#", which reads back as empty.
// The character table's own rows (g_characterTable), whatever a load or play did to the game's.
bool WriteCharacterTable(const char* path);
// The file's magic-start column is written as 1; g_magicMoveStart in memory is left alone.
bool WriteAttackTable(const char* path);
bool WriteItemTable(const char* path);
bool WriteWeaponTable(const char* path);
bool WriteMonsterTable(const char* path);

// After a row edit has moved the records (RowMove), the file numbers the writers keep for the
// rows' scaled values move with them, so that no row is written with another row's numbers; a
// new row keeps none (its values are written as they load). A move outside the table is ignored.
void MoveCharacterFileNumbers(RowMove move);
void MoveItemFileNumbers(RowMove move);
// A monster's row moves with its moves' numbers.
void MoveMonsterFileNumbers(RowMove move);
void MoveMonsterMoveFileNumbers(int monster, RowMove move);
// A character of the attack table moves with its moves' numbers.
void MoveAttackCharacterFileNumbers(RowMove move);
void MoveAttackMoveFileNumbers(int character, RowMove move);
