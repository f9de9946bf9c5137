// GrSystemWindow, the system screen: the sound-effect and music switches, each shown as on or
// off, and the way back to the title screen.
#pragma once
#include <windows.h>

#include <cstdint>

#include "media/video.h"

inline constexpr char kGrSystemWindowClass[] = "GrSystemWindow";

// The buttons.
constexpr int kSystemSoundId = 1000;
constexpr int kSystemMusicId = 1001;
constexpr int kSystemExitId = 1002;

// Registers the class (CS_HREDRAW | CS_VREDRAW); reserved is ignored.
bool RegisterGrSystemWindow(HINSTANCE instance, int reserved);
void UnregisterGrSystemWindow(HINSTANCE instance);
LRESULT CALLBACK GrSystemWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

struct GrSystemWindowData {
    int32_t id = 0;
    VIDEO background;  // "介面\系統底圖.vd"
    VIDEO on;          // "介面\開.vd"
    VIDEO off;         // "介面\關.vd"
};
