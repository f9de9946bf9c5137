// GrGAMEENDWindow, the full-screen title screen: new game, continue and quit.
#pragma once
#include <windows.h>

#include <cstdint>

#include "media/video.h"

inline constexpr char kGrGAMEENDWindowClass[] = "GrGAMEENDWindow";

// The buttons.
constexpr int kTitleQuitId = 1000;
constexpr int kTitleContinueId = 1001;
constexpr int kTitleNewGameId = 1002;

// Registers the class (CS_HREDRAW | CS_VREDRAW); reserved is ignored.
bool RegisterGrGAMEENDWindow(HINSTANCE instance, int reserved);
void UnregisterGrGAMEENDWindow(HINSTANCE instance);
LRESULT CALLBACK GrGAMEENDWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

struct GrGAMEENDWindowData {
    int32_t id = 0;
    VIDEO background;  // "介面\進入遊戲.vd"
};
