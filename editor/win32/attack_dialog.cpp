// The attack-move dialog: the characters of the attack table with their move lists, each move's
// fields and icon; while a battle runs, the current member casts the move shown.
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "editor/table_edit.h"
#include "editor/win32/editor_dialog.h"
#include "editor/win32/table_dialog.h"
#include "editor/win32/table_dialogs.h"
#include "gameplay/fight_messages.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/video.h"
#include "world/game_state.h"
#include "world/win32/main_window.h"

// The move icon sheet. Open reloads it from g_moveSheet's path each time the dialog opens, and
// WM_PAINT draws the current move's icon from it through g_moveSheet.
VIDEO g_moveIcons;

namespace {
// Control ids of dialog template 113. The five type buttons are kTypeFirst to kTypeFirst +
// kTypeCount - 1, and a button's type is its id minus kTypeFirst, so 1154 means type 2.
enum : int {
    kCount = 1134, kCharacter = 1135, kMoveCount = 1136, kMove = 1140,
    kPreviousCharacter = 1117, kNextCharacter = 1128, kInsertCharacter = 1129, kAppendCharacter = 1130,
    kDeleteCharacter = 1133,
    kPreviousMove = 1118, kNextMove = 1137, kInsertMove = 1138, kAppendMove = 1150, kDeleteMove = 1139,
    kNormalStart = 1107, kMagicStart = 1108, kToolStart = 1109,
    kFile = 1142, kType = 1149, kIcon = 1144, kPreviousIcon = 1119, kNextIcon = 1145,
    kTypeFirst = 1152, kTypeCount = 5,
    kSave = 1001, kCancel = 1064, kClose = 1085, kReload = 1242,
};
// Texts handed to ReportRowEdit with every character edit and every move edit.
constexpr char kFullCharacters[] = "人數已滿,請聯絡程式人員";
constexpr char kFullMoves[] = "空間已滿,請聯絡程式人員";

// The move fields that the shared record helpers show and store. The file name and the type are
// not in this table; Fill shows them, and Click sets the type.
const RecordField kMoveFields[] = {
    TEXT_FIELD(1141, AttackMove, user, 9),      TEXT_FIELD(1143, AttackMove, name, 19),
    NUMBER_FIELD(kIcon, AttackMove, icon),      NUMBER_FIELD(1146, AttackMove, mpCost),
    NUMBER_FIELD(1147, AttackMove, minDamage),  NUMBER_FIELD(1148, AttackMove, maxDamage),
};

IconSheet g_moveSheet{&g_moveIcons, "系統\\mgcicon.vd", 30, 30, 20, 320, 340};

// The one dialog's state. Fill clamps character and move into the attack table before showing
// them. Fill sets filling while it writes the controls, so the EN_CHANGE notices those writes
// raise are not stored back into the move.
struct AttackDialog {
    HWND window = nullptr;
    HINSTANCE instance = nullptr;
    int character = 0;
    int move = 0;
    bool filling = false;
} g_attack;

// The attack table's count, bounded above by kCharacterCapacity so that no index built on it can
// pass the arrays.
int Characters() { return g_attackCharacterCount < kCharacterCapacity ? g_attackCharacterCount : kCharacterCapacity; }
// A character's move count, clamped to 0..kMovesPerCharacter, and 0 for a character outside the
// table. This makes it a safe bound for move indices.
int Moves(int ch) {
    if (ch < 0 || ch >= Characters()) return 0;
    const int n = g_moveCount[ch];
    return n < 0 ? 0 : (n > kMovesPerCharacter ? kMovesPerCharacter : n);
}
// Null when move is outside the character's list, as for a character with no moves. Callers take
// null to mean there is nothing to edit or draw.
AttackMove* CurrentMove() {
    return g_attack.move >= 0 && g_attack.move < Moves(g_attack.character) ? &g_attackMoves[g_attack.character][g_attack.move]
                                                                           : nullptr;
}
// The per-character number an edit shows, or null.
int* CharacterNumber(int control) {
    const int ch = g_attack.character;
    if (ch < 0 || ch >= Characters()) return nullptr;
    switch (control) {
        case kNormalStart: return &g_normalMoveStart[ch];
        case kMagicStart: return &g_magicMoveStart[ch];
        case kToolStart: return &g_toolMoveStart[ch];
        default: return nullptr;
    }
}

// Recomputes every move's file and user names first, then clamps the indices. With 3 characters
// and character 5, character becomes 2. With 0 moves, move becomes 0 and CurrentMove returns null.
void Fill(HWND dialog) {
    MakeMoveAnimNames();
    const int characters = Characters();
    if (g_attack.character >= characters) g_attack.character = characters > 0 ? characters - 1 : 0;
    if (g_attack.character < 0) g_attack.character = 0;
    const int moves = Moves(g_attack.character);
    if (g_attack.move >= moves) g_attack.move = moves > 0 ? moves - 1 : 0;
    if (g_attack.move < 0) g_attack.move = 0;

    g_attack.filling = true;
    ShowNumber(dialog, kCount, g_attackCharacterCount);
    ShowNumber(dialog, kCharacter, g_attack.character);
    ShowNumber(dialog, kMove, g_attack.move);
    ShowNumber(dialog, kMoveCount, moves);
    for (int control : {kNormalStart, kMagicStart, kToolStart}) {
        const int* n = CharacterNumber(control);
        ShowNumber(dialog, control, n ? *n : 0);
    }
    // With no current move, every control shows this all-zero move, so no value of the previous
    // move stays on screen.
    static const AttackMove kNoMove{};
    const AttackMove* m = CurrentMove();
    ShowRecordFields(dialog, m ? m : &kNoMove, kMoveFields, std::size(kMoveFields));
    ShowTextField(dialog, kFile, (m ? m : &kNoMove)->file, sizeof kNoMove.file);
    ShowNumber(dialog, kType, m ? m->type : 0);
    // At most one type button ends up checked. None is checked when there is no move or when its
    // type is outside 0..4.
    for (int i = 0; i < kTypeCount; ++i) CheckDlgButton(dialog, kTypeFirst + i, m && m->type == i ? BST_CHECKED : BST_UNCHECKED);
    g_attack.filling = false;
    // Repaints without erasing so that WM_PAINT draws the new move's icon.
    InvalidateRect(dialog, nullptr, FALSE);

    // The battle reads these as the current member's new orders; elsewhere they would mean
    // something else to the main window.
    if (g_gameState == GS_BATTLE && g_mainWnd) {
        // Each message carries its index in the high word of wParam: the character is sent first,
        // then the move.
        SendMessageA(g_mainWnd, 1030, MAKEWPARAM(0, g_attack.character), 0);
        SendMessageA(g_mainWnd, WM_FIGHT_CAST, MAKEWPARAM(0, g_attack.move), 0);
    }
}

// The procedure runs two windows: the attack dialog, and the one OpenAttackDialogAlt keeps in the
// monster dialog's place. Each control acts on its own window.
bool IsOpen(HWND dialog) { return dialog == g_attack.window || dialog == MonsterDialogWindow(); }
void CloseOwn(HWND dialog) {
    if (dialog == MonsterDialogWindow())
        CloseMonsterDialog();
    else
        CloseAttackDialog();
}

// A click: true when the dialog is to be refilled.
bool Click(HWND dialog, int id) {
    // Insert uses this captured index. Append and Delete take g_attack.character or g_attack.move
    // by reference so they can point it at the new row or at the last one.
    const int ch = g_attack.character;
    switch (id) {
        // The move goes back to 0 because the old index may not exist in the other character's
        // list. PreviousRow wraps, so from character 0 of 4 it goes to 3.
        case kPreviousCharacter: g_attack.character = PreviousRow(ch, Characters()); g_attack.move = 0; return true;
        case kNextCharacter: g_attack.character = NextRow(ch, Characters()); g_attack.move = 0; return true;
        case kInsertCharacter: ReportRowEdit(dialog, InsertAttackCharacter(ch), kFullCharacters); return true;
        case kAppendCharacter: ReportRowEdit(dialog, AppendAttackCharacter(g_attack.character), kFullCharacters); return true;
        case kDeleteCharacter: ReportRowEdit(dialog, DeleteAttackCharacter(g_attack.character), kFullCharacters); return true;
        case kPreviousMove: g_attack.move = PreviousRow(g_attack.move, Moves(ch)); return true;
        case kNextMove: g_attack.move = NextRow(g_attack.move, Moves(ch)); return true;
        case kInsertMove: ReportRowEdit(dialog, InsertAttackMove(ch, g_attack.move), kFullMoves); return true;
        case kAppendMove: ReportRowEdit(dialog, AppendAttackMove(ch, g_attack.move), kFullMoves); return true;
        case kDeleteMove: ReportRowEdit(dialog, DeleteAttackMove(ch, g_attack.move), kFullMoves); return true;
        // Returns false because saving leaves the dialog's contents as they were.
        case kSave: SaveTableFile(dialog, kAttackTablePath, WriteAttackTable); return false;
        // After a reload, Fill clamps character and move if the reread table is smaller.
        case kReload: ReadAttackTable(kAttackTablePath); return true;
        case kPreviousIcon:
        case kNextIcon:
            if (AttackMove* m = CurrentMove()) {
                // Keeps the icon in 0..INT32_MAX: Previous at 0 stays at 0, and Next at INT32_MAX
                // stays there.
                if (id == kPreviousIcon) m->icon = m->icon > 0 ? m->icon - 1 : 0;
                else if (m->icon < INT32_MAX) ++m->icon;
            }
            return true;
        case kCancel:
            // Ends a running battle with its result lines; outside a battle there is none to end.
            if (g_gameState == GS_BATTLE && g_mainWnd) SendMessageA(g_mainWnd, MWM_BATTLETEXT, 0, 0);
            CloseOwn(dialog);
            return false;
        case kClose: {
            // The owner is read before CloseOwn destroys the dialog, so that the character dialog
            // opens under the same owner.
            HWND owner = GetWindow(dialog, GW_OWNER);
            CloseOwn(dialog);
            OpenCharacterDialog(g_attack.instance, owner);
            return false;
        }
        default:
            if (id >= kTypeFirst && id < kTypeFirst + kTypeCount) {
                if (AttackMove* m = CurrentMove()) m->type = id - kTypeFirst;
                // Refills even when there is no move, which clears the clicked button again.
                return true;
            }
            return false;
    }
}

// Any open attack dialog is closed first. In browse mode the dialog starts at character 0 and
// enables previous, next and cancel. Otherwise it keeps the character set by
// SetAttackDialogCharacter and enables only Close. The move always starts at 0.
void Open(HINSTANCE instance, HWND owner, bool browse) {
    CloseAttackDialog();
    g_moveIcons.LoadSheet(g_moveSheet.path);
    if (browse) g_attack.character = 0;
    g_attack.move = 0;
    g_attack.instance = instance;
    g_attack.window = CreateEditorDialog(instance, 113, owner, AttackDlgProc);
    // If creation fails, window stays null and nothing more is done.
    if (!g_attack.window) return;
    for (int id : {kPreviousCharacter, kNextCharacter, kCancel}) EnableWindow(GetDlgItem(g_attack.window, id), browse);
    EnableWindow(GetDlgItem(g_attack.window, kClose), !browse);
    // Filling goes through the procedure, so the controls are set before the window is shown.
    SendMessageA(g_attack.window, EDM_FILL, 0, 0);
    ShowWindow(g_attack.window, SW_SHOWNOACTIVATE);
}
}  // namespace

INT_PTR CALLBACK AttackDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case EDM_FILL: Fill(dialog); return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(dialog, &ps);
            EndPaint(dialog, &ps);
            // The icon is drawn after EndPaint, and only when there is a current move.
            if (const AttackMove* m = CurrentMove()) DrawIconNumber(dialog, g_moveSheet, m->icon);
            return TRUE;
        }
        case WM_CLOSE: CloseOwn(dialog); return TRUE;
        case WM_COMMAND: break;
        default: return FALSE;
    }
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_CHANGE || code == EN_KILLFOCUS) {
        if (g_attack.filling) return FALSE;
        if (int* n = CharacterNumber(id)) {
            // Start numbers are stored on each EN_CHANGE. EN_KILLFOCUS on them is accepted but
            // stores nothing.
            if (code == EN_CHANGE) *n = ReadNumber(dialog, id);
            return TRUE;
        }
        AttackMove* m = CurrentMove();
        for (const RecordField& f : kMoveFields) {
            // A number field is stored only on EN_CHANGE, and a text field only on EN_KILLFOCUS.
            // The test skips a field when the notice does not match its kind, so a text is stored
            // once, when focus leaves it.
            if (f.control != id || (code == EN_CHANGE) == (f.textSize != 0)) continue;
            // Without a current move the text typed is not stored, and FALSE is returned.
            return m && StoreRecordField(dialog, m, kMoveFields, std::size(kMoveFields), id);
        }
        return FALSE;
    }
    if (code != BN_CLICKED) return FALSE;
    // IsOpen keeps Fill off a window that the click has just closed.
    if (Click(dialog, id) && IsOpen(dialog)) Fill(dialog);
    return TRUE;
}

// Only sets the index. It is shown at the next fill, such as Open's, which clamps it.
void SetAttackDialogCharacter(int ch) { g_attack.character = ch; }
void OpenAttackDialog(HINSTANCE instance, HWND owner) { Open(instance, owner, false); }
void OpenAttackDialogBrowse(HINSTANCE instance, HWND owner) { Open(instance, owner, true); }
void CloseAttackDialog() { CloseEditorDialog(g_attack.window); }
HWND AttackDialogWindow() { return g_attack.window; }
