// The map-object panel under Wine: opened on a fixture map folder, its lists, a new object named
// after the chosen picture row, the edit buttons, the settings it holds, the readouts, the object
// files it saves, and where it stands beside the game window.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/win32/map_file_dialog.h"
#include "editor/win32/map_object_panel.h"
#include "tests/editor/editor_wintest_support.h"
#include "tests/support/glyph_pixels.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "world/editor_input.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_links.h"
#include "world/script_files.h"
#include "world/stage.h"
#include "world/win32/main_window.h"

namespace {
class MapObjectPanel : public EditorDialogTest {
protected:
    void SetUp() override {
        EditorDialogTest::SetUp();
        WriteTestFile("pmap\\first.map", CurrentFormMapFile(FixtureMap(50, 40)));
        WriteTestFile("pmap\\ini\\npc.ini", "2\r\n0 guard guard.vd 0 0\r\n1 " + std::string(17, 'g') + " g.vd 0 0\r\n");
        WriteTestFile("pmap\\ini\\a16.ini", std::string("0\r\n"));
        CreateDirectoryA("pmap\\lst", nullptr);
        std::strcpy(g_mapFolder, "pmap");
        ASSERT_TRUE(g_mapWorld.LoadMap("pmap\\first.map"));
        g_scriptCount = 6;
        for (int i = 0; i < 6; ++i) std::snprintf(g_scriptNames[i], kScriptNameSize, "script%d", i);
        g_editScript = 2;
        g_editorMode = 1;
        g_gameState = GS_WALK;
    }
    void TearDown() override {
        CloseMapObjectPanel();
        g_editorMode = 0;
        EditorDialogTest::TearDown();
    }
};
}  // namespace

TEST_F(MapObjectPanel, NewObjectsFilesSettingsAndReadouts) {
    EXPECT_EQ(ShowCellReadout(0, 1, 1), 0) << "closed";
    OpenMapObjectPanel(g_instance, g_mainWnd);
    HWND d = MapObjectPanelWindow();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, 1087), "first.npc");
    EXPECT_EQ(Text(d, 1095), "pmap");
    EXPECT_EQ(Count(d, 1089, CB_GETCOUNT), 1);
    EXPECT_EQ(SendDlgItemMessageA(d, 1090, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(ItemText(d, 1092, 0, true), "guard(guard.vd)");
    EXPECT_EQ(Count(d, 1070, CB_GETCOUNT), 0);

    Click(d, 1001);  // nothing in the list: nothing selected
    EXPECT_FALSE(SentToMain(EDN_SELECT));

    SendDlgItemMessageA(d, 1092, CB_SETCURSEL, 1, 0);
    SendDlgItemMessageA(d, 1090, CB_SETCURSEL, 4, 0);
    Click(d, 1076);
    ASSERT_EQ(g_mapWorld.ObjectCount(0), 1);
    ASSERT_TRUE(SentToMain(EDN_SELECT));
    RefreshMapObjectPanel();
    ASSERT_EQ(Count(d, 1070, CB_GETCOUNT), 1);
    EXPECT_EQ(ItemText(d, 1070, 0, true), std::string(17, 'g') + "_") << "cut to 19 bytes, whole characters";
    SendDlgItemMessageA(d, 1070, CB_SETCURSEL, 0, 0);
    g_mainMessages.clear();
    Click(d, 1001);
    ASSERT_EQ(g_mainMessages.size(), 1u);
    EXPECT_EQ(g_mainMessages[0].message, EDN_SELECT);
    EXPECT_EQ(g_mainMessages[0].wParam, 0u);

    Press(d, 1102);
    EXPECT_EQ(g_pointType, 2);
    Press(d, 1249 + 5);
    EXPECT_NE(g_mapWorld.GetBrushMask()[5], 0);
    Press(d, 1208);
    EXPECT_EQ(g_autoCheck, 1);

    g_scriptNames[4][0] = 'S';
    EXPECT_EQ(ShowCellReadout(5, 12, 7), 1);
    EXPECT_EQ(Text(d, 1097), "(12,7)劇本:Script4");
    EXPECT_EQ(Text(d, 1248), "(0,0)F(0)");
    ShowCellReadout(0, 12, 7);
    EXPECT_EQ(Text(d, 1097), "(12,7)");

    g_boxTexts.clear();
    Click(d, 1086);
    EXPECT_EQ(g_boxTexts, (std::vector<std::string>{"儲存pmap\\first", "儲存完畢"}));
    EXPECT_TRUE(TestFileExists("pmap\\first.npc"));
    EXPECT_TRUE(TestFileExists("pmap\\lst\\first.lst"));

    OpenMapObjectPanel(g_instance, g_mainWnd);
    EXPECT_EQ(MapObjectPanelWindow(), d) << "opened once, it stays";
}

TEST_F(MapObjectPanel, LoadingAMapEndsAnObjectEditAndShowsEveryObject) {
    // Two objects of one picture row share their name.
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[1] = {PosObjectRecord("guard_定點", "guard.vd", 0, 10, 10), PosObjectRecord("guard_定點", "guard.vd", 0, 20, 15)};
    WriteTestFile("pmap\\second.map", CurrentFormMapFile(FixtureMap(30, 20)));
    WriteTestFile("pmap\\second.npc", ObjectFile(kinds));
    OpenMapObjectPanel(g_instance, g_mainWnd);
    HWND d = MapObjectPanelWindow();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Count(d, 1089, CB_GETCOUNT), 2);
    const int second = ItemText(d, 1089, 0, true) == "second.map" ? 0 : 1;

    struct Case {
        int tool;
        int after;  // the tile and height tools stay; an object tool has lost its record
    } cases[] = {{MAPOBJ_POS, kEditToolNone}, {kEditToolBox, kEditToolNone}, {kEditToolTiles, kEditToolTiles}};
    for (const Case& c : cases) {
        int index = -1;
        ASSERT_NE(g_mapWorld.NewObject(c.tool == kEditToolBox ? kEditToolBox : MAPOBJ_POS, index), nullptr);
        g_editTool = c.tool;
        g_editRecord = c.tool == kEditToolTiles ? nullptr : g_mapWorld.SelectObject(c.tool, index);
        SendDlgItemMessageA(d, 1089, CB_SETCURSEL, WPARAM(second), 0);
        Click(d, 1094);
        EXPECT_STREQ(g_mapPath, "pmap\\second.map");
        EXPECT_EQ(g_editTool, c.after) << c.tool;
        EXPECT_EQ(g_editRecord, nullptr);
        EXPECT_EQ(g_mapWorld.GetSelectedKind(), -1);
    }
    EXPECT_EQ(Text(d, 1087), "second.npc");
    EXPECT_EQ(Count(d, 1071, CB_GETCOUNT), 2) << "the new map's objects";
    int kind = -1, index = -1;
    g_mapWorld.FindNearestActor(20 * 16, 15 * 16, kind, index);
    EXPECT_EQ(kind, MAPOBJ_POS) << "the second of one name is shown too";
    EXPECT_EQ(index, 1);

    MSG quit;
    EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    Click(d, 1085);
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "關閉 ends the program";
}

TEST_F(MapObjectPanel, AnA16PictureTooLongForItsObjectMakesNone) {
    // 39 bytes fit the picture table, not the 32 of an A16 object's file.
    WriteTestFile("pmap\\ini\\a16.ini", "1\r\n0 fire " + std::string(35, 'f') + ".a16\r\n");
    OpenMapObjectPanel(g_instance, g_mainWnd);
    HWND d = MapObjectPanelWindow();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Count(d, 1093, CB_GETCOUNT), 1);
    SendDlgItemMessageA(d, 1093, CB_SETCURSEL, 0, 0);
    Click(d, 1084);
    EXPECT_EQ(g_mapWorld.ObjectCount(MAPOBJ_A16), 0);
    EXPECT_FALSE(SentToMain(EDN_SELECT));
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_NE(g_boxTexts[0].find("太長"), std::string::npos) << g_boxTexts[0];
}

// The panel's template asks for the 10-point "System" font at 640, 0 dialog units (past the screen's
// edge, so the dialog stands at the edge). On a screen 1024 pixels wide (the test display's) its
// 201 units stand beside the 640-pixel game window, and its font draws the Chinese and the Latin
// letters of its labels.
TEST_F(MapObjectPanel, StandsBesideTheGameWindowAndDrawsItsLabels) {
    if (GetSystemMetrics(SM_CXSCREEN) < 1024) GTEST_SKIP() << "a screen narrower than 1024 pixels";
    OpenMapObjectPanel(g_instance, g_mainWnd);
    HWND d = MapObjectPanelWindow();
    ASSERT_NE(d, nullptr);
    RECT game, panel;
    GetWindowRect(g_mainWnd, &game);
    GetWindowRect(d, &panel);
    EXPECT_GE(panel.left, game.right) << "the panel at " << panel.left << " over the game window";
    EXPECT_LE(panel.right, GetSystemMetrics(SM_CXSCREEN)) << "the panel on the screen whole";
    EXPECT_LE(panel.bottom, GetSystemMetrics(SM_CYSCREEN));
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(DrawsChineseAndSolidLatin(font, "SCRIPT"));
}

namespace {
// The POS objects of an object file on disk; -1 when it does not read.
int PosObjectsIn(const char* path) {
    const std::vector<uint8_t> bytes = ReadTestFile(path);
    ObjectFileView view;
    return ReadObjectFile(bytes.data(), bytes.size(), view) == ObjectFileError::None ? view.counts[MAPOBJ_POS] : -1;
}

// The text of a combo box's chosen row, "" when none is chosen.
std::string Chosen(HWND dialog, int combo) {
    const int i = int(SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0));
    return i < 0 ? "" : ItemText(dialog, combo, i, true);
}

void ChooseMap(HWND dialog, const char* file) {
    for (int i = 0; i < Count(dialog, 1089, CB_GETCOUNT); ++i)
        if (ItemText(dialog, 1089, i, true) == file) SendDlgItemMessageA(dialog, 1089, CB_SETCURSEL, WPARAM(i), 0);
}
}  // namespace

// Whoever loads a map (the map-file dialog, the game's map change in Debug-mode play, a saved
// game), the panel shows that map and its objects, and 儲存動畫資料 writes them under its object file
// only: first.map's three objects are never replaced by second.map's one.
namespace {
std::vector<std::string> g_errorBoxes;
void RecordErrorBox(const char* path) { g_errorBoxes.push_back(path); }
}  // namespace

// 儲存動畫資料 tells when both files are written, as 儲存MAP does; a file it could not write is
// named by the map-file error box alone, and the other file is still written.
TEST_F(MapObjectPanel, TheObjectSaveTellsWhenItHasWritten) {
    SetMapFileErrorBox(RecordErrorBox);
    const struct {
        const char* name;
        const char* blocked;  // a folder in the way of the file or of its temporary file
        bool removeListFolder;
        int answer;
        std::vector<std::string> told, errorBoxes;
        bool listWritten, objectsWritten;
    } cases[] = {
        {"both written", nullptr, false, IDYES, {"儲存pmap\\first", "儲存完畢"}, {}, true, true},
        {"not asked to", nullptr, false, IDNO, {"儲存pmap\\first"}, {}, false, false},
        {"no lst folder", nullptr, true, IDYES, {"儲存pmap\\first"}, {"pmap\\lst\\first.lst"}, false, true},
        {"the object file not written", "pmap\\first.npc.tmp", false, IDYES, {"儲存pmap\\first"}, {"pmap\\first.npc"},
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA("pmap\\first.npc");
        DeleteFileA("pmap\\lst\\first.lst");
        if (c.removeListFolder) ASSERT_TRUE(RemoveDirectoryA("pmap\\lst"));
        if (c.blocked) ASSERT_TRUE(CreateDirectoryA(c.blocked, nullptr));
        OpenMapObjectPanel(g_instance, g_mainWnd);
        HWND d = MapObjectPanelWindow();
        ASSERT_NE(d, nullptr);
        g_boxAnswer = c.answer;
        g_boxTexts.clear();
        g_errorBoxes.clear();
        Click(d, 1086);
        EXPECT_EQ(g_boxTexts, c.told);
        EXPECT_EQ(g_errorBoxes, c.errorBoxes);
        EXPECT_EQ(TestFileExists("pmap\\lst\\first.lst"), c.listWritten);
        EXPECT_EQ(TestFileExists("pmap\\first.npc"), c.objectsWritten);
        if (c.blocked) RemoveDirectoryA(c.blocked);
        if (c.removeListFolder) CreateDirectoryA("pmap\\lst", nullptr);
    }
    SetMapFileErrorBox(nullptr);
}

TEST_F(MapObjectPanel, EveryMapLoadShowsTheMapLoadedAndItsObjectsGoUnderItsOwnFile) {
    std::vector<std::vector<uint8_t>> three[5], one[5];
    three[1] = {PosObjectRecord("a_定點", "guard.vd", 0, 3, 3), PosObjectRecord("b_定點", "guard.vd", 0, 4, 4),
                PosObjectRecord("c_定點", "guard.vd", 0, 5, 5)};
    one[1] = {PosObjectRecord("d_定點", "guard.vd", 0, 6, 6)};
    WriteTestFile("pmap\\first.npc", ObjectFile(three));
    WriteTestFile("pmap\\second.map", CurrentFormMapFile(FixtureMap(30, 20)));
    WriteTestFile("pmap\\second.npc", ObjectFile(one));
    const std::vector<uint8_t> firstObjects = ReadTestFile("pmap\\first.npc");

    struct Route {
        const char* name;
        void (*load)();
    } routes[] = {
        {"the map-file dialog's 載入MAP",
         [] {
             OpenMapFileDialog(g_instance, g_mainWnd);
             HWND files = MapFileDialogWindow();
             ASSERT_NE(files, nullptr);
             ChooseMap(files, "second.map");
             Click(files, 1094);
         }},
        {"the game's map change", [] { g_mapWorld.EnterMap("pmap\\second.map"); }},
        {"a saved game's map", [] {
             ASSERT_TRUE(g_mapWorld.LoadMap("pmap\\second.map"));
             std::FILE* f = std::fopen("state.part", "wb");
             ASSERT_NE(f, nullptr);
             ASSERT_TRUE(g_mapWorld.SaveState(f));
             std::fclose(f);
             ASSERT_TRUE(g_mapWorld.LoadMap("pmap\\first.map"));
             const std::vector<uint8_t> part = ReadTestFile("state.part");
             ASSERT_TRUE(g_mapWorld.LoadState(part.data(), part.size()));
         }},
        {"a map change while the panel is closed",
         [] {
             CloseMapObjectPanel();
             g_mapWorld.EnterMap("pmap\\second.map");
         }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(g_mapWorld.LoadMap("pmap\\first.map"));
        OpenMapObjectPanel(g_instance, g_mainWnd);
        HWND d = MapObjectPanelWindow();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(Text(d, 1087), "first.npc");
        ASSERT_EQ(Count(d, 1071, CB_GETCOUNT), 3);

        r.load();
        ASSERT_STREQ(g_mapPath, "pmap\\second.map");
        OpenMapObjectPanel(g_instance, g_mainWnd);  // F5 again: the panel that is open, or a new one
        d = MapObjectPanelWindow();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Text(d, 1087), "second.npc");
        EXPECT_EQ(Text(d, 1095), "pmap");
        EXPECT_EQ(Chosen(d, 1089), "second.map");
        EXPECT_EQ(Count(d, 1071, CB_GETCOUNT), 1) << "the loaded map's objects";
        if (HWND files = MapFileDialogWindow()) EXPECT_EQ(Chosen(files, 1089), "second.map");

        g_boxTexts.clear();
        Click(d, 1086);
        ASSERT_EQ(g_boxTexts.size(), 2u);
        EXPECT_EQ(g_boxTexts[0], "儲存pmap\\second");
        EXPECT_EQ(g_boxTexts[1], "儲存完畢");
        EXPECT_EQ(ReadTestFile("pmap\\first.npc"), firstObjects);
        EXPECT_EQ(PosObjectsIn("pmap\\second.npc"), 1);

        // A name typed into the field is not the loaded map's object file: refused, both named.
        Type(d, 1087, "first.npc");
        g_boxTexts.clear();
        Click(d, 1086);
        ASSERT_EQ(g_boxTexts.size(), 1u) << "told, not asked";
        EXPECT_EQ(g_boxTexts[0], "物件檔 pmap\\first.npc 不是載入的地圖 pmap\\second.map 的物件檔 pmap\\second.npc,未儲存");
        EXPECT_EQ(ReadTestFile("pmap\\first.npc"), firstObjects);
    }

    // The map-file dialog's question names the file its 儲存MAP writes: the map loaded.
    HWND files = MapFileDialogWindow();
    ASSERT_NE(files, nullptr);
    g_boxTexts.clear();
    g_boxAnswer = IDNO;
    Click(files, 1088);
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(g_boxTexts[0], "儲存pmap\\second.map");
}
