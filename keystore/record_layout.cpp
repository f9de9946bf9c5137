// Compile-time checks that the boundary records keep one layout in the i686 and the native build.
#include <cstddef>

#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

// Sizes are sums of fields, here 4 + 3 × 65 = 199. A record's size is a multiple of its alignment,
// so the odd 199 also pins DNAME to alignment 1 in both builds.
static_assert(sizeof(DNAME) == 199, "DNAME is 4 + 3 x 65 bytes");
static_assert(offsetof(DNAME, Org) == 4 && offsetof(DNAME, OrgUnit) == 69 && offsetof(DNAME, Common) == 134,
              "DNAME field offsets");

// The 1024 bytes before ModulusLength and the 256 between Exponent at 1028 and ExponentLength at
// 1284 are the two number areas. 1284 + 4 = 1288 leaves no tail.
static_assert(sizeof(PUBLIC_KEY_INFO) == 1288, "PUBLIC_KEY_INFO size");
static_assert(offsetof(PUBLIC_KEY_INFO, ModulusLength) == 1024 && offsetof(PUBLIC_KEY_INFO, Exponent) == 1028 &&
                  offsetof(PUBLIC_KEY_INFO, ExponentLength) == 1284,
              "PUBLIC_KEY_INFO field offsets");

// CrlNumber starts at 199, the size of DNAME, and the 4-byte EncodedCrlLength at 384 ends the
// record at 388.
static_assert(sizeof(CRL_INFO) == 388, "CRL_INFO size");
static_assert(offsetof(CRL_INFO, CrlNumber) == 199 && offsetof(CRL_INFO, ThisUpdate) == 264 &&
                  offsetof(CRL_INFO, NextUpdate) == 279 && offsetof(CRL_INFO, CrlCount) == 296 &&
                  offsetof(CRL_INFO, Thumb) == 300 && offsetof(CRL_INFO, ScerThumb) == 341 &&
                  offsetof(CRL_INFO, EncodedCrlLength) == 384,
              "CRL_INFO field offsets");

// Records with links differ only by the width of their pointers, which follow the fixed fields.
static_assert(offsetof(CRL_ENTRY_ELEMENT, RevocationTime) == 65 && offsetof(CRL_ENTRY_ELEMENT, Next) == 80,
              "CRL_ENTRY_ELEMENT field offsets");
// Next sits at 80, a multiple of 8, so no padding comes before it. The size is 84 with 4-byte
// pointers and 88 with 8-byte ones.
static_assert(sizeof(CRL_ENTRY_ELEMENT) == 80 + sizeof(void*), "CRL_ENTRY_ELEMENT size");

// Only the first two handles are pinned: they sit back to back at the start, whatever the pointer
// width.
static_assert(offsetof(DB_CONN, Env) == 0 && offsetof(DB_CONN, Dbc) == sizeof(void*), "DB_CONN starts with its handles");

// Embedded records agree with their own checks: Subject at 264 spans 199 bytes to 463, and
// PublicKey at 496 spans 1288 bytes to IsCA at 1784.
static_assert(offsetof(CERT_LIST_ELEMENT, SerialNumber) == 199 && offsetof(CERT_LIST_ELEMENT, Subject) == 264 &&
                  offsetof(CERT_LIST_ELEMENT, NotBefore) == 463 && offsetof(CERT_LIST_ELEMENT, PublicKey) == 496 &&
                  offsetof(CERT_LIST_ELEMENT, IsCA) == 1784 && offsetof(CERT_LIST_ELEMENT, KeyUsage) == 1788 &&
                  offsetof(CERT_LIST_ELEMENT, CertType) == 1792 && offsetof(CERT_LIST_ELEMENT, AkiIssuer) == 1794 &&
                  offsetof(CERT_LIST_ELEMENT, AkiSerialNumber) == 1993 &&
                  offsetof(CERT_LIST_ELEMENT, PrivKeyNotBefore) == 2058 &&
                  offsetof(CERT_LIST_ELEMENT, CertThumb) == 2088 && offsetof(CERT_LIST_ELEMENT, IssuerCertThumb) == 2148 &&
                  offsetof(CERT_LIST_ELEMENT, AltName1) == 2168 && offsetof(CERT_LIST_ELEMENT, AltName3) == 2298,
              "CERT_LIST_ELEMENT fixed-field offsets");
// With 8-byte pointers Next moves from 2364 to 2368, the next multiple of 8, and the tail from
// Next onward grows from 28 to 48 bytes.
static_assert(offsetof(CERT_LIST_ELEMENT, Next) == (sizeof(void*) == 4 ? 2364 : 2368) &&
                  sizeof(CERT_LIST_ELEMENT) == (sizeof(void*) == 4 ? 2392 : 2416),
              "CERT_LIST_ELEMENT links and size");
