// The table reads of the start-up and of a new game.
#include "world/app_tables.h"

#include "media/error_log.h"
#include "world/pending_parts.h"

namespace {
struct TableFile {
    const char* path;
    bool (*read)(const char* path);
};

const TableFile kGameTables[] = {
    {"屬性\\攻擊.txt", ReadAttackTable},
    {"屬性\\物品.txt", ReadItemTable},
    {"屬性\\武器.txt", ReadWeaponTable},
    {"屬性\\怪物.txt", ReadMonsterTable},
};
const TableFile kPortraitTable = {"屬性\\肖像對照.txt", ReadPortraitTable};

void ReadTable(const TableFile& table) {
    if (!table.read(table.path)) LogErrorf("%s file open error", table.path);
}
}  // namespace

void ReadGameTables(bool withPortraits) {
    for (const TableFile& table : kGameTables) ReadTable(table);
    if (withPortraits) ReadTable(kPortraitTable);
}
