// Certificates laid out by hand for the key store's tests: PrintableString names (Big5 bytes
// allowed), UTCTime validity 2026-01-01 to 2030-12-31, an RSA key, and the extensions the store
// reads, each of which a test can leave out. The signature is not a real one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/codec_helpers.h"
#include "tests/x509/x509_layout.h"

namespace hand_certificates {

inline Bytes Attribute(const char* oidHex, const std::string& value) {
    return Tlv(0x30, Cat({Tlv(0x06, Hex(oidHex)), Tlv(0x13, Ascii(value))}));
}

inline Bytes Extension(const char* oidHex, const Bytes& value, bool critical = false) {
    return Tlv(0x30, Cat({Tlv(0x06, Hex(oidHex)), critical ? Hex("01 01 FF") : Bytes{}, Tlv(0x04, value)}));
}

inline const char kBasicConstraints[] = "55 1D 13";
inline const char kKeyUsage[] = "55 1D 0F";
inline const char kSubjectAltName[] = "55 1D 11";
inline const char kHashedRootKey[] = "60 86 76 03 01 01 07 00";

// A key usage of one octet as DER writes it: the bits after its last set one unused.
inline Bytes KeyUsageBits(uint8_t usage) {
    uint8_t unused = 0;
    while (unused < 7 && !(usage >> unused & 1)) ++unused;
    return Bytes{0x03, 0x02, unused, usage};
}

struct HandCert {
    std::string organisation = "Velmora";
    std::string common = "Player";
    std::string issuerCommon;  // empty: the subject's (self-issued)
    Bytes serial = Hex("02 01 07");
    size_t modulusOctets = 128;
    bool basicConstraints = true, certType = true, keyUsage = true, hashedRootKey = false;
    uint8_t usage = 0x80;   // digitalSignature
    uint8_t type = 0x40;    // type bit 1
    bool ca = false;
    uint8_t keyFill = 0x11;
    uint8_t version = 2;                // v3
    Bytes altName1 = Ucs2({0x738B});    // the alternative name's first text (UCS-2)
    Bytes altNameValue;                 // the whole subject alternative name value (empty: the store's form)
    Bytes hashedRootKeyValue;           // the whole hashed root key value (empty: the store's form)

    Bytes Der() const {
        auto nameOf = [&](const std::string& cn) {
            return Tlv(0x30, Cat({Tlv(0x31, Attribute("55 04 06", "TW")), Tlv(0x31, Attribute("55 04 0A", organisation)),
                                  Tlv(0x31, Attribute("55 04 03", cn))}));
        };
        Bytes name = nameOf(common);
        Bytes issuer = nameOf(issuerCommon.empty() ? common : issuerCommon);
        Bytes validity = Tlv(0x30, Cat({Tlv(0x17, Ascii("260101000000Z")), Tlv(0x17, Ascii("301231000000Z"))}));
        Bytes modulus = Cat({Bytes{0x00, 0xC5}, Bytes(modulusOctets - 1, keyFill)});
        Bytes key = Tlv(0x30, Cat({Tlv(0x02, modulus), Hex("02 03 01 00 01")}));
        Bytes info = Tlv(0x30, Cat({Tlv(0x30, Hex("06 09 2A 86 48 86 F7 0D 01 01 01 05 00")), Tlv(0x03, Cat({Bytes{0}, key}))}));
        Bytes extensions;
        if (basicConstraints) extensions = Cat({extensions, Extension(kBasicConstraints, ca ? Hex("30 03 01 01 FF") : Hex("30 00"), true)});
        if (keyUsage) extensions = Cat({extensions, Extension(kKeyUsage, KeyUsageBits(usage), true)});
        if (certType)
            extensions = Cat({extensions,
                              Extension(kSubjectAltName, altNameValue.empty()
                                                             ? AltNameValue(altName1, Ucs2({'A'}), Ucs2({'B'}), type)
                                                             : altNameValue)});
        if (hashedRootKey)
            extensions = Cat({extensions, Extension(kHashedRootKey, hashedRootKeyValue.empty()
                                                                        ? HashedRootKeyValue(Bytes(20, 0x5A))
                                                                        : hashedRootKeyValue)});
        Bytes algorithm = Hex("30 0D 06 09 2A 86 48 86 F7 0D 01 01 05 05 00");
        Bytes tbs = Tlv(0x30, Cat({Hex("A0 03 02 01"), Bytes{version}, serial, algorithm, issuer, validity, name, info,
                                   Tlv(0xA3, Tlv(0x30, extensions))}));
        return Tlv(0x30, Cat({tbs, algorithm, Tlv(0x03, Hex("00 01 02 03"))}));
    }
};

inline Bytes Stream(const std::vector<Bytes>& certs) {
    Bytes all;
    for (const Bytes& c : certs) all.insert(all.end(), c.begin(), c.end());
    return Tlv(0x30, all);
}

}  // namespace hand_certificates
