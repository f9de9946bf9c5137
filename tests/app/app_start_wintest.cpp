// zonewright started as a separate process under Wine: the intro program, the log of missing
// data, the title state, the quit code, closing the main window in every state and the
// developer keys. The game runs in a fresh working folder with no data; zonewright_probe.exe is
// the test build that writes its state to "state.log".
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/settings.h"
#include "tests/support/test_files.h"
#include "tests/support/test_windows.h"
#include "world/game_state.h"

namespace {
constexpr DWORD kWaitMs = 20000;

// The build puts the game's test programs in the folder of this test program.
std::string ProbeProgram() { return TestProgramFolder() + "zonewright_probe.exe"; }
std::string GameProgram() { return TestProgramFolder() + "..\\..\\zonewright.exe"; }

// One run of the game in the current folder; ended by force when a test leaves it running.
class GameRun {
public:
    explicit GameRun(const std::string& program) {
        std::string commandLine = "\"" + program + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_) != 0;
    }
    ~GameRun() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, kWaitMs);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool started() const { return started_; }

    // The game's main window, once it exists; null after kWaitMs.
    HWND WaitForMainWindow() {
        for (DWORD waited = 0; waited < kWaitMs; waited += 20) {
            if (HWND found = FindProcessWindow(process_.dwProcessId, "VelmGameAppClass")) return found;
            if (WaitForSingleObject(process_.hProcess, 20) != WAIT_TIMEOUT) return nullptr;
        }
        return nullptr;
    }

    // The exit code once the process ended; -1 when it still runs after kWaitMs.
    long WaitForExit() {
        if (WaitForSingleObject(process_.hProcess, kWaitMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return long(code);
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// Waits until the last line of "state.log" is want; returns the whole log (empty on time-out).
std::string WaitForStateLine(const std::string& want) {
    for (DWORD waited = 0; waited < kWaitMs; waited += 20) {
        if (TestFileExists("state.log")) {
            std::string log = ReadTestText("state.log");
            std::string line = want + "\n";
            if (log.size() >= line.size() && log.compare(log.size() - line.size(), line.size(), line) == 0 &&
                (log.size() == line.size() || log[log.size() - line.size() - 1] == '\n'))
                return log;
        }
        Sleep(20);
    }
    return std::string();
}

std::string StateLine(int state, int editor) {
    return "state " + std::to_string(state) + " editor " + std::to_string(editor);
}

// The main window of game once it has reached the title state; null after kWaitMs.
HWND WaitForTitleState(GameRun& game) {
    HWND window = game.WaitForMainWindow();
    if (!window || WaitForStateLine(StateLine(GS_MENU, 0)).empty()) return nullptr;
    return window;
}

void CopyTitleStub() {
    ASSERT_TRUE(CopyFileA((TestProgramFolder() + "title_stub.exe").c_str(), "title.exe", FALSE));
}

// Keeps the registry setting Debug at a value for one test and removes it afterwards.
struct DebugSetting {
    explicit DebugSetting(const char* value) {
        if (value) WriteVelmoraSetting("Debug", value); else DeleteVelmoraSetting("Debug");
    }
    ~DebugSetting() { DeleteVelmoraSetting("Debug"); }
};
}  // namespace

TEST(GameStart, WithoutIntroOrDataLogsWhatIsMissingAndReachesTheTitleState) {
    ScopedWorkDir dir;
    DebugSetting debug(nullptr);
    GameRun game(ProbeProgram());
    ASSERT_TRUE(game.started());
    HWND window = game.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(WaitForStateLine(StateLine(GS_MENU, 0)), "");

    std::string log = ReadTestText("error.log");
    EXPECT_EQ(log.rfind("Log error start", 0), 0u) << log;
    for (const char* missing : {"title.exe start error", "velm.ini file open error", "font file open error",
                                "屬性\\攻擊.txt file open error", "屬性\\物品.txt file open error",
                                "屬性\\武器.txt file open error", "屬性\\怪物.txt file open error",
                                "屬性\\肖像對照.txt file open error", "屬性\\人物.txt file open error"})
        EXPECT_NE(log.find(missing), std::string::npos) << missing;

    char name[64] = {0};
    GetWindowTextA(window, name, sizeof name);
    EXPECT_STREQ(name, "Velmora");
    EXPECT_TRUE(IsWindowVisible(window));
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.right - frame.left, 640);
    EXPECT_EQ(frame.bottom - frame.top, 480);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_POPUP, LONG(WS_POPUP));

    // The game's windows, made hidden at start-up; the title screen is the one shown.
    std::vector<std::string> hidden, shown;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[64] = {0};
        GetClassNameA(child, cls, sizeof cls);
        (IsWindowVisible(child) ? shown : hidden).push_back(cls);
    }
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, (std::vector<std::string>{"GrFightWindow", "GrGrpButton", "GrGrpButton", "GrSaveWindow",
                                                "GrStatusWindow", "GrSystemWindow", "GrThingWindow", "GrUserBuyView",
                                                "GrUserSellView", "GrWindow", "GraphicMessage", "GraphicMessage",
                                                "GraphicMessage"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"GrGAMEENDWindow"}));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(GameStart, IntroRunsFirstWithItsOneArgumentAndIsWaitedFor) {
    ScopedWorkDir dir;
    CopyTitleStub();
    GameRun game(GameProgram());
    ASSERT_TRUE(game.started());
    HWND window = game.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    // The intro wrote its report before it ended, so before the game went on.
    ASSERT_TRUE(TestFileExists("intro.txt"));
    EXPECT_EQ(ReadTestText("intro.txt"), "argc=2\narg=[    ]\nlog=0\nwindow=0\n");
    EXPECT_EQ(ReadTestText("error.log").find("title.exe"), std::string::npos);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(GameStart, PostedQuitCodeIsTheExitCode) {
    ScopedWorkDir dir;
    GameRun game(GameProgram());
    ASSERT_TRUE(game.started());
    HWND window = game.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PostMessageA(window, WM_QUIT, 7, 0));
    EXPECT_EQ(game.WaitForExit(), 7);
}

TEST(GameStart, ClosingTheMainWindowEndsTheProgramInEveryState) {
    for (int state : {GS_MENU, GS_WALK, GS_BATTLE, GS_RESULT, GS_BATTLETEST}) {
        SCOPED_TRACE(state);
        ScopedWorkDir dir;
        GameRun game(ProbeProgram());
        HWND window = WaitForTitleState(game);
        ASSERT_NE(window, nullptr);
        if (state != GS_MENU) {
            ASSERT_TRUE(PostMessageA(window, MWM_SETSTATE, WPARAM(state), 0));
            // Without a party a battle is lost at its first frame and the title comes back, so
            // the battle state may pass before the probe sees it.
            if (state != GS_BATTLE) ASSERT_NE(WaitForStateLine(StateLine(state, 0)), "");
        }
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(game.WaitForExit(), 0);
    }
}

TEST(GameStart, ClosingTheMainWindowEndsTheProgramInEditorMode) {
    ScopedWorkDir dir;
    DebugSetting debug("1");
    GameRun game(ProbeProgram());
    HWND window = WaitForTitleState(game);
    ASSERT_NE(window, nullptr);
    PostMessageA(window, MWM_SETSTATE, GS_WALK, 0);
    PostMessageA(window, WM_KEYDOWN, VK_F3, 0);
    ASSERT_NE(WaitForStateLine(StateLine(GS_WALK, 1)), "");
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(GameStart, DeveloperKeysActOnlyWithDebugSet) {
    struct Case {
        const char* debug;
        int editorAfterF3;
    } cases[] = {{nullptr, 0}, {"0", 0}, {"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debug ? c.debug : "missing");
        ScopedWorkDir dir;
        DebugSetting debug(c.debug);
        GameRun game(ProbeProgram());
        HWND window = WaitForTitleState(game);
        ASSERT_NE(window, nullptr);
        // Posted messages arrive in order: walking, F3, then back to the menu state.
        PostMessageA(window, MWM_SETSTATE, GS_WALK, 0);
        PostMessageA(window, WM_KEYDOWN, VK_F3, 0);
        PostMessageA(window, WM_KEYUP, VK_F3, 0);
        PostMessageA(window, MWM_SETSTATE, GS_MENU, 0);
        std::string log = WaitForStateLine(StateLine(GS_MENU, c.editorAfterF3));
        EXPECT_NE(log, "");
        if (c.editorAfterF3 == 0) {
            EXPECT_EQ(log.find("editor 1"), std::string::npos) << log;
        }
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(game.WaitForExit(), 0);
    }
}

TEST(GameResources, IconAndMapCursorsAreInTheProgram) {
    HMODULE game = LoadLibraryExA(GameProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(game, nullptr);
    EXPECT_NE(LoadImageA(game, MAKEINTRESOURCEA(102), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE), nullptr);
    for (int id : {106, 107, 108, 122}) {
        HANDLE cursor = LoadImageA(game, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE);
        EXPECT_NE(cursor, nullptr) << id;
        ICONINFO info{};
        if (cursor && GetIconInfo(HICON(cursor), &info)) {
            EXPECT_FALSE(info.fIcon) << id;
            EXPECT_EQ(info.xHotspot, 0u) << id;
            EXPECT_EQ(info.yHotspot, 0u) << id;
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
    }
    FreeLibrary(game);
}

namespace {
struct BoxSearch {
    DWORD process;
    HWND found;
};
BOOL CALLBACK MatchErrorBox(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char caption[64] = {0};
    GetWindowTextA(window, caption, sizeof caption);
    char name[64] = {0};
    GetClassNameA(window, name, sizeof name);
    if (owner != search->process || std::string(name) != "#32770" || std::string(caption) != "Error") return TRUE;
    search->found = window;
    return FALSE;
}
BOOL CALLBACK CollectText(HWND child, LPARAM param) {
    char text[256] = {0};
    GetWindowTextA(child, text, sizeof text);
    reinterpret_cast<std::string*>(param)->append(text).append("\n");
    return TRUE;
}
}  // namespace

TEST(GameStart, WhereDirectDrawCannotStartTheErrorBoxShowsAndTheGameGoesOn) {
    ScopedWorkDir dir;
    DebugSetting debug(nullptr);
    // Full screen needs the display mode 640 x 480 x 16, which a display without mode switching
    // (Xvfb) refuses: that makes InitDirectDraw fail.
    ASSERT_TRUE(WriteVelmoraSetting("Fullscreen", "1"));
    struct Restore {
        ~Restore() { DeleteVelmoraSetting("Fullscreen"); }
    } restore;
    GameRun game(ProbeProgram());
    ASSERT_TRUE(game.started());
    DWORD pid = 0;
    HWND window = game.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    GetWindowThreadProcessId(window, &pid);
    BoxSearch search{pid, nullptr};
    for (DWORD waited = 0; waited < kWaitMs && !search.found; waited += 20) {
        EnumWindows(MatchErrorBox, LPARAM(&search));
        if (!search.found && TestFileExists("state.log") && ReadTestText("state.log").find(StateLine(GS_MENU, 0)) != std::string::npos)
            break;  // the title state came without a box
        if (!search.found) Sleep(20);
    }
    if (!search.found) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        GTEST_SKIP() << "DirectDraw started full screen on this display; the \"DDInit Failed\" path needs a display "
                        "whose mode cannot be set (as under Xvfb)";
    }
    std::string texts;
    EnumChildWindows(search.found, CollectText, LPARAM(&texts));
    EXPECT_NE(texts.find("DDInit Failed\n"), std::string::npos) << texts;
    PostMessageA(search.found, WM_COMMAND, IDOK, 0);
    // The start-up goes on without DirectDraw and reaches the title screen.
    EXPECT_NE(WaitForStateLine(StateLine(GS_MENU, 0)), "");
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0);
}
