// Scaling of table values by the tunables.
#include "gameplay/tables_scaling.h"

#include <cstdint>

namespace {
int ClampToInt(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int(v);
}

// The smallest m >= 0 with m x t / 100 >= s, for s >= 0 and t > 0.
int64_t UnscaleMagnitude(int64_t s, int64_t t) { return (s * 100 + t - 1) / t; }
}  // namespace

int ScaleByTunable(int value, int tunable) { return ClampToInt(int64_t(value) * tunable / 100); }

int UnscaleByTunable(int scaled, int tunable) {
    if (tunable == 0) return scaled;
    // Truncation toward zero is symmetric, so work on magnitudes and put the signs back.
    int64_t s = scaled, t = tunable;
    bool negative = (s < 0) != (t < 0);
    int64_t m = UnscaleMagnitude(s < 0 ? -s : s, t < 0 ? -t : t);
    return ClampToInt(negative ? -m : m);
}

int FileValueFor(int memoryValue, int fileValue, int tunable) {
    if (ScaleByTunable(fileValue, tunable) == memoryValue) return fileValue;
    return UnscaleByTunable(memoryValue, tunable);
}
