// The battle tester with its learned-moves table, the editor's save and load dialog, the script
// settings of the editor's F7 key and the number dialog.
#pragma once
#include <windows.h>

void OpenFightTestDialog(HINSTANCE instance, HWND owner);
void CloseFightTestDialog();
HWND FightTestDialogWindow();
// The learned-moves table of character ch of the attack table.
void OpenMagicTableDialog(HINSTANCE instance, HWND owner, int ch);
void CloseMagicTableDialog();
HWND MagicTableDialogWindow();

INT_PTR CALLBACK FightTestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MagicTableDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
