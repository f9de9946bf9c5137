// The battle tester, its learned-moves table, the save and load dialog and the script settings
// under Wine, driven through their controls; the battle and the saved games are read back from
// the game's own state and files.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/fight_test.h"
#include "editor/win32/fight_test_dialog.h"
#include "editor/win32/save_dialog.h"
#include "editor/win32/script_settings_dialog.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/saved_game.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/stage_archive.h"
#include "media/video.h"
#include "tests/editor/editor_wintest_support.h"
#include "tests/support/stage_files.h"
#include "tests/support/test_files.h"
#include "world/app_globals.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/script_files.h"
#include "world/stage.h"
#include "world/win32/main_window.h"

namespace {
// Three characters with three named moves each, and two monsters, are rebuilt before every test so
// each test starts from the same tables.
class FightTestDialog : public EditorDialogTest {
protected:
    void SetUp() override {
        EditorDialogTest::SetUp();
        std::memcpy(g_tuning, kDefaultTuning, sizeof g_tuning);
        std::memset(g_characters, 0, sizeof g_characters);
        std::memset(g_attackMoves, 0, sizeof g_attackMoves);
        g_characterCount = g_attackCharacterCount = 3;
        for (int c = 0; c < 3; ++c) {
            std::snprintf(g_characters[c].name, sizeof g_characters[c].name, "hero%d", c);
            g_characters[c].hp = g_characters[c].hpCap = 10;
            g_moveCount[c] = 3;
            g_magicMoveStart[c] = 0;
            for (int j = 0; j < 3; ++j) {
                std::snprintf(g_attackMoves[c][j].user, sizeof g_attackMoves[c][j].user, "hero%d", c);
                std::snprintf(g_attackMoves[c][j].name, sizeof g_attackMoves[c][j].name, "spell%d", j);
            }
        }
        std::memset(g_monsters, 0, sizeof g_monsters);
        g_monsterCount = 2;
        for (int m = 0; m < 2; ++m) {
            std::snprintf(g_monsters[m].name, sizeof g_monsters[m].name, "mon%d", m);
            g_monsters[m].hp = 5;
            g_monsters[m].moveCount = 1;
        }
        // Clears any fighters picked in an earlier test.
        g_testPartyCount = g_testMonsterCount = 0;
        ClearLearnedMoves();
        ClearParty();
        g_gameState = GS_WALK;
    }
    // The three dialogs close before the base class destroys g_mainWnd, including when a failed
    // ASSERT left one open.
    void TearDown() override {
        CloseFightTestDialog();
        CloseMagicTableDialog();
        CloseSaveDialog();
        // Some tests open the stream so the battle script can run; it is closed again for the next
        // test.
        g_scriptStream.open = false;
        EditorDialogTest::TearDown();
    }
};

// Setting a selection by message sends no notification to the dialog, so the dialog only sees the
// choice when a button is clicked.
void Choose(HWND dialog, int combo, int index) { SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, WPARAM(index), 0); }
void Pick(HWND dialog, int list, int index) { SendDlgItemMessageA(dialog, list, LB_SETCURSEL, WPARAM(index), 0); }
}  // namespace

TEST_F(FightTestDialog, ChoosingThePartyAndTheMonstersThroughTheLists) {
    OpenFightTestDialog(g_instance, g_mainWnd);
    HWND d = FightTestDialogWindow();
    ASSERT_NE(d, nullptr);
    // Combo 1230 lists the three characters, and combo 1231 the two monsters.
    ASSERT_EQ(Count(d, 1230, CB_GETCOUNT), 3);
    EXPECT_EQ(ItemText(d, 1230, 2, true), "hero2");
    ASSERT_EQ(Count(d, 1231, CB_GETCOUNT), 2);

    Click(d, 1002);  // nothing chosen in the combo: nothing added
    EXPECT_EQ(Count(d, 1232, LB_GETCOUNT), 0);
    // Adds hero0, hero1, hero2, hero0, hero1. The list stops at four, so the fifth is dropped and
    // index 3 is hero0.
    for (int i = 0; i < 5; ++i) {
        Choose(d, 1230, i % 3);
        Click(d, 1002);
    }
    ASSERT_EQ(Count(d, 1232, LB_GETCOUNT), 4) << "at most four";
    EXPECT_EQ(ItemText(d, 1232, 3, false), "hero0");
    Click(d, 1003);  // no entry picked: nothing removed
    EXPECT_EQ(g_testPartyCount, 4);
    Pick(d, 1232, 0);
    // Removing index 0 moves hero1 to the top.
    Click(d, 1003);
    ASSERT_EQ(Count(d, 1232, LB_GETCOUNT), 3);
    EXPECT_EQ(ItemText(d, 1232, 0, false), "hero1");

    Choose(d, 1231, 1);
    Click(d, 1005);
    EXPECT_EQ(ItemText(d, 1233, 0, false), "mon1");
    Pick(d, 1233, 0);
    // BM_CLICK makes the button send its own click, unlike Click, which sends the notification by
    // hand.
    Press(d, 1006);
    EXPECT_EQ(Count(d, 1233, LB_GETCOUNT), 0);

    Click(d, 1008);
    EXPECT_EQ(FightTestDialogWindow(), nullptr);
    EXPECT_FALSE(SentToMain(MWM_LEAVEBATTLE)) << "no battle to leave";
}

TEST_F(FightTestDialog, TheMoveTableStoresChecksAndTheBattleStartsWithExactlyThem) {
    OpenFightTestDialog(g_instance, g_mainWnd);
    HWND d = FightTestDialogWindow();
    // hero1 goes into the party and mon0 against it.
    Choose(d, 1230, 1);
    Click(d, 1002);
    Choose(d, 1231, 0);
    Click(d, 1005);
    Click(d, 1236);  // no entry picked: no table
    EXPECT_EQ(MagicTableDialogWindow(), nullptr);
    Pick(d, 1232, 0);
    Click(d, 1236);
    HWND m = MagicTableDialogWindow();
    ASSERT_NE(m, nullptr);
    // The first check box carries the first move's name.
    EXPECT_EQ(Text(m, 1279), "spell0");
    EXPECT_TRUE(Enabled(m, 1281));
    EXPECT_FALSE(Enabled(m, 1282)) << "beyond the character's three moves";
    EXPECT_EQ(Text(m, 1282), "");
    // Checks moves 0 and 2 and leaves move 1. Button 1001 then stores the three checks under
    // hero1, the combo's index 1.
    Press(m, 1279);
    Press(m, 1281);
    Click(m, 1001);
    EXPECT_EQ(MagicTableDialogWindow(), nullptr);
    EXPECT_EQ(g_testMoveChecks[1][0], 1);
    EXPECT_EQ(g_testMoveChecks[1][1], 0);
    EXPECT_EQ(g_testMoveChecks[1][2], 1);

    Click(d, 1007);  // without a stage's script library nothing runs
    // The single box is the refusal, and the party stays empty.
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(PartyCount(), 0);

    g_scriptStream.open = true;
    // hero1 already knows move 1 before the battle, yet the battle starts with only the checked
    // moves 0 and 2.
    ASSERT_TRUE(LearnMove(1, 1));
    // Cleared so that only this click's messages are searched.
    g_mainMessages.clear();
    Click(d, 1007);
    EXPECT_EQ(PartyCount(), 1);
    EXPECT_EQ(LearnedMoveTotal(1), 2);
    EXPECT_EQ(HasLearnedMove(1, 0), 1);
    EXPECT_EQ(HasLearnedMove(1, 2), 1);
    EXPECT_EQ(HasLearnedMove(1, 1), 0);
    bool battle = false;
    for (const SentMessage& s : g_mainMessages) battle |= s.message == MWM_SETSTATE && s.wParam == GS_BATTLE;
    EXPECT_TRUE(battle) << "the battle instruction switches the main window to the battle";
}

TEST_F(FightTestDialog, TheSaveDialogNamesCountsSavesAndLoads) {
    CreateDirectoryA("save", nullptr);
    ASSERT_TRUE(g_saveThumbnail.Create(192, 143));  // what the F2 key prepares
    // Opening the dialog sets this to 0, and closing sets it back.
    g_ticksEnabled = 1;
    OpenSaveDialog(g_instance, g_mainWnd);
    HWND d = SaveDialogWindow();
    ASSERT_NE(d, nullptr);
    const std::string first = Text(d, 1250);
    // The proposed name is the fixed prefix followed by a number.
    EXPECT_EQ(first.substr(0, std::strlen("進度")), "進度");
    EXPECT_EQ(g_ticksEnabled, 0);
    // Answering no to the question closes the dialog without writing the file.
    g_boxAnswer = IDNO;
    Click(d, 1252);
    EXPECT_EQ(SaveDialogWindow(), nullptr) << "closed either way";
    EXPECT_EQ(g_ticksEnabled, 1);
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(g_boxTexts[0], "儲存save\\" + first + ".sav");
    EXPECT_FALSE(TestFileExists("save\\" + first + ".sav"));

    OpenSaveDialog(g_instance, g_mainWnd);
    d = SaveDialogWindow();
    // The number after the prefix went up by one between the two openings, although the first save
    // was declined.
    const int n = std::atoi(first.c_str() + std::strlen("進度"));
    EXPECT_EQ(Text(d, 1250), "進度" + std::to_string(n + 1));
    // A name that climbs out of the save folder is refused with one box and no question, and the
    // dialog stays open.
    SetDlgItemTextA(d, 1250, "..\\escape");
    g_boxTexts.clear();
    Click(d, 1252);
    ASSERT_EQ(g_boxTexts.size(), 1u) << "refused without a question";
    EXPECT_NE(SaveDialogWindow(), nullptr);
    SetDlgItemTextA(d, 1250, "mine");
    g_boxAnswer = IDYES;
    g_characters[0].exp = 4321;
    g_debugMode = 1;  // the editor's mode: the stage is not extracted from its archive
    WriteDebugStage(g_mapFolder);
    Click(d, 1252);
    EXPECT_TRUE(TestFileExists("save\\mine.sav"));
    EXPECT_TRUE(TestFileExists("save\\mine.vd"));

    // Lowered so the load shows itself by bringing back 4321.
    g_characters[0].exp = 1;
    OpenSaveDialog(g_instance, g_mainWnd);
    d = SaveDialogWindow();
    // Only mine.sav is listed, because the declined and refused saves left no file.
    ASSERT_EQ(Count(d, 1251, CB_GETCOUNT), 1);
    EXPECT_EQ(ItemText(d, 1251, 0, true), "mine.sav");
    Click(d, 1253);  // nothing chosen: nothing loaded, still open
    EXPECT_NE(SaveDialogWindow(), nullptr);
    Choose(d, 1251, 0);
    Click(d, 1253);
    EXPECT_EQ(SaveDialogWindow(), nullptr);
    EXPECT_EQ(g_characters[0].exp, 4321);
}

// A save the dialog could not make whole says what it wrote and why, as the save window does: the
// game without its picture, or nothing at all (the file could not be written, or a load could not
// enter the game's stage again); the saved game already there stays as it was.
TEST_F(FightTestDialog, TheSaveDialogSaysWhatASaveDidNotWriteAndWhy) {
    CreateDirectoryA("save", nullptr);
    ASSERT_TRUE(g_saveThumbnail.Create(192, 143));
    g_debugMode = 1;
    WriteDebugStage(g_mapFolder);
    g_boxAnswer = IDYES;
    // Kept so the folder can be put back after each case.
    const std::string folder = g_mapFolder;
    const struct {
        const char* blocked;  // a folder where a temporary file goes, or none
        bool stageLeft;       // outside Debug mode, the stage's archive not there
        const char* told;
    } cases[] = {
        {"save\\mine.vd.tmp", false, "save\\mine.sav 已儲存,save\\mine.vd 無法寫入"},
        {"save\\mine.sav.tmp", false, "save\\mine.sav 未儲存,檔案未變更\n檔案無法寫入"},
        {nullptr, true, "save\\mine.sav 未儲存,檔案未變更\n此關卡無法再次進入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        // An old save is written before each case, so the cases that write nothing can be seen to
        // leave it alone.
        WriteTestFile("save\\mine.sav", std::vector<uint8_t>{1, 2, 3});
        // A directory in place of the temporary file makes writing that file fail.
        if (c.blocked) ASSERT_TRUE(CreateDirectoryA(c.blocked, nullptr));
        if (c.stageLeft) {
            g_debugMode = 0;
            std::strcpy(g_extractedArchive, ".\\s1map.bin");  // with the files it gave the stage
            SetListedNames({"s1map/cod/var.cod", "s1map/cod/s1cod.lib", "s1map/cod/stage1.msg"});
            std::strcpy(g_mapFolder, ".\\s9map");
        }
        OpenSaveDialog(g_instance, g_mainWnd);
        HWND d = SaveDialogWindow();
        ASSERT_NE(d, nullptr);
        SetDlgItemTextA(d, 1250, "mine");
        g_boxTexts.clear();
        Click(d, 1252);
        // The first box is the question and the second the report.
        ASSERT_EQ(g_boxTexts.size(), 2u);
        EXPECT_EQ(g_boxTexts[1], c.told);
        // The first case did write the game itself, so only the other two must find the old bytes.
        if (c.told != std::string(cases[0].told)) {
            EXPECT_EQ(ReadTestFile("save\\mine.sav"), (std::vector<uint8_t>{1, 2, 3}));
        }
        // Undone per case, so the next case starts in Debug mode with the original folder.
        if (c.blocked) RemoveDirectoryA(c.blocked);
        g_debugMode = 1;
        g_extractedArchive[0] = 0;
        SetListedNames({});
        std::strcpy(g_mapFolder, folder.c_str());
    }
}

// A load the dialog could not make says why, as the save window does: a damaged file, or a game
// whose stage could not be entered when its archive was extracted (one of its files has a wrong
// CRC); the game in memory stays as it was.
TEST_F(FightTestDialog, TheSaveDialogSaysWhyALoadRestoredNothing) {
    CreateDirectoryA("save", nullptr);
    g_debugMode = 1;
    WriteDebugStage(g_mapFolder);
    g_characters[0].exp = 4321;
    ASSERT_TRUE(SaveGame("save\\other"));
    const std::vector<uint8_t> sav = MakeSaveOfUnenterableStage("save\\other.sav");
    ASSERT_FALSE(sav.empty());
    // The first 100 bytes of a whole save make the damaged file.
    WriteTestFile("save\\cut.sav", std::vector<uint8_t>(sav.begin(), sav.begin() + 100));
    g_debugMode = 0;
    std::strcpy(g_extractedArchive, ".\\s1map.bin");
    SetListedNames({"s1map/cod/var.cod", "s1map/cod/s1cod.lib", "s1map/cod/stage1.msg"});
    // Lowered so that a load which restored anything would show.
    g_characters[0].exp = 1;
    const struct {
        const char* listed;
        const char* told;
    } cases[] = {
        {"cut.sav", "save\\cut.sav 無法載入\n進度已損壞"},
        {"other.sav", "save\\other.sav 無法載入\n此關卡無法進入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        OpenSaveDialog(g_instance, g_mainWnd);
        HWND d = SaveDialogWindow();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(Count(d, 1251, CB_GETCOUNT), 2);
        // The combo's order is not assumed; the index is found by its text.
        const int index = ItemText(d, 1251, 0, true) == c.listed ? 0 : 1;
        ASSERT_EQ(ItemText(d, 1251, index, true), c.listed);
        Choose(d, 1251, index);
        g_boxTexts.clear();
        Click(d, 1253);
        ASSERT_EQ(g_boxTexts.size(), 1u);
        EXPECT_EQ(g_boxTexts[0], c.told);
        EXPECT_EQ(g_characters[0].exp, 1);
        EXPECT_STREQ(g_mapFolder, ".\\s1map");
    }
    // Reset only when the loop finishes; a failed ASSERT returns before these lines.
    g_debugMode = 1;
    g_extractedArchive[0] = 0;
    SetListedNames({});
}

TEST_F(FightTestDialog, ScriptSettingsStoreTheScriptAndTheCheckAndGoBackToWalking) {
    g_scriptCount = 3;
    for (int i = 0; i < 3; ++i) std::snprintf(g_scriptNames[i], kScriptNameSize, "script%d", i);
    g_editScript = 1;
    g_autoCheck = 1;
    g_gameState = GS_MENU;
    // Created modeless and with no owner.
    HWND d = CreateDialogParamA(g_instance, MAKEINTRESOURCEA(103), nullptr, ScriptSettingsDlgProc, 0);
    ASSERT_NE(d, nullptr);
    // The dialog opens showing the stored check and script.
    EXPECT_EQ(IsDlgButtonChecked(d, 1006), BST_CHECKED);
    EXPECT_EQ(Count(d, 1005, CB_GETCOUNT), 3);
    EXPECT_EQ(SendDlgItemMessageA(d, 1005, CB_GETCURSEL, 0, 0), 1);
    Choose(d, 1005, 2);
    Press(d, 1006);
    // OK stores the combo's index 2 and the now unchecked box, then destroys the window and
    // returns to walking.
    Click(d, IDOK);
    EXPECT_FALSE(IsWindow(d)) << "a modeless dialog is destroyed, not only hidden";
    EXPECT_EQ(g_editScript, 2);
    EXPECT_EQ(g_autoCheck, 0);
    EXPECT_EQ(g_gameState, GS_WALK);

    g_gameState = GS_MENU;
    d = CreateDialogParamA(g_instance, MAKEINTRESOURCEA(103), nullptr, ScriptSettingsDlgProc, 0);
    Choose(d, 1005, 0);
    // Cancel stores nothing, but still returns to walking.
    Click(d, IDCANCEL);
    EXPECT_EQ(g_editScript, 2) << "closing stores nothing";
    EXPECT_EQ(g_gameState, GS_WALK);
}

TEST_F(FightTestDialog, TheNumberDialogReadsOnlyAWholeDecimal) {
    struct Case {
        const char* typed;
        int layer;
    } cases[] = {{"5", 5}, {" -3 ", -3}, {"12ab", 0}, {"", 0}, {"99999999999", 0}};
    for (const Case& c : cases) {
        g_editLayer = 4;
        g_gameState = GS_MENU;
        // Created afresh for each case, since OK destroys it.
        HWND d = CreateDialogParamA(g_instance, MAKEINTRESOURCEA(104), nullptr, LevelDlgProc, 0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Text(d, 1007), "4");
        SetDlgItemTextA(d, 1007, c.typed);
        Click(d, IDOK);
        EXPECT_FALSE(IsWindow(d));
        EXPECT_EQ(g_editLayer, c.layer) << "'" << c.typed << "'";
        EXPECT_EQ(g_gameState, GS_WALK);
    }
}
