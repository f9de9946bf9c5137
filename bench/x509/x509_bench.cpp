// Decodes a batch of certificates with the codec (a fresh Certificate tree each, the to-be-signed
// part decoded too) and with OpenSSL's d2i_X509 on the same bytes, and prints the time per
// certificate and the ratio.
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "keystore/x509/x509_signed.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Decodes every certificate of the batch once; returns how many decoded.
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

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : VELMORA_X509_SAMPLES;
    std::vector<Bytes> samples;
    for (const char* name : {"root.der", "user.der"}) {
        Bytes der = ReadFile(folder + "/" + name);
        if (der.empty()) {
            std::fprintf(stderr, "missing %s/%s\n", folder.c_str(), name);
            return 1;
        }
        samples.push_back(der);
    }
    std::vector<Bytes> batch;
    for (int i = 0; i < 2000; ++i) batch.push_back(samples[size_t(i) % samples.size()]);

    const int rounds = 10;
    double codec = 1e9, openssl = 1e9;
    for (int round = 0; round < rounds; ++round) {  // interleaved, best of each
        auto t0 = Clock::now();
        int a = DecodeWithCodec(batch);
        double tc = Seconds(t0);
        t0 = Clock::now();
        int b = DecodeWithOpenssl(batch);
        double to = Seconds(t0);
        if (a != int(batch.size()) || b != int(batch.size())) {
            std::fprintf(stderr, "decode failed: codec %d, openssl %d of %zu\n", a, b, batch.size());
            return 1;
        }
        codec = tc < codec ? tc : codec;
        openssl = to < openssl ? to : openssl;
    }
    double perCodec = codec / double(batch.size()) * 1e6;
    double perOpenssl = openssl / double(batch.size()) * 1e6;
    std::printf("certificates per batch: %zu (%zu and %zu octets)\n", batch.size(), samples[0].size(), samples[1].size());
    std::printf("codec Certificate decode: %.2f us per certificate\n", perCodec);
    std::printf("OpenSSL d2i_X509:         %.2f us per certificate\n", perOpenssl);
    std::printf("ratio (OpenSSL / codec):  %.2fx\n", perOpenssl / perCodec);
    return 0;
}
