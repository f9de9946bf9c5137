// The Debug switch and the start-stage offset, read from the settings.
#include "world/app_settings.h"

#include "base/settings.h"
#include "world/game_state.h"

void ReadDebugSettings() {
    g_debugStage = ReadVelmoraSettingNumber("stage");
    g_debugMode = ReadVelmoraSettingNumber("Debug");
    if (g_debugMode == 0) g_debugStage = 0;
}

uint16_t StartTextColour(int ramp, bool rgb565) {
    switch (ramp) {
        case 0: return rgb565 ? 0xFFFF : 0x7FFF;
        case 1: return rgb565 ? 0xF800 : 0x7C00;
        case 2: return 0x001F;
        default: return 0;
    }
}
