// Stand-ins for Win32 functions of subsystems not built yet: each does nothing; start-up steps
// report success so that nothing is shown, window procedures leave messages to the default.
#include "world/win32/pending_parts.h"

LRESULT CALLBACK EditorWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
void OpenMapObjectPanel(HINSTANCE, HWND) {}
void OpenMapFileDialog(HINSTANCE, HWND) {}
void OpenSaveDialog(HINSTANCE, HWND) {}
void OpenFightTestDialog(HINSTANCE, HWND) {}
void OpenWeaponDialog(HINSTANCE, HWND) {}
void OpenCharacterDialog(HINSTANCE, HWND) {}
