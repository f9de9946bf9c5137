// The editor's save and load dialog: saved games of any name in the folder "save".
#pragma once
#include <windows.h>

void OpenSaveDialog(HINSTANCE instance, HWND owner);
void CloseSaveDialog();
HWND SaveDialogWindow();
INT_PTR CALLBACK SaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
