// The records that cross Quarlock's boundary: names, RSA public keys, revocation lists and their
// entries. Plain C, so outside callers and the crypto32 layer share the one layout. Texts are
// NUL-terminated 8-bit texts (Big5 or ASCII) whose widths include the NUL; integers are 32 bits in
// both builds, so every field before the first pointer has the same offset on i686 and x86-64.
#ifndef QUARLOCK_QLK_RECORDS_H
#define QUARLOCK_QLK_RECORDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QLK_COUNTRY_SIZE = 4,      // DNAME Country
    QLK_NAME_PART_SIZE = 65,   // DNAME Org, OrgUnit, Common
    QLK_TIME_SIZE = 15,        // CCYYMMDDhhmmss and the NUL
    QLK_SERIAL_SIZE = 65,      // decimal serial numbers and CRL numbers
    QLK_HEX_THUMB_SIZE = 41,   // 40 upper-case hexadecimal characters and the NUL
    QLK_THUMB_LENGTH = 20,     // a SHA-1 value at the boundary
    QLK_KEY_NAME_SIZE = 33,    // KCERTMAP KEY_NAME and NEXT_KEYNAME
    QLK_MAX_MODULUS = 1024,    // PUBLIC_KEY_INFO Modulus
    QLK_MAX_EXPONENT = 256     // PUBLIC_KEY_INFO Exponent
};

// A distinguished name as the store keys it.
typedef struct DNAME {
    char Country[QLK_COUNTRY_SIZE];
    char Org[QLK_NAME_PART_SIZE];
    char OrgUnit[QLK_NAME_PART_SIZE];
    char Common[QLK_NAME_PART_SIZE];
} DNAME;

// An RSA public key: big-endian magnitudes, most significant byte first, with their lengths.
typedef struct PUBLIC_KEY_INFO {
    unsigned char Modulus[QLK_MAX_MODULUS];
    int32_t ModulusLength;
    unsigned char Exponent[QLK_MAX_EXPONENT];
    int32_t ExponentLength;
} PUBLIC_KEY_INFO;

// One stored revocation list.
typedef struct CRL_INFO {
    DNAME Issuer;
    char CrlNumber[QLK_SERIAL_SIZE];       // decimal, leading zeros removed
    char ThisUpdate[QLK_TIME_SIZE];
    char NextUpdate[QLK_TIME_SIZE];
    int32_t CrlCount;                      // number of revoked entries
    char Thumb[QLK_HEX_THUMB_SIZE];        // SHA-1 of the to-be-signed part, hexadecimal
    char ScerThumb[QLK_HEX_THUMB_SIZE];    // CERT_THUMB of the certificate that verified it
    int32_t EncodedCrlLength;
} CRL_INFO;

// One revoked serial of a revocation list; lists of them are linked by Next.
typedef struct CRL_ENTRY_ELEMENT {
    char SerialNumber[QLK_SERIAL_SIZE];    // decimal text
    char RevocationTime[QLK_TIME_SIZE];
    struct CRL_ENTRY_ELEMENT* Next;        // the next element, or null
} CRL_ENTRY_ELEMENT;

// CERT_LIST_ELEMENT Flags.
enum {
    CLE_VERIFIED = 1,      // signature checked, or root trusted
    CLE_NOT_ANCHORED = 2,  // root not anchored
    CLE_NAME_CUT = 4       // a name or alternative-name text was cut to its field at a character boundary,
                           // or an alternative-name text kept only up to a character Big5 lacks (or U+0000)
};

// One certificate, the fields the store needs taken out of it once, with the links that make
// lists (Next) and chains (IssuerElement, NewerRoot). Released with Qlk_FreeCertList, which also
// releases Encoded.
typedef struct CERT_LIST_ELEMENT {
    DNAME Issuer;
    char SerialNumber[QLK_SERIAL_SIZE];     // the whole serial in signed decimal
    DNAME Subject;
    char NotBefore[QLK_TIME_SIZE];
    char NotAfter[QLK_TIME_SIZE];
    PUBLIC_KEY_INFO PublicKey;              // RSA magnitudes, without a 00 sign octet
    int32_t IsCA;                           // 1 when basic constraints say CA (version 3 only)
    unsigned char KeyUsage[4];              // first octet of the key-usage bits, then three zeros
    uint16_t CertType;                      // certificate-type bits, first octet high
    DNAME AkiIssuer;                        // the issuer certificate's issuer, from the authority key identifier
    char AkiSerialNumber[QLK_SERIAL_SIZE];  // the issuer certificate's serial from it
    char PrivKeyNotBefore[QLK_TIME_SIZE];   // private key usage period, empty when absent
    char PrivKeyNotAfter[QLK_TIME_SIZE];
    unsigned char CertThumb[QLK_THUMB_LENGTH];        // SHA-1 of the to-be-signed part as received
    unsigned char PkHash[QLK_THUMB_LENGTH];           // SHA-1 of the DER SubjectPublicKeyInfo
    unsigned char RootKeyHash[QLK_THUMB_LENGTH];      // next root key announced by a root; zeros otherwise
    unsigned char IssuerCertThumb[QLK_THUMB_LENGTH];  // CertThumb of the issuer; zeros for a root
    char AltName1[QLK_NAME_PART_SIZE];      // the alternative name's three texts, Big5
    char AltName2[QLK_NAME_PART_SIZE];
    char AltName3[QLK_NAME_PART_SIZE];
    struct CERT_LIST_ELEMENT* Next;
    struct CERT_LIST_ELEMENT* IssuerElement;
    struct CERT_LIST_ELEMENT* NewerRoot;
    unsigned char* Encoded;                 // the library's copy of the DER certificate
    int32_t EncodedLength;
    uint32_t Flags;                         // CLE_*
    int32_t Visited;
} CERT_LIST_ELEMENT;

#ifdef __cplusplus
}
#endif

#endif
