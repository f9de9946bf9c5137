// modeprobe under Wine on the test's 16-bit display: it detects RGB565, stores the four values
// and reports; the game's first image afterwards reads the stored layout.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "tests/setup/setup_test_settings.h"
#include "media/video.h"
#include "media/video_display.h"
#include "setup/modeprobe/win32/modeprobe.h"

namespace {
struct Box {
    std::string text, caption;
};
std::vector<Box> g_boxes;
int WINAPI RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    g_boxes.push_back({text, caption});
    return IDOK;
}

}  // namespace

TEST(Modeprobe, DetectsTheDisplayStoresItAndTheGameReadsIt) {
    ClearSetupSettings();
    ASSERT_TRUE(WriteVelmoraSetting("debug", "1"));
    ASSERT_TRUE(WriteVelmoraSetting("stage", "9"));
    g_probeMessageBox = RecordBox;
    HDC desktop = GetDC(nullptr);
    const int bits = GetDeviceCaps(desktop, BITSPIXEL);
    ReleaseDC(nullptr, desktop);
    ASSERT_EQ(bits, 16) << "the test display is 16-bit";

    EXPECT_EQ(RunDetection(GetModuleHandleA(nullptr)), 1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "偵測完成,您的視窗模式為RGB565,請進入遊戲");
    EXPECT_EQ(g_boxes[0].caption, "偵測完成");
    EXPECT_EQ(g_isRgb565, 1);
    EXPECT_EQ(Setting("vga"), "RGB565");
    EXPECT_EQ(Setting("Fullscreen"), "1");
    EXPECT_EQ(Setting("stage"), "0");
    EXPECT_EQ(Setting("debug"), "0");
    EXPECT_EQ(ReadVelmoraSettingNumber("Debug"), 0) << "the game's switch is the same key";
    // Everything made was released.
    EXPECT_EQ(g_probeDirectDraw, nullptr);
    EXPECT_EQ(g_probeDirectDraw4, nullptr);
    EXPECT_EQ(g_probePrimarySurface, nullptr);
    EXPECT_EQ(g_probeBackSurface, nullptr);

    // The game's first image reads the layout and the full-screen switch at construction.
    VIDEO first;
    EXPECT_EQ(g_rgb565, 1);
    EXPECT_EQ(g_fullscreen, 1);
    ClearSetupSettings();
}
