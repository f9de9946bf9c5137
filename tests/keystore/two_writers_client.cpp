// One of two programs writing one store at once: each round imports one of ca1's two lists
// (markKeys 1), adds and requests a key of an owner of its own, imports a chain and counts the
// lists, timing every call. Exits 0 when every call gave its result within the bound.
//
//   two_writers_client <pki folder> <connection string> <schema or -> <tag> <rounds> <bound ms>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "keystore/crypto32/crypto32.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/quarlock.h"
#include "tests/keystore/hand_certificates.h"

namespace {

// Reads the whole file as bytes; a missing or unreadable file gives an empty result, which main
// reports as a PKI it cannot read.
Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Joins the certificates into one encoding with hand_certificates::Stream and forms a list from
// it; any nonzero code gives null. The caller owns the list and frees it with Qlk_FreeCertList.
CERT_LIST_ELEMENT* Form(CRYPTO_CONTEXT* ctx, const std::vector<Bytes>& certs) {
    Bytes stream = hand_certificates::Stream(certs);
    CERT_LIST_ELEMENT* list = nullptr;
    if (Qlk_FormCertListFromCertificatesEncoding(ctx, stream.data(), int(stream.size()), &list) != 0) return nullptr;
    return list;
}

// Totals for all timed calls of one program: slowestMs is the longest call seen, and failures
// counts calls that gave the wrong code, took longer than boundMs, or both.
struct Calls {
    const char* tag;
    double boundMs;
    double slowestMs = 0;
    int failures = 0;

    template <typename Call>
    void Run(const char* what, int round, int expected, Call&& call) {
        auto start = std::chrono::steady_clock::now();
        int rc = call();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > slowestMs) slowestMs = ms;
        // A call that gives the expected code but is slower than the bound still fails, so a write
        // stuck behind the other program's lock shows up even when it finally succeeds; the report
        // is flushed at once so it is written out even if the process is later killed.
        if (rc != expected || ms > boundMs) {
            std::printf("%s round %d: %s gave %d in %.1f ms\n", tag, round, what, rc, ms);
            std::fflush(stdout);
            ++failures;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: two_writers_client <pki> <connection> <schema|-> <tag> <rounds> <bound ms>\n");
        return 2;
    }
    const std::string pki = argv[1];
    const std::string schema = argv[3];
    // atof and atoi give 0 for text that is not a number: 0 rounds runs no call, and a bound of 0
    // fails every call that takes measurable time.
    Calls calls{argv[4], std::atof(argv[6])};
    const int rounds = std::atoi(argv[5]);

    DB_CONN* conn = nullptr;
    if (!ORBDEX_Connect(argv[2], &conn)) {
        char why[1024] = "";
        ORBDEX_GetLastError(nullptr, why, sizeof why);
        std::fprintf(stderr, "%s: no connection: %s\n", calls.tag, why);
        return 3;
    }
    // A schema of "-" leaves the connection's own schema in place.
    if (schema != "-" && !ORBDEX_SetSchema(conn, schema.c_str())) return 3;
    CRYPTO_CONTEXT* ctx = nullptr;
    if (CRYPTO_CreateContext(&ctx) != CRYPTO_OK) return 3;

    // Even rounds import crl_ca1 and odd rounds crl_ca1_long, so each program alternates between
    // ca1's two lists.
    const Bytes lists[2] = {ReadFile(pki + "/crl_ca1.der"), ReadFile(pki + "/crl_ca1_long.der")};
    CERT_LIST_ELEMENT* chain = Form(ctx, {ReadFile(pki + "/userp0.der"), ReadFile(pki + "/cap0.der")});
    if (lists[0].empty() || lists[1].empty() || !chain) {
        std::fprintf(stderr, "%s: cannot read the PKI in %s\n", calls.tag, pki.c_str());
        return 3;
    }
    for (int round = 0; round < rounds; ++round) {
        const Bytes& list = lists[round % 2];
        calls.Run("Qlk_VerifyAndAddCRL", round, 0, [&] {
            return Qlk_VerifyAndAddCRL(ctx, list.data(), int(list.size()), 1, conn);
        });
        // Owners differ by program and round, for example "B_3" for tag B in round 3, so the two
        // programs never write the same owner.
        const std::string owner = std::string(calls.tag) + "_" + std::to_string(round);
        unsigned char key[20];
        // Key bytes are round * 31 + i + the tag's first character, wrapped to 8 bits: tag "A"
        // (65) in round 1 gives 96, 97, ... 115.
        for (int i = 0; i < 20; ++i) key[i] = static_cast<unsigned char>(round * 31 + i + calls.tag[0]);
        calls.Run("Qlk_AddQlkrecMapForGenKey", round, 0,
                  [&] { return Qlk_AddQlkrecMapForGenKey(owner.c_str(), KEY_USE_DIG_SIG, key, "sign", conn); });
        calls.Run("Qlk_UpdateKCertForGenCertReq", round, 0, [&] {
            return Qlk_UpdateKCertForGenCertReq(owner.c_str(), key, "20200101000000", "20400101000000", conn);
        });
        calls.Run("Qlk_VerifyAndAddCertChain", round, 0,
                  [&] { return Qlk_VerifyAndAddCertChain(ctx, nullptr, chain, chain, 1, 0, conn); });
        int count = 0;
        calls.Run("Qlk_GetCrlCount", round, 0, [&] { return Qlk_GetCrlCount(&count, conn); });
    }
    std::printf("%s: %d rounds, slowest call %.1f ms, %d failed\n", calls.tag, rounds, calls.slowestMs, calls.failures);
    Qlk_FreeCertList(chain);
    CRYPTO_FreeContext(ctx);
    ORBDEX_Disconnect(conn);
    // Exit codes: 0 when all calls passed, 1 when any failed, 2 for wrong arguments and 3 when the
    // connection, schema, context or PKI could not be set up.
    return calls.failures == 0 ? 0 : 1;
}
