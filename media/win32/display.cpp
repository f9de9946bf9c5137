// DirectDraw start-up and release: the DirectDraw object, the primary surface, the back buffer,
// the scratch surface and the clipper.
#include "media/win32/display.h"

#include "media/error_log.h"
#include "media/present_convert.h"
#include "media/video_display.h"
#include "media/win32/display_present.h"

LPDIRECTDRAW g_directDraw = nullptr;
LPDIRECTDRAW4 g_directDraw4 = nullptr;
LPDIRECTDRAWSURFACE4 g_primarySurface = nullptr;
LPDIRECTDRAWSURFACE4 g_backSurface = nullptr;
LPDIRECTDRAWSURFACE4 g_scratchSurface = nullptr;
LPDIRECTDRAWSURFACE4 g_presentSurface = nullptr;
int g_screenWidth = 640;
int g_screenHeight = 480;
int g_screenBpp = 16;
RECT g_clientRect = {0, 0, 0, 0};
RECT g_backRect = {0, 0, 0, 0};

namespace {
template <class T>
void ReleaseInterface(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

RgbPixelFormat FormatOf(const DDPIXELFORMAT& pf) {
    return {int(pf.dwRGBBitCount), pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask};
}

// A system-memory off-screen surface; with scene set, in the game's 16-bit layout.
HRESULT CreatePlainSurface(int width, int height, bool scene, LPDIRECTDRAWSURFACE4* out) {
    *out = nullptr;
    if (!g_directDraw4) return DDERR_NOTINITIALIZED;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    if (scene) {
        const RgbPixelFormat f = SceneFormat(g_rgb565);
        desc.dwFlags |= DDSD_PIXELFORMAT;
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = DWORD(f.bitCount);
        desc.ddpfPixelFormat.dwRBitMask = f.redMask;
        desc.ddpfPixelFormat.dwGBitMask = f.greenMask;
        desc.ddpfPixelFormat.dwBBitMask = f.blueMask;
    }
    return g_directDraw4->CreateSurface(&desc, out, nullptr);
}

int CreateFullScreenSurfaces() {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY;
    desc.dwBackBufferCount = 1;
    if (g_directDraw4->CreateSurface(&desc, &g_primarySurface, nullptr) != DD_OK) {
        g_primarySurface = nullptr;
        return 0;
    }
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (g_primarySurface->GetAttachedSurface(&caps, &g_backSurface) != DD_OK) {
        g_backSurface = nullptr;
        return 0;
    }
    return 1;
}

// When the desktop's format is not the back buffer's, the frame is converted into a surface in
// the desktop's format before the blit (DirectDraw's own blit does not convert every pair).
int CreatePresentSurface(int width, int height) {
    DDSURFACEDESC2 primary{};
    primary.dwSize = sizeof primary;
    if (g_primarySurface->GetSurfaceDesc(&primary) != DD_OK) return 0;
    const RgbPixelFormat desktop = FormatOf(primary.ddpfPixelFormat);
    if (SameFormat(desktop, SceneFormat(g_rgb565))) return 1;
    if (!PreparePresentConversion(g_rgb565, desktop)) return 1;  // left to DirectDraw's blit
    return CreatePlainSurface(width, height, false, &g_presentSurface) == DD_OK ? 1 : 0;
}

int CreateWindowSurfaces(HWND window) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (g_directDraw4->CreateSurface(&desc, &g_primarySurface, nullptr) != DD_OK) {
        g_primarySurface = nullptr;
        return 0;
    }
    RECT client;
    GetClientRect(window, &client);
    g_backRect = {0, 0, client.right - client.left, client.bottom - client.top};
    if (CreatePlainSurface(g_backRect.right, g_backRect.bottom, true, &g_backSurface) != DD_OK) {
        g_backSurface = nullptr;
        return 0;
    }
    LPDIRECTDRAWCLIPPER clipper = nullptr;
    if (DirectDrawCreateClipper(0, &clipper, nullptr) != DD_OK) return 0;
    HRESULT hr = clipper->SetHWnd(0, window);
    if (hr == DD_OK) hr = g_primarySurface->SetClipper(clipper);
    clipper->Release();  // the primary surface keeps it
    if (hr != DD_OK) return 0;
    return CreatePresentSurface(g_backRect.right, g_backRect.bottom);
}

// Exclusive full screen on the window at g_screenWidth x g_screenHeight x g_screenBpp. On failure
// names the step that failed in step.
HRESULT EnterFullScreen(HWND window, const char** step) {
    *step = "SetCooperativeLevel";
    HRESULT hr = g_directDraw4->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    if (hr != DD_OK) return hr;
    *step = "SetDisplayMode";
    return g_directDraw4->SetDisplayMode(DWORD(g_screenWidth), DWORD(g_screenHeight), DWORD(g_screenBpp), 0,
                                         DDSDM_STANDARDVGAMODE);
}

// The window at the screen origin at its own size; notes its client rectangle and the desktop's
// depth.
void PlaceWindow(HWND window) {
    SetWindowPos(window, nullptr, 0, 0, g_screenWidth, g_screenHeight, SWP_SHOWWINDOW);
    RECT client;
    GetClientRect(window, &client);
    POINT topLeft = {client.left, client.top}, bottomRight = {client.right, client.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    g_clientRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    HDC desktop = GetDC(nullptr);
    g_screenBpp = GetDeviceCaps(desktop, BITSPIXEL);
    ReleaseDC(nullptr, desktop);
}
}  // namespace

int InitDirectDraw(HWND window) {
    if (DirectDrawCreate(nullptr, &g_directDraw, nullptr) != DD_OK) {
        g_directDraw = nullptr;
        ReleaseDirectDraw();
        return 0;
    }
    if (g_directDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&g_directDraw4)) != S_OK) {
        g_directDraw4 = nullptr;
        return 0;
    }
    RECT frame;
    GetWindowRect(window, &frame);
    g_screenWidth = frame.right - frame.left;
    g_screenHeight = frame.bottom - frame.top;
    if (g_fullscreen) {
        const char* step = "";
        const HRESULT hr = EnterFullScreen(window, &step);
        if (hr == DD_OK) {
            g_backRect = {0, 0, g_screenWidth, g_screenHeight};
        } else {
            // A display that cannot be taken over or switched (no mode switching, another program
            // holding it) still shows the game: in a window, for the rest of the run.
            LogErrorf("Fullscreen Initial Error: %s %dx%dx%d, the game runs in a window", step, g_screenWidth,
                      g_screenHeight, g_screenBpp);
            LogError(DirectDrawErrorText(hr));
            g_fullscreen = 0;
        }
    }
    if (!g_fullscreen) {
        if (g_directDraw4->SetCooperativeLevel(window, DDSCL_NORMAL) != DD_OK) return 0;
        PlaceWindow(window);
    }
    CreateScreenDib(window);
    return 1;
}

int CreateSurfaces(HWND window) {
    if (!g_directDraw4) return 0;
    return g_fullscreen ? CreateFullScreenSurfaces() : CreateWindowSurfaces(window);
}

int CreateScratchSurface() {
    HRESULT hr = CreatePlainSurface(704, 512, true, &g_scratchSurface);
    if (hr == DD_OK) return 1;
    g_scratchSurface = nullptr;
    LogError("Offscreen Initial Error");
    LogError(DirectDrawErrorText(hr));
    return 0;
}

void ReleaseDirectDraw() {
    ReleaseInterface(g_scratchSurface);
    ReleaseInterface(g_presentSurface);
    if (g_fullscreen)
        g_backSurface = nullptr;  // part of the flip chain, released with the primary surface
    else
        ReleaseInterface(g_backSurface);
    ReleaseInterface(g_primarySurface);
    ReleaseInterface(g_directDraw4);
    ReleaseInterface(g_directDraw);
    ResetPresentConversion();
    DeleteScreenDib();
}

LPDIRECTDRAWSURFACE4 CreateOffscreenSurface(int width, int height) {
    LPDIRECTDRAWSURFACE4 surface = nullptr;
    if (CreatePlainSurface(width, height, true, &surface) == DD_OK) return surface;
    LogError("CreateSurface Error");
    ShowDirectDrawError("CreateSurface Error");
    return nullptr;
}

int ReopenDirectDraw(HWND window) {
    ReleaseDirectDraw();
    if (!InitDirectDraw(window) || !CreateSurfaces(window)) {
        ReleaseDirectDraw();
        return 0;
    }
    ClearPrimarySurface();
    ClearBackSurface();
    if (!CreateScratchSurface()) {
        ReleaseDirectDraw();
        return 0;
    }
    return 1;
}
