// The monster dialog: the monster table's records with their up to six moves.
#include <windows.h>

#include <cstdint>
#include <iterator>

#include "editor/table_edit.h"
#include "editor/win32/editor_dialog.h"
#include "editor/win32/table_dialog.h"
#include "editor/win32/table_dialogs.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"

namespace {
// Control IDs of the monster dialog; the five kind radio buttons run from kKindFirst to kKindFirst
// + kKindCount - 1, so ID 1154 stands for move kind 2.
enum : int {
    kCount = 1209, kIndex = 1210, kMoveCount = 1215, kMove = 1216, kFile = 1220, kKind = 1224,
    kPrevious = 1225, kNext = 1226, kInsert = 1211, kAppend = 1213, kDelete = 1212,
    kPreviousMove = 1227, kNextMove = 1228, kInsertMove = 1217, kAppendMove = 1219, kDeleteMove = 1218,
    kKindFirst = 1152, kKindCount = 5, kMagic = 1237,
    kSave = 1001, kCancel = 1064, kClose = 1085, kReload = 1242,
};
// Passed to ReportRowEdit for the monster insert, append and delete buttons; kFullMoves plays the
// same part for the move buttons.
constexpr char kFullMonsters[] = "怪物數已滿,請聯絡程式人員";
constexpr char kFullMoves[] = "空間已滿,請聯絡程式人員";

// Whole-monster fields: ShowRecordFields shows them all, and MonsterDlgProc stores the text field
// on focus loss and the number fields on each change.
const RecordField kMonsterFields[] = {
    TEXT_FIELD(1214, MonsterRecord, name, 19),        NUMBER_FIELD(1229, MonsterRecord, hp),
    NUMBER_FIELD(1230, MonsterRecord, mp),            NUMBER_FIELD(1231, MonsterRecord, rewardMoney),
    NUMBER_FIELD(1232, MonsterRecord, rewardItem),    NUMBER_FIELD(1233, MonsterRecord, attribute),
    NUMBER_FIELD(1234, MonsterRecord, recovery),      NUMBER_FIELD(1235, MonsterRecord, rewardExp),
};

// The number edits of the current move.
struct MoveNumber {
    int control;
    // Pointer to one of the record's per-move arrays; (record.*values)[move] picks the value of
    // the current move.
    int32_t (MonsterRecord::*values)[kMovesPerMonster];
};
const MoveNumber kMoveNumbers[] = {
    {1221, &MonsterRecord::moveMpCost},
    {1222, &MonsterRecord::moveMinAttack},
    {1223, &MonsterRecord::moveMaxAttack},
};

struct MonsterDialog {
    HWND window = nullptr;
    HINSTANCE instance = nullptr;
    // Index of the shown monster; Fill clamps it into 0..Monsters()-1, or to 0 when the table is
    // empty.
    int monster = 0;
    // Index of the shown move within the current monster, clamped by Fill the same way against
    // Moves().
    int move = 0;
    // Set while Fill writes the controls, so the EN_CHANGE notices this causes are not stored back
    // into the record.
    bool filling = false;
} g_monster;

// Caps the count at the array's capacity, so a count above kMonsterCapacity never leads to
// indexing past g_monsters.
int Monsters() { return g_monsterCount < kMonsterCapacity ? g_monsterCount : kMonsterCapacity; }
MonsterRecord* Current() {
    return g_monster.monster >= 0 && g_monster.monster < Monsters() ? &g_monsters[g_monster.monster] : nullptr;
}
int Moves() {
    const MonsterRecord* r = Current();
    if (!r) return 0;
    // Clamps moveCount into 0..kMovesPerMonster: a count of -1 gives 0 moves, and one above the
    // array size gives kMovesPerMonster.
    return r->moveCount < 0 ? 0 : (r->moveCount > kMovesPerMonster ? kMovesPerMonster : r->moveCount);
}
bool HasMove() { return g_monster.move >= 0 && g_monster.move < Moves(); }

void Fill(HWND dialog) {
    const int monsters = Monsters();
    // Example: 3 monsters and index 5 gives index 2; 0 monsters gives index 0, and Current() then
    // returns null.
    if (g_monster.monster >= monsters) g_monster.monster = monsters > 0 ? monsters - 1 : 0;
    if (g_monster.monster < 0) g_monster.monster = 0;
    if (g_monster.move >= Moves()) g_monster.move = Moves() > 0 ? Moves() - 1 : 0;
    if (g_monster.move < 0) g_monster.move = 0;
    // Runs with the clamped indices, before the record is read into the controls.
    if (HasMove()) NameMonsterMoveFile(g_monster.monster, g_monster.move);

    g_monster.filling = true;
    // An all-zero record stands in when there is no monster, so the field controls are cleared
    // instead of reading g_monsters.
    static const MonsterRecord kNone{};
    const MonsterRecord* r = Current();
    const MonsterRecord& shown = r ? *r : kNone;
    // j is -1 when there is no move: the move controls then show an empty file and zeros, and kind
    // -1 checks none of the radio buttons.
    const int j = HasMove() ? g_monster.move : -1;
    // The raw count is shown, even when it is above the capacity that Monsters() uses.
    ShowNumber(dialog, kCount, g_monsterCount);
    ShowNumber(dialog, kIndex, g_monster.monster);
    ShowNumber(dialog, kMoveCount, r ? r->moveCount : 0);
    ShowNumber(dialog, kMove, g_monster.move);
    ShowRecordFields(dialog, &shown, kMonsterFields, std::size(kMonsterFields));
    // Without a move an empty string is shown, with a size of 1 for its terminator.
    ShowTextField(dialog, kFile, j >= 0 ? shown.moveFile[j] : "", j >= 0 ? sizeof shown.moveFile[j] : 1);
    for (const MoveNumber& n : kMoveNumbers) ShowNumber(dialog, n.control, j >= 0 ? (shown.*n.values)[j] : 0);
    const int kind = j >= 0 ? shown.moveKind[j] : -1;
    ShowNumber(dialog, kKind, j >= 0 ? kind : 0);
    for (int i = 0; i < kKindCount; ++i) CheckDlgButton(dialog, kKindFirst + i, kind == i ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kMagic, j >= 0 && shown.moveIsMagic[j] ? BST_CHECKED : BST_UNCHECKED);
    g_monster.filling = false;
    InvalidateRect(dialog, nullptr, FALSE);
}

bool Click(HWND dialog, int id) {
    MonsterRecord* r = Current();
    switch (id) {
        // Changing monster always goes back to its first move. Returning true makes MonsterDlgProc
        // call Fill, which clamps the new indices.
        case kPrevious: g_monster.monster = PreviousRow(g_monster.monster, Monsters()); g_monster.move = 0; return true;
        case kNext: g_monster.monster = NextRow(g_monster.monster, Monsters()); g_monster.move = 0; return true;
        case kInsert: ReportRowEdit(dialog, InsertMonster(g_monster.monster), kFullMonsters); return true;
        case kAppend: ReportRowEdit(dialog, AppendMonster(g_monster.monster), kFullMonsters); return true;
        case kDelete: ReportRowEdit(dialog, DeleteMonster(g_monster.monster), kFullMonsters); return true;
        case kPreviousMove: g_monster.move = PreviousRow(g_monster.move, Moves()); return true;
        case kNextMove: g_monster.move = NextRow(g_monster.move, Moves()); return true;
        case kInsertMove: ReportRowEdit(dialog, InsertMonsterMove(g_monster.monster, g_monster.move), kFullMoves); return true;
        case kAppendMove: ReportRowEdit(dialog, AppendMonsterMove(g_monster.monster, g_monster.move), kFullMoves); return true;
        case kDeleteMove: ReportRowEdit(dialog, DeleteMonsterMove(g_monster.monster, g_monster.move), kFullMoves); return true;
        case kMagic:
            // Reads the box's state after the click; nothing is stored when there is no monster or
            // no move.
            if (r && HasMove()) r->moveIsMagic[g_monster.move] = IsDlgButtonChecked(dialog, kMagic) == BST_CHECKED;
            return true;
        // Returns false, so the dialog is not refilled after saving.
        case kSave: SaveTableFile(dialog, kMonsterTablePath, WriteMonsterTable); return false;
        // Returns true, so Fill shows the reloaded table and clamps the indices to its new counts.
        case kReload: ReadMonsterTable(kMonsterTablePath); return true;
        case kCancel: CloseMonsterDialog(); return false;
        case kClose: {
            // The owner is read before CloseMonsterDialog destroys the window, so the character
            // dialog opens under the same owner.
            HWND owner = GetWindow(dialog, GW_OWNER);
            CloseMonsterDialog();
            OpenCharacterDialog(g_monster.instance, owner);
            return false;
        }
        default:
            // Kind radio buttons: ID kKindFirst + 2 stores kind 2 into the current move.
            if (id >= kKindFirst && id < kKindFirst + kKindCount) {
                if (r && HasMove()) r->moveKind[g_monster.move] = id - kKindFirst;
                return true;
            }
            return false;
    }
}
}  // namespace

INT_PTR CALLBACK MonsterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case EDM_FILL: Fill(dialog); return TRUE;
        case WM_CLOSE: CloseMonsterDialog(); return TRUE;
        case WM_COMMAND: break;
        default: return FALSE;
    }
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    // Per-move numbers are stored on each EN_CHANGE and nothing happens on focus loss; when there
    // is no move the edit is dropped.
    if (code == EN_CHANGE || code == EN_KILLFOCUS) {
        MonsterRecord* r = Current();
        if (g_monster.filling || !r) return FALSE;
        for (const MoveNumber& n : kMoveNumbers) {
            if (n.control != id) continue;
            if (code == EN_CHANGE && HasMove()) (r->*n.values)[g_monster.move] = ReadNumber(dialog, id);
            return TRUE;
        }
        for (const RecordField& f : kMonsterFields) {
            // Skips text fields on EN_CHANGE and number fields on EN_KILLFOCUS, so a name is
            // stored once, when its edit loses focus.
            if (f.control != id || (code == EN_CHANGE) == (f.textSize != 0)) continue;
            return StoreRecordField(dialog, r, kMonsterFields, std::size(kMonsterFields), id);
        }
        return FALSE;
    }
    if (code != BN_CLICKED) return FALSE;
    // Refills only when Click asks for it and this dialog is still the open one; Cancel and Close
    // have already destroyed it by then.
    if (Click(dialog, id) && g_monster.window == dialog) Fill(dialog);
    return TRUE;
}

// Any open monster dialog is replaced, and the view starts at the first monster and move. EDM_FILL
// runs Fill before the window is shown without activation.
void OpenMonsterDialog(HINSTANCE instance, HWND owner) {
    CloseMonsterDialog();
    g_monster.monster = 0;
    g_monster.move = 0;
    g_monster.instance = instance;
    g_monster.window = CreateEditorDialog(instance, 116, owner, MonsterDlgProc);
    if (!g_monster.window) return;
    SendMessageA(g_monster.window, EDM_FILL, 0, 0);
    ShowWindow(g_monster.window, SW_SHOWNOACTIVATE);
}
// Nothing opens it; it lives in this file because its window takes the monster dialog's place.
void OpenAttackDialogAlt(HINSTANCE instance, HWND owner) {
    // The monster and move indices and the stored instance are left as they were; from here on
    // CloseMonsterDialog and MonsterDialogWindow act on this attack window.
    CloseMonsterDialog();
    g_monster.window = CreateEditorDialog(instance, 113, owner, AttackDlgProc);
    if (!g_monster.window) return;
    SendMessageA(g_monster.window, EDM_FILL, 0, 0);
    ShowWindow(g_monster.window, SW_SHOWNOACTIVATE);
}
void CloseMonsterDialog() { CloseEditorDialog(g_monster.window); }
HWND MonsterDialogWindow() { return g_monster.window; }
