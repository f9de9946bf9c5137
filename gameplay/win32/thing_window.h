// GrThingWindow, the item screen: one party member with his equipment, learned moves and values
// beside the item bag or the weapon grid; things are dragged onto the member to be used or
// equipped, moved in the grid, taken off the figure, and thrown away left of the screen.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gameplay/thing_screen.h"
#include "media/video.h"

inline constexpr char kGrThingWindowClass[] = "GrThingWindow";

// Registers the class (CS_HREDRAW | CS_VREDRAW); reserved is ignored.
bool RegisterGrThingWindow(HINSTANCE instance, int reserved);
void UnregisterGrThingWindow(HINSTANCE instance);
LRESULT CALLBACK GrThingWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The buttons: close, the item page and the weapon page.
constexpr int kThingCloseId = 1000;
constexpr int kThingItemPageId = 1001;
constexpr int kThingWeaponPageId = 1002;

struct GrThingWindowData {
    int32_t id = 0;
    VIDEO leaderBackground;  // "介面\thingak.vd", while party slot 0 is shown
    VIDEO memberBackground;  // "介面\thingbk.vd", any other slot
    VIDEO itemIcons, weaponIcons, moveIcons;
    VIDEO dragImage;         // 60 x 60
    ThingScreenState screen;
    int32_t pointerX = 0, pointerY = 0;  // the pointer while dragging
};
