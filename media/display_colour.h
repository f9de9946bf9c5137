// Colour arithmetic in the display's pixel layout (g_rgb565): scaling and blending 16-bit colours.
#pragma once
#include <cstdint>

// Scales each channel of colour by numerator / denominator, rounding toward zero. Green and blue
// are masked to their widths; red is shifted into place and the word cut to 16 bits. A
// denominator of 0 gives the colour unchanged.
uint16_t ScaleColour(uint16_t colour, int numerator, int denominator);

// Moves each channel of b toward the same channel of a: b + floor((a - b) x numerator /
// denominator), masked to the channel's width. A denominator of 0 gives b unchanged.
uint16_t BlendColour(uint16_t a, uint16_t b, int numerator, int denominator);
