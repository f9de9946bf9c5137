// The five dialogs that edit the data tables in place: characters, their attack moves, monsters,
// items and weapons. Each is modeless, owned by the main window, and replaced when opened again.
#pragma once
#include <windows.h>

#include "media/video.h"

// The pictures the dialogs draw from.
extern VIDEO g_characterSheet;  // the current character's sheet, 48 by 80 frames
extern VIDEO g_moveIcons;       // "系統\mgcicon.vd"
extern VIDEO g_itemIcons;       // "系統\thing.vd"
extern VIDEO g_weaponIcons;     // "系統\weapon.vd"

void OpenCharacterDialog(HINSTANCE instance, HWND owner);
void OpenAttackDialog(HINSTANCE instance, HWND owner);
// The attack dialog from character 0 with its character buttons in use (nothing opens it).
void OpenAttackDialogBrowse(HINSTANCE instance, HWND owner);
// The attack dialog without its move icons, its window kept in the monster dialog's place: its
// own close controls and the monster dialog's close close it (nothing opens it).
void OpenAttackDialogAlt(HINSTANCE instance, HWND owner);
void OpenMonsterDialog(HINSTANCE instance, HWND owner);
void OpenItemDialog(HINSTANCE instance, HWND owner);
void OpenWeaponDialog(HINSTANCE instance, HWND owner);
void CloseCharacterDialog();
void CloseAttackDialog();
void CloseMonsterDialog();
void CloseItemDialog();
void CloseWeaponDialog();
// The open dialog's window, null when closed.
HWND CharacterDialogWindow();
HWND AttackDialogWindow();
HWND MonsterDialogWindow();
HWND ItemDialogWindow();
HWND WeaponDialogWindow();

INT_PTR CALLBACK CharacterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AttackDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MonsterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ItemDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK WeaponDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The attack dialog for a character the character dialog chose; it opens on that character.
void SetAttackDialogCharacter(int ch);
