// A corpus of realistic certificates made at bench time with OpenSSL's library: RSA 2048 keys,
// PrintableString names, UTCTime validity, SHA-256 signatures by one issuer, and the extensions
// the store reads (basic constraints, key usage, subject and authority key identifiers, the
// private alternative name, a private key usage period, certificate policies).
#pragma once
#include <vector>

#include "tests/support/codec_helpers.h"  // Bytes

// count certificates, DER; their subject keys cycle through keyCount freshly made keys. Empty when
// OpenSSL fails.
std::vector<Bytes> MakeCertificateCorpus(int count, int keyCount);
