// The small operations that switch between the title screen, the in-game menu and its screens,
// the battle windows and the result lines.
#pragma once

// Saves the back surface into the world's saved screen when g_worldDirty is set, and clears it.
void CaptureWorldScreen();
// Sizes g_saveThumbnail to 192 x 143 and scales the back surface into it.
void MakeSaveThumbnail();
// Shows the title window; state GS_MENU.
void ShowTitleScreen();
// Captures the world, makes the save thumbnail and shows the menu window; state GS_MENU.
void OpenGameMenu();
// The menu's screens: each hides the menu and shows its screen; state GS_MENU.
void OpenItemWindow();
void OpenStatusWindow();
void OpenSaveWindow(int mode);  // 0 save, otherwise load
void OpenSystemWindow();
// Hides the menu and returns to walking (nothing calls it: the screens close with GRN_CLOSED).
void CloseGameMenu();
// Hides the battle command window and the two battle hot-spot windows.
void HideBattleWindows();

// Shows the next line of g_resultLines in message box n (1-7), or in the active box for -1, and
// returns 1. Returns 0 and does nothing when every line has been shown or the box number is not
// one of g_userWindows.
int ShowNextResultLine(int window);
