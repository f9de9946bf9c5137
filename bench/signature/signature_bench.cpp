// Checks the signatures of a batch of certificates made at bench time with OpenSSL (SHA-1 with
// RSA 2048, one issuer) with the store's verifier and with OpenSSL's X509_verify on the same
// certificates, in one run, interleaved, best of each; prints the time per certificate and the
// ratios. Two comparisons: the signature check alone on decoded certificates (VerifyMessage
// against X509_verify), and with the decoding (VerifyCertificate, as the chain walk calls it,
// against d2i_X509 and X509_verify).
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/qlk_records.h"
#include "keystore/verify_signature.h"
#include "keystore/x509/x509_signed.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

// Seconds from since until now, as a double.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Builds a name of C, O and CN entries; a length of -1 takes the text up to its terminator, and
// the caller frees the name.
X509_NAME* Name(const std::string& common) {
    X509_NAME* name = X509_NAME_new();
    for (auto [field, text] : {std::pair<const char*, std::string>{"C", "TW"}, {"O", "Velmora"}, {"CN", common}})
        X509_NAME_add_entry_by_txt(name, field, V_ASN1_PRINTABLESTRING,
                                   reinterpret_cast<const unsigned char*>(text.c_str()), -1, -1, 0);
    return name;
}

// The context names the issuer and subject for extensions that refer to them; the config text is
// turned into one extension and added at the end of the list, and ext is freed here whether or not
// adding it worked.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    bool ok = ext && X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    return ok;
}

// count certificates of one subject key, issued with SHA-1 by the issuer key.
std::vector<Bytes> MakeBatch(int count, EVP_PKEY* issuerKey, EVP_PKEY* subjectKey) {
    std::vector<Bytes> batch;
    X509_NAME* issuerName = Name("Bench Issuer");
    // Each certificate differs from the others only in its serial number, 1000 + i, and its CN.
    for (int i = 0; i < count; ++i) {
        X509* cert = X509_new();
        X509_NAME* subject = Name("Player " + std::to_string(i));
        // Version value 2 means X.509 v3; the && chain stops at the first failing step, so a
        // certificate that fails along the way is never signed or encoded.
        bool ok = X509_set_version(cert, 2) && ASN1_INTEGER_set(X509_get_serialNumber(cert), 1000 + i) &&
                  X509_set_subject_name(cert, subject) && X509_set_issuer_name(cert, issuerName) &&
                  ASN1_TIME_set_string(X509_getm_notBefore(cert), "260101000000Z") &&
                  ASN1_TIME_set_string(X509_getm_notAfter(cert), "301231235959Z") &&
                  X509_set_pubkey(cert, subjectKey) &&
                  AddExtension(cert, cert, NID_basic_constraints, "CA:FALSE") &&
                  AddExtension(cert, cert, NID_key_usage, "critical,digitalSignature") &&
                  X509_sign(cert, issuerKey, EVP_sha1()) > 0;
        unsigned char* der = nullptr;
        // With der null, i2d_X509 allocates the buffer itself, which OPENSSL_free releases after
        // the bytes are copied into the batch.
        int n = ok ? i2d_X509(cert, &der) : 0;
        if (n > 0) batch.emplace_back(der, der + n);
        OPENSSL_free(der);
        X509_NAME_free(subject);
        X509_free(cert);
    }
    X509_NAME_free(issuerName);
    // Any certificate that failed leaves the batch short, and it is emptied so main treats the
    // whole batch as failed.
    if (batch.size() != size_t(count)) batch.clear();
    return batch;
}

// The magnitude of an RSA key component.
Bytes Magnitude(EVP_PKEY* key, const char* name) {
    BIGNUM* bn = nullptr;
    // Reads one named component of the key; BN_bn2bin writes it big-endian with no leading zero
    // bytes.
    EVP_PKEY_get_bn_param(key, name, &bn);
    Bytes out(size_t(BN_num_bytes(bn)));
    BN_bn2bin(bn, out.data());
    BN_free(bn);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 500;
    // A non-numeric or non-positive argument falls back to 500.
    if (count < 1) count = 500;
    EVP_PKEY* issuerKey = EVP_RSA_gen(2048);
    // Only the issuer key signs; the subject key is just the public key carried inside each
    // certificate.
    EVP_PKEY* subjectKey = EVP_RSA_gen(1024);
    std::vector<Bytes> batch = issuerKey && subjectKey ? MakeBatch(count, issuerKey, subjectKey) : std::vector<Bytes>();
    if (batch.empty()) {
        std::fprintf(stderr, "could not make the certificates\n");
        return 1;
    }
    // The store's verifier takes the issuer key as raw big-endian modulus and exponent bytes
    // rather than as an EVP_PKEY.
    Bytes modulus = Magnitude(issuerKey, "n"), exponent = Magnitude(issuerKey, "e");
    CRYPTO_CONTEXT* ctx = nullptr;
    CRYPTO_CreateContext(&ctx);
    const VerifyLog quiet{0, "", "bench"};

    std::vector<std::unique_ptr<Certificate>> decoded;
    std::vector<X509*> parsed;
    // elements point into batch's buffers, so batch must stay unchanged while they are used.
    std::vector<CERT_LIST_ELEMENT> elements(batch.size());
    for (size_t i = 0; i < batch.size(); ++i) {
        decoded.push_back(std::make_unique<Certificate>(-1, 0));
        EXCEPTION_HANDLE failure;
        // Decoding happens here, outside the timing, so the first comparison measures the
        // signature check alone.
        if (!DecodeDer(*decoded.back(), batch[i].data(), int32_t(batch[i].size()), failure)) {
            std::fprintf(stderr, "the codec refuses certificate %zu: %s\n", i, failure.Message());
            return 1;
        }
        const unsigned char* p = batch[i].data();
        parsed.push_back(d2i_X509(nullptr, &p, long(batch[i].size())));
        elements[i].Encoded = batch[i].data();
        elements[i].EncodedLength = int32_t(batch[i].size());
    }

    // best holds each verifier's shortest time over a whole batch pass, starting from 1e9 so the
    // first pass always replaces it.
    struct Verifier {
        const char* name;
        std::function<bool(size_t)> check;
        double best;
    } verifiers[] = {
        {"store VerifyMessage (decoded)",
         [&](size_t i) {
             return VerifyMessage(ctx, *decoded[i], modulus.data(), int32_t(modulus.size()), exponent.data(),
                                  int32_t(exponent.size()), quiet) == VM_OK;
         },
         1e9},
        {"OpenSSL X509_verify (parsed)", [&](size_t i) { return X509_verify(parsed[i], issuerKey) == 1; }, 1e9},
        {"store VerifyCertificate (DER)",
         [&](size_t i) {
             return VerifyCertificate(ctx, elements[i], modulus.data(), int32_t(modulus.size()), exponent.data(),
                                      int32_t(exponent.size())) == VM_OK;
         },
         1e9},
        {"OpenSSL d2i_X509 + X509_verify (DER)",
         [&](size_t i) {
             const unsigned char* p = batch[i].data();
             X509* x = d2i_X509(nullptr, &p, long(batch[i].size()));
             bool ok = x && X509_verify(x, issuerKey) == 1;
             X509_free(x);
             return ok;
         },
         1e9},
    };
    // Within each round every verifier runs one after another, so drift in machine speed falls on
    // all four alike.
    for (int round = 0; round < 7; ++round) {
        for (Verifier& v : verifiers) {
            auto start = Clock::now();
            for (size_t i = 0; i < batch.size(); ++i)
                if (!v.check(i)) {
                    std::fprintf(stderr, "%s refused certificate %zu\n", v.name, i);
                    return 1;
                }
            double t = Seconds(start);
            if (t < v.best) v.best = t;
        }
    }
    std::printf("batch: %zu certificates, SHA-1 with RSA, issuer key 2048 bits\n", batch.size());
    for (const Verifier& v : verifiers)
        std::printf("%-40s %8.2f us per certificate\n", v.name, v.best / double(batch.size()) * 1e6);
    // A ratio above 1 means the store's check took longer than OpenSSL's.
    std::printf("ratio store / OpenSSL, signature alone: %.2fx\n", verifiers[0].best / verifiers[1].best);
    std::printf("ratio store / OpenSSL, with decoding:   %.2fx\n", verifiers[2].best / verifiers[3].best);

    for (X509* x : parsed) X509_free(x);
    CRYPTO_FreeContext(ctx);
    EVP_PKEY_free(subjectKey);
    EVP_PKEY_free(issuerKey);
    return 0;
}
