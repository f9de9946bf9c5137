// The Gr window classes of the toolkit: their registration and the push button GrButton.
#pragma once
#include <windows.h>

#include <cstdint>

#include "common/grcmctrl.h"
#include "media/video.h"

inline constexpr char kGrButtonClass[] = "GrButton";

// Registers the toolkit's Gr classes in their fixed order; reserved is passed on to each class's
// registration, which ignores it. Called once before the main window is created. Returns false
// when a class could not be registered (the classes before it stay registered).
bool RegisterGrClasses(HINSTANCE instance, int reserved);
// Unregisters the Gr classes in the reverse order.
void UnregisterGrClasses(HINSTANCE instance);

// GrButton's own registration (class style 0x0400) and window procedure.
bool RegisterGrButton(HINSTANCE instance, int reserved);
void UnregisterGrButton(HINSTANCE instance);
LRESULT CALLBACK GrButtonWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The state object of a GrButton.
struct GrButtonData {
    int32_t id = 0;           // the child id; notifications carry its low 16 bits
    uint8_t visualFrame = kGrButtonNormal;
    GrButtonLayout layout{};  // hover frame, blit mode and frame size, from the style
    UINT_PTR timer = 0;       // the repeat timer
    int32_t lastMouseX = 0;   // last pointer position seen while holding the capture
    int32_t lastMouseY = 0;
    VIDEO image;              // the picture strip, frames side by side from the left
};
