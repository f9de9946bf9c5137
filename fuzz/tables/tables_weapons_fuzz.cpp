// Fuzz target: the weapon table reader, with a write and read-back of what it loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/tables.h"
#include "table_fuzz.h"

namespace {
std::string Snapshot() {
    std::string s;
    AppendBytes(s, g_weapons);
    AppendBytes(s, g_weaponCount);
    return s;
}

void EditWeapons(unsigned which) { EditRows(which, g_weaponCount, InsertWeapon, AppendWeapon, DeleteWeapon); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTable({LoadWeaponTableText, WriteWeaponTable, Snapshot, "fuzz_weapons.txt", EditWeapons}, data, size);
}
