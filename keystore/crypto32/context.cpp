// crypto32 contexts, their last errors and the start of libgcrypt.
#include <gcrypt.h>

#include <new>

#include "keystore/crypto32/crypto32.h"
#include "keystore/crypto32/crypto32_internal.h"

namespace {
int g_sharedLastError = CRYPTO_OK;   // the last error of calls made without a context
}

int RecordCryptoResult(CRYPTO_CONTEXT* context, int code) {
    (context ? context->lastError : g_sharedLastError) = code;
    return code;
}

bool EnsureGcrypt() {
    static const bool ready = [] {
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) return true;
        if (!gcry_check_version(GCRYPT_VERSION)) return false;
        // Only public keys and digests pass through here: no secure memory is needed.
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

extern "C" {

int CRYPTO_CreateContext(CRYPTO_CONTEXT** context) {
    if (!context) return CRYPTO_E_ARGUMENT;
    *context = new (std::nothrow) CRYPTO_CONTEXT;
    return *context ? CRYPTO_OK : CRYPTO_E_MEMORY;
}

void CRYPTO_FreeContext(CRYPTO_CONTEXT* context) { delete context; }

int CRYPTO_GetLastError(CRYPTO_CONTEXT* context, int* error) {
    if (!error) return CRYPTO_E_ARGUMENT;
    *error = context ? context->lastError : g_sharedLastError;
    return CRYPTO_OK;
}

}  // extern "C"
