// Stand-ins for Win32 functions of subsystems not built yet: each does nothing; start-up steps
// report success so that nothing is shown, window procedures leave messages to the default.
#include "world/win32/pending_parts.h"

bool RegisterGrFightWindow(HINSTANCE i, int) { return RegisterGrClass(i, "GrFightWindow", CS_HREDRAW | CS_VREDRAW, DefWindowProcA); }
void UnregisterGrFightWindow(HINSTANCE i) { UnregisterClassA("GrFightWindow", i); }
bool RegisterGrThingWindow(HINSTANCE i, int) { return RegisterGrClass(i, "GrThingWindow", CS_HREDRAW | CS_VREDRAW, DefWindowProcA); }
void UnregisterGrThingWindow(HINSTANCE i) { UnregisterClassA("GrThingWindow", i); }
bool RegisterGrUserListView(HINSTANCE i, int) { return RegisterGrClass(i, "GrUserListView", 0x0400, DefWindowProcA); }
void UnregisterGrUserListView(HINSTANCE i) { UnregisterClassA("GrUserListView", i); }
bool RegisterGrUserBuyView(HINSTANCE i, int) { return RegisterGrClass(i, "GrUserBuyView", 0x0400, DefWindowProcA); }
void UnregisterGrUserBuyView(HINSTANCE i) { UnregisterClassA("GrUserBuyView", i); }
bool RegisterGrUserSellView(HINSTANCE i, int) { return RegisterGrClass(i, "GrUserSellView", 0x0400, DefWindowProcA); }
void UnregisterGrUserSellView(HINSTANCE i) { UnregisterClassA("GrUserSellView", i); }
bool RegisterGrSaveWindow(HINSTANCE i, int) { return RegisterGrClass(i, "GrSaveWindow", CS_HREDRAW | CS_VREDRAW, DefWindowProcA); }
void UnregisterGrSaveWindow(HINSTANCE i) { UnregisterClassA("GrSaveWindow", i); }
bool RegisterGrSystemWindow(HINSTANCE i, int) { return RegisterGrClass(i, "GrSystemWindow", CS_HREDRAW | CS_VREDRAW, DefWindowProcA); }
void UnregisterGrSystemWindow(HINSTANCE i) { UnregisterClassA("GrSystemWindow", i); }
bool RegisterGrGAMEENDWindow(HINSTANCE i, int) { return RegisterGrClass(i, "GrGAMEENDWindow", CS_HREDRAW | CS_VREDRAW, DefWindowProcA); }
void UnregisterGrGAMEENDWindow(HINSTANCE i) { UnregisterClassA("GrGAMEENDWindow", i); }
int g_shopGoods[256] = {};
int g_shopGoodsCount = 0;

