// The messages between the battle, its command bar and its hot-spot windows.
#pragma once

// Sent by the command bar to the main window, which hands them to the battle: LOWORD of wParam is
// the button's id, HIWORD the move or item, lParam the button's window. The editor's attack
// dialog sends WM_FIGHT_CAST too, with LOWORD 0 and lParam 0.
enum FightMessage : unsigned {
    WM_FIGHT_CAST = 1025,       // HIWORD: the move's index in the character's list
    WM_FIGHT_USEITEM = 1026,    // HIWORD: the item index
    WM_FIGHT_ATTACK = 1027,
    WM_FIGHT_SETMEMBER = 1028,  // to the command bar: wParam the party slot to show
    WM_FIGHT_REST = 1031,
};

// The command bar's buttons (the LOWORD of its orders).
enum FightButton : int {
    FIGHT_BUTTON_ATTACK = 1000,
    FIGHT_BUTTON_ITEM = 1001,
    FIGHT_BUTTON_REST = 1002,
    FIGHT_BUTTON_CAST = 1003,
};

// The battle's hot-spot groups, the low word of the toolkit's WM_REGIONCLICK.
enum FightRegionGroup : int {
    FIGHT_REGION_MONSTERS = 1,
    FIGHT_REGION_PARTY = 2,
};

// Window messages the battle's procedures read (the Win32 values).
namespace fightmsg {
constexpr unsigned kPaint = 0x000F;
constexpr unsigned kKeyDown = 0x0100;
constexpr unsigned kTimer = 0x0113;
}  // namespace fightmsg
