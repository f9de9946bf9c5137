// A large store against a small one, side by side in one run. Both hold r1 and ca1 of
// tools/qlk_example/make_pki.sh; the large one also n ordinary certificates of ca1 (argument 2,
// default 100 000; rows written by SQL, each a distinct subject and serial) and a list of m
// entries of another issuer (argument 3, default 100 000). On each, best of the rounds (argument
// 4, default 3):
//   - the list import of crl_ca1 (Qlk_VerifyAndAddCRL; its rows removed again before each round),
//   - a chain walk of [user1, ca1] to the stored ca1 and r1 (Qlk_VerifyCertChain),
//   - the valid-CA count (Qlk_GetCACertCount).
// Then a CA with its own long list against the small store: ca1 with c certificates stored
// (argument 5, default 100 000; the first k of them marked revoked, argument 6, default 100 000
// when c allows), a list of ca1 of e entries of serials none of them has (argument 7, default
// 100 000), and t stored twins of ca1's issuer name and serial (argument 8, default 0: CAs of
// rx's fakeR1 bearing ca1's name, one key for all); on each, best of the rounds:
//   - a chain walk of [user2, ca1] (user2 not stored),
//   - a chain import of [user2, ca1] (Qlk_VerifyAndAddCertChain; user2 removed again after),
//   - the valid-CA count, and the list import of crl_ca1 as above.
// Prints the times and the ratio large / small of each, for SQLite and, when a PostgreSQL server
// is named (QUARLOCK_TEST_POSTGRESQL, else build/services.env of scripts/services.sh), for it.
// Argument 1 is the work folder (default "store_scale_bench_work").
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "keystore/crypto32/crypto32.h"
#include "keystore/db_layer.h"
#include "keystore/db_store_indexes.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "odbc_headers.h"
#include "bench/store_bench_db.h"

namespace {

using Clock = std::chrono::steady_clock;
using store_bench::Bytes;
using store_bench::FreshStore;
using store_bench::ReadFile;
using store_bench::Stream;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

using store_bench::CreateTables;
using store_bench::Exec;
using store_bench::PostgresConnection;

// n ordinary certificate rows issued by ca1 (each with its own subject, serial and thumb, the
// bytes of user1 as their encoding) and m entries of a list of another issuer, written by SQL in
// one transaction.
bool Fill(DB_CONN* conn, int n, int m, const Bytes& encoding) {
    char issuer[QLK_HEX_THUMB_SIZE] = {};
    {
        DbStatement ca(conn, "store_scale_bench");
        if (ca.TextColumn(issuer, sizeof issuer) != DB_OK ||
            ca.ExecuteAndFetchOne("SELECT CERT_THUMB FROM MYCERT WHERE SUB_COMMON = 'ca1'", false) != DB_OK)
            return false;
    }
    DbTransaction transaction(conn, "store_scale_bench");
    if (!transaction.started()) return false;
    {
        DbStatement insert(conn, "store_scale_bench");
        char serial[32], thumb[48], common[48];
        int rc = insert.Prepare(
            "INSERT INTO MYCERT VALUES ('TW', 'Velmora', 'cas', 'ca1', ?, '1', '0', ?, ?, 'TW', 'Velmora', 'Users', ?, "
            "'20200101000000', '20491231000000', '0', NULL, '0000000000000000000000000000000000000000', ?, ?)");
        if (rc == DB_OK) rc = insert.TextBuffer(serial, sizeof serial);
        if (rc == DB_OK) rc = insert.TextBuffer(thumb, sizeof thumb);
        if (rc == DB_OK) rc = insert.Text(issuer);
        if (rc == DB_OK) rc = insert.TextBuffer(common, sizeof common);
        if (rc == DB_OK) rc = insert.Int(int32_t(encoding.size()));
        if (rc == DB_OK) rc = insert.Binary(encoding.data(), int32_t(encoding.size()));
        for (int i = 0; rc == DB_OK && i < n; ++i) {
            std::snprintf(serial, sizeof serial, "%d", 1000000 + i);
            std::snprintf(thumb, sizeof thumb, "F%039d", i);
            std::snprintf(common, sizeof common, "Bench User %d", i);
            rc = insert.Run();
        }
        if (rc != DB_OK) return false;
    }
    {
        DbStatement insert(conn, "store_scale_bench");
        char serial[32];
        int rc = insert.Prepare("INSERT INTO CRLENTRY (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, REV_DATE) "
                                "VALUES ('TW', 'Velmora', 'Other', 'Other CA', ?, '20250101000000')");
        if (rc == DB_OK) rc = insert.TextBuffer(serial, sizeof serial);
        for (int i = 0; rc == DB_OK && i < m; ++i) {
            std::snprintf(serial, sizeof serial, "%d", 5000000 + i);
            rc = insert.Run();
        }
        if (rc != DB_OK) return false;
    }
    return transaction.Commit() == DB_OK &&
           Exec(conn, "INSERT INTO CRL (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CRL_SEQ) VALUES "
                      "('TW', 'Velmora', 'Other', 'Other CA', '0000000001')");
}

struct Pki {
    Bytes r1, ca1, user1, crl, user2, rx, fakeR1, caZ;
};

// The shape of the second comparison: ca1's own certificates (the first marked of them marked
// revoked), the entries of ca1's list, and twins.
struct CaShape {
    int certificates, marked, entries, twins;
};

// The CA shape written by SQL as another program would (MYCERT rows without their keys filed),
// then the store used anew, as the next program to open it does (its first use files the keys).
bool FillCa(DB_CONN* conn, const CaShape& shape, const Bytes& encoding, const Bytes& twin) {
    char issuer[QLK_HEX_THUMB_SIZE] = {}, twinIssuer[QLK_HEX_THUMB_SIZE] = {};
    {
        DbStatement ca(conn, "store_scale_bench");
        if (ca.TextColumn(issuer, sizeof issuer) != DB_OK ||
            ca.ExecuteAndFetchOne("SELECT M.CERT_THUMB FROM MYCERT M CROSS JOIN MYCERT R WHERE M.SUB_COMMON = 'ca1' AND "
                                  "R.CERT_THUMB = M.ISS_CERT_THUMB AND R.ISS_CERT_THUMB = "
                                  "'0000000000000000000000000000000000000000'",
                                  false) != DB_OK)
            return false;
        DbStatement fake(conn, "store_scale_bench");
        if (shape.twins > 0 &&
            (fake.TextColumn(twinIssuer, sizeof twinIssuer) != DB_OK ||
             fake.ExecuteAndFetchOne("SELECT ISS_CERT_THUMB FROM MYCERT WHERE SUB_COMMON = 'ca1' AND CERT_THUMB <> '" +
                                         std::string(issuer) + "'",
                                     false) != DB_OK))
            return false;
    }
    DbTransaction transaction(conn, "store_scale_bench");
    if (!transaction.started()) return false;
    // n rows of der: ca1's users (each its own serial and subject), or twins (r1's name and
    // serial 17 as issuer, ca1's name as subject, a CA); thumbs that sort before every real one.
    auto rows = [&](int n, const Bytes& der, const char* issuerThumb, int marked, bool twins) {
        DbStatement insert(conn, "store_scale_bench");
        char serial[32], thumb[48], common[48], revoked[2];
        int rc = insert.Prepare("INSERT INTO MYCERT VALUES ('TW', 'Velmora', ?, ?, ?, '1', ?, ?, ?, 'TW', 'Velmora', ?, ?, "
                                "'20200101000000', '20491231000000', ?, NULL, "
                                "'0000000000000000000000000000000000000000', ?, ?)");
        if (rc == DB_OK) rc = insert.Text(twins ? "Roots" : "cas");
        if (rc == DB_OK) rc = insert.Text(twins ? "r1" : "ca1");
        if (rc == DB_OK) rc = insert.TextBuffer(serial, sizeof serial);
        if (rc == DB_OK) rc = insert.Text(twins ? "1" : "0");
        if (rc == DB_OK) rc = insert.TextBuffer(thumb, sizeof thumb);
        if (rc == DB_OK) rc = insert.Text(issuerThumb);
        if (rc == DB_OK) rc = insert.Text(twins ? "cas" : "Users");
        if (rc == DB_OK) rc = insert.TextBuffer(common, sizeof common);
        if (rc == DB_OK) rc = insert.TextBuffer(revoked, sizeof revoked);
        if (rc == DB_OK) rc = insert.Int(int32_t(der.size()));
        if (rc == DB_OK) rc = insert.Binary(der.data(), int32_t(der.size()));
        for (int i = 0; rc == DB_OK && i < n; ++i) {
            std::snprintf(serial, sizeof serial, "%d", twins ? 17 : 3000000 + i);
            std::snprintf(thumb, sizeof thumb, "%c%039d", twins ? '0' : 'E', i);
            if (twins)
                std::snprintf(common, sizeof common, "ca1");
            else
                std::snprintf(common, sizeof common, "Bench CA User %d", i);
            std::snprintf(revoked, sizeof revoked, "%c", i < marked ? '1' : '0');
            rc = insert.Run();
        }
        return rc == DB_OK;
    };
    if (!rows(shape.certificates, encoding, issuer, shape.marked, false) ||
        !rows(shape.twins, twin, twinIssuer, 0, true))
        return false;
    {
        DbStatement insert(conn, "store_scale_bench");
        char serial[32];
        int rc = insert.Prepare("INSERT INTO CRLENTRY (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, REV_DATE) "
                                "VALUES ('TW', 'Velmora', 'cas', 'ca1', ?, '20250101000000')");
        if (rc == DB_OK) rc = insert.TextBuffer(serial, sizeof serial);
        for (int i = 0; rc == DB_OK && i < shape.entries; ++i) {
            std::snprintf(serial, sizeof serial, "%d", 8000000 + i);
            rc = insert.Run();
        }
        if (rc != DB_OK) return false;
    }
    if (transaction.Commit() != DB_OK) return false;
    DbForgetStoreIndexChecks();
    DbEnsureStoreIndexes(conn);
    return true;
}

// Stores the chain of certificates (the first a root with trust, else as a chain import).
bool StoreChain(CRYPTO_CONTEXT* ctx, const std::vector<const Bytes*>& certs, bool root, DB_CONN* conn) {
    Bytes stream = Stream(certs);
    CERT_LIST_ELEMENT* list = nullptr;
    bool ok = Qlk_FormCertListFromCertificatesEncoding(ctx, stream.data(), int(stream.size()), &list) == 0 &&
              (root ? Qlk_VerifyAndAddRootCertificate(ctx, list, conn) : Qlk_VerifyAndAddCertChain(ctx, nullptr, list, list, 1, 0, conn)) == 0;
    Qlk_FreeCertList(list);
    return ok;
}

// One store holding r1 and ca1 and, when n or m, the filling; with a CA shape, that instead.
bool Prepare(const FreshStore& store, CRYPTO_CONTEXT* ctx, const Pki& pki, int n, int m, const CaShape* shape = nullptr) {
    DB_CONN* conn = store.conn();
    if (!conn) return false;
    bool ok = StoreChain(ctx, {&pki.r1}, true, conn) && StoreChain(ctx, {&pki.ca1}, false, conn);
    if (ok && shape && shape->twins > 0)
        ok = StoreChain(ctx, {&pki.rx}, true, conn) && StoreChain(ctx, {&pki.caZ, &pki.fakeR1}, false, conn);
    if (ok && shape) ok = FillCa(conn, *shape, pki.user2, pki.caZ);
    if (ok && (n > 0 || m > 0)) ok = Fill(conn, n, m, pki.user1);
    if (ok && store.postgres()) ok = Exec(conn, "ANALYZE");
    return ok;
}

struct Times {
    double import = 1e18, walk = 1e18, count = 1e18, store = 1e18;
};

// One round of the operations on conn (with storing, the chain import too, its certificate
// removed again after); false when one of them does not give its result. The entries of a CA
// shape's list carry a revocation date of their own and stay.
bool Round(CRYPTO_CONTEXT* ctx, const Pki& pki, DB_CONN* conn, Times& best, bool storing) {
    if (!Exec(conn, "DELETE FROM CRLENTRY WHERE ISS_COMMON = 'ca1' AND REV_DATE <> '20250101000000'") ||
        !Exec(conn, "DELETE FROM CRL WHERE ISS_COMMON = 'ca1'"))
        return false;
    auto start = Clock::now();
    if (Qlk_VerifyAndAddCRL(ctx, pki.crl.data(), int(pki.crl.size()), 1, conn) != 0) return false;
    best.import = std::min(best.import, Ms(start));

    Bytes chain = Stream({&pki.user1, &pki.ca1});
    start = Clock::now();
    CERT_LIST_ELEMENT* list = nullptr;
    bool ok = Qlk_FormCertListFromCertificatesEncoding(ctx, chain.data(), int(chain.size()), &list) == 0 &&
              Qlk_VerifyCertChain(ctx, list, list, 0, conn) == 0;
    Qlk_FreeCertList(list);
    if (!ok) return false;
    best.walk = std::min(best.walk, Ms(start));
    if (storing) {
        start = Clock::now();
        if (!StoreChain(ctx, {&pki.user1, &pki.ca1}, false, conn)) return false;
        best.store = std::min(best.store, Ms(start));
        if (!Exec(conn, "DELETE FROM MYCERT WHERE SUB_COMMON = 'user1'")) return false;
    }

    char now[16];
    std::time_t t = std::time(nullptr);
    std::strftime(now, sizeof now, "%Y%m%d%H%M%S", std::gmtime(&t));
    int cas = 0;
    start = Clock::now();
    if (Qlk_GetCACertCount(now, &cas, conn) != 0 || cas < 2) return false;
    best.count = std::min(best.count, Ms(start));
    return true;
}

// With a CA shape, that against the small store; else n certificates of ca1 and m entries of
// another issuer.
bool Compare(const char* backend, CRYPTO_CONTEXT* ctx, const Pki& pki, const std::string& folder,
             const std::string& postgres, int n, int m, int rounds, const CaShape* shape = nullptr) {
    FreshStore small(folder, postgres, "small"), large(folder, postgres, shape ? "ca" : "large");
    auto fillStart = Clock::now();
    if (!Prepare(small, ctx, pki, 0, 0) || !Prepare(large, ctx, pki, shape ? 0 : n, shape ? 0 : m, shape)) {
        std::fprintf(stderr, "%s: cannot prepare the stores\n", backend);
        return false;
    }
    const double fillMs = Ms(fillStart);
    Times smallBest, largeBest;
    for (int r = 0; r < rounds; ++r)
        if (!Round(ctx, pki, small.conn(), smallBest, shape) || !Round(ctx, pki, large.conn(), largeBest, shape)) {
            std::fprintf(stderr, "%s: an operation failed\n", backend);
            return false;
        }
    if (shape)
        std::printf("%s: small store (r1, ca1) against ca1 with %d certificates (%d marked revoked), a list of %d entries "
                    "and %d twins (filled in %.0f ms)\n",
                    backend, shape->certificates, shape->marked, shape->entries, shape->twins, fillMs);
    else
        std::printf("%s: small store (r1, ca1) against %d more certificates and a list of %d entries (filled in %.0f ms)\n",
                    backend, n, m, fillMs);
    std::printf("  %-34s %10s %10s %8s\n", "operation (best of rounds)", "small ms", "large ms", "ratio");
    auto line = [](const char* what, double a, double b) {
        std::printf("  %-34s %10.2f %10.2f %7.2fx\n", what, a, b, b / a);
    };
    line("list import crl_ca1", smallBest.import, largeBest.import);
    line("chain walk user1 <- ca1 (stored)", smallBest.walk, largeBest.walk);
    line("valid-CA count", smallBest.count, largeBest.count);
    if (shape) line("chain import user1 <- ca1", smallBest.store, largeBest.store);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string work = argc > 1 ? argv[1] : "store_scale_bench_work";
    const int n = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int m = argc > 3 ? std::atoi(argv[3]) : 100000;
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
    CaShape shape{argc > 5 ? std::atoi(argv[5]) : 100000, 0, argc > 7 ? std::atoi(argv[7]) : 100000,
                  argc > 8 ? std::atoi(argv[8]) : 0};
    shape.marked = std::min(shape.certificates, argc > 6 ? std::atoi(argv[6]) : 100000);
    if (n < 0 || m < 0 || rounds < 1 || shape.certificates < 0 || shape.marked < 0 || shape.entries < 0 ||
        shape.twins < 0) {
        std::fprintf(stderr, "usage: store_scale_bench [folder [certificates [entries [rounds [ca-certificates "
                             "[marked [ca-entries [twins]]]]]]]]\n");
        return 2;
    }
    mkdir(work.c_str(), 0755);
    const std::string pkiDir = work + "/pki";
    if (!Run(std::string("bash ") + VELMORA_MAKE_PKI + " " + pkiDir)) {
        std::fprintf(stderr, "cannot make the PKI in %s (needs openssl)\n", pkiDir.c_str());
        return 1;
    }
    auto der = [&](const char* name) { return ReadFile(pkiDir + "/" + name + ".der"); };
    Pki pki{der("r1"), der("ca1"), der("user1"), der("crl_ca1"), der("user2"), der("rx"), der("fakeR1"), der("caZ")};
    CRYPTO_CONTEXT* ctx = nullptr;
    CRYPTO_CreateContext(&ctx);
    bool ok = Compare("SQLite", ctx, pki, work, "", n, m, rounds);
    ok = Compare("SQLite", ctx, pki, work, "", n, m, rounds, &shape) && ok;
    const std::string postgres = PostgresConnection();
    if (postgres.empty()) {
        std::printf("PostgreSQL: not running (scripts/services.sh start), not measured\n");
    } else {
        ok = Compare("PostgreSQL", ctx, pki, work, postgres, n, m, rounds) && ok;
        ok = Compare("PostgreSQL", ctx, pki, work, postgres, n, m, rounds, &shape) && ok;
    }
    CRYPTO_FreeContext(ctx);
    return ok ? 0 : 1;
}
