// The once-a-frame presentation and the screen DIB: PresentFrame lays the composition image
// g_screenImage over the back buffer, plays the screen effect, flips (full screen) or blits to the
// client area (in a window) and makes the GDI surface visible again. The window blits place
// pictures into g_screenImage at window-relative positions; the screen DIB, a 16-bit RGB555
// bottom-up GDI section of the screen's size, serves windows that capture what lies under them.
#pragma once
#include <windows.h>

#include <cstdint>

#include "media/present_convert.h"
#include "media/video.h"

extern HDC g_dibDc;          // memory DC with the screen DIB selected, or null
extern uint16_t* g_dibBits;  // the screen DIB's pixels, or null

// A window blit: rectangle (left, top)-(right, bottom) of image to window-relative (x, y) of
// g_screenImage; the device context is not used. Returns the copy's result, 0 without the DIB.
using WindowBlitFunction = int (*)(HWND window, HDC dc, const VIDEO* image, int x, int y, int left, int top,
                                   int right, int bottom);
// Indexed by WindowBlitMode.
extern const WindowBlitFunction g_windowBlitTable[4];
int WindowBlitDark(HWND window, HDC dc, const VIDEO* image, int x, int y, int left, int top, int right, int bottom);
int WindowBlitKeyed(HWND window, HDC dc, const VIDEO* image, int x, int y, int left, int top, int right, int bottom);
int WindowBlitKeyedShadow(HWND window, HDC dc, const VIDEO* image, int x, int y, int left, int top, int right,
                          int bottom);
int WindowBlitOpaque(HWND window, HDC dc, const VIDEO* image, int x, int y, int left, int top, int right, int bottom);

// The window blit of mode (WindowBlitMode); 0 for any other mode.
int WindowBlit(HWND window, HDC dc, const VIDEO* image, int x, int y, int left, int top, int right, int bottom,
               int mode);

// The screen position of a window's top-left corner (GetWindowRect), which window-relative
// positions in g_screenImage are measured from.
POINT WindowScreenOrigin(HWND window);

// FillScreenGradient over the window-relative rectangle.
void FillGradient(HWND window, int left, int top, int right, int bottom, int width);

// Copies the (right - left) x (bottom - top) area at (x, y) of dc into rectangle (left, top)-(right,
// bottom) of image through the screen DIB (CopyDibToImage). Returns 0 without the DIB, else the
// copy's result.
int CaptureDcToImage(HWND window, HDC dc, VIDEO* image, int x, int y, int left, int top, int right, int bottom);

// Creates the screen DIB of g_screenWidth x g_screenHeight for the window (nothing when it exists,
// or when the memory DC or the section cannot be made) and sizes g_screenImage to it, cleared.
void CreateScreenDib(HWND window);
// Deletes the screen DIB; window blits and captures then do nothing.
void DeleteScreenDib();
// Deletes the screen DIB and creates it again from dc.
void RecreateScreenDib(HDC dc);
// True while the screen DIB exists.
bool ScreenDibReady();

// Presents one frame. The back buffer is locked, g_screenImage laid over it and the screen effect
// applied (skipped when it cannot be locked); then full screen the primary flips, in a window the
// back buffer (g_backRect onto g_clientRect, or with topAreaOnly its upper 640 x 360 onto the
// client area less its bottom 120 rows) is blitted to the primary and the dirty rectangle reset;
// a failure of the flip or the blit is returned at once. Last FlipToGDISurface, whose result is
// returned. Without DirectDraw surfaces nothing happens and DDERR_NOTINITIALIZED is returned.
HRESULT PresentFrame(int topAreaOnly);
// PresentFrame without the composition image and the screen effect.
HRESULT PresentBackBuffer(int topAreaOnly);
// PresentBackBuffer without FlipToGDISurface; failures are not reported.
void PresentBackBufferNoGdi(int topAreaOnly);

// Set up by CreateSurfaces: the conversion of presented frames into the desktop's format.
[[nodiscard]] bool PreparePresentConversion(int rgb565, const RgbPixelFormat& desktop);
void ResetPresentConversion();
