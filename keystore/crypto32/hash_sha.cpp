// CRYPTO_HashSha: SHA-1 through libgcrypt.
#include <gcrypt.h>

#include <cstddef>

#include "keystore/crypto32/crypto32.h"
#include "keystore/crypto32/crypto32_internal.h"

extern "C" int CRYPTO_HashSha(CRYPTO_CONTEXT* context, const unsigned char* data, int length, unsigned char* digest) {
    if (!digest || length < 0 || (!data && length > 0)) return RecordCryptoResult(context, CRYPTO_E_ARGUMENT);
    if (!EnsureGcrypt()) return RecordCryptoResult(context, CRYPTO_E_LIBRARY);
    static const unsigned char kNothing = 0;
    gcry_md_hash_buffer(GCRY_MD_SHA1, digest, data ? data : &kNothing, size_t(length));
    return RecordCryptoResult(context, CRYPTO_OK);
}
