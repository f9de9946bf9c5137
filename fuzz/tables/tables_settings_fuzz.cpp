// Fuzz target: the "velm.ini" reader; whatever it reads, no divisor tunable may be 0.
#include <cstdint>
#include <cstdlib>

#include "gameplay/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadSettingsText("fuzz", data, size);
    if (g_tuning[TUNE_ENCOUNTER_GROUP] == 0 || g_tuning[TUNE_ENCOUNTER_DIVISOR] == 0) std::abort();
    return 0;
}
