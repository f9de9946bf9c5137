// libFuzzer target for the saved-game reader: the checks on the raw bytes, the save window's
// caption of the file, and for a file they accept, the restore itself into a world with party
// names and a map with objects on disk, and a frame painted from what it restored. A rejected file
// must leave the game as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/world_fixture.h"
#include "gameplay/save_slots.h"
#include "gameplay/saved_game.h"
#include "gameplay/rewards.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/stage.h"

namespace {
void Check(bool condition) {
    if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        g_debugMode = 1;
        return SetUpFuzzWorld();
    }();
    if (!ready) std::abort();
    static FuzzSurface surface;
    // The block's spare field, which the game never reads, picks the mode: in Debug mode no stage
    // archive is touched; outside it the first stage counts as extracted and no other archive
    // exists, so a file naming another stage must be refused (entering it would end the program).
    const size_t spare = offsetof(SaveBlock, spare);
    g_debugMode = size > spare && (data[spare] & 1) ? 0 : 1;
    std::strcpy(g_extractedArchive, ".\\s1map.bin");
    const bool valid = IsValidSavedGame(data, size);
    if (valid) {
        int32_t p, q;
        std::memcpy(&p, data + kSaveMapPartOffset + 100, 4);
        std::memcpy(&q, data + kSaveMapPartOffset + 104, 4);
        Check(size == kSaveMapPartOffset + 108 + 32 * size_t(p + q));
    }
    char caption[kSaveCaptionSize];
    std::memset(caption, 'x', sizeof caption);
    Check((SaveSlotFromBytes(data, size, caption) == SaveSlotState::kSaved) == valid);
    Check(std::memchr(caption, 0, sizeof caption) != nullptr);
    g_money = 12345;
    Check(LoadGameImage(data, size) == valid);
    if (!valid) Check(g_money == 12345);
    if (valid) {
        g_mapWorld.UpdateActors();
        g_mapWorld.PaintFrame(&surface, 0);
    }
    return 0;
}
