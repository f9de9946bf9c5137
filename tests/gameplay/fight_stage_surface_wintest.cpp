// The battle stage's frame on a real DirectDraw 4 system-memory surface: every row lands at the
// surface's pitch, and the lock is released.
#include <windows.h>
#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/fight_stage.h"
#include "gameplay/win32/fight_stage_win32.h"
#include "media/video.h"
#include "media/win32/surface_lock.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"

namespace {

// EXPECT_EQ is used rather than ASSERT_EQ because gtest's ASSERT macros need a void function. On
// failure the null surface is returned for the caller to assert on. The surface is a 16-bit 5-6-5
// plane in system memory.
IDirectDrawSurface4* MakeSurface(IDirectDraw4* dd, int width, int height) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    desc.ddpfPixelFormat.dwRBitMask = 0xF800;
    desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
    desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    IDirectDrawSurface4* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return surface;
}

TEST(FightStageSurface, OneBattleFrameReachesTheSurfaceRowByRow) {
    ScopedWorkDir dir;
    UseLayout(1);
    std::vector<uint16_t> digits(192 * 16, 0x2222);
    // Pixel (0, 0) is the strip's key, so that colour is left out when the digits are drawn. Every
    // other pixel is 0x2222.
    digits[0] = 0x0001;  // the strip's key
    WriteTestFile("系統\\num.vd", PlainVd(1, 192, 16, digits));
    LPDIRECTDRAW dd1 = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd1, nullptr), DD_OK);
    IDirectDraw4* dd = nullptr;
    // The stage draws to an IDirectDraw4 surface, so the DirectDraw 1 object is queried for it and
    // then released.
    ASSERT_EQ(dd1->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&dd)), S_OK);
    dd1->Release();
    ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    IDirectDrawSurface4* surface = MakeSurface(dd, 640, 480);
    ASSERT_NE(surface, nullptr);

    VIDEO background;
    ASSERT_TRUE(background.Create(640, 480));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) background.PutPixel(x, y, uint16_t(0x0841 + x + 3 * y));
    DirectDrawStageSurface access;
    FightStage stage;
    stage.SetSurface(&access);
    stage.ResetSelection();
    const int monsters[1] = {0};
    stage.LoadMonsterAnims(monsters, 1);  // a number is drawn with its monster
    // The number belongs to monster 0, loaded just above. The stage draws a number only together
    // with its monster.
    stage.ShowNumbers(-1, 0, 0, -48, 0);  // over the front monster's place
    stage.Draw(surface, background);

    DDSURFACEDESC2 desc;
    auto* base = static_cast<uint8_t*>(LockSurface(surface, &desc));
    ASSERT_NE(base, nullptr) << "the stage left the surface locked";
    int differences = 0;
    for (int y = 0; y < 480; ++y) {
        // Rows are lPitch bytes apart, and that may be more than 640 pixels. Each row is read at
        // its own offset instead of as one block.
        const auto* row = reinterpret_cast<const uint16_t*>(base + ptrdiff_t(y) * desc.lPitch);
        for (int x = 0; x < 640; ++x) differences += row[x] != stage.Scene()[size_t(y * 640 + x)];
    }
    UnlockSurface(surface);
    EXPECT_EQ(differences, 0);
    // (217, 152) lies inside the first digit's cell of the number over the front monster.
    EXPECT_EQ(stage.Scene()[size_t(152 * 640 + 212 + 5)], 0x2222) << "the number is part of the frame";
    surface->Release();
    dd->Release();
}

}  // namespace
