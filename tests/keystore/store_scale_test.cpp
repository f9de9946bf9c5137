// What a walk, a list import and the CA count cost as a store grows: stored twins of an issuer's
// name and serial cost a lookup each, not a signature; many certificates of a CA, its long list
// and many rows marked revoked leave a walk and the CA count about what they cost in a small
// store.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "keystore/db_store_indexes.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "keystore/thumb_text.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/keystore/pki_store.h"
#include "tests/keystore/store_database.h"
#include "tests/support/test_files.h"

namespace {

class StoreScale : public PkiStore {
protected:
    void StoreTrusted(const std::vector<std::string>& names) {
        ASSERT_EQ(Qlk_VerifyAndAddRootCertificate(ctx_, List(names), conn()), 0) << names.front();
    }
    int Add(CERT_LIST_ELEMENT* list) { return Qlk_VerifyAndAddCertChain(ctx_, nullptr, list, list, 1, 0, conn()); }
    // r1 and rx trusted, ca1 under r1 and caZ (ca1's name and serial) under rx's fakeR1.
    void StoreCa1AndATwin() {
        StoreTrusted({"r1"});
        StoreTrusted({"rx"});
        ASSERT_EQ(Add(List({"caZ", "fakeR1"})), 0);
        ASSERT_EQ(Add(List({"ca1", "r1"})), 0);
    }
    // A first use of the store's connection again, outside any transaction (what the next program
    // to open the store does): it files the keys of rows written by SQL.
    void UseAnew() {
        DbForgetStoreIndexChecks();
        DbEnsureStoreIndexes(conn());
        if (GetParam().postgres) {
            ASSERT_TRUE(Exec("ANALYZE"));
        }
    }
    // The signatures checked while body runs, as the log at level 4 counts them.
    int SignaturesChecked(const std::function<void()>& body) {
        return LinesLogged(">> VerifyMessage >> CRYPTO_HashSha, Output is", body);
    }
    // The lookups of revoked rows by key made while body runs, as the log at level 4 counts them.
    int KeyLookupsMade(const std::function<void()>& body) {
        return LinesLogged("DbChainLookup >> Revoked rows of ", body);
    }
    // The least time in milliseconds of rounds runs of call.
    static double LeastMs(int rounds, const std::function<void()>& call) {
        double least = 1e18;
        for (int round = 0; round < rounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            call();
            least = std::min(least, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        return least;
    }
    // The candidate signers a list import read while body runs, as the log at level 4 counts them.
    int CandidatesRead(const std::function<void()>& body) {
        return LinesLogged("Qlk_VerifyAndAddCRL >> Candidate signer read, thumb ", body);
    }
    // The lines holding line that the log gains while body runs.
    int LinesLogged(const std::string& line, const std::function<void()>& body) {
        auto count = [&] {
            const std::string log = ReadTestText("store.log");
            int n = 0;
            for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
            return n;
        };
        const int before = count();
        body();
        return count() - before;
    }
    // n copies of the stored row of thumb under new thumbs (forty hexadecimal digits from prefix
    // and the copy's number) and serials (from serialBase on; none keeps the row's own serial),
    // the first marked of them marked revoked, written by SQL as another program would.
    void CopyRow(const std::string& thumb, int n, const std::string& prefix, long serialBase, int marked = 0) {
        const bool pg = GetParam().postgres;
        const std::string number = pg ? "lpad(CAST(N.I AS VARCHAR), " + std::to_string(40 - prefix.size()) + ", '0')"
                                      : "substr('0000000000000000000000000000000000000000' || N.I, -" +
                                            std::to_string(40 - prefix.size()) + ")";
        const std::string serial = serialBase < 0 ? "M.CERT_SER" : "CAST(N.I + " + std::to_string(serialBase) + " AS VARCHAR(20))";
        ASSERT_TRUE(Exec("INSERT INTO " + Table("MYCERT") +
                         " WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
                         std::to_string(n) + ") SELECT M.ISS_COUNTRY, M.ISS_ORG, M.ISS_OUNIT, M.ISS_COMMON, " + serial +
                         ", M.CERT_TYPE, M.IS_CA, '" + prefix + "' || " + number +
                         ", M.ISS_CERT_THUMB, M.SUB_COUNTRY, M.SUB_ORG, M.SUB_OUNIT, M.SUB_COMMON, M.NOT_BEFORE, "
                         "M.NOT_AFTER, CASE WHEN N.I <= " + std::to_string(marked) +
                         " THEN '1' ELSE '0' END, M.REVOKE_TIME, M.NEXT_KEY_HASH, M.ENCODE_CERT_LENGTH, M.ENCODE_CERT "
                         "FROM N CROSS JOIN " + Table("MYCERT") + " M WHERE M.CERT_THUMB = '" + thumb + "'"));
    }
    // n entries under ca1's name of serials no stored certificate has.
    void ListUnstoredSerials(int n) {
        ASSERT_TRUE(Exec("INSERT INTO " + Table("CRLENTRY") +
                         " (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, REV_DATE) WITH RECURSIVE N(I) AS "
                         "(SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " + std::to_string(n) +
                         ") SELECT ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CAST(N.I + 7000000 AS VARCHAR(20)), "
                         "'20250101000000' FROM N CROSS JOIN (SELECT DISTINCT SUB_COUNTRY AS ISS_COUNTRY, SUB_ORG AS "
                         "ISS_ORG, SUB_OUNIT AS ISS_OUNIT, SUB_COMMON AS ISS_COMMON FROM " + Table("MYCERT") +
                         " WHERE CERT_THUMB = '" + ThumbText(List({"ca1"})->CertThumb) + "') C"));
    }
};

// Stored twins of ca1's issuer name and serial (CAs of rx's fakeR1 bearing ca1's name, one key for
// all, sorting before ca1, written by SQL as another program would), one of them with a damaged
// stored length: ca1's list is still imported and a new certificate of ca1 still verified under
// ca1, each with a signature tried for one twin at most, whether ca1 is stored or offered.
TEST_P(StoreScale, StoredTwinsOfAnIssuersNameAndSerialCostALookupEach) {
    constexpr int kTwins = 40;
    ASSERT_NO_FATAL_FAILURE(StoreCa1AndATwin());
    UseAnew();
    CopyRow(ThumbText(List({"caZ"})->CertThumb), kTwins, "00", -1);
    ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET ENCODE_CERT_LENGTH = 2000000000 WHERE CERT_THUMB = '" +
                     std::string(39, '0') + "7'"));
    // The list import, a writer, files the keys of the rows others wrote first.
    int rc = -1;
    EXPECT_LE(SignaturesChecked([&] { rc = ImportList("crl_ca1"); }), 2);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("CERTKEY") + " WHERE KEY_HASH IS NULL"), "0");
    EXPECT_LE(SignaturesChecked([&] { rc = Qlk_VerifyCertChain(ctx_, List({"user1"}), nullptr, 0, conn()); }), 3);
    EXPECT_EQ(rc, 0) << "ca1 stored";
    EXPECT_LE(SignaturesChecked([&] { rc = Qlk_VerifyCertChain(ctx_, List({"user1"}), List({"ca1"}), 0, conn()); }), 2);
    EXPECT_EQ(rc, 0) << "ca1 offered";
    CERT_LIST_ELEMENT* forged = List({"forged"});
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, forged, nullptr, 0, conn()), QLK_E_CHAIN_VERIFY);
}

// Twice as many stored twins of ca1's name and serial (valid CAs of rx's fakeR1, all of one key,
// written and filed by another program): the CA count counts each and asks whether their key is
// revoked as often as before (an earlier version asked it for each twin, reading every row of the
// key each time), and ca1's list import reads as many stored certificates as before, with two
// signatures tried at most (an earlier version read, decoded and anchored every twin once it had
// found ca1).
TEST_P(StoreScale, TwiceTheTwinsOfOneKeyAskTheKeyRuleAndTheListImportAsMuch) {
    constexpr int kTwins = 300;
    ASSERT_NO_FATAL_FAILURE(StoreCa1AndATwin());
    const std::string caZ = ThumbText(List({"caZ"})->CertThumb);
    int base = 0, cas = 0;
    ASSERT_EQ(Qlk_GetCACertCount("20270101000000", &base, conn()), 0);
    auto listImport = [&] {
        ASSERT_TRUE(Exec("DELETE FROM " + Table("CRLENTRY")));
        ASSERT_TRUE(Exec("DELETE FROM " + Table("CRL")));
        EXPECT_EQ(ImportList("crl_ca1"), 0);
    };
    int lookups[2] = {}, reads[2] = {};
    for (int step = 0; step < 2; ++step) {
        CopyRow(caZ, kTwins, step ? "01" : "00", -1);
        UseAnew();
        lookups[step] = KeyLookupsMade([&] { EXPECT_EQ(Qlk_GetCACertCount("20270101000000", &cas, conn()), 0); });
        EXPECT_EQ(cas, base + kTwins * (step + 1));
        EXPECT_LE(SignaturesChecked([&] { reads[step] = CandidatesRead(listImport); }), 2);
    }
    EXPECT_GE(lookups[0], 1);
    EXPECT_EQ(lookups[1], lookups[0]) << kTwins << " twins, then twice as many";
    EXPECT_GE(reads[0], 1);
    EXPECT_EQ(reads[1], reads[0]) << kTwins << " twins, then twice as many";
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"user1"}), nullptr, 0, conn()), 0);
}

// A CA of many stored certificates, a long list of it and many rows marked revoked: a chain check
// through it and the CA count cost about what they cost before (bounded by wide margins against a
// loaded machine, 3x and 5x; an earlier version took 7x to 18x and 25x to 47x here, as its
// lookups read every one of those rows).
TEST_P(StoreScale, ACaOfManyCertificatesWithALongListCostsAWalkWhatASmallStoreDoes) {
    constexpr int kRows = 20000, kMarked = 10000;
    StoreTrusted({"r1"});
    ASSERT_EQ(Add(List({"user1", "ca1", "r1"})), 0);
    UseAnew();
    auto best = [&](const std::function<int()>& call) { return LeastMs(5, [&] { EXPECT_EQ(call(), 0); }); };
    auto walk = [&] { return Qlk_VerifyCertChain(ctx_, List({"user2", "ca1"}), List({"user2", "ca1"}), 0, conn()); };
    int cas = 0;
    auto count = [&] { return Qlk_GetCACertCount("20270101000000", &cas, conn()); };
    ASSERT_TRUE(ORBDEX_SetDebug(0, "quiet.log"));  // the log writes would weigh more than the lookups
    ForgetDebugLevel();
    const double walkBefore = best(walk), countBefore = best(count);
    const std::string user1 = ThumbText(List({"user1"})->CertThumb);
    CopyRow(user1, kRows, "F", 1000000, kMarked);
    ListUnstoredSerials(kRows);
    UseAnew();
    const double walkAfter = best(walk), countAfter = best(count);
    EXPECT_EQ(cas, 2);
    EXPECT_LT(walkAfter, 3 * walkBefore + 1) << walkBefore << " ms before, " << walkAfter << " ms after";
    EXPECT_LT(countAfter, 5 * countBefore + 1) << countBefore << " ms before, " << countAfter << " ms after";
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreScale, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

}  // namespace
