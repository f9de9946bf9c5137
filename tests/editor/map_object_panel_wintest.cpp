// The map-object panel under Wine: opened on a fixture map folder, its lists, a new object named
// after the chosen picture row, the edit buttons, the settings it holds, the readouts and the
// object files it saves.
#include <cstdio>
#include <cstring>

#include "editor/win32/map_object_panel.h"
#include "tests/editor/editor_wintest_support.h"
#include "tests/world/map_fixtures.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/script_files.h"
#include "world/stage.h"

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

    Click(d, 1086);
    ASSERT_FALSE(g_boxTexts.empty());
    EXPECT_EQ(g_boxTexts.back(), "儲存pmap\\first");
    EXPECT_TRUE(TestFileExists("pmap\\first.npc"));
    EXPECT_TRUE(TestFileExists("pmap\\lst\\first.lst"));

    OpenMapObjectPanel(g_instance, g_mainWnd);
    EXPECT_EQ(MapObjectPanelWindow(), d) << "opened once, it stays";
}
