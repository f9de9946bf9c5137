// GrSaveWindow, the eight-slot window that saves and loads games: each slot's date and time, the
// selected slot's thumbnail, and the save, load and exit buttons.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gameplay/save_slots.h"
#include "media/video.h"

inline constexpr char kGrSaveWindowClass[] = "GrSaveWindow";

// Messages to the window: save mode shows the save, load and exit buttons; load mode (from the
// title screen) the load and exit buttons, and its exit goes back to the title.
constexpr UINT GSM_SAVEMODE = 1031;
constexpr UINT GSM_LOADMODE = 1032;

// The buttons.
constexpr int kSaveButtonId = 1000;
constexpr int kLoadButtonId = 1001;
constexpr int kSaveExitId = 1002;

// Registers the class (CS_HREDRAW | CS_VREDRAW); reserved is ignored.
bool RegisterGrSaveWindow(HINSTANCE instance, int reserved);
void UnregisterGrSaveWindow(HINSTANCE instance);
LRESULT CALLBACK GrSaveWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

struct GrSaveWindowData {
    int32_t id = 0;
    VIDEO background;  // "介面\save-bk.vd"
    HWND save = nullptr, load = nullptr, exit = nullptr;
    uint8_t refresh = 1;  // read the slot list before the next paint
    uint8_t loadMode = 0;
    uint8_t slotExists[kSaveSlotCount] = {};  // the slot holds a game that loads
    char captions[kSaveSlotCount][kSaveCaptionSize] = {};
    int32_t selected = 0;
    char notice[kSaveCaptionSize] = {};  // what the last save did not write; empty after any other click
};
