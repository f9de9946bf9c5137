// A full-screen start: where the display mode cannot be set (Xvfb has no mode switching) the
// game runs in a window, with everything that follows agreeing; where it can, a flip chain.
#include <windows.h>
#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <memory>
#include <string>
#include <vector>

#include "media/present_screen.h"
#include "media/video_display.h"
#include "media/win32/display.h"
#include "media/win32/display_present.h"
#include "media/win32/surface_lock.h"
#include "tests/display/display_test_window.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/test_files.h"

__attribute__((init_priority(101))) DisplaySettingsWriter g_settings("RGB565", "1");
const auto* const g_cleanup = ::testing::AddGlobalTestEnvironment(new RemoveDisplaySettings);

namespace {
// The lines of the error log's reports.
std::vector<std::string> ReportLines(const std::string& reports) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < reports.size(); at = end + 2) {
        end = reports.find("\r\n", at);
        if (end == std::string::npos) end = reports.size();
        lines.push_back(reports.substr(at, end - at));
    }
    return lines;
}

// Draws a red pixel at (15, 15) of the back buffer over black, presents the frame and reads the
// window's pixel there back through GDI, as RGB565.
uint16_t PresentRedPixel(HWND window) {
    EXPECT_EQ(ClearBackSurface(), DD_OK);
    DrawPixelOnBackSurface(15, 15, 0xF800);
    ClearScreenImage();
    const HRESULT hr = PresentFrame(0);
    // In a window FlipToGDISurface reports that the primary cannot flip; the blit went through.
    EXPECT_TRUE(hr == DD_OK || hr == DDERR_NOTFLIPPABLE) << std::hex << hr;
    PumpMessages();
    const std::vector<uint32_t> shown = ReadWindowPixels(window, 20, 20);
    EXPECT_EQ(shown[14 * 20 + 14], 0u) << "beside the pixel";
    const uint32_t p = shown[15 * 20 + 15];
    return uint16_t(((p >> 19) & 0x1F) << 11 | ((p >> 10) & 0x3F) << 5 | ((p >> 3) & 0x1F));
}
}  // namespace

TEST(FullScreenStart, ModeThatCannotBeSetRunsTheGameInAWindow) {
    ReadDisplaySettings();
    ASSERT_EQ(g_fullscreen, 1);
    HWND window = CreateTestPopup(30, 40, 640, 480);
    PumpMessages();
    ScopedWorkDir dir;
    LogCapture log;
    ASSERT_EQ(InitDirectDraw(window), 1);
    if (g_fullscreen) {
        ReleaseDirectDraw();
        DestroyWindow(window);
        GTEST_SKIP() << "this display could set 640 x 480 x 16";
    }
    // The failure is logged (the step, the mode, then DirectDraw's text) and the start goes on as
    // in a window: the window at the screen origin, its client rectangle, the desktop's depth.
    const std::vector<std::string> lines = ReportLines(log.Reports());
    ASSERT_EQ(lines.size(), 2u) << log.Reports();
    EXPECT_TRUE(lines[0] == "Fullscreen Initial Error: SetDisplayMode 640x480x16, the game runs in a window" ||
                lines[0] == "Fullscreen Initial Error: SetCooperativeLevel 640x480x16, the game runs in a window")
        << lines[0];
    EXPECT_NE(lines[1], DirectDrawErrorText(DD_OK));
    ExpectWindowedStart(window);

    // The window's surfaces: a back buffer of its own in the scene's format, not a flip chain.
    ASSERT_EQ(CreateSurfaces(window), 1);
    ASSERT_NE(g_backSurface, nullptr);
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    LPDIRECTDRAWSURFACE4 attached = nullptr;
    EXPECT_NE(g_primarySurface->GetAttachedSurface(&caps, &attached), DD_OK);
    if (attached) attached->Release();
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(g_backSurface->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 640u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x07E0u);
    EXPECT_EQ(ClearPrimarySurface(), DD_OK);
    ASSERT_EQ(CreateScratchSurface(), 1);
    EXPECT_EQ(RestoreSurfaces(), DD_OK);

    // A frame reaches the window, by the blit to its client area.
    EXPECT_EQ(PresentRedPixel(window), 0xF800);

    // Built again (as after a map file error during play) it stays in the window without trying
    // full screen again, and the log keeps its one report.
    const std::string reports = log.Reports();
    ASSERT_EQ(ReopenDirectDraw(window), 1);
    EXPECT_EQ(g_fullscreen, 0);
    EXPECT_EQ(log.Reports(), reports);
    EXPECT_EQ(PresentRedPixel(window), 0xF800);

    // Released as a window's surfaces (the back buffer is not part of a flip chain).
    ReleaseDirectDraw();
    EXPECT_EQ(g_backSurface, nullptr);
    EXPECT_EQ(g_primarySurface, nullptr);
    EXPECT_EQ(g_directDraw4, nullptr);
    DestroyWindow(window);
}

TEST(FullScreenStart, FlipChainPresentsTheBackBufferWhereTheModeCanBeSet) {
    ReadDisplaySettings();  // full screen again, as the settings say
    ASSERT_EQ(g_fullscreen, 1);
    HWND window = CreateTestPopup(0, 0, 640, 480);
    PumpMessages();
    ScopedWorkDir dir;
    if (InitDirectDraw(window) != 1 || !g_fullscreen) {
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
