// What Debug mode shows of the world: the caption line, the cells where the last path walk started
// and ended, and the script names of events.
#pragma once

constexpr int kDebugCaptionSize = 256;
// The first diagnostic line, rewritten by every drawing of the world's objects.
extern char g_debugCaption[kDebugCaptionSize];
// Map cells where the last clicked walk started and its goal (set by the path orders).
extern int g_walkFromX, g_walkFromY, g_walkToX, g_walkToY;

// The name of the script that event n runs (script n - 1); empty for n outside 1 to 256.
const char* ScriptNameOfEvent(int event);
