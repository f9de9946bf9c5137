// The display globals: set by the first image built, from the settings `vga` and `Fullscreen`.
#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"
#include "media/video.h"
#include "media/video_display.h"

namespace {
// Writes the setting when a value is given and deletes it on nullptr, so a case can model a
// missing setting.
void SetOrDelete(const char* name, const char* value) {
    if (value)
        ASSERT_TRUE(WriteVelmoraSetting(name, value));
    else
        DeleteVelmoraSetting(name);
}

// Restores both settings as missing when a test ends.
struct DisplaySettingsScope {
    // Runs at scope end even when an assertion leaves the test early, so the next test starts with
    // both settings missing.
    ~DisplaySettingsScope() {
        DeleteVelmoraSetting("vga");
        DeleteVelmoraSetting("Fullscreen");
    }
};
}  // namespace

// Must run first in this program: nothing has built an image yet.
TEST(DisplaySettings, FirstImageReadsTheSettingsOnce) {
    DisplaySettingsScope scope;
    SetOrDelete("vga", "rgb565");
    SetOrDelete("Fullscreen", "1");
    // Building the first VIDEO performs the one-time read of both settings, which sets the globals
    // and the layout checked below.
    VIDEO first;
    EXPECT_EQ(g_rgb565, 1);
    EXPECT_EQ(g_fullscreen, 1);
    EXPECT_EQ(first.GetLayout(), 1);

    SetOrDelete("vga", "RGB555");
    SetOrDelete("Fullscreen", "0");
    // The settings now hold other values, yet this image must still get layout 1 and fullscreen 1.
    VIDEO second;
    EXPECT_EQ(g_rgb565, 1) << "only the first construction reads the settings";
    EXPECT_EQ(g_fullscreen, 1);
    EXPECT_EQ(second.GetLayout(), 1);
}

TEST(DisplaySettings, ValuesSelectLayoutAndWindowMode) {
    DisplaySettingsScope scope;
    // Each row gives the two setting values, with nullptr for a missing one, and the expected
    // g_rgb565 and g_fullscreen; vga matches RGB565 in any letter case but no other spelling, and
    // Fullscreen is on only for exactly "1".
    struct Case {
        const char* vga;
        const char* fullscreen;
        int rgb565;
        int full;
    } cases[] = {
        {"RGB565", "1", 1, 1},   {"rgb565", "0", 1, 0},  {"Rgb565", nullptr, 1, 0}, {"RGB555", "1", 0, 1},
        {"RGB 565", "yes", 0, 0}, {"", "01", 0, 0},       {"RGB5650", "1 ", 0, 0},   {nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("vga=") + (c.vga ? c.vga : "(missing)") + " Fullscreen=" +
                     (c.fullscreen ? c.fullscreen : "(missing)"));
        SetOrDelete("vga", c.vga);
        SetOrDelete("Fullscreen", c.fullscreen);
        // Calling the reader directly makes each case read the settings again, unlike
        // construction.
        ReadDisplaySettings();
        EXPECT_EQ(g_rgb565, c.rgb565);
        // The layout picks both colours: 0x07C0 and 0x07E0 for RGB565, and 0x03E0 for both under
        // RGB555.
        EXPECT_EQ(g_shadowKey, c.rgb565 ? 0x07C0 : 0x03E0);
        EXPECT_EQ(g_pureGreen, c.rgb565 ? 0x07E0 : 0x03E0);
        EXPECT_EQ(g_transparentColour, 0);
        EXPECT_EQ(g_fullscreen, c.full);
    }
}
