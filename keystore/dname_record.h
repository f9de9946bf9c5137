// Distinguished names into the store's DNAME record: the four fields the X.509 layer hands over,
// each cut to its record width at a Big5 character boundary.
#pragma once
#include <cstdint>

#include "keystore/qlk_records.h"

class Name;

// Copies at most size - 1 octets of text (length octets) into out, never splitting a Big5
// double-byte character, and terminates it. Returns false when the text was cut.
bool CopyCutAtCharacter(const char* text, int32_t length, char* out, int32_t size);

// Fills every field of out from name (absent fields empty). Returns false when a field was cut.
bool FillDName(const Name& name, DNAME& out);

// Whether two records name one issuer to the store: each of the four fields equal once folded
// as names are compared (FoldedPrintable), each read up to its field's width.
bool SameDName(const DNAME& a, const DNAME& b);
