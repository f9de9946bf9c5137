// Labels on the demo's buttons and screens, drawn with the system's CJK font (the outline font
// the game's bitmap fonts are rendered from).
#pragma once
#include <cstdint>
#include <string>

#include "tools/demo_art/canvas.h"

// Opens the font for every label of the run.
bool OpenLabelFont(const char* path);
// The number of glyphs of a UTF-8 text; 0 for a malformed one.
int LabelGlyphs(const std::string& utf8);
// Draws UTF-8 text, px pixels a glyph, centred on (cx, cy) in ink with a dark shadow below and to
// the right; false when the font is not open or lacks a glyph.
bool DrawLabel(Canvas& c, const std::string& utf8, int cx, int cy, int px, uint16_t ink);
