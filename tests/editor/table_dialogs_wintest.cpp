// The data-table dialogs under Wine: each opened from its template, moved through, edited through
// its controls, saved and read back from the table file, with the refusals they report.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/win32/save_dialog.h"
#include "editor/win32/table_dialogs.h"
#include "gameplay/fight_messages.h"
#include "gameplay/inventory.h"
#include "gameplay/saved_game.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tests/editor/editor_wintest_support.h"
#include "media/video.h"
#include "tests/support/stage_files.h"
#include "tests/support/test_files.h"
#include "world/app_globals.h"
#include "world/game_state.h"
#include "world/win32/main_window.h"

namespace {
// Fixture for the data-table dialogs. It sets default tuning and two characters in both the table
// and the game copy. It also sets two attack characters with two moves each, three items, two
// monsters with one move each, and an empty bag. Every dialog is closed afterwards.
class TableDialogs : public EditorDialogTest {
protected:
    void SetUp() override {
        EditorDialogTest::SetUp();
        // Tuning is reset from the defaults so a value changed by one test cannot carry into the
        // next.
        std::memcpy(g_tuning, kDefaultTuning, sizeof g_tuning);
        CreateDirectoryA("屬性", nullptr);
        std::memset(g_characterTable, 0, sizeof g_characterTable);
        g_characterTableCount = 2;
        for (int i = 0; i < 2; ++i) {
            std::snprintf(g_characterTable[i].name, sizeof g_characterTable[i].name, "hero%d", i);
            std::snprintf(g_characterTable[i].image, sizeof g_characterTable[i].image, "img%d", i);
            g_characterTable[i].hp = 50 + i;
        }
        std::memcpy(g_characters, g_characterTable, sizeof g_characters);  // the game's, as after a read
        // The game's character count follows the table's, as the dialogs keep the two in step on
        // append and delete.
        g_characterCount = g_characterTableCount;
        std::memset(g_attackMoves, 0, sizeof g_attackMoves);
        g_attackCharacterCount = 2;
        for (int c = 0; c < 2; ++c) {
            g_moveCount[c] = 2;
            // Every move list starts at 0 for the normal, magic and tool sections, so each
            // character's two moves are read from index 0.
            g_normalMoveStart[c] = g_magicMoveStart[c] = g_toolMoveStart[c] = 0;
            for (int j = 0; j < 2; ++j) std::snprintf(g_attackMoves[c][j].name, sizeof g_attackMoves[c][j].name, "move%d%d", c, j);
        }
        std::memset(g_items, 0, sizeof g_items);
        g_itemCount = 3;
        for (int i = 0; i < 3; ++i) std::snprintf(g_items[i].name, sizeof g_items[i].name, "item%d", i);
        std::memset(g_monsters, 0, sizeof g_monsters);
        g_monsterCount = 2;
        for (int m = 0; m < 2; ++m) {
            std::snprintf(g_monsters[m].name, sizeof g_monsters[m].name, "mon%d", m);
            // One move per monster makes the refusal to delete a monster's last move reachable at
            // once.
            g_monsters[m].moveCount = 1;
        }
        // The bag is emptied so HasItem(0) is false until the bag button adds the item.
        ClearItemBag();
        g_gameState = GS_WALK;
    }
    void TearDown() override {
        // All five dialogs are closed whether or not the test opened them, so no window or handle
        // outlives a test.
        CloseCharacterDialog();
        CloseAttackDialog();
        CloseMonsterDialog();
        CloseItemDialog();
        CloseWeaponDialog();
        EditorDialogTest::TearDown();
    }
};

// Returns the handle it was given so a call can be checked inside an expectation; the 128-byte
// buffer cuts a longer caption.
HWND Caption(HWND dialog, std::string& out) {
    char text[128] = {};
    GetWindowTextA(dialog, text, sizeof text);
    out = text;
    return dialog;
}
}  // namespace

TEST_F(TableDialogs, CharacterDialogMovesEditsAndSavesThroughItsControls) {
    OpenCharacterDialog(g_instance, g_mainWnd);
    HWND d = CharacterDialogWindow();
    ASSERT_NE(d, nullptr);
    std::string caption;
    Caption(d, caption);
    EXPECT_EQ(caption, "人物資料設定");
    EXPECT_TRUE(IsWindowVisible(d));
    // The dialog is modeless and owned by the main window, and it is shown as soon as it opens.
    EXPECT_EQ(GetWindow(d, GW_OWNER), g_mainWnd);
    EXPECT_EQ(Text(d, 1104), "hero0");
    EXPECT_EQ(Text(d, 1110), "50");

    Click(d, 1117);  // "<" on record 0: the last
    // Control 1134 shows the index of the record on display.
    EXPECT_EQ(Text(d, 1134), "1");
    EXPECT_EQ(Text(d, 1104), "hero1");
    Click(d, 1128);  // ">" on the last: record 0
    EXPECT_EQ(Text(d, 1134), "0");

    SetDlgItemTextA(d, 1110, "777");  // numbers are stored at every change
    EXPECT_EQ(g_characterTable[0].hp, 777);
    EXPECT_EQ(g_characters[0].hp, 777) << "the game's character takes the edit";
    // The whole text must be a number: "12ab" stores 0, not 12.
    SetDlgItemTextA(d, 1106, "12ab");
    EXPECT_EQ(g_characterTable[0].exp, 0) << "a text that is not a number stores 0";
    SetDlgItemTextA(d, 1104, "changed");
    EXPECT_STREQ(g_characterTable[0].name, "hero0") << "a name is stored when the edit is left";
    Type(d, 1104, "一二三四五六七八九十");  // 20 bytes: cut to 19 without splitting a character
    EXPECT_STREQ(g_characterTable[0].name, "一二三四五六七八九");
    EXPECT_STREQ(g_characters[0].name, "一二三四五六七八九");

    while (g_characterTableCount < kCharacterCapacity) Click(d, 1130);
    // Appending up to the table's capacity raises no message box.
    EXPECT_TRUE(g_boxTexts.empty());
    EXPECT_EQ(Text(d, 1134), std::to_string(kCharacterCapacity - 1)) << "append shows the new record";
    // One append past capacity is refused with a message box and leaves both counts at capacity.
    Click(d, 1130);
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(g_boxTexts[0], "資料已滿,請聯絡程式人員");
    EXPECT_EQ(g_characterTableCount, kCharacterCapacity);
    EXPECT_EQ(g_characterCount, kCharacterCapacity) << "the game's characters follow the rows";

    g_boxTexts.clear();
    // The test support's message box answers with g_boxAnswer; No to the save question leaves the
    // file unwritten.
    g_boxAnswer = IDNO;
    Click(d, 1131);
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(g_boxTexts[0], kCharacterTablePath) << "the question is the table's file name";
    EXPECT_FALSE(TestFileExists(kCharacterTablePath)) << "No writes nothing";
    g_boxAnswer = IDYES;
    Click(d, 1131);
    ASSERT_TRUE(TestFileExists(kCharacterTablePath));

    // The count is zeroed so that a full count after the reload can only come from the file. The
    // reload then brings back all rows, the cut name and hp 777, so the save wrote every row with
    // its edits.
    g_characterTableCount = 0;
    Click(d, 1242);  // read again from the file just written
    EXPECT_EQ(g_characterTableCount, kCharacterCapacity);
    EXPECT_STREQ(g_characterTable[0].name, "一二三四五六七八九");
    EXPECT_EQ(g_characterTable[0].hp, 777);

    // Control 1132 closes the dialog and clears the handle the accessor returns.
    Click(d, 1132);
    EXPECT_EQ(CharacterDialogWindow(), nullptr);
    EXPECT_FALSE(IsWindow(d));
}

TEST_F(TableDialogs, DeletingAndAnEmptyTableAreReportedAndNeverIndexOutside) {
    OpenCharacterDialog(g_instance, g_mainWnd);
    HWND d = CharacterDialogWindow();
    ASSERT_NE(d, nullptr);
    // Two deletes empty the two-row table without a message box; the game's count follows to 0 and
    // the name edit is cleared.
    Click(d, 1133);
    Click(d, 1133);
    EXPECT_EQ(g_characterTableCount, 0);
    EXPECT_EQ(g_characterCount, 0);
    EXPECT_TRUE(g_boxTexts.empty());
    EXPECT_EQ(Text(d, 1104), "");
    // A delete on an empty table is refused with a message box instead of removing a row.
    Click(d, 1133);
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(g_boxTexts[0], "己無資料可刪除");
    // Moving through an empty table keeps index 0, and an edit typed there stores nowhere: neither
    // the table's row 0 nor the game's character changes.
    Click(d, 1117);
    Click(d, 1128);
    SetDlgItemTextA(d, 1110, "5");
    EXPECT_EQ(Text(d, 1134), "0");
    EXPECT_EQ(g_characterTable[0].hp, 0) << "no record to store into";
    EXPECT_EQ(g_characters[0].hp, 0);
    EXPECT_FALSE(Enabled(d, 1135)) << "no attack data for a character that is not there";
}

TEST_F(TableDialogs, TheAttackDialogOpensOnTheCharactersMovesAndCastsOnlyInBattle) {
    OpenCharacterDialog(g_instance, g_mainWnd);
    // Moving to record 1 (hero1) enables the attack-data button. Clicking it replaces the
    // character dialog with the attack dialog for that character.
    Click(CharacterDialogWindow(), 1128);
    ASSERT_TRUE(Enabled(CharacterDialogWindow(), 1135));
    Click(CharacterDialogWindow(), 1135);
    EXPECT_EQ(CharacterDialogWindow(), nullptr);
    HWND d = AttackDialogWindow();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, 1135), "1");
    EXPECT_EQ(Text(d, 1143), "move10");
    EXPECT_EQ(Text(d, 1142), "p01000c") << "the move files are named at every refill";
    EXPECT_EQ(Text(d, 1141), "hero1");
    EXPECT_FALSE(Enabled(d, 1117));
    EXPECT_FALSE(Enabled(d, 1128));
    EXPECT_FALSE(Enabled(d, 1064));
    EXPECT_TRUE(Enabled(d, 1085));
    EXPECT_FALSE(SentToMain(WM_FIGHT_CAST)) << "outside a battle the main window gets no orders";

    // Control 1137 steps to the next move and refills the controls from it.
    Click(d, 1137);
    EXPECT_EQ(Text(d, 1143), "move11");
    // The MP cost is stored at the change into the move on display, here move 1 of character 1.
    SetDlgItemTextA(d, 1146, "15");
    EXPECT_EQ(g_attackMoves[1][1].mpCost, 15);
    // The radio button sets the move's type to 2, and control 1149 echoes it.
    Click(d, 1154);
    EXPECT_EQ(g_attackMoves[1][1].type, 2);
    EXPECT_EQ(Text(d, 1149), "2");
    // The inserted move is empty, so the name edit clears, and control 1136 shows the new move
    // count of 3.
    Click(d, 1138);  // a new move before the current one
    EXPECT_EQ(g_moveCount[1], 3);
    EXPECT_EQ(Text(d, 1143), "");
    EXPECT_EQ(Text(d, 1148), "1");
    EXPECT_EQ(Text(d, 1136), "3");

    // Only in battle state does the cast button order the main window. It sends message 1030
    // first, then WM_FIGHT_CAST, in that order.
    g_gameState = GS_BATTLE;
    g_mainMessages.clear();
    Click(d, 1118);
    ASSERT_EQ(g_mainMessages.size(), 2u);
    EXPECT_EQ(g_mainMessages[0].message, 1030u);
    EXPECT_EQ(HIWORD(g_mainMessages[0].wParam), 1);
    EXPECT_EQ(g_mainMessages[1].message, unsigned(WM_FIGHT_CAST));
    EXPECT_EQ(HIWORD(g_mainMessages[1].wParam), 0) << "the move shown";
    EXPECT_EQ(LOWORD(g_mainMessages[1].wParam), 0) << "no button: the battle takes it as the dialog's cast";
    // Walking state is restored so the following click is not taken as a battle order.
    g_gameState = GS_WALK;

    Click(d, 1085);  // back to the character dialog
    EXPECT_EQ(AttackDialogWindow(), nullptr);
    EXPECT_NE(CharacterDialogWindow(), nullptr);
}

TEST_F(TableDialogs, ItemDialogKindsHelpIconsAndTheBag) {
    // With 300 items, "<" from item 0 wraps to item 299, past what the bag can hold.
    g_itemCount = 300;
    OpenItemDialog(g_instance, g_mainWnd);
    HWND d = ItemDialogWindow();
    ASSERT_NE(d, nullptr);
    // Choosing kind 3 stores it at once and replaces the help text in control 1258 with that
    // kind's text.
    Click(d, 1161);  // kind 3
    EXPECT_EQ(g_items[0].kind, 3);
    EXPECT_EQ(Text(d, 1176), "3");
    EXPECT_EQ(Text(d, 1258), "[體力恢復值]==>填\r\n[1 昏][2 狂][4 迷][8 麻]\r\n");
    // The icon buttons step the icon by one: down is held at 0, and two steps up give 2.
    Click(d, 1177);
    EXPECT_EQ(g_items[0].icon, 0) << "not below 0";
    Click(d, 1178);
    Click(d, 1178);
    EXPECT_EQ(Text(d, 1179), "2");
    SetDlgItemTextA(d, 1151, "40");
    EXPECT_EQ(g_items[0].buyPrice, 0) << "item fields are stored when left";
    Type(d, 1151, "40");
    EXPECT_EQ(g_items[0].buyPrice, 40);

    // The bag button adds the item on display, item 0 here.
    Click(d, 1236);
    EXPECT_TRUE(HasItem(0));
    Click(d, 1170);  // "<": the last item, 299, which the bag cannot hold
    EXPECT_EQ(Text(d, 1181), "299");
    // Adding item 299 is refused with one message box, and the bag stays without it.
    Click(d, 1236);
    EXPECT_FALSE(HasItem(299));
    ASSERT_EQ(g_boxTexts.size(), 1u);
}

TEST_F(TableDialogs, AFailedSaveIsReportedAndKeepsTheOldFile) {
    // The table is written first so the failed save has an old file to keep; its bytes are
    // compared after.
    ASSERT_TRUE(WriteItemTable(kItemTablePath));
    const std::vector<uint8_t> before = ReadTestFile(kItemTablePath);
    OpenItemDialog(g_instance, g_mainWnd);
    HWND d = ItemDialogWindow();
    Type(d, 1175, "has blank");  // a text the file cannot hold
    // The save asks first (the path as the question), then fails on the name with a blank and
    // reports in a second box naming the path. The file's bytes stay as before, so the failed
    // write leaves nothing of itself.
    Click(d, 1001);
    ASSERT_EQ(g_boxTexts.size(), 2u);
    EXPECT_EQ(g_boxTexts[0], kItemTablePath);
    EXPECT_NE(g_boxTexts[1].find(kItemTablePath), std::string::npos) << g_boxTexts[1];
    EXPECT_EQ(ReadTestFile(kItemTablePath), before);
}

TEST_F(TableDialogs, WeaponDialogSetsKindAndShapeByItsTwoRadioGroups) {
    g_weaponCount = 1;
    std::memset(g_weapons, 0, sizeof g_weapons);
    OpenWeaponDialog(g_instance, g_mainWnd);
    HWND d = WeaponDialogWindow();
    ASSERT_NE(d, nullptr);
    // Kind and shape are separate radio groups: one click in each sets both fields, and both
    // buttons stay checked together.
    Click(d, 1160);
    Click(d, 1185);
    EXPECT_EQ(g_weapons[0].kind, 2);
    EXPECT_EQ(g_weapons[0].shape, 2);
    EXPECT_EQ(IsDlgButtonChecked(d, 1160), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, 1185), BST_CHECKED);
    Type(d, 1192, "120");
    EXPECT_EQ(g_weapons[0].buyPrice, 120);
    // Inserting before record 0 moves the old weapon to index 1 with its price of 120. The dialog
    // then shows the new record, whose price is 0.
    Click(d, 1199);  // insert before record 0: a new weapon with its own index as icon
    EXPECT_EQ(g_weaponCount, 2);
    EXPECT_EQ(g_weapons[1].buyPrice, 120);
    EXPECT_EQ(Text(d, 1192), "0");
}

TEST_F(TableDialogs, MonsterDialogNamesItsMovesAndKeepsTheLastOne) {
    OpenMonsterDialog(g_instance, g_mainWnd);
    HWND d = MonsterDialogWindow();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, 1214), "mon0");
    // Control 1220 shows the name of the current move's file; it is refilled whenever the move's
    // fields change.
    EXPECT_EQ(Text(d, 1220), "m001001A");
    // Making move 0 magic stores the flag and changes the shown name's last letter from A to C.
    Press(d, 1237);
    EXPECT_EQ(g_monsters[0].moveIsMagic[0], 1);
    EXPECT_EQ(Text(d, 1220), "m001001C");
    SetDlgItemTextA(d, 1223, "33");
    EXPECT_EQ(g_monsters[0].moveMaxAttack[0], 33);
    // A monster's only move cannot be deleted; the refusal is a message box and the count stays 1.
    Click(d, 1218);
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(g_boxTexts[0], "己無資料可刪除");
    EXPECT_EQ(g_monsters[0].moveCount, 1);
    // Adding a move raises the count to 2 and shows the new move, index 1, whose name carries the
    // next number.
    Click(d, 1219);
    EXPECT_EQ(g_monsters[0].moveCount, 2);
    EXPECT_EQ(Text(d, 1216), "1");
    EXPECT_EQ(Text(d, 1220), "m001002A");
    Click(d, 1226);
    EXPECT_EQ(Text(d, 1214), "mon1");
    // Deleting monster 1, the last, leaves one monster and shows monster 0.
    Click(d, 1212);  // delete monster 1
    EXPECT_EQ(g_monsterCount, 1);
    EXPECT_EQ(Text(d, 1214), "mon0");
    // Control 1064 closes the monster dialog and clears its handle.
    Click(d, 1064);
    EXPECT_EQ(MonsterDialogWindow(), nullptr);
}

TEST_F(TableDialogs, TheAttackDialogInTheMonsterDialogsPlaceClosesWithIt) {
    OpenMonsterDialog(g_instance, g_mainWnd);
    HWND monster = MonsterDialogWindow();
    ASSERT_NE(monster, nullptr);
    // The character is chosen before opening, so the dialog fills from character 0's moves.
    SetAttackDialogCharacter(0);
    // The alternate opening puts the attack dialog in the monster dialog's slot.
    // MonsterDialogWindow then returns it, and the attack dialog's own handle stays null.
    OpenAttackDialogAlt(g_instance, g_mainWnd);
    HWND d = MonsterDialogWindow();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(IsWindow(monster)) << "the dialog it took the place of is closed";
    EXPECT_EQ(AttackDialogWindow(), nullptr);
    std::string caption;
    EXPECT_EQ(Caption(d, caption), d);
    EXPECT_EQ(caption, "人物攻擊資料設定");
    EXPECT_EQ(Text(d, 1143), "move00");
    // Closing the monster slot closes the attack dialog held there.
    CloseMonsterDialog();
    EXPECT_FALSE(IsWindow(d));
    EXPECT_EQ(MonsterDialogWindow(), nullptr);
}

TEST_F(TableDialogs, EachAttackDialogsCloseControlsCloseThatDialog) {
    constexpr int kCancel = 1064, kClose = 1085, kCloseBox = 0;  // 0: WM_CLOSE, the caption's close box
    struct Case {
        bool alt;     // acted on: the dialog in the monster dialog's place, or the attack dialog
        int control;
    } cases[] = {{true, kCancel}, {true, kClose}, {true, kCloseBox}, {false, kCancel}, {false, kClose}, {false, kCloseBox}};
    for (const Case& c : cases) {
        SetAttackDialogCharacter(0);
        // Both attack dialogs are open at once, one in each slot, so each case can check that a
        // close reaches only the window acted on.
        OpenAttackDialog(g_instance, g_mainWnd);
        OpenAttackDialogAlt(g_instance, g_mainWnd);
        HWND attack = AttackDialogWindow(), alt = MonsterDialogWindow();
        ASSERT_NE(attack, nullptr);
        ASSERT_NE(alt, nullptr);
        HWND acted = c.alt ? alt : attack, other = c.alt ? attack : alt;
        if (c.control == kCloseBox)
            SendMessageA(acted, WM_CLOSE, 0, 0);
        else
            Click(acted, c.control);
        const std::string what = std::string(c.alt ? "alt " : "attack ") + std::to_string(c.control);
        EXPECT_FALSE(IsWindow(acted)) << what;
        EXPECT_TRUE(IsWindow(other)) << what;
        EXPECT_EQ(AttackDialogWindow(), c.alt ? attack : nullptr) << what;
        EXPECT_EQ(MonsterDialogWindow(), c.alt ? nullptr : alt) << what;
        // Only the close button 1085 goes back to the character dialog; cancel and the close box
        // do not open it.
        EXPECT_EQ(CharacterDialogWindow() != nullptr, c.control == kClose) << what;
        // Everything is closed after each case so the next one starts with no dialog open.
        CloseCharacterDialog();
        CloseAttackDialog();
        CloseMonsterDialog();
    }

    // Its own buttons refill it, as they refill the attack dialog.
    SetAttackDialogCharacter(0);
    OpenAttackDialogAlt(g_instance, g_mainWnd);
    HWND alt = MonsterDialogWindow();
    ASSERT_NE(alt, nullptr);
    Click(alt, 1137);
    EXPECT_EQ(Text(alt, 1143), "move01");
}

// Saves loaded through the save dialog give the game their characters and play values; the
// character dialog still shows and writes the table's rows with the edits made in it (before the
// load and after it), and the attack dialog names its move users after them. A table file gone
// meanwhile keeps neither dialog from writing.
TEST_F(TableDialogs, AfterASaveIsLoadedTheTablesAreWrittenWithTheirOwnRowsAndTheEdits) {
    CreateDirectoryA("save", nullptr);
    // The thumbnail is created before saving, and the assertion stops the test if it cannot be
    // made.
    ASSERT_TRUE(g_saveThumbnail.Create(192, 143));
    g_debugMode = 1;  // the editor's mode: the stage is not extracted from its archive
    WriteDebugStage(g_mapFolder);  // a save is made only of a stage that can be entered
    // Writing then reading the table makes the file exist and gives the game its characters from
    // it before play values are set.
    ASSERT_TRUE(WriteCharacterTable(kCharacterTablePath));
    ASSERT_TRUE(ReadCharacterTable(kCharacterTablePath));
    // Only the game's copy gets play values; the table's row 0 keeps exp 0 and level 0, which the
    // later checks tell apart.
    g_characters[0].exp = 123456, g_characters[0].level = 37;  // as after play
    // Types the save's name into control 1250 and clicks save; the file then appears as
    // save\<name>.sav.
    auto saveAs = [](const char* name) {
        OpenSaveDialog(g_instance, g_mainWnd);
        SetDlgItemTextA(SaveDialogWindow(), 1250, name);
        Click(SaveDialogWindow(), 1252);
    };
    // Selects a slot in the save list and clicks load; slot 0 is the one save made here.
    auto load = [](int slot) {
        OpenSaveDialog(g_instance, g_mainWnd);
        SendDlgItemMessageA(SaveDialogWindow(), 1251, CB_SETCURSEL, slot, 0);
        Click(SaveDialogWindow(), 1253);
    };
    saveAs("late");
    ASSERT_TRUE(TestFileExists("save\\late.sav"));

    OpenCharacterDialog(g_instance, g_mainWnd);
    HWND d = CharacterDialogWindow();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, 1106), "0") << "the table's experience, not the game's";
    // A third row named "dora" is appended and saved; a single message box means only the question
    // was shown, with no failure report.
    Click(d, 1130);
    Type(d, 1104, "dora");
    g_boxTexts.clear();
    Click(d, 1131);
    ASSERT_EQ(g_boxTexts.size(), 1u) << "asked, then written";
    ASSERT_NE(ReadTestText(kCharacterTablePath).find("dora"), std::string::npos);

    for (bool tableGone : {false, true}) {
        SCOPED_TRACE(tableGone ? "the table file gone" : "the table file there");
        // Loading gives the game the save's two characters and play values, while the table keeps
        // its three rows, dora included.
        load(0);
        EXPECT_EQ(g_characterCount, 2) << "the save's characters in the game";
        EXPECT_EQ(g_characters[0].exp, 123456);
        OpenCharacterDialog(g_instance, g_mainWnd);
        d = CharacterDialogWindow();
        ASSERT_NE(d, nullptr);
        if (tableGone) {
            // With the file deleted, reloading finds nothing and leaves the rows and the game's
            // characters as they were, and saving still writes a new file.
            ASSERT_TRUE(DeleteFileA(kCharacterTablePath));
            Click(d, 1242);  // 重新載入 finds no file: the rows and the game stay
            EXPECT_EQ(g_characterCount, 2);
        }
        EXPECT_EQ(g_characterTableCount, 3);
        Click(d, 1128);  // row 1
        // Row 1's attack is edited with a different value per pass, so each pass's write is told
        // apart from the last.
        SetDlgItemTextA(d, 1122, tableGone ? "322" : "321");
        EXPECT_EQ(g_characters[1].attack, tableGone ? 322 : 321) << "the edit reaches the game";
        g_boxTexts.clear();
        Click(d, 1131);
        EXPECT_EQ(g_boxTexts.size(), 1u) << "asked, then written";
        // Reading the file back shows the table's own rows with the edit: row 0 has exp and level
        // 0, not the game's 123456 and 37.
        ASSERT_TRUE(ReadCharacterTable(kCharacterTablePath));
        ASSERT_EQ(g_characterTableCount, 3);
        EXPECT_STREQ(g_characterTable[2].name, "dora");
        EXPECT_EQ(g_characterTable[0].exp, 0);
        EXPECT_EQ(g_characterTable[0].level, 0);
        EXPECT_EQ(g_characterTable[1].attack, tableGone ? 322 : 321);

        OpenAttackDialog(g_instance, g_mainWnd);
        HWND a = AttackDialogWindow();
        ASSERT_NE(a, nullptr);
        g_boxTexts.clear();
        // The attack dialog's save also asks once and writes the attack table, which names the
        // move users by the table's characters.
        Click(a, 1001);
        EXPECT_EQ(g_boxTexts.size(), 1u) << "asked, then written";
        EXPECT_NE(ReadTestText(kAttackTablePath).find("hero1"), std::string::npos);
        CloseAttackDialog();
    }
    // Debug mode is turned off again at the end of the test.
    g_debugMode = 0;
}
