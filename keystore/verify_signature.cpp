// RSA with SHA-1 signature checks: the expected PKCS #1 v1.5 block is built from the digest of
// the to-be-signed octets and compared whole with the raw public-key operation's output.
#include "keystore/verify_signature.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/log_file.h"
#include "keystore/quarlock.h"

namespace {

// Either SHA-1 with RSA identifier is accepted, while the expected block always names its digest
// with the plain SHA-1 identifier below.
const char kShaWithRsa[] = "1.2.840.113549.1.1.5";
const char kShaWithRsaOiw[] = "1.3.14.3.2.29";
const char kSha1[] = "1.3.14.3.2.26";

// The shortest modulus whose block holds the 35-octet DigestInfo after eight FF octets.
constexpr int32_t kMinModulusLength = 35 + 11;

// The text is sized to twice n before BinaryToString fills it, and an n of zero gives an empty
// text without the call.
std::string Hex(const uint8_t* data, int32_t n) {
    std::string text(size_t(n) * 2, '\0');
    if (n > 0) BinaryToString(data, &text[0], n);
    return text;
}

// Holds the log settings by reference, so the VerifyLog must outlive the Trace. Each message picks
// its own threshold: On(3) writes only at level 4 or above, and only with a non-empty path.
class Trace {
public:
    explicit Trace(const VerifyLog& log)
        : log_(log), label_(log.label && *log.label ? log.label : "(Skip)") {}
    bool On(int above) const { return log_.level > above && log_.path && *log_.path; }
    const char* label() const { return label_; }
    const char* path() const { return log_.path; }
    int level() const { return log_.level; }

private:
    const VerifyLog& log_;
    const char* label_;
};

// Returns result unchanged whether or not it logs, so callers can return its value directly. The
// crypto library's last error is added only above level 1, and only when it reads back a nonzero
// code.
int CryptoFailure(const Trace& trace, CRYPTO_CONTEXT* ctx, const char* step, int code, int result) {
    if (!trace.On(0)) return result;
    int error = 0;
    if (trace.level() != 1 && CRYPTO_GetLastError(ctx, &error) == CRYPTO_OK && error != 0)
        WriteTrace(trace.path(), "%s >> VerifyMessage >> %s, Error Code is %d and Crypto Error is %d\n",
                   trace.label(), step, code, error);
    else
        WriteTrace(trace.path(), "%s >> VerifyMessage >> %s, Error Code is %d\n", trace.label(), step, code);
    return result;
}

}  // namespace

int VerifySignedParts(CRYPTO_CONTEXT* ctx, const std::string& algorithmOid, const uint8_t* tbs, int32_t tbsLength,
                      const uint8_t* signature, int32_t signatureLength, const uint8_t* modulus, int32_t modulusLength,
                      const uint8_t* exponent, int32_t exponentLength, const VerifyLog& log) {
    Trace trace(log);
    // The whole OID text is compared, and any other algorithm returns before anything is hashed.
    if (algorithmOid != kShaWithRsa && algorithmOid != kShaWithRsaOiw) {
        if (trace.On(0)) {
            std::string detail;
            // Above level 2, the first line is followed by the identifier that was used and the
            // one supported.
            if (trace.level() > 2)
                detail = "Used algorithm : '" + algorithmOid + "'. Our support : '" + kShaWithRsa + "'\n";
            WriteTrace(trace.path(), "%s >> VerifyMessage, Signature algorithm not support\n%s", trace.label(),
                       detail.c_str());
            WriteTrace(trace.path(),
                       "%s >> signature not checked: unsupported algorithm '%s', the store verifies SHA-1 with RSA "
                       "only ('%s', '%s')\n",
                       trace.label(), algorithmOid.c_str(), kShaWithRsa, kShaWithRsaOiw);
        }
        return VM_E_ALGORITHM;
    }

    uint8_t digest[CRYPTO_SHA_LENGTH] = {};
    if (int rc = CRYPTO_HashSha(ctx, tbs, tbsLength, digest)) return CryptoFailure(trace, ctx, "CRYPTO_HashSha", rc, VM_E_HASH);
    if (trace.On(3))
        WriteTrace(trace.path(), "%s >> VerifyMessage >> CRYPTO_HashSha, Output is %s\n", trace.label(),
                   Hex(digest, CRYPTO_SHA_LENGTH).c_str());

    // The key record holds at most 1024 modulus and 256 exponent octets, and no shorter modulus
    // fits the block: such keys are refused before anything is copied.
    const int32_t k = modulusLength;
    // The null and negative-length checks also sit here, before any buffer is sized from k or any
    // memcpy into the fixed key record.
    if (k < kMinModulusLength || k > QLK_MAX_MODULUS || exponentLength < 1 || exponentLength > QLK_MAX_EXPONENT ||
        !modulus || !exponent || !signature || signatureLength < 0) {
        if (trace.On(0))
            WriteTrace(trace.path(), "%s >> VerifyMessage, Key Len is %d, Exp Len is %d: not usable\n",
                       trace.label(), k, exponentLength);
        return VM_E_RSA;
    }

    // Both buffers are exactly k octets, the modulus length, so the expected block and the padded
    // output compare byte for byte.
    std::vector<uint8_t> expected, output;
    try {
        expected.resize(size_t(k));
        output.resize(size_t(k));
    } catch (const std::bad_alloc&) {
        WriteTrace(trace.path(), " $ System memory unavailable !! ");
        return VM_E_MEMORY;
    }
    // The SHA-1 DigestInfo is laid into a k-octet block, and a false return from ToSignatureBlock
    // is reported as an RSA failure.
    DigestInfo info(-1, 0);
    info.digestAlgorithm.SetAlgorithm(kSha1);
    info.digest.SetValueBytes(digest, CRYPTO_SHA_LENGTH);
    if (!info.ToSignatureBlock(k, expected.data())) return VM_E_RSA;

    // The record is zero-initialised, so its octets past the copied lengths stay zero.
    PUBLIC_KEY_INFO key{};
    std::memcpy(key.Modulus, modulus, size_t(k));
    key.ModulusLength = k;
    std::memcpy(key.Exponent, exponent, size_t(exponentLength));
    key.ExponentLength = exponentLength;
    if (trace.On(4))
        WriteTrace(trace.path(),
                   "%s >> VerifyMessage\nSignature Len is %d\nKey Len is %d, Exp Len is %d\nSignature is %s\n"
                   "M Value is : %s\nE Value is %s\n",
                   trace.label(), signatureLength, k, exponentLength, Hex(signature, signatureLength).c_str(),
                   Hex(modulus, k).c_str(), Hex(exponent, exponentLength).c_str());

    int outLength = 0;
    // The raw public-key operation on the signature recovers the signer's padded block for
    // comparison.
    if (int rc = CRYPTO_RSAEncrypt(ctx, &key, signature, signatureLength, output.data(), &outLength))
        return CryptoFailure(trace, ctx, "CRYPTO_RSAEncrypt", rc, VM_E_RSA);
    if (outLength < 0 || outLength > k) return CryptoFailure(trace, ctx, "CRYPTO_RSAEncrypt", outLength, VM_E_RSA);
    // The output can be shorter than k when its leading octets are zero, so it is right-aligned
    // and zero-filled. For example, an outLength of 127 with k of 128 moves the octets up by one
    // and sets the first to 0.
    if (outLength < k) {
        std::memmove(output.data() + (k - outLength), output.data(), size_t(outLength));
        std::memset(output.data(), 0, size_t(k - outLength));
    }
    if (trace.On(3))
        WriteTrace(trace.path(), "%s >> VerifyMessage\nEncrypt data : %s\nData from Msg : %s\n", trace.label(),
                   Hex(output.data(), k).c_str(), Hex(expected.data(), k).c_str());
    // The whole block is compared with no parsing, so any difference in padding, DigestInfo or
    // digest gives VM_E_MISMATCH.
    if (std::memcmp(output.data(), expected.data(), size_t(k)) != 0) {
        if (trace.On(0)) WriteTrace(trace.path(), "%s >> VerifyMessage >> Signature incorrect\n", trace.label());
        return VM_E_MISMATCH;
    }
    return VM_OK;
}

int VerifyCertificate(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& element, const uint8_t* modulus,
                      int32_t modulusLength, const uint8_t* exponent, int32_t exponentLength) {
    SignedEnvelope cert(-1, 0);
    EXCEPTION_HANDLE failure;
    // A missing Encoded or a negative length skips decoding and is logged and refused like a codec
    // failure.
    if (!element.Encoded || element.EncodedLength < 0 ||
        !DecodeDer(cert, element.Encoded, element.EncodedLength, failure)) {
        LogCodecError(DebugLevel(), "Decode Signed Certificate", failure.Message(), failure.Object(),
                      "VerifyCertificate", LogPath());
        return QLK_E_CERT_DECODE;
    }
    // Only the signed wrapper was decoded; its algorithm, to-be-signed octets and signature go on
    // with the current debug level and log path.
    return VerifyMessage(ctx, cert, modulus, modulusLength, exponent, exponentLength,
                         VerifyLog{DebugLevel(), LogPath(), "VerifyCertificate"});
}
