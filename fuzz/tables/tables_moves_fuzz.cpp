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

// A character of the table or, with which odd, one of its moves. A new move's damage is 0 to 0,
// which loads as written under every tunable.
void EditMoves(unsigned which) {
    if (!(which % 2)) {
        EditRows(which / 2, g_attackCharacterCount, InsertAttackCharacter, AppendAttackCharacter,
                 DeleteAttackCharacter);
        return;
    }
    const int ch = g_attackCharacterCount > 0 ? int(which / 2 % unsigned(g_attackCharacterCount)) : 0;
    const int before = g_moveCount[ch];
    auto undamaged = [ch](RowEdit done, int at) {
        if (done == RowEdit::Done) g_attackMoves[ch][at].maxDamage = 0;
        return done;
    };
    EditRows(
        which / 2, before, [&](int at) { return undamaged(InsertAttackMove(ch, at), at < before ? at : before); },
        [&](int& current) {
            const RowEdit done = AppendAttackMove(ch, current);
            return undamaged(done, current);
        },
        [ch](int& current) { return DeleteAttackMove(ch, current); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTable({LoadAttackTableText, WriteAttackTable, Snapshot, "fuzz_moves.txt", EditMoves}, data, size);
}
