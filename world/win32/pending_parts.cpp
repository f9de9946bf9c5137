// Stand-ins for Win32 functions of subsystems not built yet: each does nothing; start-up steps
// report success so that nothing is shown, window procedures leave messages to the default.
#include "world/win32/pending_parts.h"

int InitDirectDraw(HWND) { return 1; }
void ReleaseDirectDraw() {}
int CreateSurfaces(HWND) { return 1; }
int CreateScratchSurface() { return 1; }
HRESULT ClearPrimarySurface() { return DD_OK; }
HRESULT ClearBackSurface() { return DD_OK; }
LPDIRECTDRAWSURFACE4 g_backSurface = nullptr;

HRESULT PresentFrame(int) { return DD_OK; }

void AIL_set_redist_directory(const char*) {}
int AIL_startup() { return 1; }
void __cdecl AIL_shutdown() {}
int AIL_quick_startup(int, int, unsigned, int, int) { return 1; }
HSTREAM AIL_open_stream(HDIGDRIVER, const char*, int) { return nullptr; }
void AIL_set_stream_volume(HSTREAM, int) {}
void AIL_start_stream(HSTREAM) {}
HDIGDRIVER OpenDigitalDriver() { return nullptr; }

void RegisterGrClasses(HINSTANCE, int) {}
void RegisterGraphicMessage(HINSTANCE, int) {}
void CreateFixedWindows(HINSTANCE, HWND) {}
void CreateUserWindows(HWND, HINSTANCE) {}
HWND g_userWindows[8] = {};
HWND g_titleWnd = nullptr;
HWND g_menuWnd = nullptr;
HWND g_fightWnd = nullptr;
HWND g_thingWnd = nullptr;
HWND g_statusWnd = nullptr;
HWND g_saveWnd = nullptr;
HWND g_systemWnd = nullptr;

void FightScene::SetSurface(VIDEO*) {}
void FightScene::StartBattle(int) {}
void FightScene::RefreshMember() {}
int FightScene::Update(LPDIRECTDRAWSURFACE4, int) { return 0; }
LRESULT FightScene::OnMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
LRESULT FightScene::OnTestMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

LRESULT CALLBACK EditorWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
void OpenMapObjectPanel(HINSTANCE, HWND) {}
void OpenMapFileDialog(HINSTANCE, HWND) {}
void OpenSaveDialog(HINSTANCE, HWND) {}
void OpenFightTestDialog(HINSTANCE, HWND) {}
void OpenWeaponDialog(HINSTANCE, HWND) {}
void OpenCharacterDialog(HINSTANCE, HWND) {}
