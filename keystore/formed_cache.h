// Stored certificates formed into elements once: the walk meets the same stored issuers on every
// call, and an element formed from the same bytes is the same element.
#pragma once
#include <cstdint>

#include "keystore/qlk_records.h"

// When der (n bytes) was formed before: element takes the fields formed from it (not Encoded,
// EncodedLength, IssuerCertThumb, the links or Visited) and its path facts, and true.
bool TakeFormedElement(const unsigned char* der, int32_t n, CERT_LIST_ELEMENT& element);

// Keeps what element's formation from its Encoded gave (the few most recent encodings).
void KeepFormedElement(const CERT_LIST_ELEMENT& element);
