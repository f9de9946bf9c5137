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

// One certificate with its links into lists and chains; its fields come with the certificate
// list code, so it is only named here.
typedef struct CERT_LIST_ELEMENT CERT_LIST_ELEMENT;

#ifdef __cplusplus
}
#endif

#endif
