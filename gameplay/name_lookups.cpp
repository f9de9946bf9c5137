// Lookups of the game tables' records by name.
#include "gameplay/name_lookups.h"

#include <cstring>

#include "base/big5.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"

namespace {
// A record's name field need not be terminated (saved games store records raw).
template <typename Record, size_t N>
int FindByName(const Record* table, int count, int capacity, char (Record::*field)[N], const char* name) {
    if (!name) return -1;
    size_t len = std::strlen(name);
    // A name of N bytes or more cannot have its terminator inside the field, so it never matches.
    // This also keeps f[len] inside the field.
    if (len >= N) return -1;
    // Counts may come from files, so the scan never passes the table's capacity.
    if (count > capacity) count = capacity;
    for (int i = 0; i < count; ++i) {
        const char* f = table[i].*field;
        // The comparison is bounded by the field size, and f[len] must be the terminator, so only
        // an exact match inside the field counts.
        if (std::strncmp(f, name, N) == 0 && f[len] == '\0') return i;
    }
    return -1;
}
}  // namespace

int FindCharacterByName(const char* name) {
    return FindByName(g_characters, g_characterCount, kCharacterCapacity, &CharacterRecord::name, name);
}
int FindItemByName(const char* name) { return FindByName(g_items, g_itemCount, kItemCapacity, &ItemRecord::name, name); }
int FindWeaponByName(const char* name) {
    return FindByName(g_weapons, g_weaponCount, kWeaponCapacity, &WeaponRecord::name, name);
}
int FindMonsterByName(const char* name) {
    return FindByName(g_monsters, g_monsterCount, kMonsterCapacity, &MonsterRecord::name, name);
}

bool FindPortrait(const char* key, char* outPicture, size_t outSize) {
    // Always true. A missing key, or no room in the output, only leaves the output empty or
    // untouched.
    if (!outPicture || outSize == 0) return true;
    const int i = FindByName(g_portraits, g_portraitCount, kPortraitCapacity, &PortraitEntry::key, key);
    // Cleared first, so a key that is not found leaves an empty string.
    outPicture[0] = '\0';
    if (i < 0) return true;
    const PortraitEntry& entry = g_portraits[i];
    // The stored image need not be terminated, so strnlen bounds it. Big5FitLength then gives the
    // length to copy within outSize - 1 bytes, leaving room for the terminator.
    const size_t length = Big5FitLength(entry.image, strnlen(entry.image, sizeof entry.image), outSize - 1);
    std::memcpy(outPicture, entry.image, length);
    outPicture[length] = '\0';
    return true;
}
