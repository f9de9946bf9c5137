// The rules' random rolls.
#include "gameplay/random_range.h"

#include <cstdint>

#include "base/game_random.h"

int RandomInRange(int base, int low, int high) {
    if (low == high) return base;
    // Span is computed in 64 bits and made positive: low 5 and high 2 give base plus 0 to 2.
    int64_t span = int64_t(high) - low;
    if (span < 0) span = -span;
    return int(base + GameRand() % span);
}
