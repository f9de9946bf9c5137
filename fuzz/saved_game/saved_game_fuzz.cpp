// libFuzzer target for the saved-game reader: the checks on the raw bytes, the save window's
// caption of the file, and for a file they accept, the restore itself into a world with party
// names and a map with objects on disk, and a frame painted from what it restored. A rejected file
// must leave the game as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/saved_game/saved_game_mode.h"
#include "fuzz/world_fixture.h"
#include "gameplay/save_slots.h"
#include "gameplay/saved_game.h"
#include "gameplay/rewards.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/stage.h"

namespace {
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// After a restore: the world's registry is the file's, entry for entry, each entry one the
// placement rule lets the world hold and party members' in the party's list only; and the
// world's own save of it loads again.
void CheckRestoredRegistry(const uint8_t* mapPart, int partyCount, int otherCount) {
    Check(g_mapWorld.PartyRegistryCount() == partyCount && g_mapWorld.OtherRegistryCount() == otherCount);
    for (int i = 0; i < partyCount + otherCount; ++i) {
        PlacedActor e;
        std::memcpy(&e, mapPart + sizeof(MapSaveHeader) + sizeof e * size_t(i), sizeof e);
        const bool party = i < partyCount;
        const PlacedActor& kept = party ? g_mapWorld.PartyRegistryEntry(i) : g_mapWorld.OtherRegistryEntry(i - partyCount);
        Check(kept.kind == e.kind && kept.a == e.a && kept.b == e.b);
        Check(std::strncmp(kept.name, e.name, std::strlen(kept.name)) == 0);
        Check((e.kind == MAPOBJ_PARTY) == party && IsValidPlacement(e.kind, e.a, e.b));
    }
    const std::vector<uint8_t> saved = SavedWorld();
    Check(MapWorld::IsValidState(saved.data(), saved.size()) && g_mapWorld.LoadState(saved.data(), saved.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        g_debugMode = 1;
        return SetUpFuzzWorld() && SetUpSavedGameFuzzStage();
    }();
    if (!ready) std::abort();
    static FuzzSurface surface;
    SetSavedGameFuzzMode(data, size);
    const bool valid = IsValidSavedGame(data, size);
    int32_t p = 0, q = 0;
    if (valid) {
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
        CheckRestoredRegistry(data + kSaveMapPartOffset, p, q);
        g_mapWorld.UpdateActors();
        g_mapWorld.PaintFrame(&surface, 0);
    }
    return 0;
}
