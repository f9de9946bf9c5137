// The world the fuzz targets run on: a 40 x 30 map "fuzz.map" with two treasure boxes and event
// cells, its object file with objects of every kind (A16 objects with animation files of their
// own), a character table of five with the hero "昊元", the party names, a bound render image, and
// a party of four with objects and animations placed. The files are written into the working
// folder (the fuzz target's build folder), where saved games name them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "base/big5.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/blit_clip.h"
#include "media/video.h"
#include "tests/media/anim_fixtures.h"
#include "tests/world/map_fixtures.h"
#include "tools/formats/anim_file_writer.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/world_surface.h"

// Every restore of the world reopens its animations, some 400 KB of buffers. ASan's default
// quarantine of 256 MB then hands each restore memory the kernel must fault in afresh; 32 MB still
// keeps the frees of many runs poisoned.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }

// A 640 x 480 surface in memory.
class FuzzSurface : public WorldSurface {
public:
    FuzzSurface() : pixels_(640 * 480) {}
    PixelPlane Lock() override { return PixelPlane{pixels_.data(), 640, 480, 640}; }
    void Unlock() override {}
    void DrawTextLine(int, int, const char*) override {}

private:
    std::vector<uint16_t> pixels_;
};

inline bool WriteFuzzFile(const char* name, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

// What a writer of a saved game's part puts into a file, as bytes (the file in memory).
template <class Writer>
std::vector<uint8_t> WrittenBytes(Writer write) {
    char* buffer = nullptr;
    size_t length = 0;
    std::FILE* f = open_memstream(&buffer, &length);
    if (!f) return {};
    const bool written = write(f);
    const bool closed = std::fclose(f) == 0;
    std::vector<uint8_t> bytes;
    if (written && closed) bytes.assign(buffer, buffer + length);
    std::free(buffer);
    return bytes;
}

inline std::vector<uint8_t> SavedWorld() {
    return WrittenBytes([](std::FILE* f) { return g_mapWorld.SaveState(f); });
}

inline std::vector<uint8_t> FuzzAnimFile(uint16_t colour) {
    FixtureAnim a;
    a.canvasWidth = a.canvasHeight = 8;
    a.boundaries = {0, 2, 3};
    for (int i = 0; i < 3; ++i) a.frames.push_back(RawFrame(4, 4, uint16_t(colour + 0x10 * i)));
    return AnimFileBytes(a);
}

// The party members: the hero leads "ann" and "bo"; "cy" stands alone; "di" is not placed.
constexpr const char* kFuzzMembers[] = {"昊元", "ann", "bo", "cy", "di"};

inline bool SetUpFuzzWorld() {
    FixtureMap map(40, 30);
    map.boxes = {{0, 1, 2, 12, 14, 0}, {1, 0, 1, 30, 3, 0}};
    map.attribute(11, 13) = 0x8000 | 0x4000 | 2;  // a step trigger
    map.attribute(14, 12) = 0x8000 | 1;           // an event cell
    map.entryX = 10, map.entryY = 12, map.entryFacing = 2;
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[0] = {ScriptObjectRecord("walker", "", 3, 5, 5, 1, {{1, 1}, {1, -1}, {-1, 1}}),
                ScriptObjectRecord("pacer", "", 0, 20, 8, 0, {{1, 1}, {-1, -1}})};
    kinds[1] = {PosObjectRecord("guard", "", 1, 7, 8), PosObjectRecord("outside", "", 0, -4, 33)};
    kinds[2] = {RegionObjectRecord("wander", "", 0, 25, 20, 22, 18, 28, 24, 1)};
    kinds[3] = {FreePosObjectRecord("lamp", "", 2, 1, 4, 13, 9, 3, -2)};
    kinds[4] = {A16ObjectRecord("flame", "a.ma", 0, 0, 0, 9, 9, 2, 1), A16ObjectRecord("smoke", "b.ma", 0, 0, 0, 15, 10, 0, 0),
                A16ObjectRecord("spark", "a.ma", 0, 0, 0, 45, 2, -8, 0)};
    if (!WriteFuzzFile("fuzz.map", CurrentFormMapFile(map)) || !WriteFuzzFile("fuzz.npc", ObjectFile(kinds)) ||
        !WriteFuzzFile("a.ma", FuzzAnimFile(0x0100)) || !WriteFuzzFile("b.ma", FuzzAnimFile(0x2100)))
        return false;

    g_characterCount = g_attackCharacterCount = 0;
    for (int n = 0; n < 5; ++n) {
        CharacterRecord& r = g_characters[g_characterCount++];
        std::memset(&r, 0, sizeof r);
        CopyBig5Field(r.name, sizeof r.name, kFuzzMembers[n]);
        r.level = 1, r.maxLevel = 99, r.hp = r.hpCap = r.maxHp = 100;
        g_mapWorld.SetPartyName(n, kFuzzMembers[n], "");
    }
    g_attackCharacterCount = g_characterCount;

    static VIDEO renderImage;
    if (!renderImage.Create(kRenderWidth, kRenderHeight)) return false;
    g_mapWorld.BindRenderImage(&renderImage);
    if (!g_mapWorld.LoadMap("fuzz.map")) return false;
    g_mapWorld.ClearPlacedActors();
    g_mapWorld.ResetActors(0);
    g_mapWorld.PlacePlayer(0, 10, 12, 2);
    const struct {
        int kind;
        const char* name;
        int a, b;
    } placements[] = {
        {MAPOBJ_PARTY, "ann", 0, 0},       {MAPOBJ_PARTY, "bo", 0, 0},         {MAPOBJ_PARTY, "cy", 4, 6},
        {MAPOBJ_SCRIPT, "walker", 1, 0},   {MAPOBJ_WATCHED_SCRIPT, "pacer", 1, 0},
        {MAPOBJ_POS, "guard", 0, 0},       {MAPOBJ_POS, "outside", 0, 0},      {MAPOBJ_REGION, "wander", 1, 0},
        {MAPOBJ_FREEPOS, "lamp", 0, 0},    {MAPOBJ_A16, "flame", 1, 1},        {MAPOBJ_A16, "smoke", 0, 0},
        {MAPOBJ_A16, "spark", 0, 0},       {MAPOBJ_HELD_ANIM, "smoke", 1, 0},
    };
    for (const auto& p : placements) g_mapWorld.AddActor(p.kind, p.name, p.a, p.b);
    g_mapWorld.SetWorldMode(WMODE_WALK);
    return true;
}
