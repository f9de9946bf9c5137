// Verifies a chain of three (user1 <- ca1 <- r1 of tools/qlk_example/make_pki.sh) with the store
// and with OpenSSL in one run, interleaved, best of each:
//   - the store: r1 stored in a SQLite store; each verification forms the list of user1 and ca1
//     from their DER and runs Qlk_VerifyCertChain (two signatures, the revocation and issuer
//     lookups, r1 read from the store);
//   - OpenSSL: r1 in an X509_STORE; each verification parses user1 and ca1 and runs
//     X509_verify_cert, the chain check of openssl verify;
//   - the openssl verify command on the same files, a process per verification.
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
    const std::string db = work + "/store.db";
    std::remove(db.c_str());
    if (!Run(std::string("bash ") + VELMORA_MAKE_PKI + " " + pki) ||
        !Run("sqlite3 " + db + " < " + QUARLOCK_SQL_DIR + "/quarlock_tables.sql")) {
        std::fprintf(stderr, "cannot make the PKI or the store in %s (needs openssl and sqlite3)\n", work.c_str());
        return 1;
    }
    Bytes r1 = ReadFile(pki + "/r1.der"), ca1 = ReadFile(pki + "/ca1.der"), user1 = ReadFile(pki + "/user1.der");
    DB_CONN* conn = nullptr;
    CRYPTO_CONTEXT* ctx = nullptr;
    CRYPTO_CreateContext(&ctx);
    if (!ORBDEX_Connect(("DRIVER=SQLite3;Database=" + db).c_str(), &conn)) {
        std::fprintf(stderr, "no store in %s\n", db.c_str());
        return 1;
    }
    Bytes rootStream = Stream({&r1});
    CERT_LIST_ELEMENT* root = nullptr;
    if (Qlk_FormCertListFromCertificatesEncoding(ctx, rootStream.data(), int(rootStream.size()), &root) != 0 ||
        Qlk_VerifyAndAddRootCertificate(ctx, root, conn) != 0) {
        std::fprintf(stderr, "the store does not take r1\n");
        return 1;
    }
    Qlk_FreeCertList(root);
    const Bytes chain = Stream({&user1, &ca1});

    X509_STORE* trusted = X509_STORE_new();
    X509* rootCert = Parse(r1);
    X509_STORE_add_cert(trusted, rootCert);

    auto store = [&]() -> bool {
        CERT_LIST_ELEMENT* list = nullptr;
        bool ok = Qlk_FormCertListFromCertificatesEncoding(ctx, chain.data(), int(chain.size()), &list) == 0 &&
                  Qlk_VerifyCertChain(ctx, list, list, 0, conn) == 0;
        Qlk_FreeCertList(list);
        return ok;
    };
    auto openssl = [&]() -> bool {
        X509* leaf = Parse(user1);
        X509* middle = Parse(ca1);
        STACK_OF(X509)* untrusted = sk_X509_new_null();
        sk_X509_push(untrusted, middle);
        X509_STORE_CTX* verify = X509_STORE_CTX_new();
        bool ok = X509_STORE_CTX_init(verify, trusted, leaf, untrusted) == 1 && X509_verify_cert(verify) == 1;
        X509_STORE_CTX_free(verify);
        sk_X509_free(untrusted);
        X509_free(middle);
        X509_free(leaf);
        return ok;
    };
    const std::string command = "openssl verify -CAfile " + pki + "/r1.pem -untrusted " + pki + "/ca1.pem " + pki +
                                "/user1.pem";
    if (!store() || !openssl() || !Run(command)) {
        std::fprintf(stderr, "a verifier refuses the chain\n");
        return 1;
    }
    double bestStore = 1e9, bestOpenssl = 1e9, bestCommand = 1e9;
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < perRound; ++i) store();
        bestStore = std::min(bestStore, Seconds(start) / perRound);
        start = Clock::now();
        for (int i = 0; i < perRound; ++i) openssl();
        bestOpenssl = std::min(bestOpenssl, Seconds(start) / perRound);
        start = Clock::now();
        for (int i = 0; i < commandRuns; ++i) Run(command);
        bestCommand = std::min(bestCommand, Seconds(start) / commandRuns);
    }
    std::printf("chain of 3: user1 <- ca1 <- r1 (RSA 1024, 1024, 2048; SHA-1)\n");
    std::printf("%-46s %9.1f us per verification\n", "store Qlk_VerifyCertChain, r1 in SQLite", bestStore * 1e6);
    std::printf("%-46s %9.1f us per verification\n", "OpenSSL X509_verify_cert, r1 in memory", bestOpenssl * 1e6);
    std::printf("%-46s %9.1f us per verification\n", "openssl verify command (a process each)", bestCommand * 1e6);
    std::printf("ratio store / OpenSSL X509_verify_cert: %.2fx\n", bestStore / bestOpenssl);
    std::printf("ratio store / openssl verify command:   %.2fx\n", bestStore / bestCommand);

    X509_free(rootCert);
    X509_STORE_free(trusted);
    ORBDEX_Disconnect(conn);
    CRYPTO_FreeContext(ctx);
    return 0;
}
