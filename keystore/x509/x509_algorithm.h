// Algorithms, keys and digests: AlgorithmIdentifier, RSAPublicKey, SubjectPublicKeyInfo,
// DigestInfo, DigestedData and the hashed root key of the private extension.
#pragma once
#include <cstdint>

#include "keystore/asn1/asn_any.h"
#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_oid.h"
#include "keystore/asn1/asn_primitive.h"

// SEQUENCE { algorithm OBJECT IDENTIFIER, parameters NULL } (the parameters are required).
class AlgorithmIdentifier : public ASN_SEQUENCE {
public:
    AlgorithmIdentifier(int32_t tag, uint8_t options);
    // Sets the algorithm; the NULL parameters are always written.
    void SetAlgorithm(const char* oid) { algorithm.SetValueText(oid); }

    ASN_OID algorithm{-1, 0};
    ASN_NULL parameters{-1, 0};
};

class RSAPublicKey : public ASN_SEQUENCE {
public:
    RSAPublicKey(int32_t tag, uint8_t options);
    ASN_INT modulus{-1, 0};
    ASN_INT publicExponent{-1, 0};
};

class SubjectPublicKeyInfo : public ASN_SEQUENCE {
public:
    SubjectPublicKeyInfo(int32_t tag, uint8_t options);
    AlgorithmIdentifier algorithm{-1, 0};
    ASN_BSTR subjectPublicKey{-1, 0};
};

class DigestInfo : public ASN_SEQUENCE {
public:
    DigestInfo(int32_t tag, uint8_t options);
    // Writes the k-octet signature block 00 01, FF..., 00, then this DigestInfo's DER encoding (the
    // EMSA-PKCS1-v1_5 block). Returns false (out untouched) when the encoding fails or k is below
    // its length + 11, the shortest block with eight FF octets.
    [[nodiscard]] bool ToSignatureBlock(int32_t k, uint8_t* out);

    AlgorithmIdentifier digestAlgorithm{-1, 0};
    ASN_OSTR digest{-1, 0};
};

// SEQUENCE { version INTEGER, digestAlgorithm, content ANY, digest OCTET STRING }; with the
// algorithm, the content and the digest set, the version becomes 0 when it is encoded.
class DigestedData : public ASN_SEQUENCE {
public:
    DigestedData(int32_t tag, uint8_t options);
    int32_t EncodedLength(ASN_CONTEXT& ctx) override;

    ASN_INT version{-1, 0};
    AlgorithmIdentifier digestAlgorithm{-1, 0};
    ASN_ANY content{-1, 0};
    ASN_OSTR digest{-1, 0};
};

// The digest of the next root's key: a DigestedData on the wire; beside its encoding the object
// holds that key and the content type "2.16.886.3.1.1.3.0.0".
class HashedRootKey : public DigestedData {
public:
    HashedRootKey(int32_t tag, uint8_t options);
    SubjectPublicKeyInfo key{-1, 0};
    ASN_OID contentType{-1, 0};
};

// The value of extension "2.16.886.3.1.1.7.0": SEQUENCE { HashedRootKey }.
class HashedRootKeyExt : public ASN_SEQUENCE {
public:
    HashedRootKeyExt(int32_t tag, uint8_t options);
    HashedRootKey hashedRootKey{-1, 0};
};
