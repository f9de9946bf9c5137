// Qlk_CalPkThumb: the SHA-1 of the DER SubjectPublicKeyInfo of an RSA key given by its parts.
#include <cstdint>
#include <new>
#include <vector>

#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/log_odbc_crypto.h"
#include "keystore/quarlock.h"
#include "keystore/x509/x509_algorithm.h"

namespace {
// The rsaEncryption identifier goes into the SubjectPublicKeyInfo, so the hash covers the same
// bytes PkHash is taken over.
const char kRsaEncryption[] = "1.2.840.113549.1.1.1";
}

extern "C" int Qlk_CalPkThumb(CRYPTO_CONTEXT* ctx, const unsigned char* modulus, int modulusLength,
                              const unsigned char* exponent, int exponentLength, unsigned char* thumb) {
    static const char kLabel[] = "Qlk_CalPkThumb";
    return RunExport(kLabel, QLK_E_ENCODE_KEY, [&]() -> int {
        InitDebugLevel();
        // A null part, or a length of 0 or below, is refused before any encoding, with the same
        // code as a failed key encoding.
        if (!modulus || !exponent || !thumb || modulusLength <= 0 || exponentLength <= 0) return QLK_E_ENCODE_KEY;
        RSAPublicKey key(-1, 0);
        key.modulus.SetValueBytes(modulus, modulusLength);
        key.publicExponent.SetValueBytes(exponent, exponentLength);
        std::vector<uint8_t> keyDer;
        // One failure record serves both encodings; each logs its message and object under its own
        // step name.
        EXCEPTION_HANDLE failure;
        if (!EncodeDer(key, keyDer, failure)) {
            LogCodecError(DebugLevel(), "Encode Public Key", failure.Message(), failure.Object(), kLabel, LogPath());
            return QLK_E_ENCODE_KEY;
        }
        SubjectPublicKeyInfo info(-1, 0);
        info.algorithm.SetAlgorithm(kRsaEncryption);
        // The DER RSAPublicKey becomes the subjectPublicKey bits, its byte count narrowed to
        // int32_t.
        info.subjectPublicKey.SetBits(keyDer.data(), int32_t(keyDer.size()), 0);
        std::vector<uint8_t> infoDer;
        if (!EncodeDer(info, infoDer, failure)) {
            LogCodecError(DebugLevel(), "Encode Public Key Info", failure.Message(), failure.Object(), kLabel,
                          LogPath());
            return QLK_E_ENCODE_KEY_INFO;
        }
        // thumb receives the SHA-1 digest, 20 bytes, so the caller's buffer must hold that many; a
        // nonzero crypto32 code is logged with the context and becomes QLK_E_HASH.
        int rc = CRYPTO_HashSha(ctx, infoDer.data(), int(infoDer.size()), thumb);
        if (rc != 0) {
            LogCryptoError(DebugLevel(), rc, ctx, "CRYPTO_HashSha", kLabel, LogPath());
            return QLK_E_HASH;
        }
        return 0;
    });
}
