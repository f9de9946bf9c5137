// Fuzz target: the attack-move table reader, with a write and read-back of what it loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/tables.h"
#include "table_fuzz.h"

namespace {
std::string Snapshot() {
    std::string s;
    AppendBytes(s, g_attackMoves);
    AppendBytes(s, g_attackCharacterCount);
    AppendBytes(s, g_moveCount);
    AppendBytes(s, g_normalMoveStart);
    AppendBytes(s, g_magicMoveStart);
    AppendBytes(s, g_toolMoveStart);
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTable({LoadAttackTableText, WriteAttackTable, Snapshot, "fuzz_moves.txt"}, data, size);
}
