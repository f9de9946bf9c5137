// The mode a saved_game input runs in. The block's spare field, which the game never reads, picks
// it: in Debug mode no stage archive is touched; outside it the first stage counts as extracted and
// no other archive exists, so a file naming another stage must be refused (entering it would end
// the program).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gameplay/saved_game.h"
#include "world/game_state.h"
#include "world/stage.h"

inline void SetSavedGameFuzzMode(const uint8_t* data, size_t size) {
    const size_t spare = offsetof(SaveBlock, spare);
    g_debugMode = size > spare && (data[spare] & 1) ? 0 : 1;
    std::strcpy(g_extractedArchive, ".\\s1map.bin");
}
