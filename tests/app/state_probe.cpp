// Linked only into the test build zonewright_probe.exe: a thread timer, dispatched by the main
// loop like any other message, appends "state <g_gameState> editor <g_editorMode>" to
// "state.log" whenever either changes, and "cell <x> <y> view <x> <y> items <n> hp <h> foe <f>"
// (the player's cell, the view's origin, the number of things in the bag, the leader's HP and
// the first monster's) to "world.log" whenever that changes. When a file "composition.req"
// appears, it writes the composition image to "composition.raw" (int32 width, height and layout,
// 1 for RGB565, then the pixels row by row) and deletes the request; for "frame.req" it writes
// the back buffer, the frame the game presents (the scene with the composition image laid over
// it), to "frame.raw" in the same form. The game's own code is unchanged.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gameplay/encounters.h"
#include "gameplay/inventory.h"
#include "gameplay/party.h"
#include "gameplay/tables_records.h"
#include "media/blit_clip.h"
#include "media/present_screen.h"
#include "media/video.h"
#include "media/video_display.h"
#include "media/win32/display.h"
#include "media/win32/surface_lock.h"
#include "world/game_state.h"
#include "world/map_world.h"

namespace {
void AppendLine(const char* file, const std::string& line) {
    FILE* f = std::fopen(file, "ab");
    if (!f) return;
    std::fputs(line.c_str(), f);
    std::fclose(f);
}

std::string WorldLine() {
    int x = 0, y = 0, viewX = 0, viewY = 0, items = 0;
    const int hp = PartyCount() > 0 ? g_partyRecords[0].hp : 0;
    const int foe = g_battleMonsterCount > 0 ? g_battleMonsters[0].hp : 0;
    g_mapWorld.GetPlayerCell(x, y);
    g_mapWorld.GetViewOrigin(viewX, viewY);
    for (int slot = 0; slot < kItemBagSlots; ++slot) items += BagCount(slot);
    char line[64];
    std::snprintf(line, sizeof line, "cell %d %d view %d %d items %d hp %d foe %d\n", x, y, viewX, viewY, items, hp,
                  foe);
    return line;
}

// Rows of 16-bit pixels written under a temporary name and renamed, so that a reader never sees
// half of it.
void DumpPixels(const char* name, const uint16_t* pixels, int width, int height, ptrdiff_t stride, int layout) {
    const std::string temporary = std::string(name) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return;
    const int32_t fields[3] = {pixels ? width : 0, pixels ? height : 0, layout};
    std::fwrite(fields, sizeof fields, 1, f);
    for (int y = 0; pixels && y < height; ++y) std::fwrite(pixels + y * stride, 2, size_t(width), f);
    std::fclose(f);
    MoveFileExA(temporary.c_str(), name, MOVEFILE_REPLACE_EXISTING);
}

void DumpCompositionImage() {
    const VdHeader& header = g_screenImage.GetHeader();
    DumpPixels("composition.raw", g_screenImage.GetBuffer(), header.width, header.height, header.width,
               g_screenImage.GetLayout());
}

void DumpPresentedFrame() {
    SurfacePlaneLock lock(g_backSurface);
    const PixelPlane& plane = lock.plane();
    DumpPixels("frame.raw", plane.pixels, plane.width, plane.height, plane.stride, g_rgb565);
}

void CALLBACK ReportState(HWND, UINT, UINT_PTR, DWORD) {
    static int lastState = -1000;
    static int lastEditor = -1;
    static std::string lastWorld;
    if (g_gameState != lastState || g_editorMode != lastEditor) {
        lastState = g_gameState;
        lastEditor = g_editorMode;
        AppendLine("state.log", "state " + std::to_string(lastState) + " editor " + std::to_string(lastEditor) + "\n");
    }
    const std::string world = WorldLine();
    if (world != lastWorld) AppendLine("world.log", lastWorld = world);
    if (GetFileAttributesA("composition.req") != INVALID_FILE_ATTRIBUTES) {
        DumpCompositionImage();
        DeleteFileA("composition.req");
    }
    if (GetFileAttributesA("frame.req") != INVALID_FILE_ATTRIBUTES) {
        DumpPresentedFrame();
        DeleteFileA("frame.req");
    }
}

const UINT_PTR g_probeTimer = SetTimer(nullptr, 0, 15, ReportState);
}  // namespace
