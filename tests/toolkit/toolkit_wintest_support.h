// Shared pieces of the toolkit's Wine tests: the registered classes, a recording parent window,
// message pumps and pictures read back from the composition image.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "common/win32/mesgbox.h"
#include "media/present_screen.h"
#include "media/video.h"
#include "media/win32/display_present.h"
#include "tests/media/media_fixtures.h"

// A process clock for the message boxes' typing: every read moves it on by g_clockStep ms.
inline uint32_t g_clockNow = 5000;
inline uint32_t g_clockStep = 0;
inline uint32_t SteppingClock() { return g_clockNow += g_clockStep; }

// One message the recording parent received from a child.
struct ParentRecord {
    UINT msg;
    int id;        // WM_COMMAND, WM_REGIONCLICK, WM_VSCROLL, WM_HSCROLL: low word of wParam;
                   // GRN_CLOSED: wParam
    int code;      // the high word of wParam (for the scroll messages the position)
    HWND from;     // lParam
    int frame;     // the sending button's visual frame when the message arrived (-1: not a button)
    bool capture;  // the sender held the mouse capture when the message arrived
};

// What the recording parent saw, and what it does on GRN_CLOSED.
struct ParentLog {
    std::vector<ParentRecord> records;
    int paints = 0;
    void (*onClosed)() = nullptr;
    void Clear() {
        records.clear();
        paints = 0;
    }
    std::vector<int> Codes() const {
        std::vector<int> out;
        for (const ParentRecord& r : records)
            if (r.msg == WM_COMMAND) out.push_back(r.code);
        return out;
    }
    int Count(UINT msg) const {
        int n = 0;
        for (const ParentRecord& r : records) n += r.msg == msg;
        return n;
    }
};
inline ParentLog g_parentLog;

inline LRESULT CALLBACK RecordingParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        char cls[32] = {};
        GetClassNameA(from, cls, sizeof cls);
        int frame = -1;
        if (std::string(cls) == kGrButtonClass) frame = GetGrState<GrButtonData>(from)->visualFrame;
        g_parentLog.records.push_back(
            {msg, LOWORD(wParam), HIWORD(wParam), from, frame, GetCapture() == from});
        return 0;
    }
    case WM_REGIONCLICK:
    case WM_VSCROLL:
    case WM_HSCROLL:
        g_parentLog.records.push_back(
            {msg, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam), -1, false});
        return 0;
    case GRN_CLOSED:
        g_parentLog.records.push_back({msg, int(wParam), 0, reinterpret_cast<HWND>(lParam), -1, false});
        if (g_parentLog.onClosed) g_parentLog.onClosed();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        ++g_parentLog.paints;
        return 0;
    }
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

// Registers the toolkit classes and the recording parent once, creates a 640 x 480 parent at the
// screen origin with the screen DIB on it, and gives each test a clean composition image.
class ToolkitWindowTest : public ::testing::Test {
protected:
    static HWND parent;

    static void SetUpTestSuite() {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(RegisterGrClasses(instance, 0));
        ASSERT_TRUE(RegisterGraphicMessage(instance, 0));
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingParentProc;
        wc.hInstance = instance;
        wc.lpszClassName = "ToolkitRecordingParent";
        ASSERT_NE(RegisterClassA(&wc), 0);
        parent = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                 instance, nullptr);
        ASSERT_NE(parent, nullptr);
        CreateScreenDib(parent);
        // Keep the real pointer away from the windows: only the tests' own messages move it.
        SetCursorPos(1000, 760);
    }
    static void TearDownTestSuite() {
        DestroyWindow(parent);
        UnregisterGraphicMessage(GetModuleHandleA(nullptr));
        UnregisterGrClasses(GetModuleHandleA(nullptr));
        UnregisterClassA("ToolkitRecordingParent", GetModuleHandleA(nullptr));  // for the next suite
    }
    void SetUp() override {
        UseLayout(1);
        ASSERT_NE(g_screenImage.GetBuffer(), nullptr);
        g_screenImage.FillRect(0, 0, 640, 480, kBackdrop);
        SetFocus(parent);
        ReleaseCapture();
        g_parentLog.Clear();
        g_parentLog.onClosed = nullptr;
        PumpPaints(1000);
        painted.clear();
    }

    static constexpr uint16_t kBackdrop = 0x1234;

    // Every window whose paint message the pumps below handled, in order.
    static inline std::vector<HWND> painted;

    // Handles queued paint messages (and nothing else), at most max of them; returns how many.
    static int PumpPaints(int max = 50) {
        MSG msg;
        int n = 0;
        while (n < max && PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            painted.push_back(msg.hwnd);
            DispatchMessageA(&msg);
            ++n;
        }
        return n;
    }
    // Handles paint messages until wnd has painted once; false when the paints ran out first.
    static bool PaintWindow(HWND wnd) {
        for (int i = 0; i < 20; ++i) {
            if (PumpPaints(1) == 0) return false;
            if (painted.back() == wnd) return true;
        }
        return false;
    }
    // Handles timer messages only, for ms milliseconds.
    static void PumpTimers(DWORD ms) {
        DWORD end = GetTickCount() + ms;
        MSG msg;
        while (int(end - GetTickCount()) > 0) {
            while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(1);
        }
    }
    // A composition pixel at a position relative to a window's client origin.
    static uint16_t ScreenPixel(HWND wnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(wnd, &p);
        return g_screenImage.GetBuffer()[p.y * g_screenImage.GetWidth() + p.x];
    }
};
inline HWND ToolkitWindowTest::parent = nullptr;

// A one-frame picture of one colour whose first pixel is the key colour of keyed blits.
inline std::vector<uint8_t> KeyedPicture(int w, int h, uint16_t colour, uint16_t key = 0xF81F) {
    std::vector<uint16_t> pixels(size_t(w) * h, colour);
    pixels[0] = key;
    return PlainVd(1, w, h, pixels);
}

inline LPARAM Point(int x, int y) { return MAKELPARAM(uint16_t(int16_t(x)), uint16_t(int16_t(y))); }

// A visible 640 x 480 child of parent of its own class (registered on first use) whose window
// procedure records what a test needs.
inline HWND CreateRecordingChild(HWND parent, const char* className, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 480, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}
