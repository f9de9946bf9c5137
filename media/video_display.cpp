// The display globals and their one read from the settings.
#include "media/video_display.h"

#include <cstring>

#include "base/settings.h"

// Until ApplyDisplayLayout runs, the colours hold the RGB555 values.
int g_rgb565 = 0;
uint16_t g_shadowKey = 0x03E0;
uint16_t g_pureGreen = 0x03E0;
uint16_t g_transparentColour = 0;
uint8_t g_fullscreen = 0;

namespace {
bool g_displaySettingsRead = false;

// ASCII comparison ignoring case.
bool EqualsIgnoringCase(const char* a, const char* b) {
    // Only A to Z are folded to lower case, and the loop stops at the first end.
    for (; *a && *b; ++a, ++b) {
        char ca = (*a >= 'A' && *a <= 'Z') ? char(*a - 'A' + 'a') : *a;
        char cb = (*b >= 'A' && *b <= 'Z') ? char(*b - 'A' + 'a') : *b;
        if (ca != cb) return false;
    }
    // Equal only when both strings end together, so "RGB5650" does not match "RGB565".
    return *a == *b;
}
}  // namespace

void ApplyDisplayLayout(int rgb565) {
    g_rgb565 = rgb565 ? 1 : 0;
    // The two RGB565 colours differ only in the lowest green bit.
    g_shadowKey = g_rgb565 ? 0x07C0 : 0x03E0;
    g_pureGreen = g_rgb565 ? 0x07E0 : 0x03E0;
    g_transparentColour = 0;
}

void ReadDisplaySettings() {
    char text[255];
    ReadVelmoraSetting("vga", text, sizeof text);  // a missing value leaves the text empty
    ApplyDisplayLayout(EqualsIgnoringCase(text, "RGB565"));
    // Cleared so the Fullscreen read starts from empty text.
    std::memset(text, 0, sizeof text);
    ReadVelmoraSetting("Fullscreen", text, sizeof text);
    g_fullscreen = EqualsIgnoringCase(text, "1") ? 1 : 0;
}

void EnsureDisplaySettings() {
    if (g_displaySettingsRead) return;
    g_displaySettingsRead = true;
    ReadDisplaySettings();
}
