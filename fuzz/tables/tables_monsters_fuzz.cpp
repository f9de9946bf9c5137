// Fuzz target: the monster table reader, with a write and read-back of what it loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/tables.h"
#include "table_fuzz.h"

namespace {
std::string Snapshot() {
    std::string s;
    AppendBytes(s, g_monsters);
    AppendBytes(s, g_monsterCount);
    return s;
}

// A monster's row or, with which odd, one of its moves. A new monster gets the one move the
// writer needs.
void EditMonsters(unsigned which) {
    if (which % 2) {
        const int m = g_monsterCount > 0 ? int(which / 2 % unsigned(g_monsterCount)) : 0;
        EditRows(
            which / 2, g_monsters[m].moveCount, [m](int at) { return InsertMonsterMove(m, at); },
            [m](int& current) { return AppendMonsterMove(m, current); },
            [m](int& current) { return DeleteMonsterMove(m, current); });
        return;
    }
    EditRows(which / 2, g_monsterCount, InsertMonster, AppendMonster, DeleteMonster);
    for (int i = 0; i < g_monsterCount; ++i)
        if (g_monsters[i].moveCount == 0) g_monsters[i].moveCount = 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTable({LoadMonsterTableText, WriteMonsterTable, Snapshot, "fuzz_monsters.txt", EditMonsters}, data, size);
}
