// A 20-byte thumb or hash as the database keeps it: 40 upper-case hexadecimal characters.
#pragma once
#include <string>

std::string ThumbText(const unsigned char* thumb);

// All 20 bytes zero: the issuer thumb of a root.
bool IsZeroThumb(const unsigned char* thumb);
