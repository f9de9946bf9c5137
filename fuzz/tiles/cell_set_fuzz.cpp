// Fuzz target: the cell-set readers into a full tile bank: the input as a current cell file
// (.cel) and as an old one (cells of 32 by 16 pixels).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "world/tile_set.h"

static CellSet g_bank;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The old-file conversion reports on the standard output; the fuzzer's own output is stderr.
    (void)std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_bank.LoadBytes(data, size)) {
        if (g_bank.Pixels()[0] != 0) __builtin_trap();  // cell 0 is always cleared
        if (g_bank.CellCount() > 2 && std::memcmp(g_bank.Pixels() + 2 * 256, data + 64 + 2 * 512, 512) != 0)
            __builtin_trap();  // cell 2 as stored (little-endian words)
    }
    if (g_bank.ConvertOldBytes("fuzz.cel", data, size) && g_bank.CellCount() % 2 != 0) __builtin_trap();
    return 0;
}
