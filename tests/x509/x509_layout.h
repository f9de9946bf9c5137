// Test-side DER building: TLVs by hand, and the private extension values laid out byte by byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/codec_helpers.h"

// One TLV with a definite minimal length.
inline Bytes Tlv(uint8_t tag, const Bytes& content) {
    Bytes out{tag};
    size_t n = content.size();
    if (n < 128) {
        out.push_back(uint8_t(n));
    } else if (n < 256) {
        out.insert(out.end(), {0x81, uint8_t(n)});
    } else if (n < 65536) {
        out.insert(out.end(), {0x82, uint8_t(n >> 8), uint8_t(n)});
    } else {
        out.insert(out.end(), {0x83, uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A BMPString's content from UCS-2 units (high octet first on the wire).
inline Bytes Ucs2(std::initializer_list<uint16_t> units) {
    Bytes out;
    for (uint16_t u : units) out.insert(out.end(), {uint8_t(u >> 8), uint8_t(u)});
    return out;
}

// subjectAltName value: GeneralNames { [0] IMPLICIT OtherName { type-id, [0] AltNameInfo {
// AltNameStrings { [0] BMP, [1] BMP, [2] BMP }, certificate type BIT STRING } } }.
inline Bytes AltNameValue(const Bytes& text1, const Bytes& text2, const Bytes& text3, uint8_t type) {
    Bytes strings = Tlv(0x30, Cat({Tlv(0xA0, Tlv(0x1E, text1)), Tlv(0xA1, Tlv(0x1E, text2)), Tlv(0xA2, Tlv(0x1E, text3))}));
    Bytes info = Tlv(0x30, Cat({strings, Tlv(0x03, Bytes{0x00, type})}));
    Bytes other = Tlv(0xA0, Cat({Tlv(0x06, Hex("60 86 48 01 86 F8 42 01 01")), Tlv(0xA0, info)}));
    return Tlv(0x30, other);
}

// Hashed root key value: SEQUENCE { DigestedData { version 0, { sha1, NULL }, content ANY,
// digest OCTET STRING } }.
inline Bytes HashedRootKeyValue(const Bytes& digest) {
    Bytes algorithm = Tlv(0x30, Cat({Tlv(0x06, Hex("2B 0E 03 02 1A")), Hex("05 00")}));
    Bytes content = Tlv(0x06, Hex("60 86 48 01 86 F8 42 01 01"));
    Bytes digested = Tlv(0x30, Cat({Hex("02 01 00"), algorithm, content, Tlv(0x04, digest)}));
    return Tlv(0x30, digested);
}

// Private key usage period value: { [0] IMPLICIT GeneralizedTime, [1] IMPLICIT GeneralizedTime }.
inline Bytes KeyUsagePeriodValue(const std::string& notBefore, const std::string& notAfter) {
    return Tlv(0x30, Cat({Tlv(0x80, Ascii(notBefore)), Tlv(0x81, Ascii(notAfter))}));
}
