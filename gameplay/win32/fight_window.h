// GrFightWindow, the battle's command bar: the selected member's portrait, HP and MP and
// ailments, the learned moves and the bag's battle items, the description of the selected move
// or item, and the buttons that give the member's orders to the parent (WM_FIGHT_ messages).
#pragma once
#include <windows.h>

#include <cstdint>

#include "gameplay/thing_texts.h"
#include "media/video.h"

inline constexpr char kGrFightWindowClass[] = "GrFightWindow";

// Registers the class (CS_HREDRAW | CS_VREDRAW); reserved is ignored.
bool RegisterGrFightWindow(HINSTANCE instance, int reserved);
void UnregisterGrFightWindow(HINSTANCE instance);
LRESULT CALLBACK GrFightWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The children besides the four order buttons (FightButton): the move list's page buttons and
// the two lists.
constexpr int kFightPageBackId = 1005;
constexpr int kFightPageForwardId = 1006;
constexpr int kFightMoveListId = 1007;
constexpr int kFightItemListId = 1008;

// The two lists of the command bar; null until it is created.
extern HWND g_spellListWnd;
extern HWND g_itemListWnd;

struct GrFightWindowData {
    int32_t id = 0;
    VIDEO background;               // the picture named by the creation parameter
    const VIDEO* portraits = nullptr;  // g_portraitSheet: 80 x 100 cells, 8 to a row
    int32_t slot = 0;               // the party slot shown
    int32_t itemListPos[2] = {};    // the item list's saved top and count
    ThingTextLines lines{};         // description of the selected move or item
};
