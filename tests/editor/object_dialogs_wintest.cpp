// The map-object dialogs under Wine: a record shown, its fields edited through the controls and
// stored into another record, pictures chosen from the map folder's tables, and the box dialog's
// switch between the item and weapon tables.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/win32/object_dialogs.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tests/editor/editor_wintest_support.h"
#include "tests/support/test_files.h"
#include "world/editor_input.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/script_files.h"
#include "world/stage.h"
#include "world/win32/main_window.h"

namespace {
// Fixture for the map-object dialogs. It writes the "omap" picture tables, fills six script names,
// two items and three weapons, and puts the editor in walking state. It suits every record kind
// the tests open.
class ObjectDialogs : public EditorDialogTest {
protected:
    void SetUp() override {
        EditorDialogTest::SetUp();
        std::strcpy(g_mapFolder, "omap");
        // The third NPC row's file is 35 'x' plus ".vd", 38 bytes in all. The table accepts it,
        // and a later test picks it to see it refused by a record with a smaller image field.
        WriteTestFile("omap\\ini\\npc.ini", "3\r\n0 guard guard.vd 0 0\r\n1 cat cat.vd 0 0\r\n2 long " +
                                                 std::string(35, 'x') + ".vd 0 0\r\n");
        WriteTestFile("omap\\ini\\a16.ini", std::string("1\r\n0 fire fire.a16\r\n"));
        // The six script names give the script list indices 0 to 5, so the tests can show script 4
        // and select script 5.
        g_scriptCount = 6;
        for (int i = 0; i < 6; ++i) std::snprintf(g_scriptNames[i], kScriptNameSize, "script%d", i);
        g_editScript = 0;
        // Two items against three weapons, so the box dialog's switch between the tables shows in
        // the list's count.
        g_itemCount = 2;
        std::strcpy(g_items[0].name, "potion");
        std::strcpy(g_items[1].name, "herb");
        g_weaponCount = 3;
        for (int i = 0; i < 3; ++i) std::snprintf(g_weapons[i].name, sizeof g_weapons[i].name, "blade%d", i);
        // Editor mode with walking state; the dialog buttons post their EDN_ messages to the main
        // window only outside a battle.
        g_editorMode = 1;
        g_gameState = GS_WALK;
    }
    void TearDown() override {
        // With nullptr there is no record to store into, so a dialog left open by a test is closed
        // without writing anywhere.
        CloseMapObjectDialog(nullptr);
        g_editorMode = 0;
        EditorDialogTest::TearDown();
    }
};
}  // namespace

TEST_F(ObjectDialogs, AScriptObjectIsShownEditedAndStored) {
    ScriptObject shown{};
    std::strcpy(shown.name, "walker");
    std::strcpy(shown.image, "CAT.VD");
    shown.script = 4;
    shown.startX = 10;
    shown.startY = 20;
    shown.facing = 2;
    shown.pathCount = 2;
    // Path steps are offsets added one after another to the start. From (10,20), step {1,-1} lands
    // on (11,19), and {3,2} then lands on (14,21), which the path list shows.
    shown.path[0] = {1, -1, {}};
    shown.path[1] = {3, 2, {}};
    // Kind 0 opens the script-object dialog on this record; 1 means a dialog opened.
    ASSERT_EQ(OpenMapObjectDialog(g_instance, g_mainWnd, 0, &shown), 1);
    HWND d = MapObjectDialogWindow();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d, 1011), "walker");
    EXPECT_EQ(SendDlgItemMessageA(d, 1058, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(SendDlgItemMessageA(d, 1059, CB_GETCURSEL, 0, 0), 1) << "the picture found ignoring case";
    EXPECT_EQ(Text(d, 1243), "2");
    EXPECT_EQ(Text(d, 1021), "10");
    ASSERT_EQ(Count(d, 1012, LB_GETCOUNT), 2);
    EXPECT_EQ(ItemText(d, 1012, 0, false), "( 11, 19)");
    EXPECT_EQ(ItemText(d, 1012, 1, false), "( 14, 21)");

    SetDlgItemTextA(d, 1243, "3");
    SendDlgItemMessageA(d, 1058, CB_SETCURSEL, 5, 0);
    SendDlgItemMessageA(d, 1059, CB_SETCURSEL, 0, 0);
    // Ten two-byte characters make 20 bytes. The name field keeps at most 19 plus its terminator,
    // so the store drops the tenth character whole and keeps 18 bytes rather than half a
    // character.
    SetDlgItemTextA(d, 1011, "一二三四五六七八九十");
    ScriptObject stored = shown;
    // The controls are copied into a record other than the one shown, so `shown` keeps its values
    // and only the fields the dialog stores change in `stored`.
    ASSERT_EQ(StoreObjectDialog(&stored), 1);
    EXPECT_EQ(stored.facing, 3);
    EXPECT_EQ(stored.script, 5);
    EXPECT_STREQ(stored.image, "guard.vd");
    EXPECT_STREQ(stored.name, "一二三四五六七八九") << "19 bytes, whole characters";
    EXPECT_EQ(stored.startX, 10) << "shown only";

    Type(d, 1011, "renamed");  // leaving the name edit writes the shown record at once
    EXPECT_STREQ(shown.name, "renamed");

    // Cleared first, so the four recorded messages are exactly those of the four clicks, in click
    // order.
    g_mainMessages.clear();
    for (int button : {1001, 1064, 1065, 1088}) Click(d, button);
    ASSERT_EQ(g_mainMessages.size(), 4u);
    EXPECT_EQ(g_mainMessages[0].message, EDN_APPLY);
    EXPECT_EQ(g_mainMessages[1].message, EDN_CANCEL);
    EXPECT_EQ(g_mainMessages[2].message, EDN_DELETE);
    EXPECT_EQ(g_mainMessages[3].message, EDN_PREVIEW);
    // In battle state the same button is not forwarded as an editor notification.
    g_gameState = GS_BATTLE;
    g_mainMessages.clear();
    Click(d, 1001);
    EXPECT_TRUE(g_mainMessages.empty()) << "in a battle the same numbers are battle orders";
}

TEST_F(ObjectDialogs, APictureThatDoesNotFitTheRecordIsRefusedAndNoSelectionKeepsTheRecord) {
    FreePosObject shown{};
    std::strcpy(shown.image, "unknown.vd");
    shown.script = 1;
    // Kind 3 opens the free-position dialog; "unknown.vd" is no row of the NPC table, so no
    // picture is selected.
    ASSERT_EQ(OpenMapObjectDialog(g_instance, g_mainWnd, 3, &shown), 1);
    HWND d = MapObjectDialogWindow();
    EXPECT_EQ(SendDlgItemMessageA(d, 1067, CB_GETCURSEL, 0, 0), CB_ERR) << "a file not in the table";
    // With neither list selected, storing leaves both the picture and the script as they were.
    SendDlgItemMessageA(d, 1068, CB_SETCURSEL, WPARAM(-1), 0);
    FreePosObject stored = shown;
    StoreObjectDialog(&stored);
    EXPECT_STREQ(stored.image, "unknown.vd");
    EXPECT_EQ(stored.script, 1);

    SendDlgItemMessageA(d, 1067, CB_SETCURSEL, 2, 0);  // 38 bytes: more than the 30 of the field
    SetDlgItemTextA(d, 1040, "-7");
    // The store reports the too-long picture in one message box and keeps the old image, yet the
    // offset typed beside it is still taken. A refused field does not stop the rest of the record
    // from being stored.
    StoreObjectDialog(&stored);
    EXPECT_STREQ(stored.image, "unknown.vd");
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(stored.offsetX, -7);
    EXPECT_EQ(stored.script, 1);
}

TEST_F(ObjectDialogs, TheBoxDialogSwitchesToWeaponsAndStoresTheFlag) {
    TreasureBox box{};
    box.number = 1;
    box.count = 2;
    box.cellX = 5;
    // Kind 100 opens the box dialog. Number 1 selects row 1 of the item list ("herb"), and the
    // count 2 fills control 1247.
    ASSERT_EQ(OpenMapObjectDialog(g_instance, g_mainWnd, 100, &box), 1);
    HWND d = MapObjectDialogWindow();
    ASSERT_EQ(Count(d, 1244, LB_GETCOUNT), 2);
    EXPECT_EQ(ItemText(d, 1244, 1, false), "herb");
    EXPECT_EQ(SendDlgItemMessageA(d, 1244, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(d, 1247), "2");
    Press(d, 1153);
    ASSERT_EQ(Count(d, 1244, LB_GETCOUNT), 3) << "the weapon table at once";
    EXPECT_EQ(ItemText(d, 1244, 2, false), "blade2");
    SendDlgItemMessageA(d, 1244, LB_SETCURSEL, 2, 0);
    TreasureBox stored = box;
    StoreObjectDialog(&stored);
    // A row chosen from the weapon list stores weaponFlag 1 along with the row index as the
    // number.
    EXPECT_EQ(stored.weaponFlag, 1);
    EXPECT_EQ(stored.number, 2);
    SendDlgItemMessageA(d, 1244, LB_SETCURSEL, WPARAM(-1), 0);
    stored.number = 1;
    StoreObjectDialog(&stored);
    EXPECT_EQ(stored.number, 1) << "no selection leaves the number";
}

TEST_F(ObjectDialogs, KindsWithoutADialogOpenNothingAndOpeningReplaces) {
    // A negative kind has no dialog, so nothing opens; with no dialog open, sending to it also
    // returns 0.
    EXPECT_EQ(OpenMapObjectDialog(g_instance, g_mainWnd, -1, nullptr), 0);
    EXPECT_EQ(SendObjectDialog(nullptr), 0);
    A16Object a{};
    // "FIRE.a16" matches the A16 row "fire.a16" ignoring ASCII case, so row 0 is selected.
    std::strcpy(a.file, "FIRE.a16");
    ASSERT_EQ(OpenMapObjectDialog(g_instance, g_mainWnd, 4, &a), 1);
    HWND first = MapObjectDialogWindow();
    EXPECT_EQ(Count(first, 1051, CB_GETCOUNT), 1) << "A16 rows";
    EXPECT_EQ(SendDlgItemMessageA(first, 1051, CB_GETCURSEL, 0, 0), 0);
    PosObject p{};
    // Opening another kind while a dialog is open destroys the old window first; there is only one
    // map-object dialog at a time.
    ASSERT_EQ(OpenMapObjectDialog(g_instance, g_mainWnd, 1, &p), 1);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(Count(MapObjectDialogWindow(), 1060, CB_GETCOUNT), 3) << "the NPC rows";
    SetDlgItemTextA(MapObjectDialogWindow(), 1038, "12");
    CloseMapObjectDialog(&p);
    EXPECT_EQ(p.cellX, 12) << "closing with a record stores it first";
    EXPECT_EQ(MapObjectDialogWindow(), nullptr);
}

// Each case types a number into one coordinate or offset edit and stores. Numbers past the field's
// bound, for example -1048577 for a position's cellY where -1048576 is taken, leave the field at
// its seeded 5.
TEST_F(ObjectDialogs, ANumberTheMapReaderWouldRefuseIsNotTaken) {
    struct Case {
        int kind;
        int control;
        size_t offset;  // of the int32 field
        const char* typed;
        int32_t stored;  // 5 (the field's value before) when refused
    } cases[] = {
        {100, 1245, offsetof(TreasureBox, cellX), "2000000", 5},
        {100, 1245, offsetof(TreasureBox, cellX), "5000", 5000},
        {1, 1038, offsetof(PosObject, cellX), "2147483647", 5},
        {1, 1039, offsetof(PosObject, cellY), "-1048577", 5},
        {1, 1039, offsetof(PosObject, cellY), "-1048576", -1048576},
        {2, 1025, offsetof(RegionObject, right), "3000000", 5},
        {3, 1047, offsetof(FreePosObject, cellY), "1100000", 5},
        {3, 1040, offsetof(FreePosObject, offsetX), "-7", -7},
        {4, 1053, offsetof(A16Object, manX), "2000000", 5},
        {4, 1055, offsetof(A16Object, offsetX), "20000000", 5},
        {4, 1055, offsetof(A16Object, offsetX), "-16000000", -16000000},
    };
    for (const Case& c : cases) {
        // One zeroed buffer of ScriptObject's size serves every kind; the field under test is read
        // and written through memcpy at its offset, so the buffer's type does not matter.
        alignas(8) unsigned char record[sizeof(ScriptObject)] = {};
        const int32_t before = 5;
        // Seeding the field with 5 makes a refusal visible as the field unchanged, since no case
        // types 5.
        std::memcpy(record + c.offset, &before, sizeof before);
        ASSERT_EQ(OpenMapObjectDialog(g_instance, g_mainWnd, c.kind, record), 1) << c.typed;
        HWND d = MapObjectDialogWindow();
        SetDlgItemTextA(d, c.control, c.typed);
        // The store returns 1 even when a number is refused; the refusal shows only in the field
        // and in the control.
        ASSERT_EQ(StoreObjectDialog(record), 1);
        int32_t stored = 0;
        std::memcpy(&stored, record + c.offset, sizeof stored);
        EXPECT_EQ(stored, c.stored) << c.kind << " " << c.typed;
        EXPECT_EQ(Text(d, c.control), std::to_string(c.stored)) << "the control shows what the record holds";
    }
}
