// The character dialog: the character table's own rows with the character's animated portrait,
// and the way to the attack dialog of the same character. Its edits reach the game's characters
// too; its 存檔 writes the table's rows, whatever a load or play did to the game's.
#include <windows.h>

#include <cstring>
#include <iterator>

#include "editor/table_edit.h"
#include "editor/win32/editor_dialog.h"
#include "editor/win32/table_dialog.h"
#include "editor/win32/table_dialogs.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/video.h"

// The portrait sheet, reloaded by LoadCurrentSheet whenever the current row's image names another
// file.
VIDEO g_characterSheet;

namespace {
constexpr int kImageEdit = 1105;
// The button that closes this dialog and opens the attack dialog on the same character.
constexpr int kBattleData = 1135;

// Looked up by control id in EditedField and by the shared handlers, so the order of the entries
// need not follow the ids.
const RecordField kCharacterFields[] = {
    TEXT_FIELD(1104, CharacterRecord, name, 19),     TEXT_FIELD(kImageEdit, CharacterRecord, image, 19),
    NUMBER_FIELD(1106, CharacterRecord, exp),        NUMBER_FIELD(1107, CharacterRecord, level),
    NUMBER_FIELD(1108, CharacterRecord, levelCost),  NUMBER_FIELD(1109, CharacterRecord, maxLevel),
    NUMBER_FIELD(1110, CharacterRecord, hp),         NUMBER_FIELD(1111, CharacterRecord, hpCost),
    NUMBER_FIELD(1113, CharacterRecord, hpCap),      NUMBER_FIELD(1112, CharacterRecord, maxHp),
    NUMBER_FIELD(1114, CharacterRecord, power),      NUMBER_FIELD(1115, CharacterRecord, powerCost),
    NUMBER_FIELD(1116, CharacterRecord, maxPower),   NUMBER_FIELD(1118, CharacterRecord, mp),
    NUMBER_FIELD(1119, CharacterRecord, mpCost),     NUMBER_FIELD(1121, CharacterRecord, mpCap),
    NUMBER_FIELD(1120, CharacterRecord, maxMp),      NUMBER_FIELD(1122, CharacterRecord, attack),
    NUMBER_FIELD(1123, CharacterRecord, defence),    NUMBER_FIELD(1124, CharacterRecord, agility),
    NUMBER_FIELD(1125, CharacterRecord, accuracy),   NUMBER_FIELD(1126, CharacterRecord, resistance),
    NUMBER_FIELD(1127, CharacterRecord, recovery),
};

// The portrait's 16 frames of 48 by 80, four a row.
IconSheet g_portrait{&g_characterSheet, nullptr, 48, 80, 4, 200, 480};
// Advances on each WM_PAINT and cycles through 0..15. Frame 5 is column 1, row 1.
int g_portraitFrame = 0;

// Gives HandleTableDialog the table's file, reader, writer, row edits, count and fields. The
// lambda returns the address of g_characterTable[i] for the row index it is given.
const TableDialogSpec kCharacterSpec = {
    112, kCharacterTablePath, "資料已滿,請聯絡程式人員", ReadCharacterTable, WriteCharacterTable, InsertCharacter,
    AppendCharacter, DeleteCharacter, &g_characterTableCount, [](int i) -> void* { return &g_characterTable[i]; },
    kCharacterFields, std::size(kCharacterFields), true,
    1117, 1128, 1129, 1130, 1133, 1131, 1132, 1242, 0, 1134,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, nullptr, nullptr,
};

TableDialogState g_character;

// The current character's sheet, loaded again when its image names another picture.
void LoadCurrentSheet() {
    // The image is copied into a zeroed buffer one byte longer than the field, so a name filling
    // the whole field still ends. With no current row the name is empty.
    const CharacterRecord* c = static_cast<const CharacterRecord*>(CurrentRecord(kCharacterSpec, g_character));
    char image[sizeof c->image + 1] = {};
    if (c) std::memcpy(image, c->image, sizeof c->image);
    // Reloads only when the name differs from the loaded path or nothing is loaded, so the fills
    // after each command do not reload an unchanged sheet.
    if (std::strcmp(image, g_characterSheet.GetPath()) != 0 || !g_characterSheet.GetBuffer())
        g_characterSheet.LoadSheet(image);
}

void AfterFill(HWND dialog) {
    LoadCurrentSheet();
    // Enabled only when the current row exists in both the character table and the attack table,
    // the same test the button's handler makes.
    EnableWindow(GetDlgItem(dialog, kBattleData),
                 g_character.current < g_characterTableCount && g_character.current < g_attackCharacterCount);
}

// The field of the current row that a message may store into, or null.
const RecordField* EditedField(UINT message, WPARAM wParam) {
    // Only edit-text notices can store a field. Clicks and other messages give null.
    if (message != WM_COMMAND || (HIWORD(wParam) != EN_CHANGE && HIWORD(wParam) != EN_KILLFOCUS)) return nullptr;
    for (const RecordField& f : kCharacterFields)
        if (f.control == LOWORD(wParam)) return &f;
    return nullptr;
}

// Handles the message; a field whose value it changed reaches the game's character of the row.
bool HandleAndShare(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const RecordField* field = EditedField(message, wParam);
    const auto* row = static_cast<const CharacterRecord*>(CurrentRecord(kCharacterSpec, g_character));
    const int index = g_character.current;
    // The row and its index are taken before handling, and the bytes are copied as they were, so
    // the comparison afterwards sees exactly what the handler changed.
    CharacterRecord before{};
    if (row) before = *row;
    const bool handled = HandleTableDialog(dialog, message, wParam, lParam, kCharacterSpec, g_character);
    if (handled && field && row) {
        // Shares only when the field's bytes really changed. An EN_KILLFOCUS that stores the same
        // text shares nothing.
        const size_t size = field->textSize ? field->textSize : field->numberBytes;
        if (std::memcmp(reinterpret_cast<const char*>(row) + field->offset,
                        reinterpret_cast<const char*>(&before) + field->offset, size) != 0)
            ShareCharacterField(index, field->offset, size);
    }
    return handled;
}
}  // namespace

INT_PTR CALLBACK CharacterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kBattleData && HIWORD(wParam) == BN_CLICKED) {
        // The index and owner are saved before closing destroys the dialog. If the row is missing
        // from either table, the dialog only closes.
        const int ch = g_character.current;
        HWND owner = GetWindow(dialog, GW_OWNER);
        CloseCharacterDialog();
        if (ch >= 0 && ch < g_characterTableCount && ch < g_attackCharacterCount) {
            SetAttackDialogCharacter(ch);
            OpenAttackDialog(g_character.instance, owner);
        }
        return TRUE;
    }
    if (message == WM_PAINT) {
        HandleTableDialog(dialog, message, wParam, lParam, kCharacterSpec, g_character);
        // The frame advances once per paint. Its cell is column frame % 4, row frame / 4, so frame
        // 6 is cell (2, 1).
        g_portraitFrame = (g_portraitFrame + 1) % 16;
        DrawIconCell(dialog, g_portrait, g_portraitFrame % 4, g_portraitFrame / 4);
        return TRUE;
    }
    const bool handled = HandleAndShare(dialog, message, wParam, lParam);
    // Runs only while this dialog is still the open window, so that it never touches a window a
    // command has closed.
    if (g_character.window == dialog &&
        (message == EDM_FILL || (message == WM_COMMAND && handled)))
        AfterFill(dialog);
    return handled;
}

void OpenCharacterDialog(HINSTANCE instance, HWND owner) {
    OpenTableDialog(kCharacterSpec, g_character, instance, owner, CharacterDlgProc);
}
void CloseCharacterDialog() { CloseEditorDialog(g_character.window); }
HWND CharacterDialogWindow() { return g_character.window; }
