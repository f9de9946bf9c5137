// GameWndProc, the walking state's procedure: the player's keys, the mouse on the map, the menu
// buttons and the developer keys of Debug mode.
#include <windows.h>

#include "base/interval_clock.h"
#include "editor/win32/fight_test_dialog.h"
#include "editor/win32/map_file_dialog.h"
#include "editor/win32/map_object_panel.h"
#include "editor/win32/save_dialog.h"
#include "editor/win32/table_dialogs.h"
#include "gameplay/battle_rules.h"
#include "gameplay/inventory.h"
#include "gameplay/name_lookups.h"
#include "gameplay/party_stats.h"
#include "gameplay/rewards.h"
#include "media/win32/display_present.h"
#include "resources/zonewright/resource_ids.h"
#include "world/app_routing.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/win32/data_start.h"
#include "world/win32/game_screens.h"
#include "world/win32/main_window.h"

namespace {
// The weapons that developer key E adds, one of each that the weapon table holds.
const char* const kDeveloperWeapons[] = {
    "鴛鴦臂", "鋼鐶", "金鎖鍊", "玉雕手環", "涅盤手環", "天罡護腕", "佛戰護腕", "避邪護腕", "雙飛燕", "凌波鞋", "步雲靴",
};

// Any non-zero value becomes 0 and 0 becomes 1, e.g. 5 gives 0.
void Toggle(int& flag) { flag = !flag; }

// onEnter runs only on the switch into editor mode; leaving it just repaints. The window is
// invalidated either way so the new mode is drawn.
void ToggleEditorMode(HWND window, void (*onEnter)(HWND)) {
    g_editorMode = !g_editorMode;
    if (g_editorMode) onEnter(window);
    InvalidateRect(window, nullptr, FALSE);
}

void EnterEditorWithMapFiles(HWND window) { OpenMapFileDialog(g_instance, window); }

void EnterEditorWithObjects(HWND window) {
    OpenMapObjectPanel(g_instance, window);
    // Every NPC is made visible once the object panel is open.
    g_mapWorld.ShowAllNpcs();
}

// Adds 100 experience, then one of each listed weapon; a name FindWeaponByName does not find (a
// negative result) is skipped.
void AddExpAndWeapons() {
    AddPartyExp(100);
    for (const char* name : kDeveloperWeapons) {
        int weapon = FindWeaponByName(name);
        if (weapon >= 0) AddWeapon(weapon);
    }
}

void OnKey(HWND window, unsigned vk, bool keyDown) {
    // WalkKeyActionFor chooses the action from the key, whether it went down or up, Debug mode and
    // the HP-loss flag; this switch only carries it out. A direction is held in g_directionKeys
    // from its press (1) until its release (0).
    WalkKeyAction action = WalkKeyActionFor(vk, keyDown, g_debugMode != 0, g_hpLossEnabled != 0);
    switch (action.key) {
        case WalkKey::None: break;
        case WalkKey::OpenMenu: OpenGameMenu(); break;
        case WalkKey::ActionKey: g_mapWorld.OnActionKey(int(vk)); break;
        case WalkKey::DirectionPress: g_directionKeys[action.direction] = 1; break;
        case WalkKey::DirectionRelease: g_directionKeys[action.direction] = 0; break;
        case WalkKey::SaveDialog:
            // The thumbnail is taken before the save dialog opens.
            MakeSaveThumbnail();
            OpenSaveDialog(g_instance, window);
            break;
        case WalkKey::ToggleEditorMapFiles: ToggleEditorMode(window, EnterEditorWithMapFiles); break;
        case WalkKey::BattleTester: OpenFightTestDialog(g_instance, window); break;
        case WalkKey::ToggleEditorObjects: ToggleEditorMode(window, EnterEditorWithObjects); break;
        case WalkKey::ToggleHpLoss: Toggle(g_hpLossEnabled); break;
        case WalkKey::WeaponTable: OpenWeaponDialog(g_instance, window); break;
        case WalkKey::CharacterTable: OpenCharacterDialog(g_instance, window); break;
        case WalkKey::ToggleSnapWalkTarget: Toggle(g_snapWalkTarget); break;
        case WalkKey::ToggleEncounters: Toggle(g_encountersOn); break;
        case WalkKey::MaxOutParty: MaxOutParty(); break;
        case WalkKey::AddMoney: AddMoneyUnclamped(100); break;
        case WalkKey::AddExpAndWeapons: AddExpAndWeapons(); break;
        case WalkKey::RaiseStats: RaisePartyStats(); break;
    }
}

void OnMenuCommand(HWND window, unsigned id) {
    switch (MenuCommandFor(id)) {
        case MenuCommand::ItemWindow: OpenItemWindow(); break;
        case MenuCommand::SaveWindow: OpenSaveWindow(0); break;
        case MenuCommand::StatusWindow: OpenStatusWindow(); break;
        case MenuCommand::SystemWindow: OpenSystemWindow(); break;
        // WM_DESTROY is sent to this window, so it comes back through GameWndProc and reaches
        // CloseDownGame.
        case MenuCommand::EndProgram: SendMessageA(window, WM_DESTROY, 0, 0); break;
    }
}

// The pointer position, taken as client coordinates of the 640 x 480 popup at the screen's corner.
POINT PointerPosition() {
    // Starts at (0, 0) so that a failed GetCursorPos yields the origin.
    POINT p{0, 0};
    GetCursorPos(&p);
    return p;
}

void OnMapClick() {
    // Clicks count only in the walk mode of the map.
    if (g_mapWorld.GetWorldMode() != WMODE_WALK) return;
    POINT p = PointerPosition();
    int kind = 0, index = 0;
    // An object under the pointer becomes the pending event by its kind and index; a click on
    // empty ground walks there instead.
    if (g_mapWorld.HitTestObject(p.x, p.y, &kind, &index))
        g_mapWorld.SetPendingEvent(kind, index);
    else
        g_mapWorld.WalkToPoint(p.x, p.y);
}

void UpdateMapCursor() {
    int id = CursorForHotSpot(g_mapWorld.HotSpotAtCursor());
    HCURSOR cursor = MapCursor(id);
    // The default cursor is not set again when it is already showing; any other cursor is set on
    // every move.
    if (id == IDC_MAP_DEFAULT && GetCursor() == cursor) return;
    SetCursor(cursor);
}
}  // namespace

LRESULT GameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            // With ticks disabled the paint is only validated and nothing is presented.
            if (g_ticksEnabled) PresentFrame(0);
            EndPaint(window, &paint);
            break;
        }
        // The counter wraps at 10000: 9999 becomes 0.
        case WM_TIMER: g_tickCount = (g_tickCount + 1) % 10000; break;
        case WM_DESTROY: CloseDownGame(window); break;
        // The low word of wParam holds the menu item's id.
        case WM_COMMAND: OnMenuCommand(window, LOWORD(wParam)); break;
        case WM_KEYDOWN: OnKey(window, unsigned(wParam), true); break;
        case WM_KEYUP: OnKey(window, unsigned(wParam), false); break;
        case WM_LBUTTONUP: OnMapClick(); break;
        case WM_MOUSEMOVE: UpdateMapCursor(); break;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
