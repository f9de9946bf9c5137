// A 20-byte thumb or hash as the database keeps it: 40 upper-case hexadecimal characters.
#pragma once
#include <string>

std::string ThumbText(const unsigned char* thumb);
