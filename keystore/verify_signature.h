// Signature checks of certificates and revocation lists: RSA with SHA-1 through crypto32, the
// whole PKCS #1 v1.5 block compared after the raw public-key operation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "keystore/asn1/asn_any.h"
#include "keystore/asn1/asn_oid.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/qlk_records.h"
#include "keystore/x509/x509_algorithm.h"
#include "keystore/x509/x509_signed.h"

// Results of VerifyMessage.
enum {
    VM_OK = 0,
    VM_E_ALGORITHM = -110,   // the signature algorithm is not SHA-1 with RSA
    VM_E_HASH = -111,        // CRYPTO_HashSha failed
    VM_E_RSA = -123,         // the key is outside 46..1024 modulus and 1..256 exponent octets, or CRYPTO_RSAEncrypt failed
    VM_E_MISMATCH = -125,    // the signature block differs from the expected one
    VM_E_MEMORY = -131       // the buffers could not be allocated
};

// The log settings of one check: lines go with WriteTrace to path when level is above 0 and path
// is not empty; an empty or missing label is written as "(Skip)".
struct VerifyLog {
    int level;
    const char* path;
    const char* label;
};

// Checks the signature of a decoded signed object (the to-be-signed octets as received) with the
// RSA key of modulusLength and exponentLength big-endian octets.
int VerifySignedParts(CRYPTO_CONTEXT* ctx, const std::string& algorithmOid, const uint8_t* tbs, int32_t tbsLength,
                      const uint8_t* signature, int32_t signatureLength, const uint8_t* modulus, int32_t modulusLength,
                      const uint8_t* exponent, int32_t exponentLength, const VerifyLog& log);

inline int VerifyMessage(CRYPTO_CONTEXT* ctx, const SignedEnvelope& object, const uint8_t* modulus, int32_t modulusLength,
                  const uint8_t* exponent, int32_t exponentLength, const VerifyLog& log) {
    return VerifySignedParts(ctx, std::string(object.signatureAlgorithm.algorithm.ValueText(),
                                         size_t(object.signatureAlgorithm.algorithm.ValueLength())),
                             object.toBeSigned.ValueData(),
                             object.toBeSigned.ValueLength(), object.signatureValue.ValueData(),
                             object.signatureValue.ValueLength(), modulus, modulusLength, exponent, exponentLength,
                             log);
}

// Checks the signature of the element's Encoded with the key. The element's fields were taken
// from it when it was formed, so only the signed wrapper is read (the to-be-signed part is not
// decoded again); a codec failure is logged "Decode Signed Certificate" and gives
// QLK_E_CERT_DECODE.
int VerifyCertificate(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& element, const uint8_t* modulus,
                      int32_t modulusLength, const uint8_t* exponent, int32_t exponentLength);
