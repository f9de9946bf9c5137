// The editor through the main window under Wine: F5 of the walking state in Debug mode enters
// it, the editor's F2 writes the map that then loads, its F5 leaves it; the editor's notifications
// and keys reach it through the main window.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "world/editor_input.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_file_names.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/stage.h"
#include "world/win32/editor_message_box.h"
#include "world/win32/main_window.h"
#include "world/win32/map_file_listing.h"

namespace {

HWND MakeWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "EditorWindowTest";
    RegisterClassA(&wc);
    return CreateWindowA("EditorWindowTest", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance, nullptr);
}

// F5 enters the editor only with the three globals set below. F2 then writes the map under the
// name it was loaded from. The map is read back into a fresh world, so the header edit and the
// attribute of cell (10, 10) are checked on what the file holds.
TEST(EditorWindow, F5EntersTheEditorAndF2SavesAMapThatLoads) {
    ScopedWorkDir dir;
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    FixtureMap m(50, 40);
    // Bit 15 with event 3 in the low bits, a value that must come through the save unchanged.
    m.attribute(10, 10) = 0x8000 | 3;
    WriteTestFile("edit.map", CurrentFormMapFile(m));
    ASSERT_TRUE(g_mapWorld.LoadMap("edit.map"));
    // These are the preconditions for F5 to enter the editor: the walking state, Debug mode on and
    // the editor off.
    g_gameState = GS_WALK;
    g_debugMode = 1;
    g_editorMode = 0;

    MainWndProc(window, WM_KEYDOWN, VK_F5, 0);
    ASSERT_EQ(g_editorMode, 1);
    g_mapWorld.EditMapHeader().entryX = 7;
    MainWndProc(window, WM_KEYDOWN, VK_F2, 0);
    auto reread = std::make_unique<MapWorld>();  // far larger than a thread's stack
    ASSERT_TRUE(reread->LoadMap("edit.map"));
    EXPECT_EQ(reread->GetMapHeader().entryX, 7);
    EXPECT_EQ(reread->AttributeAt(10, 10), 0x8000u | 3);

    // The same key, pressed in the editor, leaves it.
    MainWndProc(window, WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(g_editorMode, 0);
    DestroyWindow(window);
}

// A return of 1 means the main window handled the message in editor mode. The notification selects
// the tile tool, 'H' the heights tool, and 'G' goes back to no tool.
TEST(EditorWindow, TheEditorAnswersTheNotificationsItHandles) {
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    // Starting from no tool makes the notification's effect visible.
    g_editTool = kEditToolNone;
    g_gameState = GS_WALK;
    g_editorMode = 1;
    EXPECT_EQ(MainWndProc(window, EDN_TILETOOL, 0, 0), 1);
    EXPECT_EQ(g_editTool, kEditToolTiles);
    EXPECT_EQ(MainWndProc(window, WM_KEYDOWN, 'H', 0), 1);
    EXPECT_EQ(g_editTool, kEditToolHeights);
    EXPECT_EQ(MainWndProc(window, WM_KEYDOWN, 'G', 0), 1);
    EXPECT_EQ(g_editTool, kEditToolNone);
    // Editor mode is switched off again so the next test does not start inside the editor.
    g_editorMode = 0;
    DestroyWindow(window);
}

// The prompts are recorded in order, and each one is answered with g_answer. This stands in for
// the message box so ResaveAllMaps runs without a dialog.
std::vector<std::string> g_questions;
int g_answer = IDNO;
int AnswerBox(HWND, const char* text, UINT) {
    g_questions.push_back(text);
    return g_answer;
}

// Only files ending in .map count, in either case, and B.MAP is found as "b.map". The folder named
// folder.map is not a file. The long name is left out as well, so the count is 2.
TEST(EditorWindow, MapFilesAreListedAndResavedInTheCurrentForm) {
    ScopedWorkDir dir;
    FixtureMap m(3, 2);
    WriteTestFile("maps\\a.map", OldFormMapFile(m));
    WriteTestFile("maps\\B.MAP", CurrentFormMapFile(m));
    WriteTestFile("maps\\a-name-of-twenty.map", CurrentFormMapFile(m));
    WriteTestFile("maps\\folder.map\\x.txt", std::string("x"));
    ListMapFiles("maps");
    EXPECT_EQ(g_mapFileNames.count, 2);
    EXPECT_GE(FindMapName("a.map"), 0);
    EXPECT_GE(FindMapName("b.map"), 0);
    EXPECT_EQ(FindMapName("folder.map"), -1);

    // ResaveAllMaps works on the folder named in g_mapFolder.
    std::snprintf(g_mapFolder, sizeof g_mapFolder, "maps");
    SetEditorMessageBox(AnswerBox);
    // Answering no to the first prompt stops the resave, and the old-form file is left byte for
    // byte.
    g_answer = IDNO;
    ResaveAllMaps(nullptr);
    EXPECT_EQ(ReadTestFile("maps\\a.map"), OldFormMapFile(m));
    // Answering yes shows the same prompt again, then the completion message, and rewrites a.map
    // in the current form.
    g_answer = IDYES;
    ResaveAllMaps(nullptr);
    SetEditorMessageBox(nullptr);
    EXPECT_EQ(g_questions, (std::vector<std::string>{"開始重新儲存MAPFILE", "開始重新儲存MAPFILE", "儲存完畢"}));
    // Cells on the map's edge come back blocked after the load, so the expected file has them as
    // 0.
    m.attribute(0, 0) = m.attribute(1, 0) = m.attribute(2, 0) = 0;  // the border rule of the load
    m.attribute(0, 1) = m.attribute(1, 1) = m.attribute(2, 1) = 0;
    EXPECT_EQ(ReadTestFile("maps\\a.map"), CurrentFormMapFile(m));
}

}  // namespace
