// Fuzz target: the cell-set (.cel) reader into a full tile bank.
#include <cstddef>
#include <cstdint>

#include "world/tile_set.h"

static CellSet g_bank;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_bank.LoadBytes(data, size) && g_bank.Pixels()[0] != 0) __builtin_trap();  // cell 0 is always cleared
    return 0;
}
