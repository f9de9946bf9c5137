// The settings the setup programs store, on the native settings store.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/settings.h"
#include "setup/display_settings.h"
#include "tests/setup/setup_test_settings.h"

TEST(DisplaySettings, LayoutOfAPixelFormatByItsGreenMask) {
    struct Case {
        uint32_t green;
        int layout;
    } cases[] = {
        {0x03E0, 0},      // 5-5-5
        {0x07E0, 1},      // 5-6-5
        {0x00F0, 1},      // any other layout is taken as 5-6-5
        {0x0000FF00, 1},  // a 24- or 32-bit desktop too: the game sets its own 16-bit mode
    };
    for (const Case& c : cases) EXPECT_EQ(PixelLayoutOfGreenMask(c.green), c.layout) << c.green;
}

TEST(DisplaySettings, TheStoredLayoutIgnoresCaseAndDefaultsTo555) {
    ClearSetupSettings();
    EXPECT_EQ(ReadStoredPixelLayout(), 0);
    WriteVelmoraSetting("vga", "rgb565");
    EXPECT_EQ(ReadStoredPixelLayout(), 1);
    WriteVelmoraSetting("vga", "RGB555");
    EXPECT_EQ(ReadStoredPixelLayout(), 0);
    WriteVelmoraSetting("vga", "RGB5650");
    EXPECT_EQ(ReadStoredPixelLayout(), 0);
}

TEST(DisplaySettings, WritesTheLayoutWithTheFixedDefaults) {
    ClearSetupSettings();
    WriteVelmoraSetting("stage", "7");
    ASSERT_TRUE(WriteDisplaySettings(1, false));
    EXPECT_EQ(Setting("vga"), "RGB565");
    EXPECT_EQ(Setting("Fullscreen"), "1");
    EXPECT_EQ(Setting("stage"), "0");
    EXPECT_EQ(Setting("debug"), "<missing>");

    WriteVelmoraSetting("debug", "1");
    ASSERT_TRUE(WriteDisplaySettings(0, true));
    EXPECT_EQ(Setting("vga"), "RGB555");
    EXPECT_EQ(Setting("debug"), "0");
}
