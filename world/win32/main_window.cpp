// MainWndProc: the main-window messages that steer the game, and the routing of every other
// message to the procedure of the current state.
#include "world/win32/main_window.h"

#include <cstdio>

#include "gameplay/fight_scene.h"
#include "gameplay/game_data.h"
#include "gameplay/party.h"
#include "gameplay/win32/game_windows.h"
#include "media/error_log.h"
#include "media/present_screen.h"
#include "media/text.h"
#include "media/win32/display_present.h"
#include "world/app_globals.h"
#include "world/app_routing.h"
#include "world/app_tables.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/script_files.h"
#include "world/stage.h"
#include "world/win32/editor_window.h"
#include "world/win32/game_screens.h"
#include "world/win32/world_surface_ddraw.h"

// These checks tie the routing's message constants to the Windows values they stand for.
static_assert(winmsg::kDestroy == WM_DESTROY && winmsg::kClose == WM_CLOSE &&
                  winmsg::kEraseBackground == WM_ERASEBKGND && winmsg::kKeyDown == WM_KEYDOWN &&
                  winmsg::kKeyUp == WM_KEYUP && winmsg::kTimer == WM_TIMER,
              "message numbers of the routing");

// InitApplication sets this when it creates the window. Other code uses it as the owner and focus
// target.
HWND g_mainWnd = nullptr;
HINSTANCE g_instance = nullptr;

namespace {
// Paints the world into the back surface after marking it for a full redraw.
void RepaintWorld() {
    // SetDirty comes before painting so the whole world is redrawn, not only the changed parts.
    g_mapWorld.SetDirty();
    g_mapWorld.PaintFrame(BackWorldSurface(), 0);
}

// Goes back to walking when a result state has no line to show, so that it cannot wait for a
// GRN_CLOSED that never comes.
void ShowFirstResultLine(int window) {
    // When no line can be shown, the state falls back to walking and the active box is cleared.
    if (ShowNextResultLine(window)) return;
    g_gameState = GS_WALK;
    g_activeMessageWindow = 0;
}

void SetState(WPARAM wParam, LPARAM lParam) {
    int state = int(wParam);
    // An unknown number is logged and the state is left unchanged.
    if (!IsKnownGameState(state)) {
        LogErrorf("MWM_SETSTATE: unknown game state %d", state);
        return;
    }
    g_gameState = state;
    // For a battle, the world screen is captured before StartBattle gets the lParam. The keys and
    // screen image are left as they are. Every other state clears them and then captures.
    if (state == GS_BATTLE) {
        CaptureWorldScreen();
        g_fightScene.StartBattle(int(lParam));
        return;
    }
    ClearDirectionKeys();
    ClearScreenImage();
    CaptureWorldScreen();
}

// Battle windows are hidden and the state becomes GS_RESULT before the world is repainted and
// presented at once. Result lines start in box 1, and with none to show the state falls back to
// walking.
void ShowBattleResults(HWND window) {
    HideBattleWindows();
    g_gameState = GS_RESULT;
    RepaintWorld();
    PresentFrame(1);
    SetFocus(window);
    g_presentPending = 1;
    ShowFirstResultLine(1);
    SetFocus(window);
    ClearDirectionKeys();
    ClearScreenImage();
}

void ShowBattleCommands() {
    // The member is refreshed before the command window is shown and invalidated, so its first
    // paint has current data. Party gauge 0 is reset last.
    g_fightScene.RefreshMember();
    ShowWindow(g_fightWnd, SW_SHOW);
    ShowWindow(g_userWindows[4], SW_SHOW);
    ShowWindow(g_userWindows[5], SW_SHOW);
    InvalidateRect(g_fightWnd, nullptr, FALSE);
    ResetPartyGauge(0);
}

// The window is invalidated and a present is requested, so the repainted world appears on the next
// tick.
void LeaveBattle(HWND window) {
    HideBattleWindows();
    g_gameState = GS_WALK;
    RepaintWorld();
    InvalidateRect(window, nullptr, FALSE);
    g_presentPending = 1;
    ClearDirectionKeys();
}

void ShowChestResults() {
    ClearScreenImage();
    CaptureWorldScreen();
    g_gameState = GS_RESULT;
    // Chest results start in box 3. When there are no lines, the state goes back to walking.
    ShowFirstResultLine(3);
    ClearDirectionKeys();
}

void ReturnToTitle(HWND window) {
    HideBattleWindows();
    SetFocus(window);
    ClearScreenImage();
    ShowTitleScreen();
}

// A first stage that cannot be entered (its archive missing or refused, a script file of it not
// there) has no game to start: the player is told so (Debug mode plays the stage's files where
// they lie and never extracts its archive) and is back at the title.
void TellStageRefused(HWND window, const StageVerdict& verdict) {
    char text[400];
    // An empty stageFile means the stage archive could not be read. Otherwise the missing script
    // file is named, and the Debug-mode hint is added only while g_debugMode is set.
    if (verdict.stageFile.empty())
        std::snprintf(text, sizeof text, "%s.bin 無法讀取，無法進入此關卡。", g_mapFolder);
    else
        std::snprintf(text, sizeof text, "找不到劇本檔 %s。%s%s%s", verdict.stageFile.c_str(),
                      g_debugMode ? "\n除錯模式不會解開 " : "", g_debugMode ? g_mapFolder : "",
                      g_debugMode ? ".bin，請先將它解開到遊戲目錄。" : "");
    MessageBoxA(window, text, "Error", MB_OK);
}

void StartNewGame(HWND window) {
    // Tables, world, placed actors, game data and actors are all reset before the stage is
    // entered, so no state from a previous game remains.
    ReadGameTables(false);
    g_mapWorld.Reset();
    g_mapWorld.ClearPlacedActors();
    ResetGameData();
    g_mapWorld.ResetActors(0);
    const StageVerdict entered = EnterStage("var.cod", "s1cod.lib", "stage1.msg");
    if (!entered.enterable) {
        TellStageRefused(window, entered);
        ReturnToTitle(window);
        return;
    }
    // The script is selected and script mode set only after the stage was entered, so the next
    // WorldTick runs the new-game script.
    SelectScript(NewGameScript(g_debugMode, g_debugStage));
    g_mapWorld.SetWorldMode(WMODE_SCRIPT);
}

// Unlike LeaveBattle, this presents at once and clears the active box and screen image, but it
// leaves the direction keys as they are.
void EndBattleByRoundLimit(HWND window) {
    HideBattleWindows();
    RepaintWorld();
    PresentFrame(1);
    SetFocus(window);
    g_gameState = GS_WALK;
    g_activeMessageWindow = 0;
    ClearScreenImage();
}

// Messages that match no case pass through unchanged. MainWndProc still sends every message on to
// its target afterwards.
void HandleMainWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case MWM_SETSTATE: SetState(wParam, lParam); break;
        case MWM_BATTLETEXT: ShowBattleResults(window); break;
        case MWM_SHOWCOMMANDS: ShowBattleCommands(); break;
        case MWM_LEAVEBATTLE: LeaveBattle(window); break;
        case MWM_CHESTTEXT: ShowChestResults(); break;
        case MWM_TITLE: ReturnToTitle(window); break;
        case MWM_LOADMENU: OpenSaveWindow(1); break;
        case MWM_NEWGAME: StartNewGame(window); break;
        case MWM_BATTLELIMIT: EndBattleByRoundLimit(window); break;
        default: break;
    }
}

LRESULT CallTarget(MessageTarget target, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (target) {
        case MessageTarget::MenuState: return MenuStateWndProc(window, message, wParam, lParam);
        case MessageTarget::Battle: return g_fightScene.OnMessage(window, message, wParam, lParam);
        case MessageTarget::ResultState: return ResultStateWndProc(window, message, wParam, lParam);
        case MessageTarget::BattleTest: return g_fightScene.OnTestMessage(window, message, wParam, lParam);
        case MessageTarget::Editor: return EditorWndProc(window, message, wParam, lParam);
        case MessageTarget::Walking: break;
    }
    return GameWndProc(window, message, wParam, lParam);
}
}  // namespace

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The route is chosen from the current state, the message and the editor mode before anything
    // runs.
    MainRoute route = RouteMainMessage(g_gameState, message, g_editorMode != 0);
    // Answering 1 tells Windows the background is erased, so the class's black brush never paints
    // over the frame.
    if (route.answerErase) return 1;
    if (route.closeWindow) {
        DestroyWindow(window);
        return 0;
    }
    // A main-window message changes the state first and is then still passed to the target
    // procedure.
    if (route.mainMessage) HandleMainWindowMessage(window, message, wParam, lParam);
    LRESULT result = CallTarget(route.target, window, message, wParam, lParam);
    // The program is closed down only after the target has handled the message.
    if (route.endProgram) CloseDownGame(window);
    return result;
}

// The walking sound is closed and timer 1 is killed first. The fonts and script files are closed
// next. Posting WM_QUIT last makes RunMainLoop return 0.
void CloseDownGame(HWND window) {
    g_mapWorld.CloseWalkSound();
    KillTimer(window, 1);
    CloseFonts();
    CloseScriptFiles();
    PostQuitMessage(0);
}
