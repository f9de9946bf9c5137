// CRYPTO_RSAEncrypt: the raw RSA public-key operation through libgcrypt's big integers, with every
// length checked before a byte is read or written.
#include <gcrypt.h>

#include <cstddef>

#include "keystore/crypto32/crypto32.h"
#include "keystore/crypto32/crypto32_internal.h"
#include "keystore/qlk_records.h"

namespace {

// Owns one libgcrypt big integer.
class BigNumber {
public:
    BigNumber() = default;
    ~BigNumber() { gcry_mpi_release(value_); }
    BigNumber(const BigNumber&) = delete;
    BigNumber& operator=(const BigNumber&) = delete;

    // Reads length big-endian octets; length 0 reads as 0. False when the library refuses.
    bool read(const unsigned char* bytes, int length) {
        if (length == 0) {
            value_ = gcry_mpi_new(0);
            return value_ != nullptr;
        }
        size_t used = 0;
        return gcry_mpi_scan(&value_, GCRYMPI_FMT_USG, bytes, size_t(length), &used) == 0;
    }
    gcry_mpi_t get() const { return value_; }
    gcry_mpi_t* out() { return &value_; }

private:
    gcry_mpi_t value_ = nullptr;
};

bool AllZero(const unsigned char* bytes, int length) {
    for (int i = 0; i < length; ++i)
        if (bytes[i]) return false;
    return true;
}

// A key the operation can use: lengths within the record, an odd nonzero modulus, a nonzero
// exponent.
bool IsUsableKey(const PUBLIC_KEY_INFO& key) {
    if (key.ModulusLength <= 0 || key.ModulusLength > QLK_MAX_MODULUS) return false;
    if (key.ExponentLength <= 0 || key.ExponentLength > QLK_MAX_EXPONENT) return false;
    if ((key.Modulus[key.ModulusLength - 1] & 1) == 0) return false;
    return !AllZero(key.Exponent, key.ExponentLength);
}

}  // namespace

extern "C" int CRYPTO_RSAEncrypt(CRYPTO_CONTEXT* context, const PUBLIC_KEY_INFO* key, const unsigned char* input,
                                 int inLength, unsigned char* output, int* outLength) {
    if (!key || !output || !outLength || inLength < 0 || (!input && inLength > 0))
        return RecordCryptoResult(context, CRYPTO_E_ARGUMENT);
    if (!IsUsableKey(*key)) return RecordCryptoResult(context, CRYPTO_E_KEY);
    if (inLength > key->ModulusLength) return RecordCryptoResult(context, CRYPTO_E_INPUT);
    if (!EnsureGcrypt()) return RecordCryptoResult(context, CRYPTO_E_LIBRARY);

    BigNumber modulus, exponent, base;
    if (!modulus.read(key->Modulus, key->ModulusLength) || !exponent.read(key->Exponent, key->ExponentLength) ||
        !base.read(input, inLength))
        return RecordCryptoResult(context, CRYPTO_E_LIBRARY);
    if (gcry_mpi_cmp(base.get(), modulus.get()) >= 0) return RecordCryptoResult(context, CRYPTO_E_INPUT);

    BigNumber result;
    *result.out() = gcry_mpi_new(0);
    if (!result.get()) return RecordCryptoResult(context, CRYPTO_E_MEMORY);
    gcry_mpi_powm(result.get(), base.get(), exponent.get(), modulus.get());

    // The result is below the modulus, so it fits; check anyway before writing.
    size_t length = (gcry_mpi_get_nbits(result.get()) + 7) / 8;
    if (length > size_t(key->ModulusLength)) return RecordCryptoResult(context, CRYPTO_E_LIBRARY);
    if (length > 0) {
        size_t written = 0;
        if (gcry_mpi_print(GCRYMPI_FMT_USG, output, size_t(key->ModulusLength), &written, result.get()) != 0 ||
            written != length)
            return RecordCryptoResult(context, CRYPTO_E_LIBRARY);
    }
    *outLength = int(length);
    return RecordCryptoResult(context, CRYPTO_OK);
}
