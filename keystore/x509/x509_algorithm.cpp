// Algorithms, keys, digests and the PKCS #1 signature block.
#include "keystore/x509/x509_algorithm.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/exception_handle.h"

// Builds the ASN.1 sequences for algorithm identifiers, RSA keys, digests and the hashed root key.
// Most constructors register their members with AddComponent, and that registration order is the
// order in which the members are encoded and decoded. HashedRootKey only sets its content type.
// DigestInfo::ToSignatureBlock encodes the object into a context of its own and pads the octets
// into a PKCS #1 block. DigestedData overrides EncodedLength so that the version is set before the
// sequence measures itself.
AlgorithmIdentifier::AlgorithmIdentifier(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&algorithm);
    AddComponent(&parameters);
}

RSAPublicKey::RSAPublicKey(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&modulus);
    AddComponent(&publicExponent);
}

SubjectPublicKeyInfo::SubjectPublicKeyInfo(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&algorithm);
    AddComponent(&subjectPublicKey);
}

DigestInfo::DigestInfo(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&digestAlgorithm);
    AddComponent(&digest);
}

bool DigestInfo::ToSignatureBlock(int32_t k, uint8_t* out) {
    ASN_CONTEXT ctx;
    ctx.Rewind();
    std::vector<uint8_t> encoded;
    EXCEPTION_HANDLE failure;
    // If the encoding fails inside the lambda, RunCodec gives false and encoded stays empty, so
    // the block is never written from a partial encoding.
    bool ok = RunCodec(
        [&] {
            int32_t n = EncodedLength(ctx);
            ctx.Reserve(n);
            Encode(ctx);
            encoded.assign(ctx.Buffer().BufferData(), ctx.Buffer().BufferData() + ctx.Buffer().BufferLength());
        },
        failure);
    int64_t n = int64_t(encoded.size());
    // The 11 octets are 00, 01, at least eight FF and the 00 separator; for example, a 35-octet
    // encoding needs k of at least 46.
    if (!ok || k < n + 11) return false;
    out[0] = 0x00;
    out[1] = 0x01;
    // With k = 128 and n = 35, this writes 90 FF octets at positions 2 to 91, the 00 at position
    // 92, and the encoding from 93 to 127.
    std::memset(out + 2, 0xFF, size_t(k - n - 3));
    out[k - n - 1] = 0x00;
    std::memcpy(out + (k - n), encoded.data(), size_t(n));
    return true;
}

DigestedData::DigestedData(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&version);
    AddComponent(&digestAlgorithm);
    AddComponent(&content);
    AddComponent(&digest);
}

int32_t DigestedData::EncodedLength(ASN_CONTEXT& ctx) {
    if (digestAlgorithm.IsPresent() && content.IsPresent() && digest.IsPresent()) version.SetInt(0);
    return ASN_SEQUENCE::EncodedLength(ctx);
}

HashedRootKey::HashedRootKey(int32_t tag, uint8_t options) : DigestedData(tag, options) {
    contentType.SetValueText("2.16.886.3.1.1.3.0.0");
}

HashedRootKeyExt::HashedRootKeyExt(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&hashedRootKey);
}
