// The game state and the flags shared by the frame tick and the main window.
#include "world/game_state.h"

int g_gameState = GS_WALK;
int g_directionKeys[4] = {0, 0, 0, 0};
uint8_t g_presentPending = 0;
int g_worldDirty = 0;
int g_activeMessageWindow = 0;
int g_clearScreenPending = 0;
uint8_t g_editorMode = 0;
int g_ticksEnabled = 0;
int g_debugMode = 0;
int g_debugStage = 0;
int g_recordFrames = 0;

void ClearDirectionKeys() {
    for (int& key : g_directionKeys) key = 0;
}

bool IsKnownGameState(int state) { return state >= GS_MENU && state <= GS_BATTLETEST; }

bool IsMessageWindowNumber(int n) { return n >= kFirstMessageWindow && n <= kLastMessageWindow; }
