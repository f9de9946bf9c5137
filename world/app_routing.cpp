// The main window's routing, the frame tick's choice and the walking keys, as pure decisions.
#include "world/app_routing.h"

#include "resources/zonewright/resource_ids.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"

// The range test depends on MWM_SETSTATE being numbered no higher than MWM_LOADMENU. A main-window
// number added outside that range must be listed here, or it will be routed by state like any
// other message.
bool IsMainWindowMessage(unsigned message) {
    return (message >= MWM_SETSTATE && message <= MWM_LOADMENU) || message == MWM_NEWGAME ||
           message == MWM_BATTLELIMIT;
}

namespace {
// In editor mode the editor procedure takes everything that would otherwise go to the walking
// procedure.
MessageTarget WalkingTarget(bool editorMode) { return editorMode ? MessageTarget::Editor : MessageTarget::Walking; }

// GS_WALK has no case of its own. It reaches the default together with any unknown state, so both
// go to the walking or editor procedure.
MessageTarget StateTarget(int gameState, bool editorMode) {
    switch (gameState) {
        case GS_MENU: return MessageTarget::MenuState;
        case GS_BATTLE: return MessageTarget::Battle;
        case GS_RESULT: return MessageTarget::ResultState;
        case GS_BATTLETEST: return MessageTarget::BattleTest;
        default: return WalkingTarget(editorMode);
    }
}
}  // namespace

// The order of the checks matters. Erase and close are answered before anything looks at the
// state, and their routes keep the default Walking target unused. The MWM_ messages are checked
// next, so they never route by state.
MainRoute RouteMainMessage(int gameState, unsigned message, bool editorMode) {
    MainRoute route;
    if (message == winmsg::kEraseBackground) {
        route.answerErase = true;
        return route;
    }
    if (message == winmsg::kClose) {
        route.closeWindow = true;
        return route;
    }
    if (IsMainWindowMessage(message)) {
        route.mainMessage = true;
        route.target = WalkingTarget(editorMode);
        return route;
    }
    route.target = StateTarget(gameState, editorMode);
    // Only GameWndProc closes down by itself. For example, WM_DESTROY in GS_MENU targets MenuState
    // with endProgram set, and in GS_WALK without editor mode it targets Walking with endProgram
    // clear. In editor mode with GS_WALK it targets Editor with endProgram set.
    route.endProgram = message == winmsg::kDestroy && route.target != MessageTarget::Walking;
    return route;
}

TickAction FrameTickAction(int gameState, bool editorMode) {
    // Editor mode is tested before the state, so it overrides every state, GS_BATTLETEST included.
    if (editorMode) return TickAction::InvalidateWindow;
    switch (gameState) {
        case GS_MENU: return TickAction::Menu;
        case GS_WALK: return TickAction::World;
        case GS_BATTLE: return TickAction::Battle;
        case GS_RESULT: return TickAction::Result;
        case GS_BATTLETEST: return TickAction::InvalidateTop;
        default: return TickAction::None;
    }
}

WorldTickAction WorldTickActionFor(int worldMode) {
    switch (worldMode) {
        case WMODE_SCRIPT: return WorldTickAction::RunScript;
        case WMODE_WALK: return WorldTickAction::PlayerControl;
        case WMODE_ANIM: return WorldTickAction::EndAnimWait;
        case WMODE_SCROLL: return WorldTickAction::EndScroll;
        case WMODE_FADEIN:
        case WMODE_FADEOUT:
        // Fade in, fade out and blend in share one action, because each only waits for its
        // transition to finish.
        case WMODE_BLENDIN: return WorldTickAction::EndTransition;
        case WMODE_WAITACTOR: return WorldTickAction::WaitActor;
        case WMODE_WAITNPCS: return WorldTickAction::WaitNpcs;
        case WMODE_WAITPLAYER: return WorldTickAction::WaitPlayer;
        default: return WorldTickAction::None;
    }
}

// Example: keys {0, 1, 0, 1} (down and up held) writes out {2, 4} and returns 2. out must have
// room for four entries.
int HeldDirectionSteps(const int keys[4], int out[4]) {
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (keys[i]) out[n++] = i + 1;
    return n;
}

namespace {
// Index into g_directionKeys of an arrow key: left, down, right, up; -1 for other keys.
int DirectionIndex(unsigned vk) {
    // The indices follow the left, down, right, up order of HeldDirectionSteps rather than the
    // order of the key codes, so index + 1 is the step written there.
    switch (vk) {
        case vkey::kLeft: return 0;
        case vkey::kDown: return 1;
        case vkey::kRight: return 2;
        case vkey::kUp: return 3;
        default: return -1;
    }
}

WalkKey DeveloperKeyDown(unsigned vk) {
    switch (vk) {
        case vkey::kF2: return WalkKey::SaveDialog;
        case vkey::kF3: return WalkKey::ToggleEditorMapFiles;
        case vkey::kF4: return WalkKey::BattleTester;
        case vkey::kF5: return WalkKey::ToggleEditorObjects;
        case vkey::kF6: return WalkKey::ToggleHpLoss;
        case vkey::kF8: return WalkKey::WeaponTable;
        case vkey::kF9: return WalkKey::CharacterTable;
        case vkey::kF11: return WalkKey::ToggleSnapWalkTarget;
        case vkey::kF12: return WalkKey::ToggleEncounters;
        default: return WalkKey::None;
    }
}

// Each letter is accepted both as its character and as the number beside it. O yields nothing
// while HP loss is on.
WalkKey DeveloperKeyUp(unsigned vk, bool hpLossEnabled) {
    switch (vk) {
        case 'O':
        case 111: return hpLossEnabled ? WalkKey::None : WalkKey::MaxOutParty;
        case 'M':
        case 109: return WalkKey::AddMoney;
        case 'E':
        case 101: return WalkKey::AddExpAndWeapons;
        case 'F':
        case 102: return WalkKey::RaiseStats;
        default: return WalkKey::None;
    }
}
}  // namespace

WalkKeyAction WalkKeyActionFor(unsigned vk, bool keyDown, bool debugMode, bool hpLossEnabled) {
    WalkKeyAction action;
    int direction = DirectionIndex(vk);
    // Arrow keys are decided first, on both press and release, whether or not debugMode is set.
    // Example: kUp released gives DirectionRelease with direction 3.
    if (direction >= 0) {
        action.key = keyDown ? WalkKey::DirectionPress : WalkKey::DirectionRelease;
        action.direction = direction;
        return action;
    }
    // Esc and Space act only on key down. Their key up in Debug mode reaches DeveloperKeyUp, which
    // returns None for them.
    if (keyDown && vk == vkey::kEscape) {
        action.key = WalkKey::OpenMenu;
    } else if (keyDown && vk == vkey::kSpace) {
        action.key = WalkKey::ActionKey;
    } else if (debugMode) {
        action.key = keyDown ? DeveloperKeyDown(vk) : DeveloperKeyUp(vk, hpLossEnabled);
    }
    return action;
}

// Any id other than 1000 to 1003, 0 included, ends the program.
MenuCommand MenuCommandFor(unsigned id) {
    switch (id) {
        case 1000: return MenuCommand::ItemWindow;
        case 1001: return MenuCommand::SaveWindow;
        case 1002: return MenuCommand::StatusWindow;
        case 1003: return MenuCommand::SystemWindow;
        default: return MenuCommand::EndProgram;
    }
}

int CursorForHotSpot(int code) {
    // Thresholds are tested from the highest down. For example, 15000 gives the chest cursor, and
    // 0 or a negative code gives the default.
    if (code >= 20000) return IDC_MAP_SPECIAL;
    if (code >= 10000) return IDC_MAP_CHEST;
    if (code >= 1) return IDC_MAP_EVENT;
    return IDC_MAP_DEFAULT;
}

int NewGameScript(int debugMode, int debugStage) {
    constexpr int kFirstStageScript = 241;
    // A start stage whose script lies outside the library starts at the first stage.
    if (!debugMode || debugStage < 0 || debugStage > kScriptCount - kFirstStageScript) return kFirstStageScript;
    return kFirstStageScript + debugStage;
}
