// Helpers of the display tests under Wine: the display settings written before the first image is
// built, a 640 x 480 popup like the game's main window, what a start in a window leaves, and the
// window's pixels read back through GDI.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/settings.h"
#include "media/present_screen.h"
#include "media/video.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "tests/support/test_windows.h"

// Writes the settings `vga` and `Fullscreen` when constructed. A test program defines one with
// init_priority(101), so it runs before any global image is built and the first VIDEO reads it.
struct DisplaySettingsWriter {
    DisplaySettingsWriter(const char* vga, const char* fullscreen) {
        WriteVelmoraSetting("vga", vga);
        WriteVelmoraSetting("Fullscreen", fullscreen);
    }
};

// Leaves the display settings as the other test programs expect to find them: missing.
class RemoveDisplaySettings : public ::testing::Environment {
public:
    void TearDown() override {
        DeleteVelmoraSetting("vga");
        DeleteVelmoraSetting("Fullscreen");
    }
};

inline LRESULT CALLBACK TestWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// A shown popup window of the given size at (x, y), like the game's main window.
inline HWND CreateTestPopup(int x, int y, int width, int height) {
    static bool registered = false;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TestWindowProc;
        wc.hInstance = instance;
        wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "VelmoraDisplayTest";
        RegisterClassA(&wc);
        registered = true;
    }
    HWND window = CreateWindowExA(0, "VelmoraDisplayTest", "Velmora", WS_POPUP, x, y, width, height, nullptr, nullptr,
                                  instance, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

// Handles the messages that wait, so the window system has caught up.
inline void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The client area of a window as 0x00RRGGBB pixels, rows top-down.
inline std::vector<uint32_t> ReadWindowPixels(HWND window, int width, int height) {
    HDC dc = GetDC(window);
    std::vector<uint32_t> out = ReadDcPixels(dc, 0, 0, width, height);
    ReleaseDC(window, dc);
    return out;
}

// What InitDirectDraw leaves in a window on the 640 x 480 popup: the window at the screen origin,
// its client rectangle noted, the desktop's depth, the screen DIB and the composition image sized.
inline void ExpectWindowedStart(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.right, 640);
    EXPECT_EQ(frame.bottom, 480);
    EXPECT_EQ(g_screenWidth, 640);
    EXPECT_EQ(g_screenHeight, 480);
    EXPECT_EQ(g_clientRect.left, 0);
    EXPECT_EQ(g_clientRect.right, 640);
    EXPECT_EQ(g_clientRect.bottom, 480);
    EXPECT_EQ(g_screenBpp, 16) << "the Xvfb desktop of the test runs";
    EXPECT_TRUE(ScreenDibReady());
    EXPECT_EQ(g_screenImage.GetWidth(), 640);
}
