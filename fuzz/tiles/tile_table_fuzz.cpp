// Fuzz target: the pattern-table (.tab) reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/tile_set.h"

static TileTable g_table;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!g_table.LoadBytes(data, size)) return 0;
    size_t total = 0;
    for (int i = 0; i < g_table.Count(); ++i) {
        const TilePattern& entry = g_table.Entries()[i];
        // A pattern's record bytes must equal width times height times kTilePatternRecordBytes; a
        // 3 by 2 pattern holds six records.
        if (entry.records.size() != size_t(entry.width) * size_t(entry.height) * kTilePatternRecordBytes) __builtin_trap();
        total += entry.records.size();
    }
    // Returns 1 only when all the patterns' record bytes together exceed the input's size.
    return total > size ? 1 : 0;
}
