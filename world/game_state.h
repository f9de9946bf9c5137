// The game state that steers zonewright, the main-window messages and the flags that the frame
// tick and the main window share (the world modes are the world map's, world/map_world.h).
#pragma once
#include <cstdint>

// Game states (g_gameState).
enum GameState : int {
    GS_MENU = 0,        // title screen, in-game menu and its screens, message boxes, shops
    GS_WALK = 1,        // walking on the map (the editor when g_editorMode is set)
    GS_BATTLE = 2,      // battle
    GS_RESULT = 3,      // result lines after a battle or a treasure box
    GS_BATTLETEST = 4,  // battle tester; nothing enters it
};

// Messages the other subsystems send to the main window (2032 is not one of them).
enum MainWindowMessage : unsigned {
    MWM_SETSTATE = 2025,      // wParam: new state; lParam: battle kind for GS_BATTLE
    MWM_BATTLETEXT = 2026,    // battle over: show its result lines
    MWM_SHOWCOMMANDS = 2027,  // show the battle commands
    MWM_LEAVEBATTLE = 2028,   // back to walking (battle tester)
    MWM_CHESTTEXT = 2029,     // treasure-box result lines
    MWM_TITLE = 2030,         // back to the title screen
    MWM_LOADMENU = 2031,      // open the load window
    MWM_NEWGAME = 2033,       // start a new game
    MWM_BATTLELIMIT = 2034,   // battle over under the 20-round rule: walking, no result lines
};

// The first and last message-window numbers of g_userWindows.
constexpr int kFirstMessageWindow = 1;
constexpr int kLastMessageWindow = 7;

// The current game state; 1 until the title screen sets GS_MENU.
extern int g_gameState;
// Held arrow keys: [0] left, [1] down, [2] right, [3] up (1 held).
extern int g_directionKeys[4];
// The walking tick presents the frame when set, and clears it.
extern uint8_t g_presentPending;
// Set when the back surface holds a world frame that CaptureWorldScreen has not saved yet.
extern int g_worldDirty;
// Number (1-7) of the window in g_userWindows that receives the keys in GS_MENU and GS_RESULT;
// 0 when none.
extern int g_activeMessageWindow;
// The next paint in GS_MENU clears the composition image once.
extern int g_clearScreenPending;
// Editor mode: GS_WALK's messages go to the editor and the tick only invalidates the window.
extern uint8_t g_editorMode;
// Frame ticks run while nonzero: 0 until the start-up has finished.
extern int g_ticksEnabled;
// Registry value `Debug` (0 off): the developer keys, the editor and the start-stage offset.
extern int g_debugMode;
// Registry value `stage`, 0 unless Debug mode is on; a new game starts with script 241 + it.
extern int g_debugStage;
// The editor's frame recorder switch, 0 at start.
extern int g_recordFrames;

// Releases every held arrow key.
void ClearDirectionKeys();

// True for a game state that the frame tick and the routing know (GS_MENU to GS_BATTLETEST).
[[nodiscard]] bool IsKnownGameState(int state);

// True when n names one of the windows of g_userWindows (1 to 7).
[[nodiscard]] bool IsMessageWindowNumber(int n);
