// modeprobe under Wine: on the test's 16-bit display it detects RGB565, stores the four values
// and reports, and the game's first image reads the stored layout; on a DirectDraw of the test's
// own every failing call is reported in its own words, nothing is written and nothing is left
// unreleased, and the green mask alone decides the layout at every depth.
#include <windows.h>
#include <ddraw.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "media/video.h"
#include "media/video_display.h"
#include "setup/modeprobe/win32/modeprobe.h"
#include "tests/setup/fake_directdraw.h"
#include "tests/setup/setup_test_settings.h"
#include "tests/support/glyph_pixels.h"

namespace {
using Box = std::pair<std::string, std::string>;  // text, caption
std::vector<Box> g_boxes;
int WINAPI RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    g_boxes.push_back({text, caption});
    return IDOK;
}

class ModeprobeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        g_probeMessageBox = RecordBox;
        SeedSettings();
    }
    void TearDown() override {
        g_probeMessageBox = MessageBoxA;
        if (g_probeWindow) DestroyWindow(g_probeWindow);
        g_probeWindow = nullptr;
        ClearSetupSettings();
    }
    // Values that no run of modeprobe writes.
    static void SeedSettings() {
        for (const char* name : {"vga", "Fullscreen", "stage", "debug"}) ASSERT_TRUE(WriteVelmoraSetting(name, "7"));
    }
    static std::vector<std::string> Settings() {
        return {Setting("vga"), Setting("Fullscreen"), Setting("stage"), Setting("debug")};
    }
    static void ExpectNothingHeld() {
        EXPECT_EQ(g_probeDirectDraw, nullptr);
        EXPECT_EQ(g_probeDirectDraw4, nullptr);
        EXPECT_EQ(g_probePrimarySurface, nullptr);
        EXPECT_EQ(g_probeBackSurface, nullptr);
    }
};
}  // namespace

TEST_F(ModeprobeTest, DetectsTheDisplayStoresItAndTheGameReadsIt) {
    ClearSetupSettings();
    ASSERT_TRUE(WriteVelmoraSetting("debug", "1"));
    ASSERT_TRUE(WriteVelmoraSetting("stage", "9"));
    HDC desktop = GetDC(nullptr);
    const int bits = GetDeviceCaps(desktop, BITSPIXEL);
    ReleaseDC(nullptr, desktop);
    ASSERT_EQ(bits, 16) << "the test display is 16-bit";

    EXPECT_EQ(RunDetection(GetModuleHandleA(nullptr)), 1);
    EXPECT_EQ(g_boxes, (std::vector<Box>{{"偵測完成,您的視窗模式為RGB565,請進入遊戲", "偵測完成"}}));
    EXPECT_EQ(g_isRgb565, 1);
    EXPECT_EQ(Settings(), (std::vector<std::string>{"RGB565", "1", "0", "0"}));
    EXPECT_EQ(ReadVelmoraSettingNumber("Debug"), 0) << "the game's switch is the same key";
    ExpectNothingHeld();

    // The game's first image reads the layout and the full-screen switch at construction.
    VIDEO first;
    EXPECT_EQ(g_rgb565, 1);
    EXPECT_EQ(g_fullscreen, 1);
}

TEST_F(ModeprobeTest, EveryFailingCallIsReportedOnceAndNothingIsWritten) {
    const Box display = {"顯示界面卡偵測錯誤", "Error"};
    const Box level = {"呼叫 lpDD->SetCooperativeLevel 失敗.", "modeprobe"};
    struct Case {
        ProbeCall failing;
        std::vector<Box> boxes;
    } cases[] = {
        {ProbeCall::Create, {display}},
        {ProbeCall::QueryInterface, {level, display}},
        {ProbeCall::CooperativeLevel, {level, display}},
        {ProbeCall::PrimarySurface, {{"建立 primary surface", "modeprobe"}}},
        {ProbeCall::BackSurface, {{"建立back surface 失敗.", "modeprobe"}}},
        {ProbeCall::CreateClipper, {{"建立 DirectDraw clipper 物件失敗.", "modeprobe"}}},
        {ProbeCall::SetHWnd, {{"使用 clipper 依循視窗範圍的設定失敗.", "modeprobe"}}},
        {ProbeCall::SetClipper, {{"設定 clipper 物件至 primary surface 失敗.", "modeprobe"}}},
        {ProbeCall::GetPixelFormat, {}},  // no text of its own
    };
    for (const Case& c : cases) {
        g_boxes.clear();
        FakeDisplay fake;
        fake.failing = c.failing;
        EXPECT_EQ(RunDetection(GetModuleHandleA(nullptr)), 1);
        const int step = int(c.failing);
        EXPECT_EQ(g_boxes, c.boxes) << "failing call " << step;
        EXPECT_EQ(Settings(), (std::vector<std::string>{"7", "7", "7", "7"})) << "failing call " << step;
        EXPECT_EQ(fake.HeldReferences(), 0) << "failing call " << step;
        ExpectNothingHeld();
    }
}

TEST_F(ModeprobeTest, TheGreenMaskDecidesTheLayoutAtEveryDepth) {
    struct Case {
        DWORD bits, green;
        const char* layout;
    } cases[] = {
        {16, 0x03E0, "RGB555"},
        {16, 0x07E0, "RGB565"},
        {32, 0x0000FF00, "RGB565"},  // a desktop in another mode: the game sets its own
        {24, 0x0000FF00, "RGB565"},
    };
    for (const Case& c : cases) {
        SeedSettings();
        g_boxes.clear();
        FakeDisplay fake;
        fake.bitCount = c.bits;
        fake.greenMask = c.green;
        EXPECT_EQ(RunDetection(GetModuleHandleA(nullptr)), 1);
        const std::string result = std::string("偵測完成,您的視窗模式為") + c.layout + ",請進入遊戲";
        EXPECT_EQ(g_boxes, (std::vector<Box>{{result, "偵測完成"}})) << c.bits << " " << c.green;
        EXPECT_EQ(Settings(), (std::vector<std::string>{c.layout, "1", "0", "0"})) << c.bits << " " << c.green;
        EXPECT_EQ(fake.HeldReferences(), 0) << "the clipper went with the primary surface";
        ExpectNothingHeld();

        EXPECT_EQ(fake.directDraw4.level, DWORD(DDSCL_NORMAL));
        EXPECT_EQ(fake.clipper.window, g_probeWindow);
        EXPECT_EQ(fake.back.desc.ddsCaps.dwCaps, DWORD(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY));
        EXPECT_EQ(fake.back.desc.dwWidth, 640u) << "the client area of the 640 by 480 popup";
        EXPECT_EQ(fake.back.desc.dwHeight, 480u);
    }
}

// The box's line mixes Chinese and Latin letters ("...視窗模式為RGB565,..."). Message boxes draw in
// "MS Shell Dlg"; the face the system puts in its place must draw each Chinese character and the
// Latin letters as solid text, not the Latin letters thin and grey beside the Chinese.
TEST(ModeprobeBoxFont, ItsChineseAndItsLatinLettersAreDrawnSolid) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    HFONT font = CreateFontA(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    EXPECT_TRUE(DrawsChineseAndSolidLatin(font, "RGB565"));
    DeleteObject(font);
}
