// The DirectDraw display layer: the DirectDraw objects and surfaces, their creation, clearing,
// restoring and release, the error box and error texts, and drawing on the back buffer.
//
// The scene is drawn into g_backSurface, 16-bit pixels in the display layout (g_rgb565). Full
// screen it is the back buffer of a flip chain on an exclusive 640 x 480 x 16 mode (a display that
// cannot give that mode runs the game in a window instead); in a window it is an off-screen
// surface of the client size with an explicit RGB565 or RGB555 format, blitted to the window
// through a clipper (through g_presentSurface when the desktop's format differs). All
// surfaces live in system memory. After ReleaseDirectDraw (a start-up failure, or
// ShowDirectDrawError during play) every surface pointer is null and every operation here and in
// the presentation does nothing.
#pragma once
#include <windows.h>

#include <ddraw.h>

#include <cstdint>

extern LPDIRECTDRAW g_directDraw;               // the DirectDraw object
extern LPDIRECTDRAW4 g_directDraw4;             // its IDirectDraw4 interface, used for everything else
extern LPDIRECTDRAWSURFACE4 g_primarySurface;
extern LPDIRECTDRAWSURFACE4 g_backSurface;      // the scene layer
extern LPDIRECTDRAWSURFACE4 g_scratchSurface;   // 704 x 512 off-screen surface
// In a window on a desktop whose pixel format is not the back buffer's: a surface of the back
// buffer's size in the desktop's format, which the presentation converts the frame into and blits
// from. Null otherwise.
extern LPDIRECTDRAWSURFACE4 g_presentSurface;
extern int g_screenWidth;                       // 640, then the main window's width
extern int g_screenHeight;                      // 480, then the main window's height
extern int g_screenBpp;                         // 16; in a window, the desktop's bits per pixel
extern RECT g_clientRect;                       // the window's client rectangle, screen coordinates
extern RECT g_backRect;                         // (0, 0, back buffer width, height)

// The message box of ShowDirectDrawError; tests replace it so that nothing waits for a click.
using DisplayMessageBoxFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
extern DisplayMessageBoxFunction g_displayMessageBox;

// Creates DirectDraw on the default driver. Full screen (g_fullscreen) takes the window's display
// exclusively and sets the mode g_screenWidth x g_screenHeight x g_screenBpp from the window's
// size; when either step fails, the failure is logged, g_fullscreen becomes 0 and the start goes
// on as in a window: the normal cooperative level, the window moved to the screen origin, its
// client rectangle and the desktop's depth noted. Finally creates the screen DIB. Returns 1, or 0
// when DirectDraw or the normal cooperative level fails (the caller then calls
// ReleaseDirectDraw).
int InitDirectDraw(HWND window);

// Creates the primary surface and the back buffer for the mode InitDirectDraw started (as
// g_fullscreen tells): full screen a flip chain with one back buffer, in a window a primary with a
// clipper on the window and an off-screen back buffer of the client size. Returns 1, or 0 at the
// first failure or without DirectDraw.
int CreateSurfaces(HWND window);

// Creates the 704 x 512 scratch surface. On failure logs "Offscreen Initial Error" and the error's
// text and returns 0.
int CreateScratchSurface();

// Releases every surface and DirectDraw itself and deletes the screen DIB; each pointer becomes
// null. Safe to call at any time and more than once.
void ReleaseDirectDraw();

// Colour-fills the whole surface with 0: a lost surface restores every surface instead (the fill
// is not repeated), a busy one is filled again. Returns the DirectDraw result, or
// DDERR_NOTINITIALIZED for a null surface.
HRESULT ClearSurface(LPDIRECTDRAWSURFACE4 surface);
HRESULT ClearPrimarySurface();
HRESULT ClearBackSurface();

// Restores the primary surface, the back buffer and the scratch surface (those that exist); the
// first failure ends it with its result.
HRESULT RestoreSurfaces();
// RestoreSurfaces.
HRESULT RestoreAllSurfaces();

// Releases DirectDraw, then shows text (as given) in a message box captioned "DirectDraw Error"
// on the active window. Returns 0.
int ShowDirectDrawError(const char* text);

// Builds the display again on window after it was released (a file error reported through
// ShowDirectDrawError during play is not a display failure): DirectDraw, the primary surface and
// back buffer, cleared, and the scratch surface. Returns 1, or 0 (everything released again).
int ReopenDirectDraw(HWND window);

// The English description of a DirectDraw result (DD_OK and every DDERR_ code of IDirectDraw4),
// each but the one of DD_OK ending in a blank; "不明的錯誤" for any other code.
const char* DirectDrawErrorText(HRESULT code);

// Stores colour at (x, y) of the back buffer; nothing outside the surface or when it cannot be
// locked.
void DrawPixelOnBackSurface(int x, int y, uint16_t colour);

// The outline of (left, top, right, bottom) on the back buffer, the corner (right, bottom)
// excluded; nothing unless left >= 0, top >= 0, right <= 639 and bottom <= 479.
void DrawRectOnBackSurface(int left, int top, int right, int bottom, uint16_t colour);

// --- Operations of the layer that the game itself does not use ---

// An off-screen system-memory surface in the scene's format; on failure logs "CreateSurface
// Error", shows it with ShowDirectDrawError and returns null.
LPDIRECTDRAWSURFACE4 CreateOffscreenSurface(int width, int height);
// Spins until the tick count has moved on by more than 93 milliseconds.
void BusyWait();
// BltFast of rectangle of source to (x, y) of destination: a lost surface restores every surface
// (failing with 0 when that fails), a busy one is tried again. Returns 1 on success, else 0.
int BltFastRetry(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4 destination, int x, int y, RECT* rectangle,
                 DWORD flags);
// BltFastRetry between the back buffer and the scratch surface, waiting, with the source colour
// key unless noKey is set.
int SaveBackToScratch(int x, int y, RECT* rectangle, int noKey);
int RestoreBackFromScratch(int x, int y, RECT* rectangle, int noKey);
// Sets the surface's source colour key (low = high = colour). Returns 1 on success, else 0.
int SetSurfaceColourKey(LPDIRECTDRAWSURFACE4 surface, DWORD colour);
// Creates a 256-entry DirectDraw palette from 256 colour quads (blue, green, red, 0). Returns the
// DirectDraw result.
HRESULT CreatePaletteFromColours(LPDIRECTDRAWPALETTE* palette, const RGBQUAD* colours);

// Copies rectangle of source (the back buffer's 640-pixel rows) to (x, y) of destination: 0 is
// skipped, 0x03E0 halves the destination pixel (RGB555 halving), any other value is written.
// Clipped to both surfaces.
void CopySurfaceShadowed(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4 destination, int x, int y,
                         const RECT& rectangle);
// Walks the whole source from (x, y) of the destination; where a source pixel equals the source's
// first pixel, the destination receives that key colour; elsewhere it keeps its own.
void CopySurfaceKeyed(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4 destination, int x, int y);
// Copies a width x height block from (sx, sy) of source to (x, y) of destination, skipping pixels
// equal to the block's first pixel. Clipped to both surfaces.
void CopySurfaceRectKeyed(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4 destination, int sx, int sy, int width,
                          int height, int x, int y);

class DibBitmap;
// Draw a DIB bitmap into a surface through the surface's GDI device context (restored first when
// lost): the rectangle of the bitmap at its own place, the rectangle at (x, y), or the whole bitmap
// at (0, 0).
void StretchDibToSurface(LPDIRECTDRAWSURFACE4 surface, const DibBitmap& dib, const RECT& rectangle);
void StretchDibToSurfaceAt(LPDIRECTDRAWSURFACE4 surface, const DibBitmap& dib, int x, int y, const RECT& rectangle);
void StretchDibToSurfaceOrigin(LPDIRECTDRAWSURFACE4 surface, const DibBitmap& dib);
// Shows a .bmp file: loads it, sets a palette of its colours on the primary surface, draws it into
// the back buffer and copies that to the primary surface. Returns 1, or 0 when the file cannot be
// loaded or there is no display.
int ShowBitmapFile(const char* path);
// Sets the source colour key of surface to the pixel value the display uses for the GDI colour at
// (x, y) of the surface: the colour is written through GDI into pixel (0, 0) of the primary surface,
// read back locked (masked to the primary's depth) and the old corner pixel put back. Returns 1 on
// success, else 0.
int SetColourKeyFromPoint(LPDIRECTDRAWSURFACE4 surface, int x, int y);
