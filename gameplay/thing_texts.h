// The short texts the battle's command window, the item screen, the shops and the editor show
// for moves, items, weapons and ailments, with the text layer's ~ codes. Every text is cut to its
// 256-byte buffer at a character boundary; an index outside its table gives no text.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

constexpr int kThingTextLength = 256;
constexpr int kThingTextMaxLines = 5;

// Consecutive 256-byte lines and how many of them were written.
struct ThingTextLines {
    char lines[kThingTextMaxLines][kThingTextLength];
    int count;
};

// Move k (list index) of character ch: its name, its cost and its damage or healing (3 lines);
// no lines for a move type the texts do not know.
void FormatMoveText(int ch, int k, ThingTextLines& out);
// An item's plain lines by kind.
void FormatItemText(int item, ThingTextLines& out);
// An item's one coloured text by kind; kinds without a text leave text as it was.
void FormatItemTextColoured(int item, char* text);
// A weapon's name, limits, attack range and defence, speed and accuracy.
void FormatWeaponText(int w, char* text);
// The four ailment letters 昏 狂 迷 麻 of bits 1, 2, 4 and 8, each in its colour, two blanks for a
// clear bit.
void FormatAilmentLetters(int bits, char* text);

// printf into a 256-byte text, cut at a character boundary.
void FormatThingText(char* out, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// A fixed-width name field of a table record, up to its terminator or the end of the field.
template <size_t N>
std::string FieldName(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
