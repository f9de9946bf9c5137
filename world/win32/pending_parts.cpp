// Stand-ins for Win32 functions of subsystems not built yet: each does nothing; start-up steps
// report success so that nothing is shown, window procedures leave messages to the default.
#include "world/win32/pending_parts.h"

bool RegisterGrThingWindow(HINSTANCE i, int) { return RegisterGrClass(i, "GrThingWindow", CS_HREDRAW | CS_VREDRAW, DefWindowProcA); }
void UnregisterGrThingWindow(HINSTANCE i) { UnregisterClassA("GrThingWindow", i); }
bool RegisterGrUserBuyView(HINSTANCE i, int) { return RegisterGrClass(i, "GrUserBuyView", 0x0400, DefWindowProcA); }
void UnregisterGrUserBuyView(HINSTANCE i) { UnregisterClassA("GrUserBuyView", i); }
bool RegisterGrUserSellView(HINSTANCE i, int) { return RegisterGrClass(i, "GrUserSellView", 0x0400, DefWindowProcA); }
void UnregisterGrUserSellView(HINSTANCE i) { UnregisterClassA("GrUserSellView", i); }
int g_shopGoods[256] = {};
int g_shopGoodsCount = 0;

LRESULT CALLBACK EditorWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
void OpenMapObjectPanel(HINSTANCE, HWND) {}
void OpenMapFileDialog(HINSTANCE, HWND) {}
void OpenSaveDialog(HINSTANCE, HWND) {}
void OpenFightTestDialog(HINSTANCE, HWND) {}
void OpenWeaponDialog(HINSTANCE, HWND) {}
void OpenCharacterDialog(HINSTANCE, HWND) {}
