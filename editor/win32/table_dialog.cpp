// The shared behaviour of the data-table dialogs.
#include "editor/win32/table_dialog.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "media/win32/display_present.h"

void DrawIconCell(HWND dialog, const IconSheet& icons, int column, int row) {
    const VIDEO* sheet = icons.sheet;
    if (!sheet || !sheet->GetBuffer() || column < 0 || row < 0) return;
    const int left = column * icons.cellWidth, top = row * icons.cellHeight;
    const int right = left + icons.cellWidth, bottom = top + icons.cellHeight;
    const VdHeader& h = sheet->GetHeader();
    // A cell that reaches past the loaded picture is skipped. With cellWidth 32 and a sheet 320
    // wide, column 9 ends at 320 and is drawn, but column 10 would end at 352 and is not.
    if (right > h.width || bottom > h.height) return;
    WindowBlit(dialog, nullptr, sheet, icons.x, icons.y, left, top, right, bottom, 1);
}

void DrawIconNumber(HWND dialog, const IconSheet& icons, int n) {
    if (n < 1 || icons.perRow <= 0) return;
    // Icon numbers count from 1 in reading order. With perRow 10, icon 13 becomes cell 12, which
    // is column 2, row 1. Numbers below 1 draw nothing, and a perRow of 0 or less is refused
    // before it can be used as a divisor.
    const int cell = n - 1;
    DrawIconCell(dialog, icons, cell % icons.perRow, cell / icons.perRow);
}

void* CurrentRecord(const TableDialogSpec& spec, const TableDialogState& state) {
    // The index is checked against the live count, so after a delete or a reload has shrunk the
    // table this returns null rather than a row past the end.
    if (state.current < 0 || state.current >= *spec.count) return nullptr;
    return spec.record(state.current);
}

namespace {
// memcpy reads the int32 at any byte offset without depending on the record's alignment.
int32_t IntAt(const void* record, size_t offset) {
    int32_t v;
    std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
    return v;
}
void SetIntAt(void* record, size_t offset, int32_t v) { std::memcpy(static_cast<char*>(record) + offset, &v, sizeof v); }

void ShowRadio(HWND dialog, const void* record, int first, int count, size_t offset, int showId) {
    if (count <= 0) return;
    // With no record, v is -1, so every button is unchecked and the shown number is 0.
    const int32_t v = record ? IntAt(record, offset) : -1;
    for (int i = 0; i < count; ++i) CheckDlgButton(dialog, first + i, v == i ? BST_CHECKED : BST_UNCHECKED);
    if (showId) ShowNumber(dialog, showId, record ? v : 0);
}

const RecordField* FindField(const RecordField* fields, size_t count, int control) {
    for (size_t i = 0; i < count; ++i)
        if (fields[i].control == control) return &fields[i];
    return nullptr;
}

// The count > 0 test keeps an unused group (count 0) from claiming any id.
bool IsIn(int id, int first, int count) { return count > 0 && id >= first && id < first + count; }
}  // namespace

void FillTableDialog(HWND dialog, const TableDialogSpec& spec, TableDialogState& state) {
    // current is clamped into the table before it is shown. Past the end moves it to the last row,
    // and an empty table gives 0, for which CurrentRecord returns null.
    if (state.current >= *spec.count) state.current = *spec.count > 0 ? *spec.count - 1 : 0;
    if (state.current < 0) state.current = 0;
    // Setting an edit's text sends EN_CHANGE. While filling is true, HandleTableDialog ignores
    // those notifications, so the values being shown are not stored back into the record.
    state.filling = true;
    ShowNumber(dialog, spec.countId, *spec.count);
    ShowNumber(dialog, spec.indexId, state.current);
    const void* record = CurrentRecord(spec, state);
    static const char kEmpty[512] = {};
    // An empty table shows empty texts and zeros.
    ShowRecordFields(dialog, record ? record : kEmpty, spec.fields, spec.fieldCount);
    ShowRadio(dialog, record, spec.radioFirst, spec.radioCount, spec.radioOffset, spec.radioShowId);
    ShowRadio(dialog, record, spec.radioFirst2, spec.radioCount2, spec.radioOffset2, spec.radioShowId2);
    if (spec.iconId) ShowNumber(dialog, spec.iconId, record ? IntAt(record, spec.iconOffset) : 0);
    state.filling = false;
    // Invalidating makes WM_PAINT draw the icon of the record now current.
    InvalidateRect(dialog, nullptr, FALSE);
}

void ReportRowEdit(HWND dialog, RowEdit result, const char* fullMessage) {
    if (result == RowEdit::Full) EditorMessage(dialog, fullMessage);
    if (result == RowEdit::Empty) EditorMessage(dialog, "己無資料可刪除");
}

void SaveTableFile(HWND dialog, const char* path, bool (*write)(const char*), std::string (*refusal)()) {
    // The question is asked with the path, and a No leaves the file unchanged. A successful write
    // reports nothing.
    if (!EditorAsk(dialog, path)) return;
    if (write(path)) return;
    char text[300];
    std::snprintf(text, sizeof text, "%s 無法寫入,檔案未變更", path);
    // A non-empty reason from refusal is added on a second line. Otherwise only the path message
    // is shown.
    const std::string why = refusal ? refusal() : "";
    EditorMessage(dialog, why.empty() ? text : (std::string(text) + "\n" + why).c_str());
}

void OpenTableDialog(const TableDialogSpec& spec, TableDialogState& state, HINSTANCE instance, HWND owner,
                     DLGPROC procedure) {
    // Any window this state already has is closed first, so one state never holds two dialogs.
    CloseEditorDialog(state.window);
    if (spec.icons && spec.icons->path) spec.icons->sheet->LoadSheet(spec.icons->path);
    state.current = 0;
    state.instance = instance;
    state.window = CreateEditorDialog(instance, spec.templateId, owner, procedure);
    if (!state.window) return;
    // The dialog is filled before it is shown, so it first appears with record 0.
    SendMessageA(state.window, EDM_FILL, 0, 0);
    ShowWindow(state.window, SW_SHOWNOACTIVATE);
}

bool HandleTableDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const TableDialogSpec& spec,
                       TableDialogState& state) {
    if (message == EDM_FILL) {
        FillTableDialog(dialog, spec, state);
        return true;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint validate the region. The icon is then drawn straight onto the
        // dialog.
        BeginPaint(dialog, &ps);
        EndPaint(dialog, &ps);
        const void* record = CurrentRecord(spec, state);
        if (spec.icons && spec.iconId && record) DrawIconNumber(dialog, *spec.icons, IntAt(record, spec.iconOffset));
        return true;
    }
    if (message == WM_CLOSE) {
        CloseEditorDialog(state.window);
        return true;
    }
    if (message != WM_COMMAND) return false;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_CHANGE || code == EN_KILLFOCUS) {
        if (state.filling) return false;
        const RecordField* field = FindField(spec.fields, spec.fieldCount, id);
        // Texts are stored when the edit is left, numbers at every change where the dialog says so.
        const bool onChange = field && !field->textSize && spec.storeOnChange;
        if (!field || (code == EN_CHANGE) != onChange) return false;
        void* record = CurrentRecord(spec, state);
        // An empty table has no record, so false leaves the message to the dialog's own procedure.
        return record && StoreRecordField(dialog, record, spec.fields, spec.fieldCount, id);
    }
    if (code != BN_CLICKED) return false;
    const int count = *spec.count;
    if (id == spec.previousId) {
        state.current = PreviousRow(state.current, count);
    } else if (id == spec.nextId) {
        state.current = NextRow(state.current, count);
    } else if (id == spec.insertId) {
        // insert gets current by value, while append and remove get it by reference and may move
        // it. A refused edit is reported, and the refill at the end clamps current.
        ReportRowEdit(dialog, spec.insert(state.current), spec.fullMessage);
    } else if (id == spec.appendId) {
        ReportRowEdit(dialog, spec.append(state.current), spec.fullMessage);
    } else if (id == spec.deleteId) {
        ReportRowEdit(dialog, spec.remove(state.current), spec.fullMessage);
    } else if (id == spec.saveId) {
        // Save and close return without the refill; closing has already destroyed the window.
        SaveTableFile(dialog, spec.path, spec.write, spec.refusal);
        return true;
    } else if (id == spec.reloadId) {
        // The read's result is not checked. The refill afterwards clamps current to whatever count
        // it left.
        spec.read(spec.path);
    } else if (id == spec.closeId) {
        CloseEditorDialog(state.window);
        return true;
    } else if (IsIn(id, spec.radioFirst, spec.radioCount) || IsIn(id, spec.radioFirst2, spec.radioCount2)) {
        void* record = CurrentRecord(spec, state);
        if (!record) return true;
        // The button's index within its group is stored. For example, with radioFirst 1200,
        // clicking 1202 stores 2.
        if (IsIn(id, spec.radioFirst, spec.radioCount)) SetIntAt(record, spec.radioOffset, id - spec.radioFirst);
        else SetIntAt(record, spec.radioOffset2, id - spec.radioFirst2);
    } else if (spec.iconId && (id == spec.iconPreviousId || id == spec.iconNextId)) {
        void* record = CurrentRecord(spec, state);
        if (!record) return true;
        int32_t icon = IntAt(record, spec.iconOffset);
        // The icon number stops at 0 going down and at INT32_MAX going up, so it never wraps.
        if (id == spec.iconPreviousId) icon = icon > 0 ? icon - 1 : 0;
        else if (icon < INT32_MAX) ++icon;
        SetIntAt(record, spec.iconOffset, icon);
    } else {
        // Buttons this spec does not name are left to the dialog's own procedure.
        return false;
    }
    FillTableDialog(dialog, spec, state);
    return true;
}
