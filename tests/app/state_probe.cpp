// Linked only into the test build zonewright_probe.exe: a thread timer, dispatched by the main
// loop like any other message, appends "state <g_gameState> editor <g_editorMode>" to
// "state.log" whenever either changes, and "cell <x> <y> view <x> <y> items <n> hp <h> foe <f>"
// (the player's cell, the view's origin, the number of things in the bag, the leader's HP and
// the first monster's) to "world.log" whenever that changes. The game's own code is
// unchanged.
#include <windows.h>

#include <cstdio>
#include <string>

#include "gameplay/encounters.h"
#include "gameplay/inventory.h"
#include "gameplay/party.h"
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
}

const UINT_PTR g_probeTimer = SetTimer(nullptr, 0, 15, ReportState);
}  // namespace
