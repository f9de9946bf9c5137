// The Gr window classes of the toolkit: their registration and the controls GrButton,
// GrGrpButton, GrScrollBar and GrWindow.
#pragma once
#include <windows.h>

#include <cstdint>

#include "common/grcmctrl.h"
#include "common/grscroll.h"
#include "media/video.h"

inline constexpr char kGrButtonClass[] = "GrButton";
inline constexpr char kGrScrollBarClass[] = "GrScrollBar";
inline constexpr char kGrWindowClass[] = "GrWindow";
inline constexpr char kGrGrpButtonClass[] = "GrGrpButton";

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
// A GrButton child of parent with its own picture strip, at (x, y) of w x h; shown when visible.
HWND CreatePictureButton(HWND parent, const char* picture, int style, int x, int y, int w, int h, int id,
                         bool visible);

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

// GrGrpButton: an invisible window with up to ten hot rectangles that reports a press and
// release in the same one with WM_REGIONCLICK. Class style 0x0400.
bool RegisterGrGrpButton(HINSTANCE instance, int reserved);
void UnregisterGrGrpButton(HINSTANCE instance);
LRESULT CALLBACK GrGrpButtonWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

struct GrGrpButtonData {
    int32_t id = 0;
    int32_t pressed = -1;  // the region pressed while the group holds the capture
    int32_t count = 0;
    GrRect regions[kGrGrpButtonMaxRegions] = {};
};

// GrScrollBar: a skinned scroll bar of three GrButton children (back arrow, forward arrow,
// thumb) that answers the SBM_ messages and tells its parent with WM_VSCROLL or WM_HSCROLL.
// Class style 0x0400.
bool RegisterGrScrollBar(HINSTANCE instance, int reserved);
void UnregisterGrScrollBar(HINSTANCE instance);
LRESULT CALLBACK GrScrollBarWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

struct GrScrollBarData {
    uint8_t vertical = 1;
    GrScrollInfo info{};
    int32_t id = 0;
    HWND back = nullptr;     // button 1: up or left
    HWND forward = nullptr;  // button 2: down or right
    HWND thumb = nullptr;    // button 3
};

// GrWindow: a picture panel (the in-game menu) whose creation parameter is the picture's path;
// a click on one of its buttons goes to its parent as GRN_CLOSED and then WM_COMMAND. Class
// style CS_HREDRAW | CS_VREDRAW.
bool RegisterGrWindow(HINSTANCE instance, int reserved);
void UnregisterGrWindow(HINSTANCE instance);
LRESULT CALLBACK GrWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

struct GrWindowData {
    int32_t id = 0;
    VIDEO picture;
};
