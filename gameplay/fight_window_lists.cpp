// The command bar's list entries and bar widths.
#include "gameplay/fight_window_lists.h"

#include <cstdint>

#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"

namespace {
// Full width of a command bar in pixels; FightBarWidth scales every bar to it.
constexpr int kBarWidth = 80;
}  // namespace

// Kinds 1, 4 and 5 are left out, so the battle item list never shows them.
bool IsBattleItemKind(int kind) { return kind == 0 || kind == 2 || kind == 3 || kind == 6 || kind == 7; }

std::vector<GrUserListEntry> BattleMoveEntries(int ch) {
    std::vector<GrUserListEntry> out;
    const int total = LearnedMoveTotal(ch);
    for (int i = 0; i < total; ++i) {
        int v = g_learnedMoves[ch][i];
        // Stored values are the move start + k + 1, so 0 means no move and values above
        // kMovesPerCharacter would index past the character's row; both are skipped. Entries take
        // out.size() as their index, so skipped values leave no gaps in the numbering.
        if (v <= 0 || v > kMovesPerCharacter) continue;
        out.push_back({int32_t(out.size()), g_attackMoves[ch][v - 1].icon - 1, v - 1, 0});
    }
    return out;
}

std::vector<GrUserListEntry> BattleItemEntries() {
    std::vector<GrUserListEntry> out;
    for (int slot = 0; slot < kItemBagSlots; ++slot) {
        int item = BagItem(slot);
        // Skips empty slots and slots whose index byte lies beyond the loaded item table or its
        // capacity, so g_items is never read out of range.
        if (BagCount(slot) == 0 || item >= g_itemCount || item >= kItemCapacity) continue;
        if (!IsBattleItemKind(g_items[item].kind)) continue;
        out.push_back({int32_t(out.size()), g_items[item].icon - 1, slot, BagCount(slot)});
    }
    return out;
}

int FightBarWidth(int value, int cap) {
    if (cap <= 0) return 1;
    // Worked out in 64 bits so value * 80 cannot overflow. Example: value 30, cap 120 gives 30 *
    // 80 / 120 = 20. A value of 0 or below gives 1; a value above cap gives 80.
    long long w = (long long)value * kBarWidth / cap;
    return w < 1 ? 1 : (w > kBarWidth ? kBarWidth : int(w));
}
