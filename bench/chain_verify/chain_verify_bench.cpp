// Verifies user1's chain (user1 <- ca1 <- r1 of tools/qlk_example/make_pki.sh) with the store and
// with OpenSSL in one run, interleaved, best of each, in three cases:
//   - r1 stored: each verification forms the list of user1 and ca1 from their DER and runs
//     Qlk_VerifyCertChain (two signatures, the revocation and issuer lookups, r1 read from the
//     store); OpenSSL: r1 in an X509_STORE, user1 and ca1 parsed, X509_verify_cert (the chain
//     check of openssl verify);
//   - ca1 stored too: the list of user1 alone, whose walk reaches the stored ca1 and checks the
//     stored chain above it; OpenSSL: r1 and ca1 in the X509_STORE;
//   - a store with revoked rows: ca2 and user2 stored and ca1's list imported (it revokes them),
//     user1 and ca1 as in the first case; OpenSSL: the list in the X509_STORE and checked
//     (X509_V_FLAG_CRL_CHECK);
//   - and the openssl verify command on the first case's files, a process per verification.
// Prints the time per verification and the ratios. Arguments: the work folder (default
// "chain_verify_bench_work"), verifications per round (default 200; a tenth as many commands) and
// rounds (default 5).
#include <openssl/x509.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "keystore/crypto32/crypto32.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "bench/store_bench_db.h"

namespace {

using Clock = std::chrono::steady_clock;
using store_bench::Bytes;
using store_bench::ReadFile;
using store_bench::Stream;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

X509* Parse(const Bytes& der) {
    const unsigned char* p = der.data();
    return d2i_X509(nullptr, &p, long(der.size()));
}

}  // namespace

// One case: a store and an OpenSSL store holding the same, and the chain each verifies.
struct Case {
    const char* name;
    std::string db;
    DB_CONN* conn = nullptr;
    Bytes chain;  // the store's list
    X509_STORE* trusted = nullptr;
    std::vector<const Bytes*> untrusted;  // OpenSSL's, beside user1
    double bestStore = 1e9, bestOpenssl = 1e9;
};

// conn's store gets the certificate lists in order (each verified and stored with its chain; the
// first, a root, by the root import), then the revocation list when one is given.
bool Fill(CRYPTO_CONTEXT* ctx, DB_CONN* conn, const std::vector<std::vector<const Bytes*>>& lists, const Bytes* crl) {
    for (size_t i = 0; i < lists.size(); ++i) {
        Bytes stream = Stream(lists[i]);
        CERT_LIST_ELEMENT* list = nullptr;
        bool ok = Qlk_FormCertListFromCertificatesEncoding(ctx, stream.data(), int(stream.size()), &list) == 0 &&
                  (i == 0 ? Qlk_VerifyAndAddRootCertificate(ctx, list, conn)
                          : Qlk_VerifyAndAddCertChain(ctx, nullptr, list, list, 1, 0, conn)) == 0;
        Qlk_FreeCertList(list);
        if (!ok) return false;
    }
    return !crl || Qlk_VerifyAndAddCRL(ctx, crl->data(), int(crl->size()), 1, conn) == 0;
}

int main(int argc, char** argv) {
    const std::string work = argc > 1 ? argv[1] : "chain_verify_bench_work";
    const int perRound = argc > 2 ? std::atoi(argv[2]) : 200;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    if (perRound < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: chain_verify_bench [folder [verifications [rounds]]]\n");
        return 2;
    }
    const int commandRuns = std::max(1, perRound / 10);
    mkdir(work.c_str(), 0755);
    const std::string pki = work + "/pki";
    if (!Run(std::string("bash ") + VELMORA_MAKE_PKI + " " + pki)) {
        std::fprintf(stderr, "cannot make the PKI in %s (needs openssl)\n", work.c_str());
        return 1;
    }
    auto file = [&](const char* name) { return ReadFile(pki + "/" + name + ".der"); };
    const Bytes r1 = file("r1"), ca1 = file("ca1"), user1 = file("user1"), ca2 = file("ca2"), user2 = file("user2"),
                crl = file("crl_ca1");
    CRYPTO_CONTEXT* ctx = nullptr;
    CRYPTO_CreateContext(&ctx);
    X509* rootCert = Parse(r1);
    X509* caCert = Parse(ca1);
    const unsigned char* crlBytes = crl.data();
    X509_CRL* crlList = d2i_X509_CRL(nullptr, &crlBytes, long(crl.size()));

    Case cases[3];
    cases[0].name = "r1 stored";
    cases[1].name = "ca1 stored, walk to it";
    cases[2].name = "revoked rows, list checked";
    const std::vector<std::vector<std::vector<const Bytes*>>> stored = {
        {{&r1}}, {{&r1}, {&ca1}}, {{&r1}, {&ca1}, {&ca2, &ca1}, {&user2, &ca1}}};
    for (int c = 0; c < 3; ++c) {
        Case& k = cases[c];
        k.db = work + "/store" + std::to_string(c) + ".db";
        std::remove(k.db.c_str());
        if (!Run("sqlite3 " + k.db + " < " + QUARLOCK_SQL_DIR + "/quarlock_tables.sql") ||
            !ORBDEX_Connect(("DRIVER=SQLite3;Database=" + k.db).c_str(), &k.conn) ||
            !Fill(ctx, k.conn, stored[size_t(c)], c == 2 ? &crl : nullptr)) {
            std::fprintf(stderr, "cannot make the store of case %s in %s (needs sqlite3)\n", k.name, work.c_str());
            return 1;
        }
        k.chain = c == 1 ? Stream({&user1}) : Stream({&user1, &ca1});
        k.trusted = X509_STORE_new();
        X509_STORE_add_cert(k.trusted, rootCert);
        if (c == 1) X509_STORE_add_cert(k.trusted, caCert);
        if (c != 1) k.untrusted.push_back(&ca1);
        if (c == 2) {
            X509_STORE_add_crl(k.trusted, crlList);
            X509_STORE_set_flags(k.trusted, X509_V_FLAG_CRL_CHECK);
        }
    }

    auto store = [&](Case& k) -> bool {
        CERT_LIST_ELEMENT* list = nullptr;
        bool ok = Qlk_FormCertListFromCertificatesEncoding(ctx, k.chain.data(), int(k.chain.size()), &list) == 0 &&
                  Qlk_VerifyCertChain(ctx, list, list, 0, k.conn) == 0;
        Qlk_FreeCertList(list);
        return ok;
    };
    auto openssl = [&](Case& k) -> bool {
        X509* leaf = Parse(user1);
        STACK_OF(X509)* untrusted = sk_X509_new_null();
        for (const Bytes* u : k.untrusted) sk_X509_push(untrusted, Parse(*u));
        X509_STORE_CTX* verify = X509_STORE_CTX_new();
        bool ok = X509_STORE_CTX_init(verify, k.trusted, leaf, untrusted) == 1 && X509_verify_cert(verify) == 1;
        X509_STORE_CTX_free(verify);
        sk_X509_pop_free(untrusted, X509_free);
        X509_free(leaf);
        return ok;
    };
    const std::string command = "openssl verify -CAfile " + pki + "/r1.pem -untrusted " + pki + "/ca1.pem " + pki +
                                "/user1.pem";
    for (Case& k : cases)
        if (!store(k) || !openssl(k)) {
            std::fprintf(stderr, "a verifier refuses the chain in case %s\n", k.name);
            return 1;
        }
    if (!Run(command)) {
        std::fprintf(stderr, "the openssl command refuses the chain\n");
        return 1;
    }
    double bestCommand = 1e9;
    for (int round = 0; round < rounds; ++round) {
        for (Case& k : cases) {
            auto start = Clock::now();
            for (int i = 0; i < perRound; ++i) store(k);
            k.bestStore = std::min(k.bestStore, Seconds(start) / perRound);
            start = Clock::now();
            for (int i = 0; i < perRound; ++i) openssl(k);
            k.bestOpenssl = std::min(k.bestOpenssl, Seconds(start) / perRound);
        }
        auto start = Clock::now();
        for (int i = 0; i < commandRuns; ++i) Run(command);
        bestCommand = std::min(bestCommand, Seconds(start) / commandRuns);
    }
    std::printf("chain of 3: user1 <- ca1 <- r1 (RSA 1024, 1024, 2048; SHA-1), us per verification\n");
    std::printf("  %-30s %10s %10s %8s\n", "case", "store", "OpenSSL", "ratio");
    for (const Case& k : cases)
        std::printf("  %-30s %10.1f %10.1f %7.2fx\n", k.name, k.bestStore * 1e6, k.bestOpenssl * 1e6,
                    k.bestStore / k.bestOpenssl);
    std::printf("openssl verify command (a process each): %.1f us; ratio store (r1 stored) / command: %.2fx\n",
                bestCommand * 1e6, cases[0].bestStore / bestCommand);

    for (Case& k : cases) {
        X509_STORE_free(k.trusted);
        ORBDEX_Disconnect(k.conn);
    }
    X509_CRL_free(crlList);
    X509_free(caCert);
    X509_free(rootCert);
    CRYPTO_FreeContext(ctx);
    return 0;
}
