// The start-up settings the game itself uses: `Debug`, `stage` and the text colours.
#pragma once
#include <cstdint>

// Reads `stage` and `Debug` from the settings into g_debugStage and g_debugMode (a missing value
// or one without leading digits reads as 0); g_debugStage becomes 0 unless Debug mode is on.
void ReadDebugSettings();

// The colour of text ramp 0 (white), 1 (red) or 2 (blue) in the display's layout; 0 for any
// other ramp.
[[nodiscard]] uint16_t StartTextColour(int ramp, bool rgb565);
