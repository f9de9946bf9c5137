// Stand-ins for Win32 functions of subsystems not built yet: each does nothing; start-up steps
// report success so that nothing is shown, window procedures leave messages to the default.
#include "world/win32/pending_parts.h"

void OpenMapObjectDialog(HINSTANCE, HWND, int, void*) {}
void CloseMapObjectDialog(void*) {}
void SendObjectDialog(void*) {}
void StoreObjectDialog(void*) {}
void RefreshMapObjectPanel() {}
void ShowCellReadout(int, int, int) {}
void ShowEntryPointReadout(int, int, int) {}
void OpenScriptSettingsDialog(HINSTANCE) {}
void OpenMapObjectPanel(HINSTANCE, HWND) {}
