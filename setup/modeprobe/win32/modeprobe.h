// modeprobe: detects the display's 16-bit pixel layout through DirectDraw and stores it for the
// game.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <ddraw.h>

extern LPDIRECTDRAW g_probeDirectDraw;
extern LPDIRECTDRAW4 g_probeDirectDraw4;
extern LPDIRECTDRAWSURFACE4 g_probePrimarySurface;
extern LPDIRECTDRAWSURFACE4 g_probeBackSurface;
extern int g_probeScreenWidth;   // 640 at start, then the window's width
extern int g_probeScreenHeight;  // 480 at start, then the window's height
extern int g_isRgb565;           // the result: 0 RGB555, 1 RGB565
extern HWND g_probeWindow;
extern RECT g_probeClientRect;   // in screen coordinates

// The message box every report goes through, and DirectDraw's two creation functions
// (DirectDrawCreate, DirectDrawCreateClipper); tests replace them.
extern int(WINAPI* g_probeMessageBox)(HWND, LPCSTR, LPCSTR, UINT);
extern HRESULT(WINAPI* g_probeDirectDrawCreate)(GUID*, LPDIRECTDRAW*, IUnknown*);
extern HRESULT(WINAPI* g_probeCreateClipper)(DWORD, LPDIRECTDRAWCLIPPER*, IUnknown*);

// Opens the window, detects the layout, stores it and reports. Returns 1, or 0 when the window
// cannot be created.
int RunDetection(HINSTANCE instance);
// DirectDraw for the window. Returns 1, or 0 (reported) on failure.
int ProbeInitDirectDraw(HWND window);
// The two surfaces and the clipper; sets g_isRgb565 from the off-screen surface's format.
// Returns 1, or 0 on failure (reported, except a pixel format that cannot be read).
int ProbeCreateSurfaces(HWND window);
// Releases every DirectDraw object that exists.
void ProbeReleaseDirectDraw();
LRESULT CALLBACK DetectWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
