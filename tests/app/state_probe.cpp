// Linked only into the test build zonewright_probe.exe: a thread timer, dispatched by the main
// loop like any other message, appends "state <g_gameState> editor <g_editorMode>" to
// "state.log" whenever either changes. The game's own code is unchanged.
#include <windows.h>

#include <cstdio>

#include "world/game_state.h"

namespace {
void CALLBACK ReportState(HWND, UINT, UINT_PTR, DWORD) {
    static int lastState = -1000;
    static int lastEditor = -1;
    if (g_gameState == lastState && g_editorMode == lastEditor) return;
    lastState = g_gameState;
    lastEditor = g_editorMode;
    FILE* f = std::fopen("state.log", "ab");
    if (!f) return;
    std::fprintf(f, "state %d editor %d\n", lastState, lastEditor);
    std::fclose(f);
}

const UINT_PTR g_probeTimer = SetTimer(nullptr, 0, 15, ReportState);
}  // namespace
