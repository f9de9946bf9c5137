// What the editor's dialogs share: their messages, creating and closing a modeless dialog owned by
// the main window, the editor's message boxes (empty caption, replaceable by tests), and showing
// and storing record fields through dialog controls.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

// Messages to the editor's dialogs.
constexpr UINT EDM_FILL = 1025;     // fill lists and fields; lParam a record or 0
constexpr UINT EDM_SHOW = 1026;     // object dialogs: show the record in lParam
constexpr UINT EDM_REFRESH = 1026;  // the panel and the map-file dialog: rebuild and repaint
constexpr UINT EDM_STORE = 1029;    // object dialogs: fields into the record in lParam

// The editor's message box (world/win32/editor_message_box.h, which tests answer): text with an
// empty caption; EditorAsk is a Yes/No question, true for Yes.
int EditorMessage(HWND owner, const char* text, UINT type = MB_OK);
bool EditorAsk(HWND owner, const char* text);

// Sends an EDN_ notification to the main window when the editor is there to read it (editor mode
// in the walking state).
void NotifyEditor(UINT code, WPARAM wParam = 0, LPARAM lParam = 0);

// Creates dialog templateId modeless with owner and procedure; null when it cannot be made.
HWND CreateEditorDialog(HINSTANCE instance, int templateId, HWND owner, DLGPROC procedure, LPARAM param = 0);
// Hides and destroys the dialog in handle (when there is one) and clears the handle.
void CloseEditorDialog(HWND& handle);

// A field of a record shown in an edit control: a number of 1, 2 or 4 bytes (shown and read as a
// decimal, unsigned unless isSigned; a text that is not a number reads as 0) or a text of a fixed
// field, stored with at most maxBytes bytes.
struct RecordField {
    int control;
    size_t offset;
    size_t textSize;  // 0 for a number
    size_t maxBytes;
    size_t numberBytes;
    bool isSigned;
};
#define NUMBER_FIELD(control, Record, member) RecordField{control, offsetof(Record, member), 0, 0, 4, false}
#define SIGNED_FIELD(control, Record, member) \
    RecordField{control, offsetof(Record, member), 0, 0, sizeof(Record::member), true}
#define TEXT_FIELD(control, Record, member, maxBytes) \
    RecordField{control, offsetof(Record, member), sizeof(Record::member), maxBytes, 0, false}

// Every field's value into its control.
void ShowRecordFields(HWND dialog, const void* record, const RecordField* fields, size_t count);
// The control's text into its field: true when control is one of the fields.
bool StoreRecordField(HWND dialog, void* record, const RecordField* fields, size_t count, int control);

void ShowNumber(HWND dialog, int control, int32_t value, bool isSigned = false);
int32_t ReadNumber(HWND dialog, int control, bool isSigned = false);
// The control's text cut to maxBytes bytes (and to the field), never splitting a character.
void ReadTextField(HWND dialog, int control, char* field, size_t fieldSize, size_t maxBytes);
void ShowTextField(HWND dialog, int control, const char* field, size_t fieldSize);

// Fills a combo box with the names of the open script library and selects g_editScript.
void FillScriptNames(HWND dialog, int combo);

// The selection of a combo box or list box (CB_GETCURSEL / LB_GETCURSEL), -1 when none or when it
// is not below limit.
int ComboSelection(HWND dialog, int control, int limit);
int ListSelection(HWND dialog, int control, int limit);
