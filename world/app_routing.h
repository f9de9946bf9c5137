// What the main window, the frame tick and the walking procedure do with a message, a state or a
// key: pure decisions, kept apart from the Win32 shell that carries them out.
#pragma once

// The window-message numbers the decisions look at (the shell checks them against <windows.h>).
namespace winmsg {
constexpr unsigned kDestroy = 0x0002;
constexpr unsigned kClose = 0x0010;
constexpr unsigned kEraseBackground = 0x0014;
constexpr unsigned kKeyDown = 0x0100;
constexpr unsigned kKeyUp = 0x0101;
constexpr unsigned kTimer = 0x0113;
}  // namespace winmsg

// The virtual-key codes of the walking keys.
namespace vkey {
constexpr unsigned kEscape = 0x1B;
constexpr unsigned kSpace = 0x20;
constexpr unsigned kLeft = 0x25;
constexpr unsigned kUp = 0x26;
constexpr unsigned kRight = 0x27;
constexpr unsigned kDown = 0x28;
constexpr unsigned kF2 = 0x71;
constexpr unsigned kF3 = 0x72;
constexpr unsigned kF4 = 0x73;
constexpr unsigned kF5 = 0x74;
constexpr unsigned kF6 = 0x75;
constexpr unsigned kF8 = 0x77;
constexpr unsigned kF9 = 0x78;
constexpr unsigned kF11 = 0x7A;
constexpr unsigned kF12 = 0x7B;
}  // namespace vkey

// The procedure that receives a main-window message.
enum class MessageTarget {
    MenuState,    // MenuStateWndProc
    Battle,       // FightScene::OnMessage
    ResultState,  // ResultStateWndProc
    BattleTest,   // FightScene::OnTestMessage
    Editor,       // EditorWndProc
    Walking,      // GameWndProc
};

// How the main window treats one message.
struct MainRoute {
    bool answerErase = false;  // WM_ERASEBKGND: return 1, nothing is erased
    bool closeWindow = false;  // WM_CLOSE: destroy the main window, whatever the state
    bool mainMessage = false;  // one of the MWM_ messages: handle it, then pass it on to target
    bool endProgram = false;   // WM_DESTROY reaching a procedure other than GameWndProc: after
                               // it, close down and post WM_QUIT as GameWndProc would
    MessageTarget target = MessageTarget::Walking;
};

// The route of message in gameState, with or without editor mode. The MWM_ messages go on to the
// editor or the walking procedure in every state; every other message goes by state, a state
// outside 0-4 routing like GS_WALK.
[[nodiscard]] MainRoute RouteMainMessage(int gameState, unsigned message, bool editorMode);

// True for the main-window messages that the main window handles itself (2025-2031, 2033, 2034).
[[nodiscard]] bool IsMainWindowMessage(unsigned message);

// What one frame tick does.
enum class TickAction {
    InvalidateWindow,  // editor mode: invalidate the whole main window
    Menu,              // MenuTick
    World,             // WorldTick
    Battle,            // BattleTick
    Result,            // ResultTick
    InvalidateTop,     // GS_BATTLETEST: invalidate 0,0-640,360
    None,              // any other state
};
[[nodiscard]] TickAction FrameTickAction(int gameState, bool editorMode);

// What the walking tick does in a world mode.
enum class WorldTickAction {
    RunScript,      // run the interpreter, then release the direction keys
    PlayerControl,  // pending interaction, or paint and step the player
    EndAnimWait,    // paint, end the animation wait when done, present
    EndScroll,      // paint, end the scroll when done, present
    EndTransition,  // paint, end the fade or blend when done, present
    WaitActor,      // until the switched actor arrives: paint and present; then WMODE_SCRIPT
    WaitNpcs,       // until every watched path object has finished; then WMODE_SCRIPT
    WaitPlayer,     // until the player is idle; then WMODE_SCRIPT
    None,           // modes that are never set
};
[[nodiscard]] WorldTickAction WorldTickActionFor(int worldMode);

// The player's steps for the held arrow keys, in key order (left, down, right, up): writes
// direction index + 1 into out for each held key and returns how many were written.
int HeldDirectionSteps(const int keys[4], int out[4]);

// What a key does in the walking state.
enum class WalkKey {
    None,
    OpenMenu,          // Esc
    ActionKey,         // Space
    DirectionPress,    // an arrow key goes down: direction index in WalkKeyAction
    DirectionRelease,  // an arrow key goes up
    // Developer keys (Debug mode only).
    SaveDialog,             // F2
    ToggleEditorMapFiles,   // F3
    BattleTester,           // F4
    ToggleEditorObjects,    // F5
    ToggleHpLoss,           // F6
    WeaponTable,            // F8
    CharacterTable,         // F9
    ToggleSnapWalkTarget,   // F11
    ToggleEncounters,       // F12
    MaxOutParty,            // O or 111, key up, only while HP loss is off
    AddMoney,               // M or 109, key up
    AddExpAndWeapons,       // E or 101, key up
    RaiseStats,             // F or 102, key up
};
struct WalkKeyAction {
    WalkKey key = WalkKey::None;
    int direction = -1;  // index into g_directionKeys for the arrow keys
};
// The action of virtual key vk going down (keyDown) or up in the walking state. The developer
// keys act only when debugMode is set; O acts only while hpLossEnabled is 0.
[[nodiscard]] WalkKeyAction WalkKeyActionFor(unsigned vk, bool keyDown, bool debugMode, bool hpLossEnabled);

// What a WM_COMMAND id from the menu buttons opens in the walking state.
enum class MenuCommand { ItemWindow, SaveWindow, StatusWindow, SystemWindow, EndProgram };
[[nodiscard]] MenuCommand MenuCommandFor(unsigned id);

// The cursor resource for what the mouse points at on the map: 122 for 20000 and more, 108 for a
// treasure box (10000-19999), 106 for an event (1-9999), 107 otherwise.
[[nodiscard]] int CursorForHotSpot(int code);

// The script a new game starts with: 241, plus the start stage in Debug mode when that names a
// script of the library (stage 0 to 15); 241 for any other stage.
[[nodiscard]] int NewGameScript(int debugMode, int debugStage);
