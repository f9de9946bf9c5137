// The display settings both setup programs store for the game.
#include "setup/display_settings.h"

#include <cstdio>
#include <strings.h>

#include "base/settings.h"

// Every value other than 1 gives RGB555.
const char* PixelLayoutName(int rgb565) { return rgb565 == 1 ? "RGB565" : "RGB555"; }

int ReadStoredPixelLayout() {
    char value[256];
    if (!ReadVelmoraSetting("vga", value, sizeof value)) return 0;
    // An unreadable or missing value gives 0, so RGB555 is the default.
    return strcasecmp(value, "RGB565") == 0 ? 1 : 0;
}

// The values are written one by one, so a failure leaves the earlier ones stored.
bool WriteDisplaySettings(int rgb565, bool withDebug) {
    char one[16], zero[16];
    std::snprintf(one, sizeof one, "%d", 1);
    std::snprintf(zero, sizeof zero, "%d", 0);
    if (!WriteVelmoraSetting("vga", PixelLayoutName(rgb565))) return false;
    if (!WriteVelmoraSetting("Fullscreen", one)) return false;
    if (!WriteVelmoraSetting("stage", zero)) return false;
    return !withDebug || WriteVelmoraSetting("debug", zero);
}

// Only the exact RGB555 mask gives 0.
int PixelLayoutOfGreenMask(uint32_t greenMask) { return greenMask == 0x03E0 ? 0 : 1; }
