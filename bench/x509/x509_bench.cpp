// Decodes a corpus of realistic certificates made at bench time (RSA 2048, several extensions) with
// the codec (a fresh Certificate tree each, the to-be-signed part decoded too, the key left as its
// bit string), OpenSSL's d2i_X509 and GnuTLS's gnutls_x509_crt_import (a structural decode that
// also leaves the key undecoded), on the same bytes, and prints the time per certificate and the
// ratios. Arguments: certificates in the corpus (default 300, made with up to 8 keys), rounds
// (default 10) and certificates decoded per round (default 3000).
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "bench/x509/x509_corpus.h"
#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/x509/x509_signed.h"
#include "tests/support/codec_helpers.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

int DecodeWithCodec(const std::vector<Bytes>& batch) {
    int ok = 0;
    for (const Bytes& der : batch) {
        Certificate cert(-1, 0);
        ASN_CONTEXT ctx;
        ctx.Rewind();
        ctx.AttachInput(der.data(), int32_t(der.size()));
        EXCEPTION_HANDLE failure;
        if (RunCodec([&] { cert.Decode(ctx, int32_t(der.size())); }, failure)) ++ok;
    }
    return ok;
}

int DecodeWithOpenssl(const std::vector<Bytes>& batch) {
    int ok = 0;
    for (const Bytes& der : batch) {
        const unsigned char* p = der.data();
        X509* x = d2i_X509(nullptr, &p, long(der.size()));
        if (x) ++ok;
        X509_free(x);
    }
    return ok;
}

int DecodeWithGnutls(const std::vector<Bytes>& batch) {
    int ok = 0;
    for (const Bytes& der : batch) {
        gnutls_x509_crt_t crt;
        if (gnutls_x509_crt_init(&crt) < 0) continue;
        gnutls_datum_t data = {const_cast<unsigned char*>(der.data()), unsigned(der.size())};
        if (gnutls_x509_crt_import(crt, &data, GNUTLS_X509_FMT_DER) >= 0) ++ok;
        gnutls_x509_crt_deinit(crt);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 300;
    if (count < 1) count = 300;
    // Rounds and the batch decoded per round: 10 rounds of at least 3000 certificates unless told.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const size_t batchSize = argc > 3 ? size_t(std::max(1, std::atoi(argv[3]))) : 3000;
    auto t0 = Clock::now();
    std::vector<Bytes> corpus = MakeCertificateCorpus(count, std::min(count, 8));
    if (corpus.empty()) {
        std::fprintf(stderr, "could not make the certificate corpus\n");
        return 1;
    }
    size_t octets = 0;
    for (const Bytes& der : corpus) octets += der.size();
    std::printf("corpus: %zu certificates, RSA 2048, %zu octets on average (made in %.1f s)\n", corpus.size(),
                octets / corpus.size(), Seconds(t0));

    struct Decoder {
        const char* name;
        std::function<int(const std::vector<Bytes>&)> run;
        double best;
    } decoders[] = {
        {"codec Certificate decode", DecodeWithCodec, 1e9},
        {"OpenSSL d2i_X509", DecodeWithOpenssl, 1e9},
        {"GnuTLS gnutls_x509_crt_import", DecodeWithGnutls, 1e9},
    };
    std::vector<Bytes> batch;
    while (batch.size() < batchSize) batch.insert(batch.end(), corpus.begin(), corpus.end());
    for (int round = 0; round < rounds; ++round) {  // interleaved, best of each
        for (Decoder& d : decoders) {
            auto start = Clock::now();
            int decoded = d.run(batch);
            double t = Seconds(start);
            if (decoded != int(batch.size())) {
                std::fprintf(stderr, "%s decoded %d of %zu\n", d.name, decoded, batch.size());
                return 1;
            }
            if (t < d.best) d.best = t;
        }
    }
    for (const Decoder& d : decoders)
        std::printf("%-30s %7.2f us per certificate\n", d.name, d.best / double(batch.size()) * 1e6);
    std::printf("ratio OpenSSL / codec: %.2fx\n", decoders[1].best / decoders[0].best);
    std::printf("ratio GnuTLS / codec:  %.2fx\n", decoders[2].best / decoders[0].best);
    return 0;
}
