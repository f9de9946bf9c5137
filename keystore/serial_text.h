// The one text form of a serial number: the whole INTEGER in signed decimal, as the store keeps it
// in SerialNumber, AkiSerialNumber and CERT_SER and compares it everywhere. A serial that fits 31
// bits reads as it always did ("255"); negative serials get a "-".
#pragma once
#include <cstdint>

#include "keystore/qlk_records.h"

class ASN_INT_BASE;

// The longest serial kept: its minimal encoding has at most 26 content octets, whose decimal
// text (sign included) fits the 64 characters of a serial field.
enum : int32_t { SERIAL_MAX_OCTETS = 26 };

// Writes the decimal text of the big-endian octets into out (char[65]): two's complement when
// twosComplement is set, else a magnitude. Returns false (out empty) when the minimal encoding of
// the value has more than 26 octets.
[[nodiscard]] bool FormatSerialOctets(const uint8_t* octets, int32_t n, bool twosComplement,
                                      char out[QLK_SERIAL_SIZE]);
// The same for an INTEGER: decoded values are two's complement, values the program set are
// magnitudes. An unset INTEGER gives "0".
[[nodiscard]] bool FormatSerialText(const ASN_INT_BASE& serial, char out[QLK_SERIAL_SIZE]);

// The refusal text for a serial too long to keep, for log lines.
extern const char kSerialTooLong[];
