// GrStatusWindow, the status screen: one party member's portrait, name, experience and limits,
// and "+" buttons that spend experience on level, HP cap, power and MP cap, with an undo.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gameplay/party.h"
#include "gameplay/status_points.h"
#include "media/video.h"

inline constexpr char kGrStatusWindowClass[] = "GrStatusWindow";

// Registers the class (CS_HREDRAW | CS_VREDRAW); reserved is ignored.
bool RegisterGrStatusWindow(HINSTANCE instance, int reserved);
void UnregisterGrStatusWindow(HINSTANCE instance);
LRESULT CALLBACK GrStatusWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The buttons: "+" level, HP cap, power and MP cap, then close keeping and close undoing.
constexpr int kStatusPlusFirstId = 1000;
constexpr int kStatusKeepId = 1005;
constexpr int kStatusUndoId = 1006;

struct GrStatusWindowData {
    int32_t id = 0;
    VIDEO background;        // "介面\STATUS.vd"
    int32_t member = 0;      // the party slot shown
    HWND plus[kStatusPointKinds] = {};
    // Points spent since the screen was last closed, per party slot, so that an undo gives each
    // member back his own.
    StatusUndo undo[kPartyCapacity];
    StatusHold hold;
};
