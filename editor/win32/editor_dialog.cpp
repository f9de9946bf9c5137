// Shared parts of the editor's dialogs.
#include "editor/win32/editor_dialog.h"

#include <cstring>

#include "base/big5.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/script_files.h"
#include "world/win32/editor_message_box.h"
#include "world/win32/main_window.h"

int EditorMessage(HWND owner, const char* text, UINT type) { return EditorMessageBox(owner, text, type); }

bool EditorAsk(HWND owner, const char* text) { return AskEditorYesNo(owner, text); }

void NotifyEditor(UINT code, WPARAM wParam, LPARAM lParam) {
    // Sends only in editor mode, while walking, with a main window; otherwise the notice is
    // dropped.
    if (g_mainWnd && g_editorMode && g_gameState == GS_WALK) SendMessageA(g_mainWnd, code, wParam, lParam);
}

HWND CreateEditorDialog(HINSTANCE instance, int templateId, HWND owner, DLGPROC procedure, LPARAM param) {
    return CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), owner, procedure, param);
}

void CloseEditorDialog(HWND& handle) {
    if (!handle) return;
    HWND closing = handle;
    // The handle is cleared before DestroyWindow, so anything reached during the destruction
    // already sees the dialog closed.
    handle = nullptr;
    ShowWindow(closing, SW_HIDE);
    DestroyWindow(closing);
}

void ShowNumber(HWND dialog, int control, int32_t value, bool isSigned) {
    // Passes the value through uint32_t so it keeps its bits: -1 shows as "-1" when signed and as
    // 4294967295 when not.
    SetDlgItemInt(dialog, control, UINT(uint32_t(value)), isSigned);
}

int32_t ReadNumber(HWND dialog, int control, bool isSigned) {
    char text[64] = {};
    GetDlgItemTextA(dialog, control, text, sizeof text);
    // A decimal with blanks around it (and a sign when signed) within 32 bits; anything else is 0.
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    // A sign is taken only when signed. So "-12" read unsigned fails the digit test and gives 0,
    // while " -12 " read signed gives -12.
    if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (*p < '0' || *p > '9') return 0;
    uint64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + uint64_t(*p - '0');
        // Stops at once when the value passes 32 bits, so "4294967296" gives 0 however many digits
        // follow.
        if (v > 0xFFFFFFFFull) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    // Unsigned values up to 0xFFFFFFFF keep their bits, so "4294967295" comes back as -1.
    if (!isSigned) return int32_t(uint32_t(v));
    // The signed range is -2147483648..2147483647. "-2147483648" passes, but "2147483648" gives 0.
    if (v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    return negative ? int32_t(-int64_t(v)) : int32_t(v);
}

void ReadTextField(HWND dialog, int control, char* field, size_t fieldSize, size_t maxBytes) {
    char text[512] = {};
    GetDlgItemTextA(dialog, control, text, sizeof text);
    // At most maxBytes plus a terminator, and never more than the field: fieldSize 20 with
    // maxBytes 9 gives 10. The memset leaves every byte after the copy zero.
    const size_t cap = (maxBytes + 1 < fieldSize) ? maxBytes + 1 : fieldSize;
    std::memset(field, 0, fieldSize);
    CopyBig5Field(field, cap, text);
}

void ShowTextField(HWND dialog, int control, const char* field, size_t fieldSize) {
    char text[512] = {};
    // A stored field may fill its size with no terminator, so at most 511 bytes go into the zeroed
    // buffer and the text always ends.
    std::memcpy(text, field, fieldSize < sizeof text - 1 ? fieldSize : sizeof text - 1);
    SetDlgItemTextA(dialog, control, text);
}

namespace {
// A field's number: a byte is unsigned, two bytes are signed.
int32_t LoadNumber(const char* at, size_t bytes) {
    // A one-byte field reads as 0..255, a two-byte field as signed, and any other size as four
    // bytes.
    if (bytes == 1) return uint8_t(*at);
    if (bytes == 2) {
        int16_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    int32_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Cuts the value to the field's width: 300 in a byte stores 44, and 40000 in two bytes reads back
// as -25536.
void StoreNumber(char* at, size_t bytes, int32_t v) {
    if (bytes == 1) {
        *at = char(uint8_t(v));
    } else if (bytes == 2) {
        const int16_t n = int16_t(v);
        std::memcpy(at, &n, sizeof n);
    } else {
        std::memcpy(at, &v, sizeof v);
    }
}
}  // namespace

void ShowRecordFields(HWND dialog, const void* record, const RecordField* fields, size_t count) {
    const char* base = static_cast<const char*>(record);
    for (size_t i = 0; i < count; ++i) {
        const RecordField& f = fields[i];
        if (f.textSize) {
            ShowTextField(dialog, f.control, base + f.offset, f.textSize);
        } else {
            ShowNumber(dialog, f.control, LoadNumber(base + f.offset, f.numberBytes), f.isSigned);
        }
    }
}

bool StoreRecordField(HWND dialog, void* record, const RecordField* fields, size_t count, int control) {
    char* base = static_cast<char*>(record);
    for (size_t i = 0; i < count; ++i) {
        const RecordField& f = fields[i];
        if (f.control != control) continue;
        if (f.textSize) {
            ReadTextField(dialog, control, base + f.offset, f.textSize, f.maxBytes);
        } else {
            StoreNumber(base + f.offset, f.numberBytes, ReadNumber(dialog, control, f.isSigned));
        }
        // Stores only the first field with that control. It returns false when no field has it.
        return true;
    }
    return false;
}

namespace {
int Selection(HWND dialog, int control, UINT message, int limit) {
    const LRESULT s = SendDlgItemMessageA(dialog, control, message, 0, 0);
    // Gives -1 when nothing is selected (CB_ERR and LB_ERR are -1) or when the index is at or past
    // limit.
    return (s >= 0 && s < limit) ? int(s) : -1;
}
}  // namespace

int ComboSelection(HWND dialog, int control, int limit) { return Selection(dialog, control, CB_GETCURSEL, limit); }
int ListSelection(HWND dialog, int control, int limit) { return Selection(dialog, control, LB_GETCURSEL, limit); }

void FillScriptNames(HWND dialog, int combo) {
    SendDlgItemMessageA(dialog, combo, CB_RESETCONTENT, 0, 0);
    // The count is clamped to 0..kScriptCount. Each fixed-width name is copied into a buffer one
    // byte longer, so the combo gets an ended string.
    const int scripts = g_scriptCount < 0 ? 0 : (g_scriptCount > kScriptCount ? kScriptCount : g_scriptCount);
    for (int i = 0; i < scripts; ++i) {
        char name[kScriptNameSize + 1] = {};
        std::memcpy(name, g_scriptNames[i], kScriptNameSize);
        SendDlgItemMessageA(dialog, combo, CB_ADDSTRING, 0, LPARAM(name));
    }
    // Selects g_editScript as it stands; the index is passed on unchecked.
    SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, WPARAM(g_editScript), 0);
}
