// The frame tick that the main loop runs whenever the message queue is empty, and the tick of
// each game state.
#pragma once
#include <windows.h>

// One frame, by editor mode and game state.
void FrameTick(HWND mainWindow);
// GS_WALK: acts on the world mode (script, player control, waits, transitions).
void WorldTick();
// GS_MENU and GS_RESULT: restore the saved world screen and present.
void MenuTick();
void ResultTick();
// GS_BATTLE: one battle frame into the back surface, then present.
void BattleTick();
