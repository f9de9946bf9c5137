// Text drawing with the bitmap fonts: Big5 characters as 16 x 15 glyphs, single-byte characters
// as 8 x 16 glyphs, and the ~ codes that switch colour, bold, shadow and double size, break lines
// and (in the message box) pick the portrait's frame. The settings persist from call to call.
//
//   ~C d  colour ramp 0 for "0", 1 for "1", otherwise 2     ~N  new line (x back to the start,
//   ~D d  bold on for "1", otherwise off                         y down 16)
//   ~T d  shadow on for "1", otherwise off                  ~E d  portrait frame d (digits only)
//   ~Z d  double size on for "1", otherwise off             ~ and any other letter: nothing
// Letters may be lower case. Codes with an argument use three characters, ~N two; a code cut short
// by the end of the text uses what is left and does nothing.
#pragma once
#include <cstdint>

#include "media/font_files.h"
#include "media/video.h"

// Text settings: colour ramp (0 to 2), bold, shadow and double size (0 or 1).
extern int g_textColour;
extern int g_textBold;
extern int g_textShadow;
extern int g_textDouble;

// Three colour ramps of 576 colours, one per glyph-pixel position (see ExpandedGlyph).
constexpr int kTextRampCount = 3;
constexpr int kTextRampLength = 576;
extern uint16_t g_textColourRamps[kTextRampCount][kTextRampLength];

// The box that the start test and the line wrap of DrawTextAt use: (0, 0, 640, 480).
struct TextClip {
    int left;
    int top;
    int right;
    int bottom;
};
extern TextClip g_textClip;

// Results of the step operations besides a ~E digit.
constexpr int kTextStepPlain = -1;
constexpr int kTextStepNewLine = 1000;

// Opens the font files (OpenFontFiles) and resets the four settings to 0. Returns 1 when every
// font file was opened, else 0; text then draws only the glyphs of the files that did open.
int OpenFonts();
// OpenFonts on the font files' bytes in memory (OpenFontImages).
int OpenFontsFrom(const FontImages& images);
// Closes the Big5 font files; safe to call more than once.
void CloseFonts();

// Fills ramp 0 to 2 with one colour. Returns 576, or 0 for any other ramp.
int SetTextColourRamp(int ramp, uint16_t colour);
// Copies 576 bytes into the start of ramp 0 to 2. Returns 0 for any other ramp or null bytes.
int CopyTextColourRamp(int ramp, const void* bytes);
// Selects ramp n mod 4; a value that leaves 3 (or a negative one) selects ramp 2.
void SelectTextColour(int n);
void SetTextClip(int left, int top, int right, int bottom);

// Draws a NUL-terminated text with ~ codes into image at (x, y) of the image. Nothing is drawn
// when x > clip right - 16, x < clip left, y > clip bottom - 16 or y < clip top. A byte of 0x80 or
// more followed by another byte is a Big5 character (16 wide, 32 with double size); any other
// byte, a lone final lead byte too, is a single-byte character (8 wide, 16 with double size); a
// code does not move x. ~N (when newLines is true) moves x back to the starting x and y down 16.
// After each character or code: past x = clip right - 8 the text wraps to clip left, 32 lower
// after a line with a double-size character, else 16; past clip bottom y returns to clip top.
// A Big5 pair outside the fonts' ranges is drawn as glyph `lead` of the file of the previous Big5
// character (nothing before the first). Pixels outside the image are not written.
void DrawTextAt(VIDEO& image, int x, int y, const char* text, bool newLines);

// DrawTextAt without the ~N line break (~N is read and ignored); style is not used.
void DrawTextToImage(VIDEO& image, int x, int y, const char* text, int style);

// Handles only the first character or code of text, drawn at (x, y) of image. consumed gets 1 for
// a single-byte character, 2 for a Big5 pair or ~N, 3 for the other codes (less at the end of the
// text, 0 for an empty text); advance gets 16 (32 double) for a Big5 pair and 8 (16 double) for a
// single-byte character and is left as it is for codes. Returns the digit of ~E d, 1000 for ~N and
// -1 otherwise. style is not used; consumed and advance may be null.
int DrawTextStep(VIDEO& image, int x, int y, const char* text, int style, int* consumed, int* advance);

// The colour ramp that drawing uses now.
const uint16_t* CurrentTextRamp();
