// The editor's message boxes (empty caption), through one function that tests can answer.
#pragma once
#include <windows.h>

// Shows text with the buttons and icon of type over owner; the pressed button's id.
using EditorMessageBoxFn = int (*)(HWND owner, const char* text, UINT type);
// Replaces the message box (null restores MessageBoxA with an empty caption).
void SetEditorMessageBox(EditorMessageBoxFn box);
int EditorMessageBox(HWND owner, const char* text, UINT type);
// A Yes/No question; true for Yes.
bool AskEditorYesNo(HWND owner, const char* text);
