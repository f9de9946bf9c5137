// modeprobe's detection: a window, DirectDraw, a primary and an off-screen surface in the
// display's format, and its green mask.
#include "setup/modeprobe/win32/modeprobe.h"

#include "setup/display_settings.h"

LPDIRECTDRAW g_probeDirectDraw = nullptr;
LPDIRECTDRAW4 g_probeDirectDraw4 = nullptr;
LPDIRECTDRAWSURFACE4 g_probePrimarySurface = nullptr;
LPDIRECTDRAWSURFACE4 g_probeBackSurface = nullptr;
int g_probeScreenWidth = 640;
int g_probeScreenHeight = 480;
int g_isRgb565 = 0;
HWND g_probeWindow = nullptr;
RECT g_probeClientRect = {};

// The three function pointers start at the real system functions and are called only through these
// variables.
int(WINAPI* g_probeMessageBox)(HWND, LPCSTR, LPCSTR, UINT) = MessageBoxA;
HRESULT(WINAPI* g_probeDirectDrawCreate)(GUID*, LPDIRECTDRAW*, IUnknown*) = DirectDrawCreate;
HRESULT(WINAPI* g_probeCreateClipper)(DWORD, LPDIRECTDRAWCLIPPER*, IUnknown*) = DirectDrawCreateClipper;

namespace {
// The interface id that QueryInterface is asked for to fill g_probeDirectDraw4.
const GUID kIidDirectDraw4 = {0x9C59509A, 0x39BD, 0x11D1, {0x8C, 0x4A, 0x00, 0xC0, 0x4F, 0xD9, 0x30, 0xC5}};
const char kClassName[] = "VelmGameAppClass";
const char kProbeCaption[] = "modeprobe";

// Returns 0 so that callers can report and fail in one statement.
int Fail(HWND window, const char* text) {
    g_probeMessageBox(window, text, kProbeCaption, MB_OK);
    return 0;
}

// Nulls the pointer after releasing it, so ProbeReleaseDirectDraw may run more than once and on
// objects that were never created.
template <class T>
void Release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}
}  // namespace

LRESULT CALLBACK DetectWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

int ProbeInitDirectDraw(HWND window) {
    // The create call may leave a value in the pointer on failure, so the pointer is nulled before
    // everything is released.
    if (g_probeDirectDrawCreate(nullptr, &g_probeDirectDraw, nullptr) != DD_OK) {
        g_probeDirectDraw = nullptr;
        ProbeReleaseDirectDraw();
        return 0;
    }
    const char* const levelFailed = "呼叫 lpDD->SetCooperativeLevel 失敗.";
    if (g_probeDirectDraw->QueryInterface(kIidDirectDraw4, reinterpret_cast<void**>(&g_probeDirectDraw4)) != S_OK) {
        g_probeDirectDraw4 = nullptr;
        return Fail(window, levelFailed);
    }
    RECT frame;
    GetWindowRect(window, &frame);
    // The screen size becomes the window's own size, 640 by 480 as RunDetection creates it.
    g_probeScreenWidth = frame.right - frame.left;
    g_probeScreenHeight = frame.bottom - frame.top;
    if (g_probeDirectDraw4->SetCooperativeLevel(window, DDSCL_NORMAL) != DD_OK) return Fail(window, levelFailed);
    // Moves the window to the screen's corner at the same size and shows it before the client area
    // is measured.
    SetWindowPos(window, nullptr, 0, 0, g_probeScreenWidth, g_probeScreenHeight, SWP_SHOWWINDOW);
    RECT client;
    GetClientRect(window, &client);
    POINT topLeft = {client.left, client.top}, bottomRight = {client.right, client.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    // The client area in screen coordinates is what sets the off-screen surface's size.
    g_probeClientRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return 1;
}

int ProbeCreateSurfaces(HWND window) {
    // Needs ProbeInitDirectDraw to have succeeded first.
    if (!g_probeDirectDraw4) return 0;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (g_probeDirectDraw4->CreateSurface(&desc, &g_probePrimarySurface, nullptr) != DD_OK) {
        g_probePrimarySurface = nullptr;
        return Fail(window, "建立 primary surface");
    }
    desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    // No pixel format is given, so the surface takes the display's format, which is the format
    // this probe reads back. For example, a 640 by 480 client area gives a 640 by 480 surface.
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = DWORD(g_probeClientRect.right - g_probeClientRect.left);
    desc.dwHeight = DWORD(g_probeClientRect.bottom - g_probeClientRect.top);
    if (g_probeDirectDraw4->CreateSurface(&desc, &g_probeBackSurface, nullptr) != DD_OK) {
        g_probeBackSurface = nullptr;
        return Fail(window, "建立back surface 失敗.");
    }
    LPDIRECTDRAWCLIPPER clipper = nullptr;
    if (g_probeCreateClipper(0, &clipper, nullptr) != DD_OK) {
        clipper = nullptr;
        return Fail(window, "建立 DirectDraw clipper 物件失敗.");
    }
    const char* failure = nullptr;
    // The clipper follows the window, so output to the primary surface stays within the window's
    // area.
    if (clipper->SetHWnd(0, window) != DD_OK)
        failure = "使用 clipper 依循視窗範圍的設定失敗.";
    else if (g_probePrimarySurface->SetClipper(clipper) != DD_OK)
        failure = "設定 clipper 物件至 primary surface 失敗.";
    Release(clipper);  // the primary surface keeps its own reference
    if (failure) return Fail(window, failure);
    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    if (g_probeBackSurface->GetPixelFormat(&format) != DD_OK) return 0;
    // A display that is not in a 16-bit mode has another green mask and counts as RGB565: the
    // game sets its own 16-bit mode full screen.
    g_isRgb565 = PixelLayoutOfGreenMask(format.dwGBitMask);
    return 1;
}

void ProbeReleaseDirectDraw() {
    Release(g_probePrimarySurface);
    Release(g_probeBackSurface);
    Release(g_probeDirectDraw4);
    Release(g_probeDirectDraw);
}

// Returns 1 whether or not detection succeeds; only a window that cannot be created gives 0.
int RunDetection(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DetectWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = kClassName;
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    g_probeWindow = CreateWindowExA(0, kClassName, "VGA偵測程式", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, instance, nullptr);
    if (!g_probeWindow) {
        g_probeMessageBox(nullptr, "無法建立視窗", "Error", MB_OK);
        return 0;
    }
    if (!ProbeInitDirectDraw(g_probeWindow)) {
        g_probeMessageBox(g_probeWindow, "顯示界面卡偵測錯誤", "Error", MB_OK);
    } else if (ProbeCreateSurfaces(g_probeWindow)) {
        const char* result = g_isRgb565 ? "偵測完成,您的視窗模式為RGB565,請進入遊戲"
                                        : "偵測完成,您的視窗模式為RGB555,請進入遊戲";
        // Passing true also writes debug as 0.
        if (WriteDisplaySettings(g_isRgb565, true))
            g_probeMessageBox(g_probeWindow, result, "偵測完成", MB_OK);
        else
            g_probeMessageBox(g_probeWindow, "無法寫入顯示設定", kProbeCaption, MB_OK);
    }
    // Runs on every path after the window exists, whichever step failed.
    ProbeReleaseDirectDraw();
    return 1;
}
