// The settings the setup programs store, on the native settings store.
#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"
#include "tests/setup/setup_test_settings.h"
#include "setup/display_settings.h"

TEST(DisplaySettings, LayoutOfAPixelFormat) {
    struct Case {
        uint32_t bits, green;
        int layout;
    } cases[] = {
        {16, 0x03E0, 0},      // 5-5-5
        {16, 0x07E0, 1},      // 5-6-5
        {16, 0x00F0, 1},      // any other 16-bit layout is taken as 5-6-5
        {32, 0x0000FF00, -1}, // not a 16-bit mode
        {24, 0x0000FF00, -1},
        {15, 0x03E0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(PixelLayoutOfFormat(c.bits, c.green), c.layout) << c.bits << " " << c.green;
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
