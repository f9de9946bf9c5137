// crypto32, the cryptographic library under the key store: SHA-1 digests and the raw RSA
// public-key operation, each call recording its result as the context's last error.
#ifndef CRYPTO32_CRYPTO32_H
#define CRYPTO32_CRYPTO32_H

#include "keystore/qlk_records.h"

#ifdef __cplusplus
extern "C" {
#endif

// A caller's context: it holds the last error of the calls made with it. A null context is
// allowed everywhere and shares one process-wide last error.
typedef struct CRYPTO_CONTEXT CRYPTO_CONTEXT;

// Results and last errors.
enum {
    CRYPTO_OK = 0,
    CRYPTO_E_ARGUMENT = 1,   // a null pointer or a negative length
    CRYPTO_E_KEY = 2,        // modulus of 0 or over 1024 octets, zero or even; exponent of 0 or over 256 octets, or zero
    CRYPTO_E_INPUT = 3,      // input longer than the modulus, or not below it
    CRYPTO_E_LIBRARY = 4,    // the underlying library failed
    CRYPTO_E_MEMORY = 5      // memory could not be allocated
};

enum { CRYPTO_SHA_LENGTH = 20 };

// Makes a new context with no last error. Returns CRYPTO_OK, or CRYPTO_E_ARGUMENT /
// CRYPTO_E_MEMORY with *context null.
int CRYPTO_CreateContext(CRYPTO_CONTEXT** context);

// Releases a context; null is ignored.
void CRYPTO_FreeContext(CRYPTO_CONTEXT* context);

// Writes the 20-octet SHA-1 digest of length octets of data to digest. Returns CRYPTO_OK or an
// error code, which also becomes the last error.
int CRYPTO_HashSha(CRYPTO_CONTEXT* context, const unsigned char* data, int length, unsigned char* digest);

// The raw RSA public-key operation: input (inLength big-endian octets, at most the modulus
// length) raised to the key's exponent modulo its modulus. The result goes to output, big-endian
// without leading zero octets (0 gives no octets), and its length to *outLength; output must hold
// key->ModulusLength octets and nothing past the result is written. Returns CRYPTO_OK or an
// error code, which also becomes the last error; on failure output is untouched.
int CRYPTO_RSAEncrypt(CRYPTO_CONTEXT* context, const PUBLIC_KEY_INFO* key, const unsigned char* input, int inLength,
                      unsigned char* output, int* outLength);

// The last error recorded for context (CRYPTO_OK for none or after a call that succeeded) in
// *error. Returns CRYPTO_OK, or CRYPTO_E_ARGUMENT for a null error.
int CRYPTO_GetLastError(CRYPTO_CONTEXT* context, int* error);

#ifdef __cplusplus
}
#endif

#endif
