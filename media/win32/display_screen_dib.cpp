// The screen DIB, the window blits into the composition image, the gradient and the captures.
#include <windows.h>

#include <cstdint>

#include "media/present_screen.h"
#include "media/video.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"

// Null exactly while the screen DIB is absent. ScreenDibReady tests only this handle, and
// DeleteScreenDib clears it together with g_dibBits.
HDC g_dibDc = nullptr;
uint16_t* g_dibBits = nullptr;

namespace {
// Selected into g_dibDc while the DIB exists; DeleteScreenDib deletes it only after the previous
// object has been put back.
HBITMAP g_dibSection = nullptr;
HGDIOBJ g_dibPrevious = nullptr;  // what the memory DC held before the section

// Shared body of the four window blits. It turns window-relative (x, y) into screen coordinates by
// adding the window's top-left corner, because g_screenImage covers the whole screen. For example,
// x = 10 in a window at screen x 200 lands at column 210. Returns 0 without the DIB or an image,
// else 1 or 0 from BlitToScreenImage.
int BlitByMode(int mode, HWND window, const VIDEO* image, int x, int y, int left, int top, int right, int bottom) {
    if (!ScreenDibReady() || !image) return 0;
    const POINT origin = WindowScreenOrigin(window);
    return BlitToScreenImage(mode, *image, x + origin.x, y + origin.y, left, top, right, bottom) ? 1 : 0;
}

// Builds the memory DC and the section. On any failure it releases what it made and leaves every
// global untouched, so ScreenDibReady stays false.
void CreateScreenDibFrom(HDC reference) {
    HDC memory = CreateCompatibleDC(reference);
    if (!memory) return;
    BITMAPINFO info{};
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = sizeof h;
    h.biWidth = g_screenWidth;
    h.biHeight = g_screenHeight;  // positive: bottom-up rows
    h.biPlanes = 1;
    h.biBitCount = 16;
    h.biCompression = BI_RGB;
    // Two bytes per 16-bit pixel, so 640 x 480 gives 614400.
    h.biSizeImage = DWORD(g_screenWidth) * DWORD(g_screenHeight) * 2;
    h.biXPelsPerMeter = 3779;
    h.biYPelsPerMeter = 3779;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits) {
        if (section) DeleteObject(section);
        DeleteDC(memory);
        return;
    }
    // The object the DC held before is kept so that DeleteScreenDib can select it back before
    // deleting the DC.
    g_dibPrevious = SelectObject(memory, section);
    g_dibSection = section;
    g_dibDc = memory;
    g_dibBits = static_cast<uint16_t*>(bits);
    g_screenImage.Create(g_screenWidth, g_screenHeight);  // zeroed: all transparent
}
}  // namespace

POINT WindowScreenOrigin(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left, r.top};
}

// The entries are in the order of the mode values, because WindowBlit picks an entry by using the
// mode as its index.
const WindowBlitFunction g_windowBlitTable[4] = {WindowBlitDark, WindowBlitKeyed, WindowBlitKeyedShadow,
                                                 WindowBlitOpaque};

int WindowBlitDark(HWND window, HDC, const VIDEO* image, int x, int y, int left, int top, int right, int bottom) {
    return BlitByMode(kWindowBlitDark, window, image, x, y, left, top, right, bottom);
}

int WindowBlitKeyed(HWND window, HDC, const VIDEO* image, int x, int y, int left, int top, int right, int bottom) {
    return BlitByMode(kWindowBlitKeyed, window, image, x, y, left, top, right, bottom);
}

int WindowBlitKeyedShadow(HWND window, HDC, const VIDEO* image, int x, int y, int left, int top, int right,
                          int bottom) {
    return BlitByMode(kWindowBlitKeyedShadow, window, image, x, y, left, top, right, bottom);
}

int WindowBlitOpaque(HWND window, HDC, const VIDEO* image, int x, int y, int left, int top, int right, int bottom) {
    return BlitByMode(kWindowBlitOpaque, window, image, x, y, left, top, right, bottom);
}

int WindowBlit(HWND window, HDC dc, const VIDEO* image, int x, int y, int left, int top, int right, int bottom,
               int mode) {
    // Negative modes and modes from kWindowBlitModeCount up are rejected before the table is
    // indexed.
    if (mode < 0 || mode >= kWindowBlitModeCount) return 0;
    return g_windowBlitTable[mode](window, dc, image, x, y, left, top, right, bottom);
}

void FillGradient(HWND window, int left, int top, int right, int bottom, int width) {
    const POINT origin = WindowScreenOrigin(window);
    FillScreenGradient(left + origin.x, top + origin.y, right + origin.x, bottom + origin.y, width);
}

// The dc pixels are copied to the DIB's origin in the size of the target rectangle. CopyDibToImage
// then reads them from the DIB into (left, top)-(right, bottom) of image.
int CaptureDcToImage(HWND, HDC dc, VIDEO* image, int x, int y, int left, int top, int right, int bottom) {
    if (!ScreenDibReady() || !image) return 0;
    BitBlt(g_dibDc, 0, 0, right - left, bottom - top, dc, x, y, SRCCOPY);
    GdiFlush();  // the section's pixels are read directly
    return CopyDibToImage(*image, g_dibBits, g_screenWidth, g_screenHeight, left, top, right, bottom) ? 1 : 0;
}

// Returns at once when the DIB exists, so repeated calls create nothing new. The window DC is only
// borrowed as the compatibility reference and is released afterwards.
void CreateScreenDib(HWND window) {
    if (ScreenDibReady()) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    CreateScreenDibFrom(dc);
    ReleaseDC(window, dc);
}

// Copes with partial or absent state: each handle is freed only when it is set, and all four
// globals end null.
void DeleteScreenDib() {
    if (g_dibDc) {
        SelectObject(g_dibDc, g_dibPrevious);
        DeleteDC(g_dibDc);
    }
    if (g_dibSection) DeleteObject(g_dibSection);
    g_dibDc = nullptr;
    g_dibSection = nullptr;
    g_dibPrevious = nullptr;
    g_dibBits = nullptr;
}

// With a null dc the DIB stays deleted.
void RecreateScreenDib(HDC dc) {
    DeleteScreenDib();
    if (dc) CreateScreenDibFrom(dc);
}

bool ScreenDibReady() { return g_dibDc != nullptr; }
