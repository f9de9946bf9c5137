// The loading screen under Wine, on a real DirectDraw in a window: the loading picture and the
// progress text presented, read back through GDI.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "media/stage_archive.h"
#include "media/video.h"
#include "media/win32/display.h"
#include "tests/display/display_test_window.h"
#include "world/app_globals.h"
#include "world/win32/loading_screen.h"

const auto* const g_cleanup = ::testing::AddGlobalTestEnvironment(new RemoveDisplaySettings);
__attribute__((init_priority(101))) DisplaySettingsWriter g_settings("RGB565", "0");

namespace {
constexpr uint16_t kPictureColour = 0x07E0;  // pure green in RGB565
constexpr uint32_t kPictureRgb = 0x00FF00;

bool IsPicture(uint32_t rgb) { return (rgb & 0xF8FCF8) == (kPictureRgb & 0xF8FCF8); }

// The rows of the text lines at y 400 and 440 (GDI's default font is under 20 pixels high).
std::vector<uint32_t> Band(const std::vector<uint32_t>& pixels, int top) {
    return std::vector<uint32_t>(pixels.begin() + 640 * top, pixels.begin() + 640 * (top + 20));
}
}  // namespace

TEST(LoadingScreen, ThePictureAndTheProgressArePresented) {
    HWND window = CreateTestPopup(0, 0, 640, 480);
    PumpMessages();
    ASSERT_EQ(InitDirectDraw(window), 1);
    ASSERT_EQ(CreateSurfaces(window), 1);
    ASSERT_TRUE(g_loadingImage.Create(640, 480));
    for (int i = 0; i < 640 * 480; ++i) g_loadingImage.GetBuffer()[i] = kPictureColour;
    g_extractedCount = 4;
    for (int i = 0; i < 4; ++i) std::strcpy(g_extractedNames[i], i % 2 ? "s1map/cod/var.cod" : "s1map/m.map");

    std::vector<std::vector<uint32_t>> frames;
    for (int entry : {0, 1, 2}) {
        g_extractIndex = entry;
        DrawLoadProgress(entry, 4);
        PumpMessages();
        frames.push_back(ReadWindowPixels(window, 640, 480));
    }
    const std::vector<uint32_t>& first = frames[0];
    EXPECT_TRUE(IsPicture(first[640 * 100 + 320]));
    EXPECT_TRUE(IsPicture(first[640 * 470 + 600]));
    int textPixels = 0;
    for (uint32_t p : Band(first, 400)) textPixels += !IsPicture(p);
    EXPECT_GT(textPixels, 50) << "the progress line";
    EXPECT_NE(Band(frames[0], 400), Band(frames[1], 400)) << "0 % and 25 %";
    EXPECT_NE(Band(frames[1], 400), Band(frames[2], 400)) << "25 % and 50 %";
    EXPECT_NE(Band(frames[0], 440), Band(frames[1], 440)) << "the entry's name";
    EXPECT_EQ(Band(frames[0], 440), Band(frames[2], 440)) << "the same name, the old one erased";

    DrawLoadProgress(0, 0);  // an empty listing divides by nothing
    g_extractIndex = 9;      // beyond the listing: no name
    DrawLoadProgress(9, 4);
    ReleaseDirectDraw();
    DestroyWindow(window);
}
