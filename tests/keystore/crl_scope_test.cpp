// Which certificates a revocation list revokes, on both databases, with the PKI made by
// make_pki.sh: certificates of one key and name are one CA whatever root issued them, a CA of
// another root bearing the name keeps its lists apart, a root that names another's key does not
// act for it, a list with markKeys stops every key bound to a certificate it revokes, and CRL
// numbers are read and compared whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "keystore/chain_verify.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_crl_scope.h"
#include "keystore/db_entry_anchor.h"
#include "keystore/db_store_indexes.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/root_lineage.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "tests/keystore/pki_store.h"
#include "tests/keystore/store_database.h"
#include "tests/keystore/test_pki.h"
#include "tests/support/codec_helpers.h"

namespace {

using test_pki::Der;

class CrlScope : public PkiStore {
protected:
    static constexpr const char* kAt = "20270101000000";  // inside every key period and validity below

    // The roots given, trusted by the caller.
    void Trust(const std::vector<std::string>& roots) {
        for (const std::string& r : roots) ASSERT_EQ(Qlk_VerifyAndAddRootCertificate(ctx_, List({r}), conn()), 0) << r;
    }
    // Stores the chain of names and its verified issuers.
    int Store(const std::vector<std::string>& names, const char* owner = nullptr) {
        CERT_LIST_ELEMENT* list = List(names);
        return list ? Qlk_VerifyAndAddCertChain(ctx_, owner, list, list, 1, 0, conn()) : -1;
    }
    // Stores the certificate of name issued by issuer as a store took it while it was valid.
    void StoreAsBefore(const std::string& name, const std::string& issuer) {
        CERT_LIST_ELEMENT* list = List({name, issuer});
        ASSERT_NE(list, nullptr);
        std::memcpy(list->IssuerCertThumb, list->Next->CertThumb, sizeof list->IssuerCertThumb);
        ASSERT_EQ(AddChainToMyCert(*list, false, conn()), 0);
    }
    int Verify(const std::vector<std::string>& names) {
        CERT_LIST_ELEMENT* list = List(names);
        return list ? Qlk_VerifyCertChain(ctx_, list, list, 0, conn()) : -1;
    }
    std::string Column(const char* column, const char* table, const std::string& where) {
        return Value(std::string("SELECT ") + column + " FROM " + Table(table) + " WHERE " + where);
    }
    // The PkHash of the named certificate's key, in hexadecimal (upper case).
    std::string KeyOf(const std::string& name) {
        static const char digits[] = "0123456789ABCDEF";
        std::string text;
        const CERT_LIST_ELEMENT* e = List({name});
        for (int i = 0; e && i < QLK_THUMB_LENGTH; ++i) {
            text += digits[e->PkHash[i] >> 4];
            text += digits[e->PkHash[i] & 15];
        }
        return text;
    }
    // The signings kept for the entry of serial: "anchor/signer key" rows, sorted.
    std::vector<std::string> Signings(int serial) {
        std::vector<std::string> rows;
        for (const auto& r : Query("SELECT S.ANCHOR, S.SIGNER_KEY FROM " + Table("CRLSIGNING") + " S, " +
                                   Table("CRLENTRYANCHOR") + " E WHERE E.SIGNING_ID = S.SIGNING_ID AND E.CERT_SER = '" +
                                   std::to_string(serial) + "'"))
            rows.push_back(r[0] + "/" + r[1]);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void ClearStore() {
        for (const char* table : {"MYCERT", "CRL", "CRLENTRY", "CRLENTRYANCHOR", "KCERTMAP"})
            ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
    }
    std::string CrlNumber(const std::string& of) {
        CRL_INFO info{};
        EXPECT_EQ(Qlk_GetCrlInfo(&List({of})->Subject, &info, conn()), 0);
        return info.CrlNumber;
    }
};

// r1 issued again with its own key and name, installed beside r1, is the same trust anchor: r1's
// list still revokes ca1 and everything under it.
TEST_P(CrlScope, ARootIssuedAgainKeepsItsListsRevoking) {
    Trust({"r1"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    ASSERT_EQ(Store({"user1", "ca1"}), 0);
    Trust({"r1b"});
    EXPECT_EQ(ImportList("crl_r1_ca1"), 0);
    EXPECT_EQ(Verify({"ca1"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Column("IS_REVOKE", "MYCERT", "CERT_SER = '17'"), "1");
}

// A certificate of ca1's own key and name from another trusted root, valid or expired since it
// was stored, is ca1: its lists are taken and revoke, before and after its first list.
TEST_P(CrlScope, ACrossCertificateOfACasKeyKeepsItsListsRevoking) {
    for (const char* cross : {"ca1x", "ca1xe"}) {
        SCOPED_TRACE(cross);
        for (const char* table : {"MYCERT", "CRL", "CRLENTRY"}) ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
        Trust({"r1", "rxb"});
        ASSERT_EQ(Store({"ca1", "r1"}), 0);
        StoreAsBefore(cross, "rxb");
        ASSERT_EQ(Store({"user2", "ca1"}), 0);
        ASSERT_EQ(Store({"user1", "ca1"}), 0);
        EXPECT_EQ(ImportList("crl_ca1"), 0);
        EXPECT_EQ(Verify({"user2"}), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(ImportList("crl_ca1_long"), 0);
        EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(Qlk_IsCertRevoked(&List({"ca1"})->Subject, "33", conn()), QLK_E_REVOKED);
    }
}

// caxb, a CA of another root bearing ca1's name with a key of its own, and ca1 each revoke their
// own certificates, in either order of their lists: caxb's list revokes ca1's serial 0x21 for
// neither chain export nor mark, and ca1's 0x22 is not caxb's 0x22 until caxb revokes it as well.
// A store made before entries were bound to keys refuses either list as it did.
TEST_P(CrlScope, ACaOfAnotherRootBearingTheNameRevokesOnlyItsOwn) {
    for (int ca1First = 0; ca1First < 2; ++ca1First) {
        SCOPED_TRACE(ca1First ? "ca1's list first" : "caxb's list first");
        for (const char* table : {"MYCERT", "CRL", "CRLENTRY"}) ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
        Trust({"r1", "rxb"});
        ASSERT_EQ(Store({"ca1", "r1"}), 0);
        ASSERT_EQ(Store({"user1", "ca1"}), 0);
        ASSERT_EQ(Store({"caxb", "rxb"}), 0);
        ASSERT_EQ(Store({"userxb", "caxb"}), 0);
        const char* lists[] = {"crl_caxb", "crl_ca1"};
        EXPECT_EQ(ImportList(lists[ca1First]), 0);
        EXPECT_EQ(Verify({"user1"}), 0);
        EXPECT_EQ(Column("IS_REVOKE", "MYCERT", "CERT_SER = '33'"), "0");
        EXPECT_EQ(Verify({"user2", "ca1"}), ca1First ? QLK_E_ISSUER_REVOKED : 0);
        EXPECT_EQ(Verify({"userxb"}), ca1First ? 0 : QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(ImportList(lists[1 - ca1First]), 0);
        EXPECT_EQ(Verify({"user1"}), 0);
        EXPECT_EQ(Verify({"user2", "ca1"}), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(Verify({"userxb"}), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(Verify({"ca2", "ca1"}), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(ImportList("crl_ca1_long"), 0);
        EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);
    }
    // The tables of an earlier version.
    ASSERT_TRUE(Exec("DROP TABLE " + Table("CRLENTRY")));
    ASSERT_TRUE(Exec("CREATE TABLE " + Table("CRLENTRY") +
                     " (ISS_COUNTRY VARCHAR(3) NOT NULL, ISS_ORG VARCHAR(64) NOT NULL, ISS_OUNIT VARCHAR(64) NOT NULL,"
                     " ISS_COMMON VARCHAR(64) NOT NULL, CERT_SER VARCHAR(64) NOT NULL, REV_DATE VARCHAR(14),"
                     " PRIMARY KEY (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER))"));
    ASSERT_TRUE(Exec("DELETE FROM " + Table("CRL")));
    EXPECT_EQ(ImportList("crl_ca1"), QLK_E_CRL_SIGNER_NOT_ALLOWED);
    EXPECT_EQ(ImportList("crl_caxb"), QLK_E_CRL_SIGNER_NOT_ALLOWED);
    EXPECT_EQ(Verify({"user1"}), 0);
    ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + " WHERE CERT_SER IN ('" + std::to_string(0x5603) + "', '" +
                     std::to_string(0x92) + "')"));  // caxb and rxb
    EXPECT_EQ(ImportList("crl_ca1_long"), 0);
    EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);
}

// CRLENTRY's key binding added by the documented step while a program has the store open: that
// connection's walks go on, inside a caller's transaction too, and read the entries bound after it.
TEST_P(CrlScope, TheEntriesKeyColumnAddedWhileTheStoreIsOpenIsRead) {
    ASSERT_TRUE(Exec("DROP TABLE " + Table("CRLENTRY")));
    ASSERT_TRUE(Exec("CREATE TABLE " + Table("CRLENTRY") +
                     " (ISS_COUNTRY VARCHAR(3) NOT NULL, ISS_ORG VARCHAR(64) NOT NULL, ISS_OUNIT VARCHAR(64) NOT NULL,"
                     " ISS_COMMON VARCHAR(64) NOT NULL, CERT_SER VARCHAR(64) NOT NULL, REV_DATE VARCHAR(14),"
                     " PRIMARY KEY (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER))"));
    Trust({"r1"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    EXPECT_EQ(ImportList("crl_ca1"), 0);
    EXPECT_EQ(Verify({"user1", "ca1"}), 0);
    Trust({"rxb"});
    ASSERT_EQ(Store({"caxb", "rxb"}), 0);
    EXPECT_EQ(Verify({"userxb", "caxb"}), QLK_E_ISSUER_REVOKED);  // 0x22 of the name, unbound
    ASSERT_TRUE(Exec("ALTER TABLE " + Table("CRLENTRY") + " ADD COLUMN ISS_PK_THUMB VARCHAR(245)"));
    for (bool callers : {true, false}) {
        SCOPED_TRACE(callers ? "in the caller's transaction" : "on its own");
        if (callers) BeginCallersTransaction(false);
        EXPECT_EQ(ImportList("crl_caxb"), 0);
        EXPECT_EQ(Verify({"userxb", "caxb"}), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(Verify({"user1", "ca1"}), 0);  // caxb's 0x21 is not ca1's
        if (callers) {
            ASSERT_TRUE(EndCallersTransaction(SQL_COMMIT));
        }
    }
    EXPECT_EQ(Column("LENGTH(ISS_PK_THUMB)", "CRLENTRY", "CERT_SER = '" + std::to_string(0x21) + "'"), "0");
    EXPECT_EQ(Signings(0x21), std::vector<std::string>{KeyOf("rxb") + "/" + KeyOf("caxb")});
}

// A list signer of ca1's speaks for every CA of the name under r1: ca1 and as_nocrlsign (a CA
// bearing ca1's name with a key of its own, issued by ca1), also while a CA of another root bears
// the name, when its entries are bound by r1's anchor.
TEST_P(CrlScope, AListSignerSpeaksForEveryCaOfTheNameUnderItsRoot) {
    Trust({"r1", "rxb"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    ASSERT_EQ(Store({"user1", "ca1"}), 0);
    ASSERT_EQ(Store({"as_nocrlsign", "ca1"}), 0);
    ASSERT_EQ(Store({"as_crlsigner", "ca1"}), 0);
    ASSERT_EQ(Store({"caxb", "rxb"}), 0);
    EXPECT_EQ(ImportList("list_by_as_crlsigner"), 0);
    EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Column("LENGTH(ISS_PK_THUMB)", "CRLENTRY", "CERT_SER = '33'"), "0");
    EXPECT_EQ(Signings(33), std::vector<std::string>{KeyOf("r1") + "/" + KeyOf("as_crlsigner")});
}

// rxa, a trusted root whose hashed root key names r1's key, is no successor of r1's holder's
// choosing: a list signer under it bearing ca1's name signs no list of ca1's, and a CA under it
// bearing the name revokes only its own certificates. r1's list row stays ca1's.
TEST_P(CrlScope, ARootNamingAnothersKeyDoesNotActForIt) {
    Trust({"r1"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    ASSERT_EQ(Store({"user1", "ca1"}), 0);
    ASSERT_EQ(ImportList("crl_ca1"), 0);
    const std::string stored = Value("SELECT SCER_THUMB || THUMB FROM " + Table("CRL"));
    Trust({"rxa"});
    ASSERT_EQ(Store({"evilsig8", "rxa"}), 0);
    EXPECT_EQ(ImportList("list_evilsig8"), QLK_E_CRL_SIGNER_NOT_ALLOWED);
    EXPECT_EQ(Verify({"user1"}), 0);
    EXPECT_EQ(Value("SELECT SCER_THUMB || THUMB FROM " + Table("CRL")), stored);
    ASSERT_EQ(Store({"caxa", "rxa"}), 0);
    EXPECT_EQ(ImportList("crl_caxa"), 0);
    EXPECT_EQ(Verify({"user1"}), 0);
    EXPECT_EQ(Column("IS_REVOKE", "MYCERT", "CERT_SER = '33'"), "0");
}

// A CA of another root bearing a name revokes only its own certificates also where the name is a
// root's, and also when it bore the name alone as its list came: fakeR1 (rx's, bearing r1's name)
// naming r1's serial neither marks r1 nor ends the trust in r1's key, for the chain exports, the
// root-only import and the CA queries; crl_caxb taken before ca1 is stored revokes userxb, not
// user1, until ca1's own list revokes it; and caxb's list with markKeys stops no key of ca1's.
TEST_P(CrlScope, AnotherRootsCaBearingTheNameRevokesNoneOfTheNamesOtherCertificates) {
    Trust({"r1", "rx", "rxb"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    ASSERT_EQ(Store({"user1", "ca1"}), 0);
    ASSERT_EQ(Store({"fakeR1", "rx"}), 0);
    int cas = -1;
    ASSERT_EQ(Qlk_GetCACertCount(kAt, &cas, conn()), 0);
    EXPECT_EQ(ImportList("crl_fakeR1_r1"), 0);
    EXPECT_EQ(Column("IS_REVOKE", "MYCERT", "SUB_COMMON = 'r1' AND CERT_SER = '1'"), "0");
    EXPECT_EQ(Verify({"user1"}), 0);
    EXPECT_EQ(Verify({"user1", "ca1", "r1"}), 0);
    CERT_LIST_ELEMENT* roots = List({"r1"});
    EXPECT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, roots, 0, conn()), 0);
    EXPECT_EQ(Qlk_IsRootCertNotTrust(roots), 0);
    int after = -1;
    EXPECT_EQ(Qlk_GetCACertCount(kAt, &after, conn()), 0);
    EXPECT_EQ(after, cas);

    for (const char* table : {"MYCERT", "CRL", "CRLENTRY"}) ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
    Trust({"r1", "rxb"});
    ASSERT_EQ(Store({"caxb", "rxb"}), 0);
    ASSERT_EQ(Store({"userxb", "caxb"}), 0);
    EXPECT_EQ(ImportList("crl_caxb"), 0);
    EXPECT_EQ(Verify({"userxb"}), QLK_E_ISSUER_REVOKED);
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    EXPECT_EQ(Store({"user1", "ca1"}), 0);
    EXPECT_EQ(Verify({"user1"}), 0);
    EXPECT_EQ(Verify({"userxb"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(ImportList("crl_ca1_long"), 0);
    EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);

    const char* const owner = "\xa4\xa4\xa4\xe5";
    CERT_LIST_ELEMENT* user2 = List({"user2"});
    ASSERT_NE(user2, nullptr);
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(owner, KEY_USE_DIG_SIG, user2->PkHash, "sign", conn()), 0);
    ASSERT_EQ(Qlk_UpdateKCertForGenCertReq(owner, user2->PkHash, "20260101000000", "20301231000000", conn()), 0);
    ASSERT_EQ(Store({"user2", "ca1"}, owner), 0);
    EXPECT_EQ(ImportList("crl_caxb", 1), 0);
    EXPECT_EQ(Verify({"user2"}), 0);
    EXPECT_EQ(Column("STATUS", "KCERTMAP", "OWN_ID = '" + std::string(owner) + "'"), "2");
}

// ca1x, a certificate of ca1's key from another root, is ca1: once r1 revokes ca1, a certificate
// of ca1's key under ca1x is refused as well, ca1x stored or given, and ca1x counts as no CA.
TEST_P(CrlScope, ARevokedCasKeyAnchorsNothingThroughItsOtherCertificates) {
    Trust({"r1", "rxb"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    EXPECT_EQ(Verify({"userx", "ca1x", "rxb"}), 0);
    ASSERT_EQ(Store({"ca1x", "rxb"}), 0);
    int cas = -1;
    ASSERT_EQ(Qlk_GetCACertCount(kAt, &cas, conn()), 0);
    EXPECT_EQ(ImportList("crl_r1_ca1"), 0);
    EXPECT_EQ(Verify({"userx"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Verify({"userx", "ca1x", "rxb"}), QLK_E_ISSUER_REVOKED);
    int after = -1;
    EXPECT_EQ(Qlk_GetCACertCount(kAt, &after, conn()), 0);
    EXPECT_EQ(after, cas - 2);
}

// A signer speaking for CAs of many keys, while a CA of another root bears the name, is not
// refused: its entries count for every CA of its anchor, whatever their number, and for none of
// the other root's CAs.
TEST_P(CrlScope, AListForMoreKeysThanABindingKeepsCountsForItsSignersOwn) {
    Trust({"r1", "rxb"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    ASSERT_EQ(Store({"user1", "ca1"}), 0);
    for (int i = 1; i <= 7; ++i) ASSERT_EQ(Store({"caK" + std::to_string(i), "r1"}), 0) << i;
    ASSERT_EQ(Store({"caxb", "rxb"}), 0);
    ASSERT_EQ(Store({"userxb", "caxb"}), 0);
    EXPECT_EQ(ImportList("crl_ca1_long"), 0);
    EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Column("LENGTH(ISS_PK_THUMB)", "CRLENTRY", "CERT_SER = '33'"), "0");
    EXPECT_EQ(Signings(33), std::vector<std::string>{KeyOf("r1") + "/" + KeyOf("ca1")});
    EXPECT_EQ(ImportList("crl_ca1"), 0);
    EXPECT_EQ(Verify({"user2", "ca1"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Verify({"userxb"}), 0);
}

// A list imported with markKeys stops every key in use bound to a certificate it revokes, also
// when an earlier list without markKeys marked the certificate already.
TEST_P(CrlScope, AListWithMarkKeysStopsKeysOfCertificatesMarkedBefore) {
    const struct {
        const char* user;
        const char* owner;  // Big5
    } keys[] = {{"eve", "\xa4\xa4\xa4\xe5\xa5\xce\xa4\xe1"}, {"dave", "\xa4\xa4\xa4\xe5\xa5\xce\xa4\xe1" "2"}};
    Trust({"r1"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    for (const auto& k : keys) {
        CERT_LIST_ELEMENT* e = List({k.user});
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(k.owner, KEY_USE_DIG_SIG, e->PkHash, "sign", conn()), 0);
        ASSERT_EQ(Qlk_UpdateKCertForGenCertReq(k.owner, e->PkHash, "20260101000000", "20301231000000", conn()), 0);
        ASSERT_EQ(Store({k.user, "ca1"}, k.owner), 0);
    }
    ASSERT_EQ(ImportList("crl_ca1_4098", 0), 0);
    ASSERT_EQ(ImportList("crl_ca1_4099", 1), 0);
    for (const auto& k : keys) {
        SCOPED_TRACE(k.user);
        EXPECT_EQ(Verify({k.user}), QLK_E_ISSUER_REVOKED);
        const std::string owner = "OWN_ID = '" + std::string(k.owner) + "'";
        EXPECT_EQ(Column("STATUS", "KCERTMAP", owner), "3");
        EXPECT_EQ(Column("REV_TIME", "KCERTMAP", owner), Column("REVOKE_TIME", "MYCERT", "CERT_SER = '" +
                                                                std::string(List({k.user})->SerialNumber) + "'"));
        int count = -1;
        EXPECT_EQ(Qlk_GetValidKCertCountByUsage(k.owner, KEY_USE_DIG_SIG, kAt, &count, conn()), 0);
        EXPECT_EQ(count, 0);
        char serial[QLK_SERIAL_SIZE], keyName[65], from[15], to[15];
        unsigned char certThumb[20], issuerThumb[20];
        EXPECT_EQ(Qlk_GetCurrentKeyCertInfoEx(k.owner, KEY_USE_DIG_SIG, kAt, serial, keyName, certThumb, issuerThumb,
                                              from, to, nullptr, nullptr, conn()),
                  QLK_E_NO_CURRENT_KEY);
    }
}

// CRL numbers beyond 31 bits, up to 20 octets, are read whole and compared as numbers: an older
// list keeps the stored row (its entries are still added), a newer one replaces it.
TEST_P(CrlScope, CrlNumbersAreReadAndComparedWhole) {
    Trust({"r1"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    ASSERT_EQ(Store({"user2", "ca1"}), 0);
    const struct {
        const char* list;
        const char* number;  // the stored row's after it
    } steps[] = {{"crl_ca1_n5", "4294967301"},
                 {"crl_ca1_n4", "4294967301"},
                 {"crl_ca1_n7", "4294967301"},
                 {"crl_ca1_big20", "728855354437999460715357886498395577488222650659"},
                 {"crl_ca1_n5", "728855354437999460715357886498395577488222650659"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.list);
        EXPECT_EQ(ImportList(s.list), 0);
        EXPECT_EQ(CrlNumber("ca1"), s.number);
    }
    EXPECT_EQ(Verify({"user2"}), QLK_E_ISSUER_REVOKED);  // by n4, an older list
}

// A list of ca1's revokes what it names of every CA of ca1's name under r1, whatever its key and
// whenever the store meets it: caK1 (another key) stored before the list or after it, or first
// offered with the revoked user; and caK1's list revokes ca1's user when ca1 is stored after it.
// A revoked user offered with an owner id neither is stored nor becomes the owner's key.
TEST_P(CrlScope, AListRevokesForACaOfItsRootWithAnotherKeyWheneverItIsMet) {
    const char* const owner = "\xa4\xa4\xa4\xe5";
    const struct {
        const char* order;
        std::vector<std::vector<std::string>> before, after;  // chains stored before and after the list
        const char* list;
        std::vector<std::string> revoked;  // verified, then stored with an owner id
    } cases[] = {
        {"caK1 stored before ca1's list", {{"ca1", "r1"}, {"caK1", "r1"}}, {}, "crl_ca1_k", {"userK1", "caK1", "r1"}},
        {"caK1 stored after ca1's list", {{"ca1", "r1"}}, {{"caK1", "r1"}}, "crl_ca1_k", {"userK1"}},
        {"caK1 first offered with its user", {{"ca1", "r1"}}, {}, "crl_ca1_k", {"userK1", "caK1", "r1"}},
        {"ca1 stored after caK1's list", {{"caK1", "r1"}}, {{"ca1", "r1"}}, "crl_caK1_u1", {"user1", "ca1", "r1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        ClearStore();
        Trust({"r1"});
        for (const auto& chain : c.before) ASSERT_EQ(Store(chain), 0);
        EXPECT_EQ(ImportList(c.list, 1), 0);
        for (const auto& chain : c.after) ASSERT_EQ(Store(chain), 0);
        EXPECT_EQ(Verify(c.revoked), QLK_E_ISSUER_REVOKED);
        CERT_LIST_ELEMENT* user = List({c.revoked.front()});
        ASSERT_NE(user, nullptr);
        ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(owner, KEY_USE_DIG_SIG, user->PkHash, "sign", conn()), 0);
        ASSERT_EQ(Qlk_UpdateKCertForGenCertReq(owner, user->PkHash, "20260101000000", "20301231000000", conn()), 0);
        EXPECT_EQ(Store(c.revoked, owner), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(Column("COUNT(*)", "MYCERT", "CERT_SER = '" + std::string(user->SerialNumber) + "'"), "0");
        char serial[QLK_SERIAL_SIZE], keyName[65], from[15], to[15];
        unsigned char certThumb[20], issuerThumb[20];
        EXPECT_EQ(Qlk_GetCurrentKeyCertInfoEx(owner, KEY_USE_DIG_SIG, kAt, serial, keyName, certThumb, issuerThumb, from,
                                              to, nullptr, nullptr, conn()),
                  QLK_E_NO_CURRENT_KEY);
    }
}

// ca1's list revokes the user of ca1's self-issued certificate of another key (as_nocrlsign, the
// old key certified with ca1's), stored before the list or after it; the entry is bound by r1's
// anchor, not by the keys stored at the import.
TEST_P(CrlScope, AListRevokesUnderASelfIssuedCertificateStoredAfterIt) {
    for (bool selfIssuedFirst : {true, false}) {
        SCOPED_TRACE(selfIssuedFirst ? "as_nocrlsign stored first" : "the list first");
        ClearStore();
        Trust({"r1"});
        ASSERT_EQ(Store({"ca1", "r1"}), 0);
        if (selfIssuedFirst) {
            ASSERT_EQ(Store({"as_nocrlsign", "ca1"}), 0);
        }
        EXPECT_EQ(ImportList("crl_ca1_77"), 0);
        if (!selfIssuedFirst) {
            ASSERT_EQ(Store({"as_nocrlsign", "ca1"}), 0);
        }
        EXPECT_EQ(Verify({"userk2", "as_nocrlsign"}), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(Store({"userk2", "as_nocrlsign"}), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(Verify({"userk2"}), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(Signings(0x77), std::vector<std::string>{KeyOf("r1") + "/" + KeyOf("ca1")});
    }
}

// Eight keys of ca1's name under r1 while rxb's caxb bears the name: ca1's list revokes the users of
// all of them, and they stay revoked after ca1's next list, which names seven of them; caxb's user
// of another serial is not revoked.
TEST_P(CrlScope, NoNumberOfKeysOfANameLosesARevocation) {
    Trust({"r1", "rxb"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    for (int i = 1; i <= 7; ++i) ASSERT_EQ(Store({"caK" + std::to_string(i), "r1"}), 0) << i;
    ASSERT_EQ(Store({"caxb", "rxb"}), 0);
    for (const char* list : {"crl_ca1_k", "crl_ca1_k2"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(ImportList(list), 0);
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(Verify({"userK" + std::to_string(i), "caK" + std::to_string(i)}), QLK_E_ISSUER_REVOKED) << i;
        EXPECT_EQ(Verify({"userxb", "caxb"}), 0);
    }
}

// Lists of other hierarchies' CAs bearing ca1's name never revoke ca1's certificates, however many
// and in either order: rxb's caxb and rxa's caxa, two CAs of rx, and caxb while rxb cross-certified
// ca1's key (ca1x, stored before or after caxb's list); an entry named by two anchors' lists counts
// for each of them.
TEST_P(CrlScope, ListsOfOtherHierarchiesBearingTheNameNeverRevokeItsCertificates) {
    const struct {
        const char* what;
        std::vector<std::string> roots;
        std::vector<std::vector<std::string>> steps;  // a chain to store, or {list}
    } cases[] = {
        {"caxb then caxa", {"rxb", "rxa"}, {{"caxb", "rxb"}, {"crl_caxb"}, {"caxa", "rxa"}, {"crl_caxa"}}},
        {"caxa then caxb", {"rxb", "rxa"}, {{"caxa", "rxa"}, {"crl_caxa"}, {"caxb", "rxb"}, {"crl_caxb"}}},
        {"two CAs of rx", {"rx"}, {{"caxcased", "rx"}, {"crl_caxcased"}, {"caxsame", "rx"}, {"crl_caxsame"}}},
        {"ca1x before caxb's list", {"rxb"}, {{"ca1x", "rxb"}, {"caxb", "rxb"}, {"crl_caxb"}}},
        {"ca1x after caxb's list", {"rxb"}, {{"caxb", "rxb"}, {"crl_caxb"}, {"ca1x", "rxb"}, {"crl_caxb"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearStore();
        Trust({"r1"});
        Trust(c.roots);
        ASSERT_EQ(Store({"ca1", "r1"}), 0);
        ASSERT_EQ(Store({"user1", "ca1"}), 0);
        ASSERT_EQ(Store({"user2", "ca1"}), 0);
        for (const auto& step : c.steps) {
            if (step.size() == 1)
                EXPECT_EQ(ImportList(step[0].c_str()), 0) << step[0];
            else
                ASSERT_EQ(Store(step), 0) << step[0];
        }
        EXPECT_EQ(Verify({"user1"}), 0);
        EXPECT_EQ(Verify({"user1", "ca1", "r1"}), 0);
        EXPECT_EQ(Verify({"user2", "ca1", "r1"}), 0);
        EXPECT_EQ(Column("IS_REVOKE", "MYCERT", "CERT_SER = '33'"), "0");
        EXPECT_EQ(Qlk_IsCertRevoked(&List({"ca1"})->Subject, "33", conn()), QLK_E_REVOKED);  // the name's
    }
    // The entry of 0x21 named by caxb's and caxa's lists revokes for both of them.
    ClearStore();
    Trust({"r1", "rxb", "rxa"});
    ASSERT_EQ(Store({"caxb", "rxb"}), 0);
    ASSERT_EQ(Store({"caxa", "rxa"}), 0);
    EXPECT_EQ(ImportList("crl_caxb"), 0);
    EXPECT_EQ(ImportList("crl_caxa"), 0);
    EXPECT_EQ(Signings(0x21), Sorted({KeyOf("rxb") + "/" + KeyOf("caxb"), KeyOf("rxa") + "/" + KeyOf("caxa")}));
    EXPECT_EQ(Verify({"userxb", "caxb"}), QLK_E_ISSUER_REVOKED);
    EntryFacts facts;
    facts.found = facts.anchored = true;
    facts.signings = {{KeyOf("rxb"), KeyOf("caxb")}, {KeyOf("rxa"), KeyOf("caxa")}};
    RootLineage lineage(ctx_, conn());
    for (const char* root : {"rxb", "rxa", "r1"}) {
        bool counts = false;
        ASSERT_EQ(EntryCountsAt(facts, KeyOf("ca1"), KeyOf(root), lineage, &counts), DB_OK);
        EXPECT_EQ(counts, std::string(root) != "r1") << root;
    }
}

// Entries an earlier version wrote keep revoking what they revoked: unbound ones every CA of the
// name, key-bound ones the certificates of their keys, also after a new list names them; and a
// store without CRLENTRYANCHOR takes lists as a store without the binding column does.
TEST_P(CrlScope, EntriesOfEarlierVersionsKeepRevoking) {
    Trust({"r1", "rxb"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    ASSERT_EQ(Store({"caxb", "rxb"}), 0);
    auto entry = [&](int serial, const std::string& binding) {
        ASSERT_TRUE(Exec("INSERT INTO " + Table("CRLENTRY") +
                         " (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, REV_DATE, ISS_PK_THUMB) VALUES "
                         "('TW', 'Velmora', 'cas', 'ca1', '" +
                         std::to_string(serial) + "', '20260303200000', " + binding + ")"));
    };
    entry(0x21, "NULL");                       // unbound: every CA of the name
    entry(0x22, "'" + KeyOf("caxb") + "'");    // caxb's, as the previous version bound it
    EXPECT_EQ(Verify({"user1", "ca1"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Verify({"userxb", "caxb"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Verify({"user2", "ca1"}), 0);
    // ca1's list names 0x22 and caxb's 0x21: each old binding stays, and the new lists' count too.
    EXPECT_EQ(ImportList("crl_ca1"), 0);
    EXPECT_EQ(ImportList("crl_caxb"), 0);
    EXPECT_EQ(Verify({"user1", "ca1"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Verify({"userxb", "caxb"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Verify({"user2", "ca1"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Column("ISS_PK_THUMB IS NULL", "CRLENTRY", "CERT_SER = '33'"), "1");
    EXPECT_EQ(Signings(0x22), Sorted({"-/" + KeyOf("caxb"), KeyOf("r1") + "/" + KeyOf("ca1"),
                                      KeyOf("rxb") + "/" + KeyOf("caxb")}));

    // Without the table: refused while another root's CA bears the name, unbound otherwise.
    ASSERT_TRUE(Exec("DROP TABLE " + Table("CRLENTRYANCHOR")));
    ASSERT_TRUE(Exec("DELETE FROM " + Table("CRL")));
    EXPECT_EQ(ImportList("crl_ca1_77"), QLK_E_CRL_SIGNER_NOT_ALLOWED);
    ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + " WHERE CERT_SER IN ('" + std::to_string(0x5603) + "', '" +
                     std::to_string(0x92) + "')"));  // caxb and rxb
    EXPECT_EQ(ImportList("crl_ca1_77"), 0);
    EXPECT_EQ(Column("ISS_PK_THUMB IS NULL", "CRLENTRY", "CERT_SER = '" + std::to_string(0x77) + "'"), "1");
    ASSERT_EQ(Store({"as_nocrlsign", "ca1"}), 0);
    EXPECT_EQ(Verify({"userk2", "as_nocrlsign"}), QLK_E_ISSUER_REVOKED);
    // The store's next first use makes the table again.
    DbForgetStoreIndexChecks();
    int cas = -1;
    EXPECT_EQ(Qlk_GetCACertCount(kAt, &cas, conn()), 0);
    bool has = false;
    EXPECT_EQ(DbHasEntryAnchors(conn(), &has), DB_OK);
    EXPECT_TRUE(has);
}

// A signing's number taken again after its row was removed by hand brings none of the rows it left
// to the new signing: caxb's entry of user1's serial does not become one of ca1's list (ca1's does
// not name it), and, its signing gone, counts for every CA of the name.
TEST_P(CrlScope, ASigningNumberTakenAgainKeepsNoRowsOfTheRemovedOne) {
    Trust({"r1", "rxb"});
    ASSERT_EQ(Store({"ca1", "r1"}), 0);
    ASSERT_EQ(Store({"caxb", "rxb"}), 0);
    EXPECT_EQ(ImportList("crl_caxb"), 0);
    EXPECT_EQ(Signings(0x21), Sorted({KeyOf("rxb") + "/" + KeyOf("caxb")}));
    ASSERT_TRUE(Exec("DELETE FROM " + Table("CRLSIGNING")));
    ASSERT_TRUE(Exec("DELETE FROM " + Table("CRL")));
    EXPECT_EQ(ImportList("crl_ca1"), 0);
    EXPECT_EQ(Signings(0x21), std::vector<std::string>());
    EXPECT_EQ(Verify({"user1", "ca1"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Verify({"user2", "ca1"}), QLK_E_ISSUER_REVOKED);
}

// The order of imports changes no verdict: a root issued again, trusted before the list or after
// it; a list of r1's successor's CA (r2, which r1 announced) with ca1 stored before or after it; a
// user of ca1's key under its certificate from rxb (ca1x), stored before ca1's list or after it.
TEST_P(CrlScope, TheOrderOfImportsChangesNoVerdict) {
    struct Step {
        char kind;  // 't' trust, 's' store, 'l' import the list
        std::vector<std::string> names;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> verified;
    } cases[] = {
        {"r1b trusted before r1's list", {{'s', {"ca1", "r1"}}, {'t', {"r1b"}}, {'l', {"crl_r1_ca1"}}}, {"ca1", "r1b"}},
        {"r1b trusted after r1's list", {{'s', {"ca1", "r1"}}, {'l', {"crl_r1_ca1"}}, {'t', {"r1b"}}}, {"ca1", "r1b"}},
        {"ca1 stored before ca1r2's list",
         {{'s', {"ca1", "r1"}}, {'s', {"ca1r2", "r2"}}, {'l', {"crl_ca1r2"}}},
         {"user1", "ca1", "r1"}},
        {"ca1 stored after ca1r2's list",
         {{'s', {"ca1r2", "r2"}}, {'l', {"crl_ca1r2"}}, {'s', {"ca1", "r1"}}},
         {"user1", "ca1", "r1"}},
        {"ca1x stored before ca1's list",
         {{'t', {"rxb"}}, {'s', {"ca1", "r1"}}, {'s', {"ca1x", "rxb"}}, {'l', {"crl_ca1_x"}}},
         {"userx", "ca1x", "rxb"}},
        {"ca1x stored after ca1's list",
         {{'t', {"rxb"}}, {'s', {"ca1", "r1"}}, {'l', {"crl_ca1_x"}}, {'s', {"ca1x", "rxb"}}},
         {"userx", "ca1x", "rxb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearStore();
        Trust({"r1"});
        for (const Step& step : c.steps) {
            if (step.kind == 't') {
                Trust(step.names);
            } else if (step.kind == 's') {
                ASSERT_EQ(Store(step.names), 0) << step.names.front();
            } else {
                EXPECT_EQ(ImportList(step.names.front().c_str()), 0) << step.names.front();
            }
        }
        EXPECT_EQ(Verify(c.verified), QLK_E_ISSUER_REVOKED);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CrlScope, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

}  // namespace
