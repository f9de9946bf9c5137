// The editor's message boxes.
#include "world/win32/editor_message_box.h"

namespace {
int DefaultBox(HWND owner, const char* text, UINT type) { return MessageBoxA(owner, text, "", type); }
EditorMessageBoxFn g_editorMessageBox = DefaultBox;
}  // namespace

// A null argument falls back to DefaultBox, so g_editorMessageBox is never null when
// EditorMessageBox calls it.
void SetEditorMessageBox(EditorMessageBoxFn box) { g_editorMessageBox = box ? box : DefaultBox; }

int EditorMessageBox(HWND owner, const char* text, UINT type) { return g_editorMessageBox(owner, text, type); }

// Any answer other than IDYES counts as No, including 0 from a box that could not be shown.
bool AskEditorYesNo(HWND owner, const char* text) { return EditorMessageBox(owner, text, MB_YESNO) == IDYES; }
