// The table reads of the start-up and of a new game.
#include "world/app_tables.h"

#include "gameplay/tables.h"

void ReadGameTables(bool withPortraits) {
    ReadAttackTable("屬性\\攻擊.txt");
    ReadItemTable("屬性\\物品.txt");
    ReadWeaponTable("屬性\\武器.txt");
    ReadMonsterTable("屬性\\怪物.txt");
    if (withPortraits) ReadPortraitTable("屬性\\肖像對照.txt");
}
