// The settings the setup programs write, read back in the tests.
#pragma once
#include <string>

#include "base/settings.h"

// A setting's text, or "<missing>".
inline std::string Setting(const char* name) {
    char value[256];
    return ReadVelmoraSetting(name, value, sizeof value) ? value : "<missing>";
}

// Removes every value the setup programs write.
inline void ClearSetupSettings() {
    for (const char* name : {"vga", "Fullscreen", "stage", "debug"}) DeleteVelmoraSetting(name);
}
