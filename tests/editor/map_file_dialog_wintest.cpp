// The map-file dialog under Wine: the folder's maps listed with the current one chosen, another
// loaded through its controls with the view at the top-left, and the current map saved.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "editor/win32/map_file_dialog.h"
#include "tests/editor/editor_wintest_support.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "world/editor_input.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/stage.h"
#include "world/win32/main_window.h"

namespace {
// The entry x of tmap\second.map on disk when "儲存完畢" was shown, -1 when it was not.
int g_entryXWhenTold = -1;
// Message-box hook: on "儲存完畢" it reads second.map as it stands on disk at that moment and copies
// the 4 bytes at offset 8 + 16 = 24. It then hands the box to AnswerBox so the scripted answer
// still applies.
int AnswerAndReadTheMap(HWND owner, const char* text, UINT type) {
    if (std::string(text) == "儲存完畢") {
        const std::vector<uint8_t> map = ReadTestFile("tmap\\second.map");
        // A file shorter than 28 bytes leaves the value at -1.
        if (map.size() >= 28) std::memcpy(&g_entryXWhenTold, map.data() + 8 + 16, 4);
    }
    return AnswerBox(owner, text, type);
}

class MapFileDialog : public EditorDialogTest {
protected:
    void SetUp() override {
        EditorDialogTest::SetUp();
        // Two maps of different widths let a load be recognised by its header width (60 for
        // second.map). The entry x of 7 gives the save tests a value to change.
        FixtureMap first(50, 40), second(60, 45);
        second.entryX = 7;
        WriteTestFile("tmap\\first.map", CurrentFormMapFile(first));
        WriteTestFile("tmap\\second.map", CurrentFormMapFile(second));
        // A non-map file in the folder is what makes the count of 2 show that only .map files are
        // listed.
        WriteTestFile("tmap\\notes.txt", std::string("not a map"));
        WriteTestFile("tmap\\ini\\a16.ini", std::string("1 0 fire fire.a16\n"));
        std::strcpy(g_mapFolder, "tmap");
        ASSERT_TRUE(g_mapWorld.LoadMap("tmap\\first.map"));
        // The view is moved before another map is loaded, so the test can then expect the origin
        // back at 0,0.
        g_mapWorld.CenterView(20, 20);
    }
};
}  // namespace

TEST_F(MapFileDialog, ListsLoadsAndSavesTheFoldersMaps) {
    OpenMapFileDialog(g_instance, g_mainWnd);
    HWND d = MapFileDialogWindow();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(SentToMain(EDN_TILETOOL)) << "the tile tool becomes current";
    EXPECT_EQ(Text(d, 1095), "tmap");
    ASSERT_EQ(Count(d, 1089, CB_GETCOUNT), 2) << "only .map files";
    const int current = int(SendDlgItemMessageA(d, 1089, CB_GETCURSEL, 0, 0));
    ASSERT_GE(current, 0);
    EXPECT_EQ(ItemText(d, 1089, current, true), "first.map");

    OpenMapFileDialog(g_instance, g_mainWnd);
    EXPECT_EQ(MapFileDialogWindow(), d) << "opened once, it stays";

    // There are exactly two entries, so 1 - current picks the other one: 0 becomes 1 and 1 becomes
    // 0.
    const int other = 1 - current;
    SendDlgItemMessageA(d, 1089, CB_SETCURSEL, WPARAM(other), 0);
    Click(d, 1094);
    EXPECT_STREQ(g_mapPath, "tmap\\second.map");
    EXPECT_EQ(g_mapWorld.GetMapHeader().width, 60);
    int x = -1, y = -1;
    g_mapWorld.GetViewOrigin(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    g_mapWorld.EditMapHeader().entryX = 9;
    // With No the save asks once and writes nothing; the Yes click that follows is the one that
    // writes.
    g_boxAnswer = IDNO;
    Click(d, 1088);
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(g_boxTexts[0], "儲存tmap\\second.map");
    g_boxAnswer = IDYES;
    Click(d, 1088);
    // Loading first.map in between forces second.map's header to be read back from disk rather
    // than kept from memory.
    ASSERT_TRUE(g_mapWorld.LoadMap("tmap\\first.map"));
    ASSERT_TRUE(g_mapWorld.LoadMap("tmap\\second.map"));
    EXPECT_EQ(g_mapWorld.GetMapHeader().entryX, 9) << "written on Yes only";

    // A selection of -1 clears the combo box, so clicking 1094 leaves g_mapPath unchanged.
    SendDlgItemMessageA(d, 1089, CB_SETCURSEL, WPARAM(-1), 0);
    Click(d, 1094);  // nothing chosen: nothing loaded
    EXPECT_STREQ(g_mapPath, "tmap\\second.map");
    DestroyWindow(d);
    EXPECT_EQ(MapFileDialogWindow(), nullptr);
}

TEST_F(MapFileDialog, SavingTellsOnceTheMapIsWritten) {
    SetEditorMessageBox(AnswerAndReadTheMap);
    OpenMapFileDialog(g_instance, g_mainWnd);
    HWND d = MapFileDialogWindow();
    ASSERT_NE(d, nullptr);
    const std::vector<uint8_t> before = ReadTestFile("tmap\\second.map");
    struct Case {
        int entryX;
        bool told;  // false: off the map, so the write is refused
    } cases[] = {{999, false}, {9, true}};
    for (const Case& c : cases) {
        // Each case reloads the map so its header edit starts from the file on disk.
        ASSERT_TRUE(g_mapWorld.LoadMap("tmap\\second.map"));
        g_mapWorld.EditMapHeader().entryX = c.entryX;
        g_boxTexts.clear();
        // Reset so a value left from an earlier case cannot satisfy the "told after the write"
        // check.
        g_entryXWhenTold = -1;
        Click(d, 1088);
        const std::vector<std::string> told = {"儲存tmap\\second.map", "儲存完畢"};
        EXPECT_EQ(g_boxTexts, c.told ? told : std::vector<std::string>{told[0]}) << c.entryX;
        EXPECT_EQ(g_entryXWhenTold, c.told ? c.entryX : -1) << "told after the write";
        if (!c.told) EXPECT_EQ(ReadTestFile("tmap\\second.map"), before);
    }
    DestroyWindow(d);
}
