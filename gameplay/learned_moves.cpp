// Learning and forgetting moves.
#include "gameplay/learned_moves.h"

#include <cstring>

#include "gameplay/tables.h"

// Each row holds stored values (start + k + 1). Only the first count entries of a row mean
// anything.
int g_learnedMoves[kCharacterCapacity][kMovesPerCharacter];
LearnedMoveCount g_learnedMoveCounts[kCharacterCapacity];

namespace {
bool IsCharacter(int ch) { return ch >= 0 && ch < kCharacterCapacity; }

// The stored value of move k, or 0 when k is outside the character's list.
int StoredValue(int ch, int k) {
    // Example: start 3, k 2 gives stored value 6. A negative start, or start + k at or past
    // kMovesPerCharacter, gives 0, which every caller treats as no move.
    int start = g_magicMoveStart[ch];
    if (k < 0 || start < 0 || start + k >= kMovesPerCharacter) return 0;
    return start + k + 1;
}

// The list index (from the start) of the first move named name, or -1.
int FindByName(int ch, const char* name) {
    if (!IsCharacter(ch) || !name) return -1;
    // A negative start is read as 0 here, but StoredValue gives 0 for it. Such a character can
    // find a name yet never learn it.
    int start = g_magicMoveStart[ch] < 0 ? 0 : g_magicMoveStart[ch];
    int end = g_moveCount[ch] < kMovesPerCharacter ? g_moveCount[ch] : kMovesPerCharacter;
    for (int i = start; i < end; ++i) {
        const char* moveName = g_attackMoves[ch][i].name;
        // Together these need the field to hold exactly name followed by a terminator inside the
        // field. The result is counted from the start, matching StoredValue's k.
        if (std::strncmp(moveName, name, sizeof g_attackMoves[ch][i].name) == 0 &&
            std::strlen(name) < sizeof g_attackMoves[ch][i].name)
            return i - start;
    }
    return -1;
}
}  // namespace

int LearnedMoveTotal(int ch) {
    if (!IsCharacter(ch)) return 0;
    int n = g_learnedMoveCounts[ch].count;
    // Counts may come from saved games, so they are clamped to 0..kMovesPerCharacter before being
    // used as a loop bound.
    return n < 0 ? 0 : n > kMovesPerCharacter ? kMovesPerCharacter : n;
}

int HasLearnedMove(int ch, int k) {
    if (!IsCharacter(ch)) return 0;
    int v = StoredValue(ch, k);
    if (v == 0) return 0;
    for (int i = 0; i < LearnedMoveTotal(ch); ++i)
        if (g_learnedMoves[ch][i] == v) return 1;
    return 0;
}

bool LearnMove(int ch, int k) {
    if (!IsCharacter(ch)) return false;
    int v = StoredValue(ch, k);
    if (v == 0) return false;
    // A duplicate is refused, so each stored value appears at most once.
    if (HasLearnedMove(ch, k)) return false;
    int n = LearnedMoveTotal(ch);
    if (n >= kMovesPerCharacter) return false;
    g_learnedMoves[ch][n] = v;
    g_learnedMoveCounts[ch].count = n + 1;
    return true;
}

bool LearnMoveByName(int ch, const char* name) {
    int k = FindByName(ch, name);
    return k >= 0 && LearnMove(ch, k);
}

void ForgetMove(int ch, int k) {
    if (!IsCharacter(ch)) return;
    int n = LearnedMoveTotal(ch);
    if (n == 0) return;
    if (k < 0) {
        // Only the count is reset. The old values stay in the row but lie past the count, so they
        // are ignored.
        g_learnedMoveCounts[ch].count = 0;
        return;
    }
    int v = StoredValue(ch, k);
    for (int i = 0; i < n; ++i) {
        if (g_learnedMoves[ch][i] != v) continue;
        // Shifts the n - i - 1 later entries up one place. The last old entry stays beyond the new
        // count.
        std::memmove(&g_learnedMoves[ch][i], &g_learnedMoves[ch][i + 1], sizeof(int) * size_t(n - i - 1));
        g_learnedMoveCounts[ch].count = n - 1;
        return;
    }
}

void ForgetMoveByName(int ch, const char* name) {
    int k = FindByName(ch, name);
    if (k >= 0) ForgetMove(ch, k);
}

void ClearLearnedMoves() {
    // The counts array holds the list tops too, so they reset to 0 along with the counts.
    std::memset(g_learnedMoves, 0, sizeof g_learnedMoves);
    std::memset(g_learnedMoveCounts, 0, sizeof g_learnedMoveCounts);
}
