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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTable({LoadMonsterTableText, WriteMonsterTable, Snapshot, "fuzz_monsters.txt"}, data, size);
}
