// The game's data tables.
#include "gameplay/tables.h"

CharacterRecord g_characters[kCharacterCapacity];
int g_characterCount = 0;

// Indexed [character][move]. g_moveCount and the three start arrays hold each character's move
// count and section indexes into that character's row.
AttackMove g_attackMoves[kCharacterCapacity][kMovesPerCharacter];
int g_attackCharacterCount = 0;
int g_moveCount[kCharacterCapacity];
int g_normalMoveStart[kCharacterCapacity];
int g_magicMoveStart[kCharacterCapacity];
int g_toolMoveStart[kCharacterCapacity];

ItemRecord g_items[kItemCapacity];
int g_itemCount = 0;

WeaponRecord g_weapons[kWeaponCapacity];
int g_weaponCount = 0;

MonsterRecord g_monsters[kMonsterCapacity];
int g_monsterCount = 0;

PortraitEntry g_portraits[kPortraitCapacity];
int g_portraitCount = 0;
