// The Win32 platform under Wine: code page 950, Big5 paths, a real window, DirectDraw 4.
#include <windows.h>
#include <ddraw.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_files.h"

// The A-suffixed Win32 calls below turn their narrow strings into names and text through this code
// page, so the Big5 path test depends on it being 950.
TEST(Platform, AnsiCodePageIs950) { EXPECT_EQ(GetACP(), 950u); }

TEST(Platform, Big5PathOpensFromWin32) {
    ScopedWorkDir dir;
    // The file is written by the test helper and then opened by the Win32 call, so the same Big5
    // name has to reach the same file by both routes.
    WriteTestFile("屬性\\人物.txt", std::string("x"));
    // OPEN_EXISTING makes the open fail if the name resolves to no file, and share mode 0 asks for
    // sole access while the handle is open.
    HANDLE h = CreateFileA("屬性\\人物.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char c = 0;
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(h, &c, 1, &got, nullptr));
    EXPECT_EQ(c, 'x');
    CloseHandle(h);
}

TEST(Platform, WindowOpensAndDirectDraw4SurfaceTakesRgb565) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FoundationTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND wnd = CreateWindowA("FoundationTest", "t", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr,
                             wc.hInstance, nullptr);
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(wnd));

    LPDIRECTDRAW dd1 = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd1, nullptr), DD_OK);
    LPDIRECTDRAW4 dd = nullptr;
    // DirectDrawCreate yields only the first interface; IDirectDraw4, which takes DDSURFACEDESC2,
    // is reached through QueryInterface, and each interface is released separately at the end.
    ASSERT_EQ(dd1->QueryInterface(IID_IDirectDraw4, (void**)&dd), S_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(wnd, DDSCL_NORMAL), DD_OK);

    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    // dwFlags tells CreateSurface which fields to read; including DDSD_PIXELFORMAT makes it honour
    // the 16-bit masks rather than the display's format.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = 32;
    desc.dwHeight = 16;
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    // The three masks give RGB565: red in the top 5 bits, green in the middle 6 and blue in the
    // low 5.
    desc.ddpfPixelFormat.dwRBitMask = 0xF800;
    desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
    desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    LPDIRECTDRAWSURFACE4 surface = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);

    DDSURFACEDESC2 lock{};
    lock.dwSize = sizeof lock;
    ASSERT_EQ(surface->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(lock.ddpfPixelFormat.dwGBitMask, 0x07E0u);
    auto* row = static_cast<WORD*>(lock.lpSurface);
    // Only the first row is touched, so the pitch does not matter; x = 5 stores 0xF800 | 5 =
    // 0xF805.
    for (int x = 0; x < 32; ++x) row[x] = WORD(0xF800 | x);
    ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
    // The surface is locked again, read-only, to show that the value written survives the Unlock.
    ASSERT_EQ(surface->Lock(nullptr, &lock, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    row = static_cast<WORD*>(lock.lpSurface);
    EXPECT_EQ(row[5], WORD(0xF805));
    surface->Unlock(nullptr);

    surface->Release();
    dd->Release();
    dd1->Release();
    DestroyWindow(wnd);
}
