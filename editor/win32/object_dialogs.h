// The map-object dialogs: one open at a time, for the selected object of a kind (0 SCRIPT, 1 POS,
// 2 REGION, 3 FREEPOS, 4 A16, 100 treasure box). Each shows a record, stores its fields back into
// a record, and tells the editor to apply, cancel, delete or preview the edit.
#pragma once
#include <windows.h>

// Nothing (0) for kind -1 or a kind without a dialog; otherwise replaces the open object dialog
// with the kind's dialog, reads the picture tables, fills it and shows record in it. 1 when open.
int OpenMapObjectDialog(HINSTANCE instance, HWND owner, int kind, void* record);
// The SCRIPT dialog without a record (nothing opens it).
int OpenPathObjectDialog(HINSTANCE instance, HWND owner);
// Shows record in the open object dialog (it becomes the remembered one); 0 when none is open.
int SendObjectDialog(void* record);
// The open dialog's fields into record; 0 when none is open.
int StoreObjectDialog(void* record);
// Does nothing and returns 1 (nothing calls it).
int ObjectDialogNoOperation();
// Stores into record first when given, then hides and destroys the dialog.
void CloseMapObjectDialog(void* record);
HWND MapObjectDialogWindow();

INT_PTR CALLBACK MapObjectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
