// The main window's procedures on a real window: result lines through real message-box
// windows, the menu state's keys, the walking state's timer, keys and commands, the developer
// keys, and the main loop's ticks.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/interval_clock.h"
#include "common/grcmctrl.h"
#include "common/mesgbox.h"
#include "gameplay/battle_rules.h"
#include "gameplay/fight_scene.h"
#include "gameplay/rewards.h"
#include "gameplay/win32/battle_shell_win32.h"
#include "gameplay/win32/game_windows.h"
#include "media/video_display.h"
#include "tests/support/stage_files.h"
#include "tests/support/test_files.h"
#include "tools/formats/zip_writer.h"
#include "world/app_globals.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/script_files.h"
#include "world/win32/app_start.h"
#include "world/win32/frame_tick.h"
#include "world/win32/main_window.h"

namespace {
// What a stand-in message box received.
struct BoxLog {
    std::vector<std::string> texts;     // WM_MSGBOX_SETTEXT 0
    std::vector<std::string> portraits; // WM_MSGBOX_SETPORTRAIT
    std::vector<WPARAM> keys;           // WM_KEYDOWN
};
// Indexed by the child's control ID, 1 to 7, the same slots as g_userWindows; slot 0 stays unused.
BoxLog g_boxLogs[8];

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int n = int(GetWindowLongPtrA(window, GWLP_ID));
    if (n >= 1 && n <= 7) {
        if (message == WM_MSGBOX_SETTEXT && wParam == 0) g_boxLogs[n].texts.push_back(reinterpret_cast<const char*>(lParam));
        if (message == WM_MSGBOX_SETPORTRAIT) g_boxLogs[n].portraits.push_back(reinterpret_cast<const char*>(lParam));
        if (message == WM_KEYDOWN) g_boxLogs[n].keys.push_back(wParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The count and index are reset before filling, so an empty list leaves no lines. lstrcpynA with
// 80 cuts each line to 79 characters plus a terminator, and callers keep the list within the
// table's rows.
void SetResultLines(std::initializer_list<const char*> lines) {
    g_resultLineCount = 0;
    g_resultLineIndex = 0;
    for (const char* line : lines) lstrcpynA(g_resultLines[g_resultLineCount++], line, 80);
}

// PM_REMOVE takes the WM_QUIT away as it checks, so a quit posted here cannot end a later test's
// RunMainLoop.
bool QuitPosted() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

class MainWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        g_fightScene.SetShell(&GameBattleShell());  // as the start-up does
        WNDCLASSA wc{};
        wc.lpfnWndProc = MainWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "MainWindowTest";
        RegisterClassA(&wc);
        WNDCLASSA box{};
        box.lpfnWndProc = BoxProc;
        box.hInstance = wc.hInstance;
        box.lpszClassName = "MessageBoxStandIn";
        RegisterClassA(&box);
    }

    void SetUp() override {
        window_ = CreateWindowA("MainWindowTest", "t", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        // Code that sends to or posts to g_mainWnd reaches this test window.
        g_mainWnd = window_;
        for (int n = 1; n <= 7; ++n) {
            g_boxLogs[n] = BoxLog();
            g_userWindows[n] = CreateWindowA("MessageBoxStandIn", "", WS_CHILD, 100, 150, 168, 96, window_,
                                             HMENU(INT_PTR(n)), GetModuleHandleA(nullptr), nullptr);
        }
        // The procedure reads these shared globals, so every test starts the same way: walking,
        // outside editor and debug modes, with no active box, no pending clear, ticks off, no held
        // directions and no result lines.
        g_gameState = GS_WALK;
        g_editorMode = 0;
        g_debugMode = 0;
        g_activeMessageWindow = 0;
        g_clearScreenPending = 0;
        g_ticksEnabled = 0;
        ClearDirectionKeys();
        SetResultLines({});
    }

    void TearDown() override {
        for (int n = 1; n <= 7; ++n) {
            DestroyWindow(g_userWindows[n]);
            g_userWindows[n] = nullptr;
        }
        // Destroying the main window ends the program in every state: take its WM_QUIT away.
        DestroyWindow(window_);
        QuitPosted();
    }

    // SendMessageA is synchronous, so the procedure's effects can be checked right after each
    // call.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(window_, message, wParam, lParam);
    }

    HWND window_ = nullptr;
};
}  // namespace

TEST_F(MainWindow, BattleResultLinesShowOneByOneThenReturnToWalking) {
    SetResultLines({"獲得經驗100", "獲得金錢50", "升級"});
    // The battle text enters GS_RESULT, makes box 1 active and sends it the first line with an
    // empty portrait.
    Send(MWM_BATTLETEXT);
    EXPECT_EQ(g_gameState, GS_RESULT);
    EXPECT_EQ(g_activeMessageWindow, 1);
    // The main window is a WS_POPUP without WS_VISIBLE, so IsWindowVisible stays false for a shown
    // child; the WS_VISIBLE style bit is checked as well.
    EXPECT_TRUE(IsWindowVisible(g_userWindows[1]) || GetWindowLongA(g_userWindows[1], GWL_STYLE) & WS_VISIBLE);
    ASSERT_EQ(g_boxLogs[1].texts, std::vector<std::string>{"獲得經驗100"});
    EXPECT_EQ(g_boxLogs[1].portraits, std::vector<std::string>{""});

    // Each GRN_CLOSED moves to the next line. After two closes the third line is showing and the
    // state is still GS_RESULT; the third close finds no lines left and returns to walking without
    // sending more text.
    Send(GRN_CLOSED);
    Send(GRN_CLOSED);
    EXPECT_EQ(g_gameState, GS_RESULT);
    EXPECT_EQ(g_boxLogs[1].texts, (std::vector<std::string>{"獲得經驗100", "獲得金錢50", "升級"}));
    Send(GRN_CLOSED);
    EXPECT_EQ(g_gameState, GS_WALK);
    EXPECT_EQ(g_boxLogs[1].texts.size(), 3u);
}

TEST_F(MainWindow, ChestResultLinesGoToMessageBoxThree) {
    SetResultLines({"獲得物品"});
    Send(MWM_CHESTTEXT);
    EXPECT_EQ(g_gameState, GS_RESULT);
    EXPECT_EQ(g_activeMessageWindow, 3);
    // Chest lines go to box 3, and box 1 is left untouched.
    EXPECT_EQ(g_boxLogs[3].texts, std::vector<std::string>{"獲得物品"});
    EXPECT_TRUE(g_boxLogs[1].texts.empty());
    Send(GRN_CLOSED);
    EXPECT_EQ(g_gameState, GS_WALK);
}

TEST_F(MainWindow, NoResultLinesReturnToWalkingAtOnce) {
    for (UINT message : {UINT(MWM_BATTLETEXT), UINT(MWM_CHESTTEXT)}) {
        // The state and the active box start at other values, so the test shows that the zero-line
        // path resets both.
        g_gameState = GS_BATTLE;
        g_activeMessageWindow = 2;
        Send(message);
        EXPECT_EQ(g_gameState, GS_WALK) << message;
        EXPECT_EQ(g_activeMessageWindow, 0) << message;
    }
    for (int n = 1; n <= 7; ++n) EXPECT_TRUE(g_boxLogs[n].texts.empty());
}

TEST_F(MainWindow, ResultCountBeyondTheTableIsCappedAtFifteenLines) {
    SetResultLines({"a"});
    g_resultLineCount = 1000;
    for (int i = 1; i < 15; ++i) lstrcpyA(g_resultLines[i], "x");
    Send(MWM_BATTLETEXT);
    // The bound of 30 ends the loop even if the state never leaves GS_RESULT.
    for (int i = 0; i < 30 && g_gameState == GS_RESULT; ++i) Send(GRN_CLOSED);
    EXPECT_EQ(g_gameState, GS_WALK);
    EXPECT_EQ(g_boxLogs[1].texts.size(), 15u);
}

TEST_F(MainWindow, SetStateTakesKnownStatesAndClearsHeldKeys) {
    g_directionKeys[1] = 1;
    // Besides changing the state, MWM_SETSTATE releases held direction keys, so slot 1 goes back
    // to 0.
    Send(MWM_SETSTATE, GS_MENU);
    EXPECT_EQ(g_gameState, GS_MENU);
    EXPECT_EQ(g_directionKeys[1], 0);
    // 5, 9 and -1 are rejected, and the state stays GS_MENU.
    for (int bad : {5, 9, -1}) {
        Send(MWM_SETSTATE, WPARAM(bad));
        EXPECT_EQ(g_gameState, GS_MENU) << bad;
    }
    // A nonzero lParam does not stop a known state from being taken.
    Send(MWM_SETSTATE, GS_BATTLE, 1);
    EXPECT_EQ(g_gameState, GS_BATTLE);
}

TEST_F(MainWindow, MenuStateSendsKeysToTheActiveMessageWindowOnly) {
    g_gameState = GS_MENU;
    g_activeMessageWindow = 2;
    // In GS_MENU a key goes only to g_userWindows[g_activeMessageWindow].
    Send(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(g_boxLogs[2].keys, std::vector<WPARAM>{VK_SPACE});
    // 0, 8, -3 and 1000 lie outside 1..7, so these keys are dropped rather than used as indexes;
    // the check below expects one key in box 2 and none elsewhere.
    for (int outside : {0, 8, -3, 1000}) {
        g_activeMessageWindow = outside;
        Send(WM_KEYDOWN, VK_RETURN);
    }
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(g_boxLogs[n].keys.size(), n == 2 ? 1u : 0u) << n;

    g_activeMessageWindow = 2;
    g_clearScreenPending = 1;
    // In the menu state, closing the box returns to walking and clears both the active box and the
    // pending clear.
    Send(GRN_CLOSED);
    EXPECT_EQ(g_gameState, GS_WALK);
    EXPECT_EQ(g_activeMessageWindow, 0);
    EXPECT_EQ(g_clearScreenPending, 0);
}

TEST_F(MainWindow, TimerCountsOnlyInTheWalkingStateAndWrapsAt10000) {
    // From 9998, two ticks reach 10000, which wraps to 0; a third tick gives 1. In GS_MENU the
    // count does not move.
    g_tickCount = 9998;
    Send(WM_TIMER, 1);
    Send(WM_TIMER, 1);
    EXPECT_EQ(g_tickCount, 0);
    Send(WM_TIMER, 1);
    EXPECT_EQ(g_tickCount, 1);
    g_gameState = GS_MENU;
    Send(WM_TIMER, 1);
    EXPECT_EQ(g_tickCount, 1);
}

TEST_F(MainWindow, ArrowKeysHoldDirectionsInWalkingButNotInEditorMode) {
    Send(WM_KEYDOWN, VK_LEFT);
    Send(WM_KEYDOWN, VK_UP);
    // Going by these checks, left holds slot 0, up slot 3 and right slot 2, and a key-up releases
    // only its own slot.
    EXPECT_EQ(g_directionKeys[0], 1);
    EXPECT_EQ(g_directionKeys[3], 1);
    Send(WM_KEYUP, VK_LEFT);
    EXPECT_EQ(g_directionKeys[0], 0);
    EXPECT_EQ(g_directionKeys[3], 1);
    ClearDirectionKeys();
    g_editorMode = 1;
    Send(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(g_directionKeys[2], 0);
}

TEST_F(MainWindow, DeveloperSwitchesToggleOnlyInDebugMode) {
    struct Switch {
        WPARAM key;
        int* flag;
    } switches[] = {{VK_F6, &g_hpLossEnabled}, {VK_F11, &g_snapWalkTarget}, {VK_F12, &g_encountersOn}};
    // Each key toggles its flag only while g_debugMode is set. Pressing it twice restores the
    // starting value, so the flags are left as they were found.
    for (const Switch& s : switches) {
        int before = *s.flag;
        g_debugMode = 0;
        Send(WM_KEYDOWN, s.key);
        EXPECT_EQ(*s.flag, before) << s.key;
        g_debugMode = 1;
        Send(WM_KEYDOWN, s.key);
        EXPECT_EQ(*s.flag, !before) << s.key;
        Send(WM_KEYDOWN, s.key);
        EXPECT_EQ(*s.flag, before) << s.key;
    }
    g_debugMode = 1;
    // F5 in debug mode switches editor mode on.
    Send(WM_KEYDOWN, VK_F5);
    EXPECT_EQ(g_editorMode, 1);
}

TEST_F(MainWindow, UnknownMenuCommandEndsTheProgram) {
    // Command 1002 opens the status screen without posting a quit, while the unknown 4711 posts
    // one; QuitPosted detects it and removes it.
    Send(WM_COMMAND, MAKEWPARAM(1002, 0));
    EXPECT_EQ(g_gameState, GS_MENU);  // the status screen opened
    EXPECT_FALSE(QuitPosted());
    g_gameState = GS_WALK;
    Send(WM_COMMAND, MAKEWPARAM(4711, 0));
    EXPECT_TRUE(QuitPosted());
}

TEST_F(MainWindow, EraseBackgroundIsAnsweredInEveryState) {
    for (int state = 0; state <= 4; ++state) {
        g_gameState = state;
        // A return of 1 tells Windows the background has been erased, and this holds in every
        // state from 0 to 4.
        EXPECT_EQ(Send(WM_ERASEBKGND, 0), 1) << state;
    }
}

namespace {
// CountTick increments g_ticks before comparing, so from 0 the first comparison is against 1; a
// g_quitAfterTicks of 0 therefore never matches, and CountTick never quits by itself.
int g_ticks = 0;
int g_quitAfterTicks = 0;
void CountTick(HWND) {
    if (++g_ticks == g_quitAfterTicks) PostQuitMessage(5);
}
}  // namespace

TEST(MainLoop, ReturnsTheQuitCodeAtOnceWithoutATick) {
    g_ticks = 0;
    g_quitAfterTicks = 0;
    g_ticksEnabled = 1;
    // A quit already in the queue ends the loop before any tick runs, and its code 7 becomes the
    // return value.
    PostQuitMessage(7);
    EXPECT_EQ(RunMainLoop(nullptr, CountTick), 7);
    EXPECT_EQ(g_ticks, 0);
    g_ticksEnabled = 0;
}

TEST(MainLoop, TicksWhenTheQueueIsEmptyAndTicksAreEnabled) {
    g_ticks = 0;
    // Ticks run while the queue is empty, and the third tick posts quit code 5, so exactly 3 ticks
    // run.
    g_quitAfterTicks = 3;
    g_ticksEnabled = 1;
    EXPECT_EQ(RunMainLoop(nullptr, CountTick), 5);
    EXPECT_EQ(g_ticks, 3);
    g_ticksEnabled = 0;
}

namespace {
// Indexed by g_ticks, which the test resets to 0; the sixth tick posts the quit, so indexes stay
// within 0 to 5.
LARGE_INTEGER g_tickTimes[6];
void TimedTick(HWND) {
    QueryPerformanceCounter(&g_tickTimes[g_ticks]);
    if (++g_ticks == 6) PostQuitMessage(6);
}
}  // namespace

TEST(MainLoop, InAWindowTicksComeNoCloserThanTheFramePace) {
    g_ticks = 0;
    g_ticksEnabled = 1;
    // The fullscreen flag is saved and cleared so the windowed pacing applies, then restored after
    // the loop.
    const uint8_t fullscreen = g_fullscreen;
    g_fullscreen = 0;
    EXPECT_EQ(RunMainLoop(nullptr, TimedTick), 6);
    g_fullscreen = fullscreen;
    g_ticksEnabled = 0;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // The gap in milliseconds is the counter difference times 1000 divided by the frequency. The
    // -1 allows for truncation: a 15.9 ms gap becomes 15.
    for (int i = 1; i < 6; ++i)
        EXPECT_GE((g_tickTimes[i].QuadPart - g_tickTimes[i - 1].QuadPart) * 1000 / frequency.QuadPart,
                  LONGLONG(kWindowedTickMs) - 1)
            << "tick " << i;
}

namespace {
void CALLBACK QuitFromTimer(HWND, UINT, UINT_PTR id, DWORD) {
    // With a null window, the id passed to the callback is the one SetTimer returned. Killing that
    // timer makes it fire once, and it then posts quit code 9.
    KillTimer(nullptr, id);
    PostQuitMessage(9);
}
}  // namespace

TEST(MainLoop, NoTickRunsWhileTicksAreDisabled) {
    g_ticks = 0;
    g_quitAfterTicks = 1;
    g_ticksEnabled = 0;
    // With ticks disabled, only this timer can end the loop. Since g_quitAfterTicks is 1, a single
    // tick would have posted 5, so a return of 9 with 0 ticks shows that no tick ran.
    SetTimer(nullptr, 0, 50, QuitFromTimer);
    EXPECT_EQ(RunMainLoop(nullptr, CountTick), 9);
    EXPECT_EQ(g_ticks, 0);
}

namespace {
// The character table a new game reads: the hero alone.
void WriteHeroTable() {
    // The table holds a header line, a count of 1 and one row for the hero.
    ASSERT_TRUE(CreateDirectoryA("屬性", nullptr));
    WriteTestFile("屬性\\人物.txt", std::string("名字 圖檔\r\n1\r\n"
                                            "昊元 p00 100 10 1 99 5 101 120 999 3 10 99 4 20 30 999 50 40 30 80 5 120\r\n"));
}
}  // namespace

TEST_F(MainWindow, NewGameHandsTheWorldToTheScript) {
    // The new game reads the character table of the working folder: its names become the
    // world's party names, and the world is left to the script with nothing pending.
    ScopedWorkDir dir;
    WriteHeroTable();
    // The first stage's archive with its script files, a library of 256 empty scripts (without
    // them the new game goes back to the title).
    ZipWriter stage;
    // The stage's files are zipped and written as s1map.bin in the scoped working folder.
    AddStageFiles(stage, "s1map", "s1cod.lib", "stage1.msg");
    WriteTestFile("s1map.bin", stage.finish());
    std::strcpy(g_mapFolder, ".\\s1map");
    // With the extracted-archive name empty, the new game has to take the stage from s1map.bin.
    g_extractedArchive[0] = '\0';
    g_gameState = GS_WALK;
    g_mapWorld.SetWorldMode(WMODE_WALK);
    // A sixth name is set beforehand, making the count 6, so the count of 1 afterwards shows the
    // names were reset to the table's single row.
    g_mapWorld.SetPartyName(5, "舊名", "old");
    ASSERT_EQ(g_mapWorld.PartyNameCount(), 6);
    Send(MWM_NEWGAME);
    EXPECT_EQ(g_mapWorld.GetWorldMode(), WMODE_SCRIPT);
    EXPECT_EQ(g_mapWorld.GetPendingEvent(), 0);
    EXPECT_EQ(g_mapWorld.PartyNameCount(), 1) << "the old names were reset, the table's filled in";
    // The hero is found at record 0, and the old name is no longer found (-1).
    EXPECT_EQ(g_mapWorld.FindNamedRecord(MAPOBJ_PARTY, "昊元"), 0);
    EXPECT_EQ(g_mapWorld.FindNamedRecord(MAPOBJ_PARTY, "舊名"), -1);
}

namespace {
std::string g_boxText;
// Takes the text of the thread's message box and answers it.
BOOL CALLBACK AnswerMessageBox(HWND window, LPARAM) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // "#32770" is the window class of standard dialogs, which MessageBox uses. Returning TRUE
    // skips other windows and keeps enumerating.
    if (std::string(name) != "#32770") return TRUE;
    char text[400] = {};
    // 0xFFFF is the control ID of a message box's static text.
    GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
    g_boxText = text;
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    // Posting IDOK closes the box from its own loop, so MessageBox returns inside Send; FALSE
    // stops the enumeration after this box.
    return FALSE;
}
// Answers the message box the new game shows (from within its own message loop).
void CALLBACK CloseMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
    // Send blocks in the box's modal loop, and that loop dispatches this thread timer. The timer
    // keeps polling every 50 ms until a box's text has been captured.
    EnumThreadWindows(GetCurrentThreadId(), AnswerMessageBox, 0);
    if (!g_boxText.empty()) KillTimer(nullptr, timer);
}
}  // namespace

// A first stage that cannot be entered: a message box says why, and the game is back at the title
// with nothing of the stage entered.
TEST_F(MainWindow, ANewGameWhoseFirstStageCannotBeEnteredSaysWhyAndGoesBackToTheTitle) {
    ScopedWorkDir dir;
    WriteHeroTable();
    ZipWriter noMessages;
    // This archive holds the variable file and the script library but no stage1.msg.
    noMessages.add("s1map/cod/var.cod", EmptyVariableFile());
    noMessages.add("s1map/cod/s1cod.lib", EmptyScriptLibrary());
    const struct {
        const char* what;
        std::vector<uint8_t> archive;  // none: no s1map.bin
        std::string told;
    } cases[] = {
        {"its message file not in the archive", noMessages.finish(), "找不到劇本檔 .\\s1map\\cod\\stage1.msg。"},
        {"no archive", {}, ".\\s1map.bin 無法讀取，無法進入此關卡。"},
    };
    CloseScriptFiles();
    // Closing the script files and zeroing the extracted count leave nothing from earlier tests to
    // keep.
    g_extractedCount = 0;  // no game was played before: no stage left to keep
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's archive is removed; the "no archive" case then writes nothing.
        DeleteFileA("s1map.bin");
        if (!c.archive.empty()) WriteTestFile("s1map.bin", c.archive);
        std::strcpy(g_mapFolder, ".\\s1map");
        g_extractedArchive[0] = '\0';
        g_gameState = GS_WALK;
        g_mapWorld.SetWorldMode(WMODE_WALK);
        g_boxText.clear();
        SetTimer(nullptr, 0, 50, CloseMessageBox);
        Send(MWM_NEWGAME);
        EXPECT_EQ(g_boxText, c.told);
        EXPECT_EQ(g_gameState, GS_MENU) << "the title";
        EXPECT_FALSE(g_scriptStream.open) << "no script to run";
        EXPECT_STREQ(g_extractedArchive, "");
        // The first case extracts var.cod, and the failed new game must have removed it again.
        EXPECT_EQ(GetFileAttributesA("s1map\\cod\\var.cod"), INVALID_FILE_ATTRIBUTES) << "what the archive wrote is gone";
    }
}

TEST_F(MainWindow, FrameTickInEditorModeOnlyInvalidates) {
    ShowWindow(window_, SW_SHOWNA);
    g_editorMode = 1;
    g_mapWorld.SetWorldMode(WMODE_WAITPLAYER);
    // Clearing the update region first means any dirty area found afterwards came from FrameTick.
    // In editor mode the whole 640-wide client is invalidated and the world mode is left
    // untouched.
    ValidateRect(window_, nullptr);
    FrameTick(window_);
    RECT dirty{};
    EXPECT_TRUE(GetUpdateRect(window_, &dirty, FALSE));
    EXPECT_EQ(dirty.right - dirty.left, 640);
    EXPECT_EQ(g_mapWorld.GetWorldMode(), WMODE_WAITPLAYER);  // the world did not run

    g_editorMode = 0;
    g_gameState = GS_BATTLETEST;
    ValidateRect(window_, nullptr);
    FrameTick(window_);
    ASSERT_TRUE(GetUpdateRect(window_, &dirty, FALSE));
    // In GS_BATTLETEST only the upper 640x360 area is invalidated.
    EXPECT_EQ(dirty.bottom, 360);
    EXPECT_EQ(dirty.right, 640);
}
