// The display settings both setup programs store for the game under Software\Velmora.
#pragma once
#include <cstdint>

// The stored name of a pixel layout: "RGB565" for 1, else "RGB555".
const char* PixelLayoutName(int rgb565);

// Reads the stored layout: 1 when `vga` equals "RGB565" ignoring case, else 0 (also when missing).
int ReadStoredPixelLayout();

// Writes `vga` (the layout's name), `Fullscreen` "1" and `stage` "0", and with withDebug also
// `debug` "0", in that order. Returns false at the first value that cannot be written.
[[nodiscard]] bool WriteDisplaySettings(int rgb565, bool withDebug);

// The layout of a DirectDraw pixel format by its green mask: 0 for RGB555 (0x03E0), else 1
// (RGB565), also for a display that is not in a 16-bit mode.
int PixelLayoutOfGreenMask(uint32_t greenMask);
