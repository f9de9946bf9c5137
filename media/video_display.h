// The display's pixel layout and window mode for the whole run, read once from the settings.
#pragma once
#include <cstdint>

// 1 on an RGB565 display, 0 on RGB555. Every colour computation and picture conversion follows it.
extern int g_rgb565;
// Source colour that is not drawn but halves what lies beneath it (0x07C0 on RGB565, 0x03E0 on RGB555).
extern uint16_t g_shadowKey;
// Pure green of the display layout (0x07E0 or 0x03E0), a second shadow colour for some blits.
extern uint16_t g_pureGreen;
// Colour that the composition image treats as transparent: 0.
extern uint16_t g_transparentColour;
// 1 when the game runs full screen: the `Fullscreen` setting, cleared by the display's start
// when the display cannot be taken over or switched (the game then runs in a window).
extern uint8_t g_fullscreen;

// Sets g_rgb565 and the colours that follow from the layout (shadow key, pure green, transparent
// colour). Tests use it to switch layouts; the game sets the layout only through the settings.
void ApplyDisplayLayout(int rgb565);

// Reads the settings `vga` and `Fullscreen` and sets every display global: `vga` equal to "RGB565"
// ignoring case selects RGB565, any other text or a missing value RGB555; `Fullscreen` equal to
// "1" selects full screen, anything else or a missing value a window.
void ReadDisplaySettings();

// Calls ReadDisplaySettings the first time it runs in the process and does nothing afterwards.
// Every VIDEO constructor calls it, so the first image built reads the display settings.
void EnsureDisplaySettings();
