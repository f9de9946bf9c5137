// zonewright started as a separate process under Wine: the intro program, the log of missing
// data, the title state, the quit code, closing the main window in every state and the
// developer keys. The game runs in a fresh working folder with no data; zonewright_probe.exe is
// the test build that writes its state to "state.log".
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
            if (state != GS_BATTLE) {
                ASSERT_NE(WaitForStateLine(StateLine(state, 0)), "");
            }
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
}  // namespace

TEST(GameStart, FullScreenThatCannotBeSetStartsInAWindowWithoutAnErrorBox) {
    ScopedWorkDir dir;
    DebugSetting debug(nullptr);
    // The setting velmconf and modeprobe store; a display without mode switching (Xvfb) cannot
    // give 640 x 480 x 16.
    ASSERT_TRUE(WriteVelmoraSetting("Fullscreen", "1"));
    struct Restore {
        ~Restore() { DeleteVelmoraSetting("Fullscreen"); }
    } restore;
    GameRun game(ProbeProgram());
    ASSERT_TRUE(game.started());
    HWND window = game.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // The title shows without a box on the way.
    BoxSearch search{pid, nullptr};
    HWND title = nullptr;
    for (DWORD waited = 0; waited < kWaitMs && !search.found && !title; waited += 20) {
        EnumWindows(MatchErrorBox, LPARAM(&search));
        title = FindWindowExA(window, nullptr, "GrGAMEENDWindow", nullptr);
        if (title && !IsWindowVisible(title)) title = nullptr;
        Sleep(20);
    }
    EXPECT_EQ(search.found, nullptr) << "an error box";
    ASSERT_NE(title, nullptr);
    ASSERT_NE(WaitForStateLine(StateLine(GS_MENU, 0)), "");
    const std::string log = ReadTestText("error.log");
    if (log.find("Fullscreen Initial Error") == std::string::npos) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        GTEST_SKIP() << "the display could switch to 640 x 480 x 16: the game runs full screen";
    }
    EXPECT_EQ(log.find("Fullscreen Initial Error"), log.rfind("Fullscreen Initial Error")) << "logged once:\n" << log;

    // In a window at the screen origin, with a back buffer to draw the frames into (the demo's
    // test compares its frames with the window's pixels).
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.right, 640);
    EXPECT_EQ(frame.bottom, 480);
    std::string presented;
    {
        FILE* request = std::fopen("frame.req", "wb");
        ASSERT_NE(request, nullptr);
        std::fclose(request);
        for (DWORD waited = 0; waited < kWaitMs && presented.empty(); waited += 50) {
            Sleep(50);
            presented = ReadTestText("frame.raw");
        }
    }
    int32_t fields[3] = {};
    ASSERT_GE(presented.size(), sizeof fields);
    std::memcpy(fields, presented.data(), sizeof fields);
    ASSERT_EQ(fields[0], 640) << "no back buffer";
    ASSERT_EQ(fields[1], 480);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0);
}
