// Conversion of UCS-2 text (BMPString values) to Big5, with the library's own code tables.
#pragma once
#include <cstdint>

// The CJK table: the Big5 code of each code point U+4E00 to U+9FFF, two octets, trail first.
extern const uint8_t kBig5CjkTable[20992][2];
// The symbol table: the Big5 code (trail, lead) and the UCS-2 unit (low, high) of each sign.
extern const uint8_t kBig5SymbolTable[671][4];

// Converts length octets of UCS-2 units (low octet first) into Big5 text in out, which must hold
// length + 1 octets and is zero-filled first. CJK units go through the CJK table, then the symbol
// table is searched, then units below 0x80 are copied. At level "L1" or "l1" a CJK code outside
// standard Big5 (lead 0xA0 or less with a trail outside 0x7F to 0xA0) becomes F9 FE. Returns 0
// when every unit converted, else the octet offset of the first unit that did not, plus 1 (the
// text before it stays in out); a trailing odd octet counts as a unit that did not convert.
int UcsToBig5(const uint8_t* source, char* out, const char* level, int length);
