// The revocation-list store on both databases: lists stored, queried and replaced per issuer (an
// older list keeping the newer one's row), an issuer's lists under two spellings as an older
// version stored them, their entries added and updated on both fetch paths, the marks on revoked
// certificates and keys, the entry iteration (with a dropped connection), values with quotes and
// Big5, the batched entry insert, a list of 100 000 entries, and two processes writing at once.
#include <gtest/gtest.h>
#if __has_include(<sys/wait.h>)
#include <sys/wait.h>
#include <unistd.h>

#define CRL_STORE_TEST_FORKS 1
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "keystore/db_crl.h"
#include "keystore/db_crl_entry_insert.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "odbc_headers.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/keystore/store_database.h"
#include "tests/keystore/test_pki.h"
#include "tests/support/test_files.h"

namespace {

DNAME Name(const char* country, const char* org, const char* unit, const char* common) {
    DNAME name{};
    std::strncpy(name.Country, country, sizeof name.Country - 1);
    std::strncpy(name.Org, org, sizeof name.Org - 1);
    std::strncpy(name.OrgUnit, unit, sizeof name.OrgUnit - 1);
    std::strncpy(name.Common, common, sizeof name.Common - 1);
    return name;
}

// A revocation list's entries, linked in order.
class EntryList {
public:
    void Add(const std::string& serial, const std::string& time) {
        CRL_ENTRY_ELEMENT e{};
        std::strncpy(e.SerialNumber, serial.c_str(), sizeof e.SerialNumber - 1);
        std::strncpy(e.RevocationTime, time.c_str(), sizeof e.RevocationTime - 1);
        entries_.push_back(e);
    }
    const CRL_ENTRY_ELEMENT* First() {
        for (size_t i = 0; i + 1 < entries_.size(); ++i) entries_[i].Next = &entries_[i + 1];
        if (!entries_.empty()) entries_.back().Next = nullptr;
        return entries_.empty() ? nullptr : &entries_[0];
    }
    int Count() const { return int(entries_.size()); }

private:
    std::vector<CRL_ENTRY_ELEMENT> entries_;
};

CRL_INFO Info(const DNAME& issuer, const char* number, int count, char thumbDigit) {
    CRL_INFO info{};
    info.Issuer = issuer;
    std::strcpy(info.CrlNumber, number);
    std::strcpy(info.ThisUpdate, "20260101000000");
    std::strcpy(info.NextUpdate, "20260201000000");
    info.CrlCount = count;
    std::memset(info.Thumb, thumbDigit, 40);
    std::memset(info.ScerThumb, 'C', 40);
    return info;
}

std::string Serial(int n) { return std::to_string(n); }

class CrlStore : public StoreDatabase {
protected:
    void TearDown() override {
        CRYPTO_FreeContext(ctx_);
        StoreDatabase::TearDown();
    }
    // Stores the chain of names of the test PKI (ending at a root) as a trusted one and imports
    // the list of the test PKI named list; ctx_ serves the test from then on.
    void StoreWithList(const std::vector<std::string>& chain, const char* list) {
        if (!ctx_) ASSERT_EQ(CRYPTO_CreateContext(&ctx_), CRYPTO_OK);
        ASSERT_EQ(Qlk_VerifyAndAddRootCertificate(ctx_, lists_.Named(ctx_, chain), conn()), 0);
        const Bytes der = test_pki::Der(list);
        ASSERT_EQ(Qlk_VerifyAndAddCRL(ctx_, der.data(), int(der.size()), 0, conn()), 0);
    }
    CRYPTO_CONTEXT* ctx_ = nullptr;
    test_pki::Lists lists_;

    // Every entry of the issuer, through the exported iteration.
    std::map<std::string, std::string> Entries(const DNAME& issuer, DB_CONN* on) {
        std::map<std::string, std::string> entries;
        int count = -1;
        EXPECT_EQ(Qlk_GetCrlEntryInit(&issuer, &count, on), QLK_OK);
        CRL_ENTRY_ELEMENT e{};
        for (int i = 0; i < count; ++i) {
            if (Qlk_GetCrlEntryNext(&e, on) != QLK_OK) {
                ADD_FAILURE() << "entry " << i << " of " << count;
                break;
            }
            entries[e.SerialNumber] = e.RevocationTime;
        }
        if (count > 0) {
            EXPECT_EQ(Qlk_GetCrlEntryNext(&e, on), QLK_E_DB);
        }
        Qlk_GetCrlEntryEnd(on);
        return entries;
    }
    std::map<std::string, std::string> Entries(const DNAME& issuer) { return Entries(issuer, conn()); }

    std::string Count(const char* table) { return Value(std::string("SELECT COUNT(*) FROM ") + Table(table)); }
};

TEST_P(CrlStore, ListsAreStoredQueriedAndReplacedPerIssuer) {
    DNAME a = Name("TW", "Alpha", "", "Alpha CA");
    DNAME b = Name("TW", "Beta", "Unit", "Beta CA");
    int count = -1;
    unsigned char thumbs[40];
    CRL_INFO info{};
    EXPECT_EQ(Qlk_GetCrlCount(&count, conn()), QLK_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Qlk_GetCrlThumb(thumbs, 0, conn()), QLK_E_NOT_FOUND);  // before the size is looked at
    EXPECT_EQ(Qlk_GetCrlInfo(&a, &info, conn()), QLK_E_NOT_FOUND);
    DB_CONN stranger{};  // not Orbdex's: no statement
    EXPECT_EQ(Qlk_GetCrlCount(&count, &stranger), QLK_E_DB);

    std::vector<unsigned char> der(300);
    for (size_t i = 0; i < der.size(); ++i) der[i] = (unsigned char)(i * 13);  // NULs and quotes among them
    ASSERT_EQ(DB_WriteCRL('1', Info(a, "12", 2, 'A'), der.data(), int32_t(der.size()), conn()), DB_OK);
    ASSERT_EQ(DB_WriteCRL('2', Info(b, "0", 0, 'B'), der.data(), 10, conn()), DB_OK);

    ASSERT_EQ(Qlk_GetCrlInfo(&a, &info, conn()), QLK_OK);
    EXPECT_STREQ(info.CrlNumber, "12");
    EXPECT_STREQ(info.Issuer.Common, "Alpha CA");
    EXPECT_STREQ(info.ThisUpdate, "20260101000000");
    EXPECT_STREQ(info.NextUpdate, "20260201000000");
    EXPECT_EQ(info.CrlCount, 2);
    EXPECT_EQ(info.EncodedCrlLength, 300);
    EXPECT_EQ(std::string(info.Thumb), std::string(40, 'A'));
    EXPECT_EQ(std::string(info.ScerThumb), std::string(40, 'C'));
    ASSERT_EQ(Qlk_GetCrlInfo(&b, &info, conn()), QLK_OK);
    EXPECT_STREQ(info.CrlNumber, "");  // number 0
    EXPECT_EQ(Value("SELECT CRL_SEQ FROM " + Table("CRL") + " WHERE ISS_ORG = 'Beta'"), "0000000000");
    EXPECT_EQ(Value("SELECT CRL_SEQ FROM " + Table("CRL") + " WHERE ISS_ORG = 'Alpha'"), "0000000012");

    std::vector<unsigned char> back(300);
    ASSERT_EQ(Qlk_GetEncodedCrl(&a, back.data(), 300, conn()), QLK_OK);
    EXPECT_EQ(back, der);
    EXPECT_EQ(Qlk_GetEncodedCrl(&a, back.data(), 299, conn()), QLK_E_DB);  // a cut value is a failure
    DNAME none = Name("TW", "None", "", "");
    EXPECT_EQ(Qlk_GetEncodedCrl(&none, back.data(), 300, conn()), QLK_E_DB);

    EXPECT_EQ(Qlk_GetCrlCount(&count, conn()), QLK_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Qlk_GetCrlThumb(thumbs, 39, conn()), QLK_E_BUFFER);
    ASSERT_EQ(Qlk_GetCrlThumb(thumbs, 40, conn()), QLK_OK);
    std::set<int> firstBytes{thumbs[0], thumbs[20]};
    EXPECT_EQ(firstBytes, (std::set<int>{0xAA, 0xBB}));
    // A stored thumb that is not 40 hexadecimal digits fails the call and leaves the buffer.
    for (const char* damaged : {"not hex", "NULL"}) {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(Exec("UPDATE " + Table("CRL") + " SET THUMB = " +
                         (std::string(damaged) == "NULL" ? "NULL" : "'" + std::string(damaged) + "'") +
                         " WHERE ISS_ORG = 'Beta'"));
        std::memset(thumbs, 0xEE, sizeof thumbs);
        EXPECT_EQ(Qlk_GetCrlThumb(thumbs, 40, conn()), QLK_E_DB);
        EXPECT_EQ(std::set<int>(thumbs, thumbs + 40), std::set<int>{0xEE});
    }

    // A newer list of the issuer replaces its row; SCER_TYPE stays.
    ASSERT_EQ(DB_WriteCRL('2', Info(a, "13", 5, 'D'), der.data(), 50, conn()), DB_OK);
    EXPECT_EQ(Count("CRL"), "2");
    ASSERT_EQ(Qlk_GetCrlInfo(&a, &info, conn()), QLK_OK);
    EXPECT_STREQ(info.CrlNumber, "13");
    EXPECT_EQ(info.CrlCount, 5);
    EXPECT_EQ(info.EncodedCrlLength, 50);
    EXPECT_EQ(Value("SELECT SCER_TYPE FROM " + Table("CRL") + " WHERE ISS_ORG = 'Alpha'"), "1");
    std::string log = WithoutCarriageReturns(ReadTestText("store.log"));
    EXPECT_NE(log.find("DB_WriteCRL >> The method for DB_WriteCRL is method 2\n"), std::string::npos);
    EXPECT_NE(log.find("DB_WriteCRL >> The method for DB_WriteCRL is method 0\n"), std::string::npos);
    EXPECT_NE(log.find("DB_WriteCRL\nResult is : OK\n"), std::string::npos);
}

// A list older than the stored one, by its number or, with equal numbers, by its this-update
// time, leaves the stored row (number, times, count, signer, encoding) as it is.
TEST_P(CrlStore, AnOlderListKeepsTheNewerStoredListsRow) {
    const struct {
        const char* what;
        const char* storedNumber;
        const char* storedUpdate;
        const char* number;
        const char* update;
        bool replaces;
    } cases[] = {
        {"a lower number", "2", "20260101000000", "1", "20260301000000", false},
        {"a lower number of more digits than ten", "100000000000", "20260101000000", "99999999999",
         "20260101000000", false},
        {"a higher number of more digits than ten", "99999999999", "20260101000000", "100000000000",
         "20260101000000", true},
        {"9 after 10", "10", "20260101000000", "9", "20260101000000", false},
        {"the same number, an earlier this update", "5", "20260201000000", "5", "20260101000000", false},
        {"the same number, a later this update", "5", "20260101000000", "5", "20260201000000", true},
        {"no number, an earlier this update", "", "20260201000000", "", "20260101000000", false},
        {"the same list again", "5", "20260101000000", "5", "20260101000000", true},
        {"a higher number", "5", "20260101000000", "6", "20251201000000", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DNAME issuer = Name("TW", "Age", "", std::to_string(++n).c_str());
        CRL_INFO stored = Info(issuer, c.storedNumber, 2, 'A');
        std::strcpy(stored.ThisUpdate, c.storedUpdate);
        std::strcpy(stored.NextUpdate, "20270101000000");
        const std::vector<unsigned char> storedDer(20, 0xA1), laterDer(30, 0xB2);
        ASSERT_EQ(DB_WriteCRL('1', stored, storedDer.data(), int32_t(storedDer.size()), conn()), DB_OK);
        CRL_INFO later = Info(issuer, c.number, 1, 'B');
        std::strcpy(later.ThisUpdate, c.update);
        std::memset(later.ScerThumb, 'D', 40);
        ASSERT_EQ(DB_WriteCRL('1', later, laterDer.data(), int32_t(laterDer.size()), conn()), DB_OK);

        const CRL_INFO& kept = c.replaces ? later : stored;
        const std::vector<unsigned char>& keptDer = c.replaces ? laterDer : storedDer;
        CRL_INFO info{};
        ASSERT_EQ(Qlk_GetCrlInfo(&issuer, &info, conn()), QLK_OK);
        EXPECT_STREQ(info.CrlNumber, kept.CrlNumber);
        EXPECT_STREQ(info.ThisUpdate, kept.ThisUpdate);
        EXPECT_STREQ(info.NextUpdate, kept.NextUpdate);
        EXPECT_EQ(info.CrlCount, kept.CrlCount);
        EXPECT_STREQ(info.Thumb, kept.Thumb);
        EXPECT_STREQ(info.ScerThumb, kept.ScerThumb);
        ASSERT_EQ(info.EncodedCrlLength, int(keptDer.size()));
        std::vector<unsigned char> back(keptDer.size());
        ASSERT_EQ(Qlk_GetEncodedCrl(&issuer, back.data(), int(back.size()), conn()), QLK_OK);
        EXPECT_EQ(back, keptDer);
    }
    EXPECT_EQ(Count("CRL"), std::to_string(n));
}

// Imported out of order, ca1's older list still revokes what it names, and the newer list's row
// stays.
TEST_P(CrlStore, AnOlderListImportedAfterANewerOneAddsItsEntriesOnly) {
    ASSERT_NO_FATAL_FAILURE(StoreWithList({"ca1", "r1"}, "crl_ca1_long"));
    const Bytes newer = test_pki::Der("crl_ca1_long"), older = test_pki::Der("crl_ca1");
    DNAME ca1 = Name("TW", "Velmora", "CAS", "CA1");
    CRL_INFO stored{};
    ASSERT_EQ(Qlk_GetCrlInfo(&ca1, &stored, conn()), QLK_OK);
    const std::map<std::string, std::string> newerEntries = Entries(ca1);
    ASSERT_EQ(Qlk_VerifyAndAddCRL(ctx_, older.data(), int(older.size()), 0, conn()), 0);

    CRL_INFO info{};
    ASSERT_EQ(Qlk_GetCrlInfo(&ca1, &info, conn()), QLK_OK);
    EXPECT_STREQ(info.CrlNumber, stored.CrlNumber);
    EXPECT_STREQ(info.Thumb, stored.Thumb);
    EXPECT_EQ(info.CrlCount, stored.CrlCount);
    ASSERT_EQ(info.EncodedCrlLength, int(newer.size()));
    std::vector<unsigned char> back(newer.size());
    ASSERT_EQ(Qlk_GetEncodedCrl(&ca1, back.data(), int(back.size()), conn()), QLK_OK);
    EXPECT_EQ(Bytes(back.begin(), back.end()), newer);
    const std::map<std::string, std::string> entries = Entries(ca1);
    EXPECT_GT(entries.size(), newerEntries.size());
    for (const auto& e : newerEntries) EXPECT_EQ(entries.count(e.first), 1u) << e.first;
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, lists_.Named(ctx_, {"user2"}), nullptr, 0, conn()), QLK_E_ISSUER_REVOKED);
    EXPECT_NE(WithoutCarriageReturns(ReadTestText("store.log"))
                  .find("DB_WriteCRL >> The list is older than the stored one, whose row stays\n"),
              std::string::npos);
}

// A store written before issuer names were folded may hold one issuer's lists under two spellings
// (a CRL row of 13 columns written as that version wrote it, its entries or none). Every lookup
// reads both: the chain walk, the revocation test, the list's row and encoding, the entries.
TEST_P(CrlStore, AnIssuersListsUnderTwoSpellingsOfAnOlderStoreAreAllRead) {
    ASSERT_NO_FATAL_FAILURE(StoreWithList({"goodca", "r1"}, "crl_goodca"));
    const Bytes crl = test_pki::Der("crl_goodca");
    DNAME goodca = Name("TW", "Velmora", "cas", "Good CA");
    CRL_INFO imported{};
    ASSERT_EQ(Qlk_GetCrlInfo(&goodca, &imported, conn()), QLK_OK);
    const std::map<std::string, std::string> revoked = Entries(goodca);
    ASSERT_EQ(revoked.size(), 4u);
    const std::string goodexact = "146";
    ASSERT_EQ(revoked.count(goodexact), 1u);

    // The older version's row of the other spelling, which sorts first, with an older number; and
    // one entry of its own under it.
    ASSERT_TRUE(Exec("INSERT INTO " + Table("CRL") +
                     " VALUES ('TW', 'VELMORA', 'CAS', 'GOOD CA', '2', '0000000000', '" + std::string(40, 'E') +
                     "', '20200101000000', '20200201000000', '1', '" + std::string(40, 'F') + "', '3', NULL)"));
    ASSERT_TRUE(Exec("INSERT INTO " + Table("CRLENTRY") +
                     " (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, REV_DATE)"
                     " VALUES ('TW', 'VELMORA', 'CAS', 'GOOD CA', '999', '20200101000000')"));
    std::map<std::string, std::string> all = revoked;
    all["999"] = "20200101000000";

    DNAME spellings[] = {goodca, Name("TW", "VELMORA", "CAS", "GOOD CA"), Name("TW", "velmora", "Cas", "good  ca")};
    for (const DNAME& spelling : spellings) {
        SCOPED_TRACE(std::string(spelling.Org) + "/" + spelling.OrgUnit + "/" + spelling.Common);
        EXPECT_EQ(Qlk_IsCertRevoked(&spelling, goodexact.c_str(), conn()), QLK_E_REVOKED);
        EXPECT_EQ(Qlk_IsCertRevoked(&spelling, "999", conn()), QLK_E_REVOKED);
        EXPECT_EQ(Qlk_IsCertRevoked(&spelling, "1", conn()), QLK_OK);
        EXPECT_EQ(Entries(spelling), all);
        CRL_INFO info{};
        ASSERT_EQ(Qlk_GetCrlInfo(&spelling, &info, conn()), QLK_OK);
        EXPECT_STREQ(info.Thumb, imported.Thumb);
        EXPECT_EQ(info.CrlCount, imported.CrlCount);
        std::vector<unsigned char> back(crl.size());
        ASSERT_EQ(Qlk_GetEncodedCrl(&spelling, back.data(), int(back.size()), conn()), QLK_OK);
        EXPECT_EQ(Bytes(back.begin(), back.end()), crl);
    }
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, lists_.Named(ctx_, {"goodexact"}), nullptr, 0, conn()), QLK_E_ISSUER_REVOKED);
    // The same list imported again is filed under the first spelling; nothing is read twice.
    ASSERT_EQ(Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), 0, conn()), 0);
    EXPECT_EQ(Entries(goodca), all);
    int count = 0;
    ASSERT_EQ(Qlk_GetCrlEntryInit(&goodca, &count, conn()), QLK_OK);
    EXPECT_EQ(count, int(all.size()));
    Qlk_GetCrlEntryEnd(conn());
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, lists_.Named(ctx_, {"goodexact"}), nullptr, 0, conn()), QLK_E_ISSUER_REVOKED);
}

TEST_P(CrlStore, EntriesAreAddedUpdatedAndKeptOnBothFetchPaths) {
    for (int sourceType : {ORBDEX_SOURCE_SQLITE, ORBDEX_SOURCE_ROWSETS}) {
        SCOPED_TRACE(sourceType);
        ORBDEX_SetSourceType(conn(), sourceType);
        DNAME issuer = Name("TW", "Entries", "", std::to_string(sourceType).c_str());
        EntryList first;
        for (int n = 1; n <= 2001; ++n) first.Add(Serial(n), "20260101000000");
        ASSERT_EQ(DB_WriteCrlEntries(first.Count(), issuer, first.First(), 0, conn()), DB_OK);

        // A later list repeats the stored entries, changes the time of two, adds two and names one
        // new serial twice.
        EntryList second;
        for (int n = 1; n <= 2001; ++n) second.Add(Serial(n), n == 2 || n == 1500 ? "20260301000000" : "20260101000000");
        second.Add("3000", "20260302000000");
        second.Add("3001", "20260303000000");
        second.Add("3000", "20260304000000");
        ASSERT_EQ(DB_WriteCrlEntries(second.Count(), issuer, second.First(), 0, conn()), DB_OK);

        std::map<std::string, std::string> stored = Entries(issuer);
        EXPECT_EQ(stored.size(), 2003u);
        EXPECT_EQ(stored["1"], "20260101000000");
        EXPECT_EQ(stored["2"], "20260301000000");
        EXPECT_EQ(stored["1500"], "20260301000000");
        EXPECT_EQ(stored["2001"], "20260101000000");
        EXPECT_EQ(stored["3000"], "20260302000000");
        EXPECT_EQ(stored["3001"], "20260303000000");
        EXPECT_EQ(Qlk_IsCertRevoked(&issuer, "1500", conn()), QLK_E_REVOKED);
        EXPECT_EQ(Qlk_IsCertRevoked(&issuer, "2002", conn()), QLK_OK);
    }
    EXPECT_EQ(Count("CRLENTRY"), "4006");
    DNAME other = Name("TW", "Other", "", "");
    EXPECT_EQ(Qlk_IsCertRevoked(&other, "1", conn()), QLK_OK);
    // Only the count given is written, whatever the list holds; a list of none writes nothing.
    EntryList more;
    more.Add("1", "20260101000000");
    more.Add("2", "20260101000000");
    ASSERT_EQ(DB_WriteCrlEntries(1, other, more.First(), 0, conn()), DB_OK);
    ASSERT_EQ(DB_WriteCrlEntries(0, other, more.First(), 0, conn()), DB_OK);
    EXPECT_EQ(Entries(other), (std::map<std::string, std::string>{{"1", "20260101000000"}}));
}

TEST_P(CrlStore, RevokedSerialsMarkStoredCertificatesAndOnRequestTheirKeys) {
    DNAME issuer = Name("TW", "Issuer", "", "CA");
    DNAME subject = Name("TW", "Holder", "", "User");
    unsigned char thumb[20] = {}, zeros[20] = {};
    char notBefore[15] = "20250101000000", notAfter[15] = "20300101000000";
    auto store = [&](const char* serial, unsigned char mark) {
        char text[65] = {};
        std::strcpy(text, serial);
        thumb[0] = mark;
        MyCertRow row{&issuer, text, '0', 0, thumb, zeros, &subject, notBefore, notAfter, zeros};
        unsigned char der[4] = {0x30, 0x02, 0x05, 0x00};
        ASSERT_EQ(DB_InsertMyCert(row, der, 4, conn()), DB_OK);
    };
    store("10", 1);
    store("10", 2);  // a second certificate of the issuer with the same serial text
    store("11", 3);
    store("12", 4);
    std::string kcertmap = "INSERT INTO " + Table("KCERTMAP") +
                           " (OWN_ID, KEY_NAME, STATUS, ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER) VALUES ";
    ASSERT_TRUE(Exec(kcertmap + "('me', 'k10', '2', 'TW', 'Issuer', '', 'CA', '10')"));
    ASSERT_TRUE(Exec(kcertmap + "('me', 'k10old', '1', 'TW', 'Issuer', '', 'CA', '10')"));
    ASSERT_TRUE(Exec(kcertmap + "('me', 'k11', '2', 'TW', 'Issuer', '', 'CA', '11')"));

    EntryList keys, certificatesOnly;
    keys.Add("10", "20260105000000");
    certificatesOnly.Add("11", "20260106000000");
    ASSERT_EQ(DB_WriteCrlEntries(1, issuer, keys.First(), 1, conn()), DB_OK);
    ASSERT_EQ(DB_WriteCrlEntries(1, issuer, certificatesOnly.First(), 0, conn()), DB_OK);

    auto myCert = Query("SELECT CERT_SER, IS_REVOKE, REVOKE_TIME FROM " + Table("MYCERT") + " ORDER BY CERT_THUMB");
    EXPECT_EQ(myCert, (std::vector<std::vector<std::string>>{{"10", "1", "20260105000000"},
                                                             {"10", "1", "20260105000000"},
                                                             {"11", "1", "20260106000000"},
                                                             {"12", "0", "NULL"}}));
    auto keyRows = Query("SELECT KEY_NAME, STATUS, REV_TIME FROM " + Table("KCERTMAP") + " ORDER BY KEY_NAME");
    EXPECT_EQ(keyRows, (std::vector<std::vector<std::string>>{{"k10", "3", "20260105000000"},
                                                              {"k10old", "3", "20260105000000"},
                                                              {"k11", "2", "NULL"}}));

    // The revocation test reads the lists alone.
    ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET IS_REVOKE = '1' WHERE CERT_SER = '12'"));
    EXPECT_EQ(Qlk_IsCertRevoked(&issuer, "12", conn()), QLK_OK);
    EXPECT_EQ(Qlk_IsCertRevoked(&issuer, "10", conn()), QLK_E_REVOKED);
}

TEST_P(CrlStore, TheEntryIterationOpensOnlyWhatItNeedsAndClosesOnce) {
    DNAME empty = Name("TW", "Empty", "", "");
    DNAME three = Name("TW", "Three", "", "");
    EntryList list;
    for (const char* s : {"5", "6", "7"}) list.Add(s, "20260101000000");
    ASSERT_EQ(DB_WriteCrlEntries(3, three, list.First(), 0, conn()), DB_OK);
    CRL_ENTRY_ELEMENT e{};
    int count = -1;

    ASSERT_EQ(Qlk_GetCrlEntryInit(&empty, &count, conn()), QLK_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Qlk_GetCrlEntryNext(&e, conn()), QLK_E_DB);  // nothing was opened
    Qlk_GetCrlEntryEnd(conn());

    EXPECT_EQ(Entries(three), (std::map<std::string, std::string>{
                                  {"5", "20260101000000"}, {"6", "20260101000000"}, {"7", "20260101000000"}}));
    Qlk_GetCrlEntryEnd(conn());  // after Next closed it: nothing left to close
    // The end of the rows is logged as the end, not as a database error.
    std::string log = WithoutCarriageReturns(ReadTestText("store.log"));
    EXPECT_NE(log.find("DB_GetCrlEntryNext >> No more rows\n"), std::string::npos);
    EXPECT_EQ(log.find("ODBC Error"), std::string::npos) << log;

    // End without Next; Init twice in a row.
    ASSERT_EQ(Qlk_GetCrlEntryInit(&three, &count, conn()), QLK_OK);
    Qlk_GetCrlEntryEnd(conn());
    EXPECT_EQ(Qlk_GetCrlEntryNext(&e, conn()), QLK_E_DB);
    ASSERT_EQ(Qlk_GetCrlEntryInit(&three, &count, conn()), QLK_OK);
    ASSERT_EQ(Qlk_GetCrlEntryInit(&three, &count, conn()), QLK_OK);
    EXPECT_EQ(Qlk_GetCrlEntryNext(&e, conn()), QLK_OK);

    // Another export between the steps: on a DB_CONN it takes the connection's statement, so the
    // iteration refuses to go on; on the default connection the iteration keeps its own.
    EXPECT_EQ(Qlk_GetCrlCount(&count, conn()), QLK_OK);
    EXPECT_EQ(Qlk_GetCrlEntryNext(&e, conn()), conn() ? QLK_E_DB : QLK_OK);
    Qlk_GetCrlEntryEnd(conn());
    // Another connection than the one the iteration opened on is refused too.
    ASSERT_EQ(Qlk_GetCrlEntryInit(&three, &count, conn()), QLK_OK);
    DB_CONN* elsewhere = conn() ? nullptr : own_;
    EXPECT_EQ(Qlk_GetCrlEntryNext(&e, elsewhere), QLK_E_DB);
    Qlk_GetCrlEntryEnd(conn());
}

TEST_P(CrlStore, ValuesWithQuotesAndBig5AreStoredAndFoundAsTheyAre) {
    DNAME issuer = Name("T'", "O'Neil \"& Sons\"; DROP TABLE CRL; --", "功品 \\", "中華電信 金鑰 ~");
    EntryList list;
    list.Add("12'34", "20260101000000");
    list.Add("1 OR 1=1", "20260102000000");
    CRL_INFO info = Info(issuer, "3", 2, 'E');
    unsigned char der[2] = {0x27, 0x00};
    ASSERT_EQ(DB_WriteCRL('1', info, der, 2, conn()), DB_OK);
    ASSERT_EQ(DB_WriteCrlEntries(2, issuer, list.First(), 1, conn()), DB_OK);
    CRL_INFO back{};
    ASSERT_EQ(Qlk_GetCrlInfo(&issuer, &back, conn()), QLK_OK);
    EXPECT_STREQ(back.Issuer.Org, issuer.Org);
    EXPECT_STREQ(back.CrlNumber, "3");
    EXPECT_EQ(Qlk_IsCertRevoked(&issuer, "12'34", conn()), QLK_E_REVOKED);
    EXPECT_EQ(Qlk_IsCertRevoked(&issuer, "1", conn()), QLK_OK);
    EXPECT_EQ(Entries(issuer), (std::map<std::string, std::string>{{"12'34", "20260101000000"},
                                                                   {"1 OR 1=1", "20260102000000"}}));
    EXPECT_EQ(Value("SELECT ISS_COMMON FROM " + Table("CRL")), "中華電信 金鑰 ~");
    EXPECT_EQ(Count("CRL"), "1");
}

// The rows of the batched insert come back as they went in, at every batch boundary, also texts
// that need escaping in the batch's JSON; more rows than announced, or a serial twice, are refused.
TEST_P(CrlStore, BatchedEntryRowsAreStoredAsGivenAtEveryBatchBoundary) {
    const std::vector<std::string> serials = {"1", "-65536", "quote\"d", "back\\slash", "tab\tand\nline",
                                              "\x01\x1F", "功品", "12'34", std::string(QLK_SERIAL_SIZE, '9')};
    const std::string table = DbTableName(conn(), "CRLENTRY");
    for (int batchRows : {1, 2, 4, 9, 10}) {
        for (int rows : {1, 2, 3, 4, 5, 8, 9}) {
            SCOPED_TRACE(std::to_string(rows) + " rows, " + std::to_string(batchRows) + " a batch");
            DNAME issuer = Name("TW", "Batch", std::to_string(batchRows).c_str(), std::to_string(rows).c_str());
            std::map<std::string, std::string> expected;
            CrlEntryInsert insert(conn(), issuer, table, rows, batchRows);
            for (int i = 0; i < rows; ++i) {
                CRL_ENTRY_ELEMENT e{};
                // The last serial fills its field without a NUL: its text is cut before the last byte.
                std::memcpy(e.SerialNumber, serials[size_t(i)].data(),
                            std::min(serials[size_t(i)].size(), sizeof e.SerialNumber));
                std::strcpy(e.RevocationTime, ("2026010" + std::to_string(i + 1) + "000000").c_str());
                expected[BoundedText(e.SerialNumber, sizeof e.SerialNumber - 1)] = e.RevocationTime;
                ASSERT_EQ(insert.Add(e), DB_OK);
            }
            ASSERT_EQ(insert.Flush(), DB_OK);
            EXPECT_EQ(Entries(issuer), expected);
            CRL_ENTRY_ELEMENT extra{};
            std::strcpy(extra.SerialNumber, "99");
            EXPECT_EQ(insert.Add(extra), DB_E_INSERT);
        }
    }
    // A serial given twice reaches the table twice, whose key refuses the whole batch.
    DNAME twice = Name("TW", "Batch", "", "twice");
    CrlEntryInsert insert(conn(), twice, table, 2);
    CRL_ENTRY_ELEMENT e{};
    std::strcpy(e.SerialNumber, "5");
    std::strcpy(e.RevocationTime, "20260101000000");
    EXPECT_EQ(insert.Add(e), DB_OK);
    EXPECT_EQ(insert.Add(e), DB_E_ODBC);
    EXPECT_TRUE(Entries(twice).empty());
}

TEST_P(CrlStore, AListOfAHundredThousandEntriesIsStoredAndIterated) {
    // The paths are the ones the lists of thousands above take on the default connections.
    if (GetParam().byDefault) GTEST_SKIP() << "on a DB_CONN only";
    DNAME issuer = Name("TW", "Large", "", "Large CA");
    EntryList list;
    for (int n = 0; n < 100000; ++n) list.Add(Serial(1000000 + n), "20260101000000");
    ASSERT_EQ(DB_WriteCRL('1', Info(issuer, "1", list.Count(), 'F'), nullptr, 0, conn()), DB_OK);
    ASSERT_EQ(DB_WriteCrlEntries(list.Count(), issuer, list.First(), 0, conn()), DB_OK);
    std::map<std::string, std::string> stored = Entries(issuer);
    EXPECT_EQ(stored.size(), 100000u);
    EXPECT_EQ(stored.count("1099999"), 1u);
    // Importing it again finds every entry stored.
    ASSERT_EQ(DB_WriteCrlEntries(list.Count(), issuer, list.First(), 0, conn()), DB_OK);
    EXPECT_EQ(Count("CRLENTRY"), "100000");
}

TEST_P(CrlStore, AnIterationEndsWithAnErrorWhenItsConnectionDrops) {
    if (!GetParam().postgres || GetParam().byDefault) GTEST_SKIP() << "a PostgreSQL connection of the test's own";
    // Rows come from the server ten at a time, so the iteration meets the dropped connection.
    DB_CONN* fragile = nullptr;
    ASSERT_TRUE(ORBDEX_Connect((connection_ + ";UseDeclareFetch=1;Fetch=10").c_str(), &fragile)) << OrbdexError(nullptr);
    ASSERT_TRUE(ORBDEX_SetSchema(fragile, schema_.c_str()));
    DNAME issuer = Name("TW", "Drop", "", "");
    EntryList list;
    for (int n = 0; n < 100; ++n) list.Add(Serial(n), "20260101000000");
    ASSERT_EQ(DB_WriteCrlEntries(list.Count(), issuer, list.First(), 0, fragile), DB_OK);

    void* stmt = nullptr;
    ASSERT_TRUE(AllocNewStmt2(&stmt, fragile));
    int32_t pid = 0;
    SQLLEN indicator = 0;
    SQLBindCol(stmt, 1, SQL_C_SLONG, &pid, 0, &indicator);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)"SELECT pg_backend_pid()", SQL_NTS)));
    ASSERT_EQ(SQLFetch(stmt), SQL_SUCCESS);
    ORBDEX_FreeStmt(stmt);

    int count = 0;
    ASSERT_EQ(Qlk_GetCrlEntryInit(&issuer, &count, fragile), QLK_OK);
    ASSERT_EQ(count, 100);
    CRL_ENTRY_ELEMENT e{};
    ASSERT_EQ(Qlk_GetCrlEntryNext(&e, fragile), QLK_OK);
    ASSERT_EQ(Value("SELECT pg_terminate_backend(" + std::to_string(pid) + ")"), "1");
    int read = 1;
    while (read <= count && Qlk_GetCrlEntryNext(&e, fragile) == QLK_OK) ++read;
    EXPECT_LT(read, count);
    // A failed fetch is an error in the log.
    EXPECT_NE(WithoutCarriageReturns(ReadTestText("store.log")).find("DB_GetCrlEntryNext >> SQLFetch >> ODBC Error"),
              std::string::npos);
    Qlk_GetCrlEntryEnd(fragile);  // the failed step closed it already
    EXPECT_EQ(Qlk_GetCrlCount(&count, fragile), QLK_E_DB);
    ORBDEX_Disconnect(fragile);
}

#ifdef CRL_STORE_TEST_FORKS
TEST_P(CrlStore, TwoProcessesWritingListsAtOnceBothSucceedOrOneReportsBusy) {
    if (GetParam().postgres || GetParam().schema) GTEST_SKIP() << "one SQLite file shared by two processes";
    DNAME kept = Name("TW", "Kept", "", "");
    EntryList before;
    before.Add("1", "20260101000000");
    ASSERT_EQ(DB_WriteCrlEntries(1, kept, before.First(), 0, conn()), DB_OK);

    const int kEntries = 2000;
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            DB_CONN* mine = nullptr;
            if (!ORBDEX_Connect(connection_.c_str(), &mine)) _exit(10);
            DNAME issuer = Name("TW", "Writer", "", std::to_string(child).c_str());
            EntryList list;
            for (int n = 0; n < kEntries; ++n) list.Add(Serial(n), "20260101000000");
            int rc = DB_WriteCRL('1', Info(issuer, "1", kEntries, 'A'), nullptr, 0, mine);
            if (rc == DB_OK) rc = DB_WriteCrlEntries(list.Count(), issuer, list.First(), 0, mine);
            ORBDEX_Disconnect(mine);
            _exit(rc == DB_OK ? 0 : 20 - rc);
        }
        children.push_back(pid);
    }
    int succeeded = 0;
    for (int child = 0; child < 2; ++child) {
        int status = 0;
        ASSERT_EQ(waitpid(children[size_t(child)], &status, 0), children[size_t(child)]);
        ASSERT_TRUE(WIFEXITED(status));
        int code = WEXITSTATUS(status);
        EXPECT_TRUE(code == 0 || code == 20 - DB_E_INSERT || code == 20 - DB_E_ODBC) << code;
        std::string stored = Value("SELECT COUNT(*) FROM CRLENTRY WHERE ISS_COMMON = '" + std::to_string(child) + "'");
        // A writer that failed left none of its entries.
        EXPECT_EQ(stored, code == 0 ? std::to_string(kEntries) : "0") << child;
        succeeded += code == 0;
    }
    EXPECT_GE(succeeded, 1);
    EXPECT_EQ(Entries(kept), (std::map<std::string, std::string>{{"1", "20260101000000"}}));
}
#endif

INSTANTIATE_TEST_SUITE_P(Backends, CrlStore, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

}  // namespace
