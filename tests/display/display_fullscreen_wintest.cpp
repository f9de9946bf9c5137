// A full-screen start where the display mode cannot be set (Xvfb has no mode switching): the
// start-up's failure path, and everything after it doing nothing.
#include <gtest/gtest.h>

#include <string>

#include "media/present_screen.h"
#include "media/text.h"
#include "media/video_display.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "media/win32/surface_lock.h"
#include "media/win32/text_window.h"
#include "tests/display/display_test_window.h"
#include "tests/media/media_fixtures.h"

__attribute__((init_priority(101))) DisplaySettingsWriter g_settings("RGB565", "1");
const auto* const g_cleanup = ::testing::AddGlobalTestEnvironment(new RemoveDisplaySettings);

TEST(FullScreenStart, ModeThatCannotBeSetTakesTheFailurePath) {
    ASSERT_EQ(g_fullscreen, 1);
    HWND window = CreateTestPopup(0, 0, 640, 480);
    PumpMessages();
    ScopedWorkDir dir;
    LogCapture log;
    if (InitDirectDraw(window) == 1) {
        ReleaseDirectDraw();
        GTEST_SKIP() << "this display could set 640 x 480 x 16";
    }
    // What the start-up does next: release, report, and go on with every later step.
    ReleaseDirectDraw();
    EXPECT_EQ(g_directDraw, nullptr);
    EXPECT_EQ(g_directDraw4, nullptr);
    EXPECT_FALSE(ScreenDibReady());
    EXPECT_EQ(CreateSurfaces(window), 0);
    EXPECT_EQ(ClearPrimarySurface(), DDERR_NOTINITIALIZED);
    EXPECT_EQ(ClearBackSurface(), DDERR_NOTINITIALIZED);
    EXPECT_EQ(CreateScratchSurface(), 0);
    EXPECT_EQ(log.Reports(), std::string("Offscreen Initial Error\r\n") + DirectDrawErrorText(DDERR_NOTINITIALIZED) + "\r\n");

    // The game's frames: nothing to draw into and nothing presented.
    VIDEO picture;
    ASSERT_TRUE(picture.Create(8, 8));
    for (int frame = 0; frame < 3; ++frame) {
        DDSURFACEDESC2 desc;
        EXPECT_EQ(LockSurface(g_backSurface, &desc), nullptr);
        picture.BlitToSurface(g_backSurface, 0, 0, 0, 0, 8, 8);
        ClearScreenImage();
        EXPECT_EQ(WindowBlit(window, nullptr, &picture, 0, 0, 0, 0, 8, 8, 1), 0);
        DrawTextInWindow(window, nullptr, 0, 0, "A", 1, 0);
        DrawRectOnBackSurface(0, 0, 5, 5, 1);
        EXPECT_EQ(PresentFrame(0), DDERR_NOTINITIALIZED);
    }
    EXPECT_EQ(g_screenImage.GetBuffer(), nullptr) << "the composition image was never sized";
    ReleaseDirectDraw();
    DestroyWindow(window);
}

TEST(FullScreenStart, FlipChainPresentsTheBackBufferWhereTheModeCanBeSet) {
    ASSERT_EQ(g_fullscreen, 1);
    HWND window = CreateTestPopup(0, 0, 640, 480);
    PumpMessages();
    ScopedWorkDir dir;
    if (InitDirectDraw(window) != 1) {
        ReleaseDirectDraw();
        DestroyWindow(window);
        GTEST_SKIP() << "the display mode 640 x 480 x 16 cannot be set here (as under Xvfb): no flip chain to test";
    }
    ASSERT_EQ(CreateSurfaces(window), 1);
    ASSERT_NE(g_primarySurface, nullptr);
    ASSERT_NE(g_backSurface, nullptr);
    // The back buffer is the primary surface's attached back buffer, not a surface of its own.
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    LPDIRECTDRAWSURFACE4 attached = nullptr;
    ASSERT_EQ(g_primarySurface->GetAttachedSurface(&caps, &attached), DD_OK);
    EXPECT_EQ(attached, g_backSurface);
    attached->Release();

    // A pixel drawn into the back buffer is on the screen after the flip.
    ASSERT_EQ(ClearBackSurface(), DD_OK);
    DrawPixelOnBackSurface(15, 15, 0xF800);
    ClearScreenImage();
    EXPECT_EQ(PresentFrame(0), DD_OK);
    DDSURFACEDESC2 desc;
    uint16_t* pixels = static_cast<uint16_t*>(LockSurface(g_primarySurface, &desc));
    ASSERT_NE(pixels, nullptr);
    const uint16_t shown = pixels[15 * (desc.lPitch / 2) + 15];
    UnlockSurface(g_primarySurface);
    EXPECT_EQ(shown, 0xF800);
    ReleaseDirectDraw();
    DestroyWindow(window);
}
