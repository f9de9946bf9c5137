// What crypto32's operations share: the context record, the last error and the library start.
#pragma once

#include "keystore/crypto32/crypto32.h"

struct CRYPTO_CONTEXT {
    int lastError = CRYPTO_OK;
};

// Records code as the last error of context (or the process-wide one) and returns it.
int RecordCryptoResult(CRYPTO_CONTEXT* context, int code);

// Starts libgcrypt once, unless its host started it already. False when it cannot be used.
[[nodiscard]] bool EnsureGcrypt();
