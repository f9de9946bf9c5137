// The battle tester: a party and an enemy group chosen from the tables, a battle started through
// single script instructions, and the table of the moves each chosen character knows in it.
#include "editor/win32/fight_test_dialog.h"

#include <cstring>

#include "editor/fight_test.h"
#include "editor/win32/editor_dialog.h"
#include "editor/win32/table_dialogs.h"
#include "gameplay/inventory.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "world/game_state.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"
#include "world/win32/main_window.h"

namespace {
// Control ids of the tester and of the learned-moves table; kFirstMoveBox + i is the check box of
// move i, for i below kMovesPerCharacter, and kMagicOk is that table's OK button.
enum : int {
    kCharacters = 1230, kMonsters = 1231, kParty = 1232, kEnemies = 1233,
    kAddMember = 1002, kRemoveMember = 1003, kAddMonster = 1005, kRemoveMonster = 1006,
    kStart = 1007, kClose = 1008, kMagic = 1236, kOpenTables = 1238, kCloseTables = 1239,
    kClearItems = 1240, kClearWeapons = 1241,
    kFirstMoveBox = 1279, kMagicOk = 1001,
};

// The tester's handle, null while it is closed; CloseEditorDialog clears it, which is why every
// close goes through CloseFightTestDialog.
HWND g_fightTestWnd = nullptr;
HWND g_magicTableWnd = nullptr;
// Kept from OpenFightTestDialog so that button clicks can later open the learned-moves table and
// the four table dialogs.
HINSTANCE g_instanceOfDialogs = nullptr;
// Attack-table index of the character whose moves the open table shows; MagicTableDlgProc stores
// the checks back under it, and only OpenMagicTableDialog changes it, after closing the old table.
int g_magicCharacter = 0;
// g_testMoveChecks is zeroed once, at the first opening of a moves table; later openings keep the
// earlier choices.
bool g_moveChecksCleared = false;

// The table counts clamped to their capacities, so loops and selection limits never pass the
// arrays: a count above kCharacterCapacity gives kCharacterCapacity.
int AttackCharacters() { return g_attackCharacterCount < kCharacterCapacity ? g_attackCharacterCount : kCharacterCapacity; }
int Monsters() { return g_monsterCount < kMonsterCapacity ? g_monsterCount : kMonsterCapacity; }

void AddString(HWND dialog, int control, UINT message, const char* text) {
    SendDlgItemMessageA(dialog, control, message, 0, LPARAM(text));
}

// The buffer is zeroed first, so any byte past the copied name field stays zero and ends the text.
void MonsterName(int m, char (&out)[21]) {
    std::memset(out, 0, sizeof out);
    std::memcpy(out, g_monsters[m].name, sizeof g_monsters[m].name);
}

// Rebuilds both list boxes from the test lists in order, so list row i is entry i of g_testParty
// or g_testMonsters; removal and the moves table rely on that.
void FillLists(HWND dialog) {
    SendDlgItemMessageA(dialog, kParty, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < g_testPartyCount; ++i) {
        char name[20];
        TestMemberName(g_testParty[i], name);
        AddString(dialog, kParty, LB_ADDSTRING, name);
    }
    SendDlgItemMessageA(dialog, kEnemies, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < g_testMonsterCount; ++i) {
        char name[21] = {};
        // An enemy index outside the monster table shows an empty row instead of reading past
        // g_monsters; the row stays so that rows still match entries.
        if (g_testMonsters[i] >= 0 && g_testMonsters[i] < Monsters()) MonsterName(g_testMonsters[i], name);
        AddString(dialog, kEnemies, LB_ADDSTRING, name);
    }
}

// The combos list every character and monster in table order, so a combo index is the table index
// that AddTestMember and AddTestMonster receive.
void Fill(HWND dialog) {
    SendDlgItemMessageA(dialog, kCharacters, CB_RESETCONTENT, 0, 0);
    for (int ch = 0; ch < AttackCharacters(); ++ch) {
        char name[20];
        TestMemberName(ch, name);
        AddString(dialog, kCharacters, CB_ADDSTRING, name);
    }
    SendDlgItemMessageA(dialog, kMonsters, CB_RESETCONTENT, 0, 0);
    for (int m = 0; m < Monsters(); ++m) {
        char name[21];
        MonsterName(m, name);
        AddString(dialog, kMonsters, CB_ADDSTRING, name);
    }
    FillLists(dialog);
}

void StartBattle(HWND dialog) {
    if (!g_scriptStream.open) {
        // The interpreter runs instructions only while a stage's script library is open.
        EditorMessage(dialog, "劇本檔未開啟,無法開始戰鬥");
        return;
    }
    // Each instruction of the test battle is run by the interpreter through this callback.
    RunFightTest([](const ScriptInstruction* record) { return RunScript(record); });
}

// The add and remove buttons refill the lists only when the test call reports a change; a missing
// or out-of-range selection reaches the call as -1.
void Click(HWND dialog, int id) {
    switch (id) {
        case kAddMember:
            if (AddTestMember(ComboSelection(dialog, kCharacters, AttackCharacters()))) FillLists(dialog);
            break;
        case kRemoveMember:
            if (RemoveTestMember(ListSelection(dialog, kParty, g_testPartyCount))) FillLists(dialog);
            break;
        case kAddMonster:
            if (AddTestMonster(ComboSelection(dialog, kMonsters, Monsters()))) FillLists(dialog);
            break;
        case kRemoveMonster:
            if (RemoveTestMonster(ListSelection(dialog, kEnemies, g_testMonsterCount))) FillLists(dialog);
            break;
        case kStart: StartBattle(dialog); break;
        case kClose:
            // Leaves a running battle; outside one the main window has nothing to leave.
            if (g_gameState == GS_BATTLE && g_mainWnd) SendMessageA(g_mainWnd, MWM_LEAVEBATTLE, 0, 0);
            CloseFightTestDialog();
            break;
        case kMagic: {
            const int entry = ListSelection(dialog, kParty, g_testPartyCount);
            // The table is owned by the tester's owner, not by the tester; g_testParty[entry] is
            // checked again against the attack table when it opens.
            if (entry >= 0) OpenMagicTableDialog(g_instanceOfDialogs, GetWindow(dialog, GW_OWNER), g_testParty[entry]);
            break;
        }
        case kOpenTables: {
            HWND owner = GetWindow(dialog, GW_OWNER);
            OpenItemDialog(g_instanceOfDialogs, owner);
            OpenWeaponDialog(g_instanceOfDialogs, owner);
            OpenCharacterDialog(g_instanceOfDialogs, owner);
            OpenMonsterDialog(g_instanceOfDialogs, owner);
            break;
        }
        case kCloseTables:
            CloseItemDialog();
            CloseWeaponDialog();
            CloseCharacterDialog();
            CloseMonsterDialog();
            break;
        case kClearItems: RemoveItem(-1); break;
        case kClearWeapons: RemoveWeapon(-1); break;
        default: break;
    }
}

// Learned moves of ch clamped to 0..kMovesPerCharacter: a count of -3 gives 0, a count above
// kMovesPerCharacter gives kMovesPerCharacter, and an index outside the attack table gives 0.
int MovesOf(int ch) {
    if (ch < 0 || ch >= AttackCharacters()) return 0;
    return g_moveCount[ch] < 0 ? 0 : (g_moveCount[ch] > kMovesPerCharacter ? kMovesPerCharacter : g_moveCount[ch]);
}

// Every box gets its move name, and only the learned ones are enabled; the boxes after them are
// blank and disabled but still show their stored check.
void FillMoveBoxes(HWND dialog) {
    const int ch = g_magicCharacter, moves = MovesOf(ch);
    for (int i = 0; i < kMovesPerCharacter; ++i) {
        const int box = kFirstMoveBox + i;
        // One byte more than the name field, left zero, so a name that fills its field still ends.
        char name[sizeof(AttackMove::name) + 1] = {};
        if (i < moves) std::memcpy(name, g_attackMoves[ch][i].name, sizeof g_attackMoves[ch][i].name);
        SetDlgItemTextA(dialog, box, name);
        EnableWindow(GetDlgItem(dialog, box), i < moves);
        CheckDlgButton(dialog, box, g_testMoveChecks[ch][i] ? BST_CHECKED : BST_UNCHECKED);
    }
}
}  // namespace

INT_PTR CALLBACK FightTestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case EDM_FILL: Fill(dialog); return TRUE;
        // Closing goes through CloseFightTestDialog so that g_fightTestWnd is cleared along with
        // the window.
        case WM_CLOSE: CloseFightTestDialog(); return TRUE;
        case WM_COMMAND:
            // Other notifications return FALSE so the default dialog handling gets them.
            if (HIWORD(wParam) != BN_CLICKED) return FALSE;
            Click(dialog, LOWORD(wParam));
            return TRUE;
        default: return FALSE;
    }
}

// Only the OK button stores the checks; closing the table any other way drops the changes made in
// it.
INT_PTR CALLBACK MagicTableDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_CLOSE) {
        CloseMagicTableDialog();
        return TRUE;
    }
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED || LOWORD(wParam) != kMagicOk) return FALSE;
    bool checked[kMovesPerCharacter];
    // Every box is read, the disabled ones too, so the checks of moves not learned are stored as
    // they were shown.
    for (int i = 0; i < kMovesPerCharacter; ++i) checked[i] = IsDlgButtonChecked(dialog, kFirstMoveBox + i) == BST_CHECKED;
    StoreTestMoveChecks(g_magicCharacter, checked);
    CloseMagicTableDialog();
    return TRUE;
}

void OpenFightTestDialog(HINSTANCE instance, HWND owner) {
    // An open tester is destroyed and made again, so opening it twice refills it.
    CloseFightTestDialog();
    g_instanceOfDialogs = instance;
    g_fightTestWnd = CreateEditorDialog(instance, 117, owner, FightTestDlgProc);
    if (!g_fightTestWnd) return;
    // Filled before it is shown, so it never appears empty.
    SendMessageA(g_fightTestWnd, EDM_FILL, 0, 0);
    ShowWindow(g_fightTestWnd, SW_SHOWNOACTIVATE);
}
void CloseFightTestDialog() { CloseEditorDialog(g_fightTestWnd); }
HWND FightTestDialogWindow() { return g_fightTestWnd; }

void OpenMagicTableDialog(HINSTANCE instance, HWND owner, int ch) {
    if (!g_moveChecksCleared) {
        std::memset(g_testMoveChecks, 0, sizeof g_testMoveChecks);
        g_moveChecksCleared = true;
    }
    CloseMagicTableDialog();
    // With a bad index the old table is already closed and nothing new opens.
    if (ch < 0 || ch >= AttackCharacters()) return;
    g_magicCharacter = ch;
    g_magicTableWnd = CreateEditorDialog(instance, 118, owner, MagicTableDlgProc);
    if (!g_magicTableWnd) return;
    FillMoveBoxes(g_magicTableWnd);
    ShowWindow(g_magicTableWnd, SW_SHOW);
}
void CloseMagicTableDialog() { CloseEditorDialog(g_magicTableWnd); }
HWND MagicTableDialogWindow() { return g_magicTableWnd; }
