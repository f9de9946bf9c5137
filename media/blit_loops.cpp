// Choosing the row loops that the processor runs.
#include "media/blit_loops.h"

namespace {
bool g_wideLoopsAllowed = true;

// The widest copy of the loops that this processor runs.
LoopSet WidestLoops() {
#if defined(VELMORA_AVX2_LOOPS)
    if (__builtin_cpu_supports("avx2")) return LoopSet::Avx2;
#endif
#if defined(VELMORA_SSE2_LOOPS)
    if (__builtin_cpu_supports("sse2")) return LoopSet::Sse2;
#endif
    return LoopSet::Baseline;
}
}  // namespace

LoopSet ChosenLoops() {
    static const LoopSet widest = WidestLoops();
    return g_wideLoopsAllowed ? widest : LoopSet::Baseline;
}

void SetWideLoopsAllowed(bool allowed) { g_wideLoopsAllowed = allowed; }
