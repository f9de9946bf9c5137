// Script libraries against the real world: the input is a library whose scripts run for a few
// ticks through the game's own script host on a 40 x 30 map with a party of four, objects of
// every kind placed and two placed animations, the world ticking between the ticks and painted
// after them. Afterwards the world's own save of its state must be accepted and restored.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/world_fixture.h"
#include "tests/support/windowless_script_host.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"
#include "world/stage.h"
#include "world/tile_set.h"
#include "world/world_surface.h"

namespace {
constexpr int kFuzzBudget = 2000;  // a looping script yields early: the runs stay fast

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// One world tick between script ticks: the actors move, the frame is painted when asked (a paint
// costs as much as all the ticks of a run), the waits end.
void TickWorld(WorldSurface& surface, bool paint) {
    g_mapWorld.UpdateActors();
    g_mapWorld.CheckStep();
    if (paint) g_mapWorld.PaintFrame(&surface, 0);
    g_mapWorld.EndTransition();
    g_mapWorld.EndScroll();
    g_mapWorld.EndAnimWait();
    g_mapWorld.PurgeFinishedNpcs();
    (void)g_mapWorld.AllNpcsDone();
    (void)g_mapWorld.IsWalkDone(0);
    (void)g_mapWorld.IsWalkDone(1);
}

// Each placed animation is drawn by its own player: the objects drawn alone are the frames of the
// placed animations' players and the held one's, each at its object. (The fixture's boxes and
// walkers have no pictures; a one-shot animation that may end while drawn is not followed.)
void CheckPlacedAnimsDrawn() {
    if (g_mapWorld.OnceAnimActive()) return;
    static std::vector<uint16_t> drawn(size_t(kSceneWidth) * kSceneHeight), expected(drawn.size());
    const size_t bytes = drawn.size() * sizeof drawn[0];
    std::memset(drawn.data(), 0, bytes);  // libc's: a loop here would be traced pixel by pixel
    std::memset(expected.data(), 0, bytes);
    g_mapWorld.DrawObjects(drawn.data(), 0, 0);
    int viewX, viewY;
    g_mapWorld.GetViewOrigin(viewX, viewY);
    auto draw = [&](const SpriteAnim& anim, int object) {
        if (object < 0 || object >= g_mapWorld.ObjectCount(MAPOBJ_A16)) return;
        const A16Object& a = g_mapWorld.GetA16Object(object);
        anim.DrawToBuffer((a.cellX - viewX) * kCellSide + a.offsetX, (a.cellY - viewY) * kCellSide + a.offsetY,
                          expected.data(), 0);
    };
    for (int n = 0; n < g_mapWorld.PlacedAnimCount() && n < kPlacedAnimCount; ++n)
        draw(g_mapWorld.PlacedAnim(n), g_mapWorld.PlacedAnimObject(n));
    if (g_mapWorld.HeldAnimActive()) draw(g_mapWorld.HeldAnim(), g_mapWorld.HeldAnimActive() - 1);
    Check(std::memcmp(drawn.data(), expected.data(), bytes) == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every run starts on the world freshly restored from start; a run leaves it so again.
    static const std::vector<uint8_t> start = [] {
        g_debugMode = 1;  // no stage archive is extracted: the stage's files lie in its folder "."
        if (!SetUpFuzzWorld() || !WriteFuzzFile(StageFilePath(".", "var.cod").c_str(), std::vector<uint8_t>(kVariableFileSize)) ||
            !WriteFuzzFile(StageFilePath(".", "s1cod.lib").c_str(), std::vector<uint8_t>(kLibraryHeaderSize)) ||
            !WriteFuzzFile(StageFilePath(".", "stage1.msg").c_str(), std::vector<uint8_t>(kMessageIndexSize)))
            std::abort();
        std::vector<uint8_t> bytes = SavedWorld();
        if (!g_mapWorld.LoadState(bytes.data(), bytes.size())) std::abort();
        return bytes;
    }();
    static FuzzSurface surface;

    std::vector<uint8_t> library(data, data + size);
    if (!LoadScriptLibraryBytes(library)) return 0;  // nothing ran: the world is as it was
    std::strcpy(g_mapFolder, ".");
    std::strcpy(g_stageRecord.varFile, "var.cod");
    std::strcpy(g_stageRecord.library, "s1cod.lib");
    std::strcpy(g_stageRecord.messageFile, "stage1.msg");
    std::memset(g_scriptVars, 0, sizeof g_scriptVars);
    WindowlessScriptHost host;
    const int scripts[] = {1, 241, 1 + (size > 0 ? data[size - 1] : 0)};
    for (int n : scripts) {
        if (!g_scriptStream.open) LoadScriptLibraryBytes(library);
        SelectScript(n);
        for (int tick = 0; tick < 4 && g_scriptStream.open; ++tick) {
            RunScript(host, nullptr, kFuzzBudget);
            TickWorld(surface, false);
        }
    }
    CloseScriptFiles();
    TickWorld(surface, true);
    CheckPlacedAnimsDrawn();

    // Whatever the scripts did, a save of the stage and the world loads again; only a map folder a
    // script turned to one that holds no stage (op 44) is refused, and the same part with the
    // stage's folder "." loads. A save equal to start restores the start world, which the next run
    // paints; any other is painted, then the start world is restored.
    const std::vector<uint8_t> stage = WrittenBytes([](std::FILE* f) { return WriteStageState(f); });
    Check(stage.size() == kStageStateSize);
    if (!CheckStageState(stage.data())) {
        std::vector<uint8_t> atStage = stage;
        char* folder = reinterpret_cast<char*>(atStage.data() + offsetof(StageRecord, mapFolder));
        Check(std::strcmp(folder, ".") != 0);
        std::memset(folder, 0, kMapFolderSize);
        folder[0] = '.';
        Check(CheckStageState(atStage.data()));
    }
    const std::vector<uint8_t> saved = SavedWorld();
    Check(MapWorld::IsValidState(saved.data(), saved.size()));
    Check(g_mapWorld.LoadState(saved.data(), saved.size()));
    if (saved != start) {
        TickWorld(surface, true);
        Check(g_mapWorld.LoadState(start.data(), start.size()));
    }
    return 0;
}
