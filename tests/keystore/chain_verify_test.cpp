// Chain verification and import on both databases, with a PKI made by openssl: chains of one to
// five, what each export stores, chains that must fail (and store nothing), revoked members after
// their issuer's list is imported, roots replaced by newer roots, and the owner's key binding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keystore/chain_verify.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_store_indexes.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/keystore/pki_store.h"
#include "tests/keystore/store_database.h"
#include "tests/keystore/test_pki.h"
#include "tests/support/codec_helpers.h"
#include "tests/support/test_files.h"

namespace {

using test_pki::At;
using test_pki::Der;

std::string HexOf(const unsigned char* thumb) {
    char text[41] = {};
    BinaryToString(thumb, text, 20);
    return text;
}

class ChainVerify : public PkiStore {
protected:
    CERT_LIST_ELEMENT* ListOf(const std::vector<Bytes>& certs) {
        int rc = 0;
        CERT_LIST_ELEMENT* list = lists_.Form(ctx_, certs, &rc);
        EXPECT_EQ(rc, 0);
        return list;
    }
    // Stores the chain of names (ending at a root) as a trusted one.
    void StoreTrusted(const std::vector<std::string>& names) {
        CERT_LIST_ELEMENT* list = List(names);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(Qlk_VerifyAndAddRootCertificate(ctx_, list, conn()), 0) << names.front();
    }
    // Stores the certificates of names, each issued by the next (the last a root or stored), as a
    // store took them before they expired or before it refused what they hold.
    void StoreAsBefore(const std::vector<std::string>& names) {
        CERT_LIST_ELEMENT* list = List(names);
        ASSERT_NE(list, nullptr);
        for (CERT_LIST_ELEMENT* e = list; e; e = e->Next) {
            if (e->Next) std::memcpy(e->IssuerCertThumb, e->Next->CertThumb, sizeof e->IssuerCertThumb);
            ASSERT_EQ(AddChainToMyCert(*e, false, conn()), 0);
        }
    }
    int Add(CERT_LIST_ELEMENT* list, int storeChain = 1, int trustRoots = 0, const char* owner = nullptr) {
        return Qlk_VerifyAndAddCertChain(ctx_, owner, list, list, storeChain, trustRoots, conn());
    }
    int Stored() { return std::stoi(Value("SELECT COUNT(*) FROM " + Table("MYCERT"))); }
    // Removes every certificate, list and root record.
    void EmptyStore() {
        for (const char* table : {"MYCERT", "CRL", "CRLENTRY", "ROOTBASIS"})
            ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
    }
    // Empties the store and fills it with store; false when either failed.
    bool StoreAnew(const std::function<void()>& store) {
        EmptyStore();
        if (HasFatalFailure()) return false;
        store();
        return !HasFatalFailure();
    }
    // Qlk_GetCACertCount at a time inside every validity of the PKI but the expired ones.
    int CaCount() {
        int count = -1;
        EXPECT_EQ(Qlk_GetCACertCount("20270101000000", &count, conn()), 0);
        return count;
    }
    // What the store holds: certificates (and how many are marked revoked), lists and entries.
    std::string Contents() {
        auto count = [&](const char* table, const char* where) {
            return Value("SELECT COUNT(*) FROM " + Table(table) + where);
        };
        return "MYCERT " + count("MYCERT", "") + " (revoked " + count("MYCERT", " WHERE IS_REVOKE = '1'") + "), CRL " +
               count("CRL", "") + ", CRLENTRY " + count("CRLENTRY", "");
    }
    // Runs import in a caller's transaction that wrote a row of its own first, then commits it:
    // the import must give expected, leave the transaction open, and leave the store as it was.
    void FailInCallersTransaction(const std::function<int()>& import, int expected) {
        const std::string before = Contents();
        BeginCallersTransaction(true);
        EXPECT_EQ(import(), expected);
        EXPECT_TRUE(InCallersTransaction()) << "the caller's transaction was ended";
        ASSERT_TRUE(EndCallersTransaction(SQL_COMMIT));
        EXPECT_EQ(CallersRows(), "1");
        EXPECT_EQ(Contents(), before);
    }
    bool IsStored(const CERT_LIST_ELEMENT* e) {
        return Value("SELECT COUNT(*) FROM " + Table("MYCERT") + " WHERE CERT_THUMB = '" + HexOf(e->CertThumb) + "'") ==
               "1";
    }
};

TEST_P(ChainVerify, ChainsOfOneToFiveAreVerifiedStoredAndLinked) {
    const std::vector<std::string> all = {"leaf", "ca3", "ca2", "ca1", "r1"};
    for (size_t n = 1; n <= all.size(); ++n) {
        std::vector<std::string> names(all.end() - long(n), all.end());
        SCOPED_TRACE(names.front());
        ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT")));
        CERT_LIST_ELEMENT* list = List(names);
        ASSERT_NE(list, nullptr);
        // Every signature up to the root holds, but no stored certificate announced the root.
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, list, list, 0, conn()), QLK_E_ROOT_UNKNOWN);
        ASSERT_EQ(Add(list, 1, 1), 0);
        EXPECT_EQ(Stored(), int(n));
        for (size_t i = 0; i < n; ++i) {
            CERT_LIST_ELEMENT* e = At(list, int(i));
            CERT_LIST_ELEMENT* issuer = i + 1 < n ? At(list, int(i) + 1) : nullptr;
            EXPECT_TRUE(e->Flags & CLE_VERIFIED) << names[i];
            EXPECT_EQ(e->IssuerElement, issuer) << names[i];
            EXPECT_EQ(Value("SELECT ISS_CERT_THUMB FROM " + Table("MYCERT") + " WHERE CERT_THUMB = '" +
                            HexOf(e->CertThumb) + "'"),
                      issuer ? HexOf(issuer->CertThumb) : std::string(40, '0'))
                << names[i];
        }
        // Once stored, the chain's first certificate alone is anchored by its stored issuer; a
        // root alone still needs an announcement.
        CERT_LIST_ELEMENT* alone = List({names.front()});
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, alone, nullptr, 0, conn()), n == 1 ? QLK_E_ROOT_UNKNOWN : 0);
        EXPECT_EQ(alone->IssuerElement, nullptr);
    }
}

TEST_P(ChainVerify, EachExportStoresWhatItSays) {
    StoreTrusted({"ca1", "r1"});
    ASSERT_EQ(Stored(), 2);
    CERT_LIST_ELEMENT* list = List({"leaf", "ca3", "ca2"});
    ASSERT_EQ(Qlk_VerifyCertChain(ctx_, list, list, 0, conn()), 0);
    EXPECT_EQ(Stored(), 2);
    // The issuers above the first element, never the first element itself.
    list = List({"leaf", "ca3", "ca2"});
    ASSERT_EQ(Qlk_VerifyAndAddIssuerCertChain(ctx_, "nobody", list, list, 0, conn()), 0);
    EXPECT_FALSE(IsStored(list));
    EXPECT_TRUE(IsStored(At(list, 1)) && IsStored(At(list, 2)));
    // Without the chain switch only the first element; its issuer is now found in the store.
    CERT_LIST_ELEMENT* user = List({"user1"});
    CERT_LIST_ELEMENT* issuers = List({"leaf", "ca3"});
    ASSERT_EQ(Qlk_VerifyAndAddCertChain(ctx_, nullptr, user, issuers, 0, 0, conn()), 0);
    EXPECT_TRUE(IsStored(user));
    EXPECT_EQ(Stored(), 5);
    // A second import of a stored chain adds nothing.
    list = List({"leaf", "ca3", "ca2", "ca1", "r1"});
    ASSERT_EQ(Add(list), 0);
    EXPECT_EQ(Stored(), 6);
    EXPECT_EQ(list->IssuerElement, nullptr) << "the walk ends at the stored ca3";
}

TEST_P(ChainVerify, AFailingChainStoresNothing) {
    StoreTrusted({"ca1", "r1"});
    const struct {
        const char* what;
        std::vector<Bytes> certs;
        int trustRoots;
        int expected;
    } cases[] = {
        {"a broken signature in the middle", {Der("leaf"), test_pki::BrokenSignature("ca3"), Der("ca2")}, 0,
         QLK_E_CHAIN_VERIFY},
        {"an expired intermediate", {Der("userold"), Der("caold")}, 0, QLK_E_CERT_EXPIRED},
        {"an intermediate not valid yet", {Der("usernew"), Der("canew")}, 0, QLK_E_CERT_NOT_YET_VALID},
        {"an expired intermediate given alone", {Der("caold")}, 1, QLK_E_CERT_EXPIRED},
        {"a missing intermediate", {Der("leaf"), Der("ca3")}, 0, QLK_E_NO_ISSUER},
        {"an issuer that names itself", {Der("loop")}, 1, QLK_E_NO_ISSUER},
        {"a root nobody announced", {Der("r3")}, 0, QLK_E_ROOT_UNKNOWN},
        {"a root whose self-signature is broken", {test_pki::BrokenSignature("r3")}, 1, QLK_E_ROOT_VERIFY},
        {"two CAs that issued each other", {Der("loopa"), Der("loopb")}, 1, QLK_E_NO_ISSUER},
        {"a user certificate used as an issuer", {Der("byuser"), Der("user1")}, 0, QLK_E_ISSUER_NOT_CA},
        {"a CA without certificate signing", {Der("undernosign"), Der("canosign")}, 0, QLK_E_ISSUER_NOT_CA},
        {"a CA with certificate signing only in unused bits", {Der("underpad"), Der("capad")}, 0,
         QLK_E_ISSUER_NOT_CA},
        {"a root that is no CA", {Der("rnoca")}, 1, QLK_E_ISSUER_NOT_CA},
    };
    for (const auto& c : cases) {
        CERT_LIST_ELEMENT* list = ListOf(c.certs);
        ASSERT_NE(list, nullptr) << c.what;
        EXPECT_EQ(Add(list, 1, c.trustRoots), c.expected) << c.what;
        EXPECT_EQ(Stored(), 2) << c.what;
    }
    // The same refusals from the root imports and for an issuer found in the store.
    CERT_LIST_ELEMENT* root = List({"rnoca"});
    EXPECT_EQ(Qlk_VerifyAndAddRootCertificate(ctx_, root, conn()), QLK_E_ISSUER_NOT_CA);
    EXPECT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, root, 1, conn()), QLK_E_ISSUER_NOT_CA);
    EXPECT_EQ(Stored(), 2);
    ASSERT_EQ(Add(List({"user1"})), 0);
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"byuser"}), nullptr, 0, conn()), QLK_E_ISSUER_NOT_CA);
    EXPECT_EQ(Stored(), 3);
}

TEST_P(ChainVerify, AChainWhoseIssuerCannotBeStoredLeavesNothingStored) {
    StoreTrusted({"r1"});
    RefuseInsertOfSerial("MYCERT", "17");  // ca1
    CERT_LIST_ELEMENT* list = List({"user1", "ca1", "r1"});
    EXPECT_EQ(Add(list), QLK_E_STORE_CERT);
    EXPECT_FALSE(IsStored(list));
    EXPECT_EQ(Stored(), 1);
}

// In a caller's own transaction (manual commit) a failed import undoes exactly its own writes.
TEST_P(ChainVerify, AChainFailingInACallersTransactionUndoesOnlyItsOwnWrites) {
    StoreTrusted({"r1"});
    RefuseInsertOfSerial("MYCERT", "17");  // ca1, after user1
    FailInCallersTransaction([&] { return Add(List({"user1", "ca1", "r1"})); }, QLK_E_STORE_CERT);
    EXPECT_FALSE(IsStored(List({"user1"})));
}

TEST_P(ChainVerify, AListFailingInACallersTransactionUndoesOnlyItsOwnWrites) {
    StoreTrusted({"ca2", "ca1", "r1"});
    RefuseInsertOfSerial("CRLENTRY", "34");  // user2, after the list's row and ca2's mark
    FailInCallersTransaction([&] { return ImportList("crl_ca1", 1); }, QLK_E_DB);
}

// A successful import in a caller's transaction is the caller's to commit or roll back, whether
// or not the caller wrote anything before it.
TEST_P(ChainVerify, AnImportInACallersTransactionIsKeptOnlyWhenTheCallerCommits) {
    StoreTrusted({"ca2", "ca1", "r1"});
    const std::string before = Contents();
    auto importBoth = [&] {
        EXPECT_EQ(Add(List({"user1"})), 0);
        EXPECT_EQ(ImportList("crl_ca1"), 0);
        EXPECT_TRUE(InCallersTransaction()) << "the caller's transaction was ended";
    };
    for (bool ownRow : {false, true}) {
        SCOPED_TRACE(ownRow ? "after a row of the caller's" : "first in the caller's transaction");
        BeginCallersTransaction(ownRow);
        importBoth();
        ASSERT_TRUE(EndCallersTransaction(SQL_ROLLBACK));
        EXPECT_EQ(CallersRows(), "0");
        EXPECT_EQ(Contents(), before);
    }
    BeginCallersTransaction(false);
    importBoth();
    ASSERT_TRUE(EndCallersTransaction(SQL_COMMIT));
    EXPECT_EQ(Contents(), "MYCERT 4 (revoked 1), CRL 1, CRLENTRY 2");  // user1; the list marks ca2
}

// A list naming a serial too long for the store keeps its other entries; negative serials whose
// encodings differ only in their zero octets (-256, -65536) stay apart.
TEST_P(ChainVerify, AListSkipsASerialTooLongToKeepAndTellsNegativeSerialsApart) {
    StoreTrusted({"ca1", "r1"});
    Bytes crl = Der("crl_ca1_long");
    ASSERT_EQ(Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), 0, conn()), 0);
    CERT_LIST_ELEMENT* ca1 = List({"ca1"});
    CRL_INFO info{};
    ASSERT_EQ(Qlk_GetCrlInfo(&ca1->Subject, &info, conn()), 0);
    EXPECT_EQ(info.CrlCount, 2);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("CRLENTRY")), "2");
    EXPECT_NE(WithoutCarriageReturns(ReadTestText("store.log"))
                  .find("One CRL Entry element skipped (entry 3 of 3): serial number longer than 26 octets"),
              std::string::npos);
    EXPECT_EQ(Qlk_IsCertRevoked(&ca1->Subject, "-256", conn()), QLK_E_REVOKED);
    EXPECT_EQ(Qlk_IsCertRevoked(&ca1->Subject, "-65536", conn()), 0);
    EXPECT_EQ(Add(List({"user1"})), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Add(List({"neg1"})), QLK_E_ISSUER_REVOKED);
    CERT_LIST_ELEMENT* neg2 = List({"neg2"});
    EXPECT_STREQ(neg2->SerialNumber, "-65536");
    EXPECT_EQ(Add(neg2), 0);
}

TEST_P(ChainVerify, MembersRevokedByAnImportedListAreRefused) {
    StoreTrusted({"ca2", "ca1", "r1"});
    Bytes crl = Der("crl_ca1");
    ASSERT_EQ(Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), 0, conn()), 0);
    const struct {
        const char* what;
        std::vector<std::string> names;
        int expected;
    } cases[] = {
        {"the stored issuer marked revoked by the import", {"ca3"}, QLK_E_ISSUER_REVOKED},
        {"the first element listed", {"user2"}, QLK_E_ISSUER_REVOKED},
        {"a member of a longer chain", {"leaf", "ca3", "ca2"}, QLK_E_ISSUER_REVOKED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Add(List(c.names)), c.expected) << c.what;
        EXPECT_EQ(Stored(), 3) << c.what;
    }
    // The log names the export, the code and the revoked certificate: user2, then ca2 above ca3.
    const std::string log = WithoutCarriageReturns(ReadTestText("store.log"));
    for (const char* revoked : {"user2", "ca2"}) {
        EXPECT_NE(log.find("Qlk_VerifyAndAddCertChain >> Revocation check of certificate " +
                           HexOf(List({revoked})->CertThumb) + " failed, Error code is -407\n"),
                  std::string::npos)
            << revoked;
    }
    // Only the list, not the store, knows ca2 once its row is gone.
    ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + " WHERE CERT_SER = '18'"));
    EXPECT_EQ(Add(List({"leaf", "ca3", "ca2"})), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Add(List({"user1"})), 0) << "a member the list does not name";
    EXPECT_EQ(Stored(), 3);
}

// An issuer's path length counts the certificates between it and the chain's first one, not the
// first one itself and no self-issued one, whether the issuer is in the list or stored, and also
// above the stored issuer a walk ends at.
TEST_P(ChainVerify, IssuersKeepTheirPathLengths) {
    const struct {
        const char* what;
        std::vector<std::string> below;  // the chain up to the limited CA
        const char* limited;
        int expected;
    } cases[] = {
        {"path length 0 over a user", {"userp0"}, "cap0", 0},
        {"path length 0 over a CA", {"underp0sub", "cap0sub"}, "cap0", QLK_E_PATH_LENGTH},
        {"path length 0 over a self-issued CA", {"underp0self", "cap0self"}, "cap0", 0},
        {"path length 1 over one CA", {"underp1sub", "cap1sub"}, "cap1", 0},
    };
    const char* const kHow[] = {"in the list", "the limited CA stored", "all above the user stored"};
    for (const auto& c : cases) {
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(std::string(c.what) + ", " + kHow[how]);
            ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT")));
            StoreTrusted({"r1"});
            std::vector<std::string> names = c.below;
            if (how == 0) names.insert(names.end(), {c.limited, "r1"});
            if (how == 1) StoreTrusted({c.limited, "r1"});
            if (how == 2) {
                // A CA as the first certificate is not counted: storing it is allowed.
                std::vector<std::string> above(c.below.begin() + 1, c.below.end());
                above.insert(above.end(), {c.limited, "r1"});
                StoreTrusted(above);
                names.resize(1);
            }
            const int before = Stored();
            CERT_LIST_ELEMENT* list = List(names);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(Qlk_VerifyCertChain(ctx_, list, list, 0, conn()), c.expected);
            EXPECT_EQ(Add(List(names)), c.expected);
            EXPECT_EQ(Stored(), before + (c.expected == 0 ? int(names.size()) - (how == 0 ? 1 : 0) : 0));
        }
    }
    // A revoked CA above the stored issuer ends the trust in what it issued.
    ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT")));
    StoreTrusted({"ca2", "ca1", "r1"});
    EXPECT_EQ(Add(List({"ca3"})), 0);
    ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET IS_REVOKE = '1' WHERE CERT_SER = '17'"));  // ca1
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"leaf"}), nullptr, 0, conn()), QLK_E_ISSUER_REVOKED);
}

// Each certificate's issuer name must be its issuer's subject, compared whole with PrintableString
// case and spaces folded; the issuer's list, kept under its own subject, revokes a certificate that
// spells the issuer's name otherwise.
TEST_P(ChainVerify, EachIssuerNameIsItsIssuersSubject) {
    const struct {
        const char* user;
        int expected;
        int expectedWithList;
    } cases[] = {
        {"goodexact", 0, QLK_E_ISSUER_REVOKED},
        {"goodspaced", 0, QLK_E_ISSUER_REVOKED},
        {"goodcased", 0, QLK_E_ISSUER_REVOKED},
        {"misnamed", QLK_E_ISSUER_NAME, QLK_E_ISSUER_NAME},
    };
    StoreTrusted({"ca1", "r1"});
    Bytes crl = Der("crl_goodca");
    for (int withList = 0; withList < 2; ++withList) {
        if (withList) {
            StoreTrusted({"goodca", "r1"});
            ASSERT_EQ(Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), 0, conn()), 0);
            ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + " WHERE CERT_SER = '145'"));  // goodca
        }
        for (const auto& c : cases) {
            const int expected = withList ? c.expectedWithList : c.expected;
            SCOPED_TRACE(std::string(c.user) + (withList ? ", with goodca's list" : ""));
            const int before = Stored();
            // goodca in the list, then stored.
            CERT_LIST_ELEMENT* list = List({c.user, "goodca"});
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(Qlk_VerifyCertChain(ctx_, list, list, 0, conn()), expected);
            StoreTrusted({"goodca", "r1"});
            EXPECT_EQ(Add(List({c.user})), expected);
            EXPECT_EQ(Stored(), before + 1 + (expected == 0 ? 1 : 0));
            ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + " WHERE CERT_SER IN ('145', '146', '147', '148', '149')"));
        }
    }
}

// A stored CA that spells its issuer's name otherwise is revoked by the issuer's list: a walk
// through it finds it revoked.
TEST_P(ChainVerify, AStoredIssuerIsRevokedByItsIssuersList) {
    StoreTrusted({"goodca", "r1"});
    ASSERT_EQ(Add(List({"goodsub"})), 0);
    ASSERT_EQ(Add(List({"undergoodsub"})), 0);
    Bytes crl = Der("crl_goodca");
    ASSERT_EQ(Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), 0, conn()), 0);
    ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + " WHERE CERT_SER = '151'"));  // undergoodsub
    const int before = Stored();
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"undergoodsub"}), nullptr, 0, conn()), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Add(List({"undergoodsub"})), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Stored(), before);
}

// Every stored issuer above the one a check reaches, the root included, must be valid now.
TEST_P(ChainVerify, StoredIssuersAboveTheStoredIssuerMustBeValidNow) {
    StoreTrusted({"r1"});
    const struct {
        const char* what;
        std::vector<std::string> stored;
        const char* user;
    } cases[] = {
        {"an expired CA above the stored issuer", {"cabelowold", "caold", "r1"}, "userbelowold"},
        {"an expired root above the stored issuer", {"caunderold", "r2old"}, "userunderold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreAsBefore(c.stored);
        const int before = Stored();
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({c.user}), nullptr, 0, conn()), QLK_E_CERT_EXPIRED);
        // With the whole chain given the walk still takes the stored issuer first.
        std::vector<std::string> whole = {c.user};
        whole.insert(whole.end(), c.stored.begin(), c.stored.end());
        EXPECT_EQ(Add(List(whole)), QLK_E_CERT_EXPIRED);
        EXPECT_EQ(Stored(), before);
    }
}

// A stored issuer above the one a check reaches must be a CA that may sign certificates, as a
// store filled before it held that rule may hold one that is not: what it issued anchors nothing.
TEST_P(ChainVerify, StoredIssuersAboveTheStoredIssuerMustBeCas) {
    StoreTrusted({"ca1", "r1"});
    StoreAsBefore({"cabyuser", "user1"});
    const int before = Stored();
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"undercabyuser"}), nullptr, 0, conn()), QLK_E_ISSUER_NOT_CA);
    EXPECT_EQ(Add(List({"undercabyuser"})), QLK_E_ISSUER_NOT_CA);
    EXPECT_EQ(Stored(), before);
}

// A certificate that holds a critical extension the store does not process (name constraints,
// one it does not know) is refused wherever a chain holds it, and the log names the extension.
TEST_P(ChainVerify, ACriticalExtensionTheStoreDoesNotProcessRefusesTheCertificate) {
    StoreTrusted({"ca1", "r1"});
    const char* const kUnknown = "1.3.6.1.4.1.99999.1";
    const struct {
        const char* what;
        std::vector<std::string> stored;  // before the chain is checked
        std::vector<std::string> names;
        const char* oid;
    } cases[] = {
        {"the first certificate", {}, {"usercrit"}, kUnknown},
        {"a CA in the list", {}, {"undersubcrit", "subcrit", "cacrit"}, kUnknown},
        {"name constraints", {}, {"userout", "canc"}, "2.5.29.30"},
        {"the root, announced by r1", {}, {"r2crit"}, kUnknown},
        {"the stored issuer", {"cacrit", "r1"}, {"undersubcrit", "subcrit"}, kUnknown},
        {"a CA stored above the stored issuer", {"subcrit", "cacrit", "r1"}, {"undersubcrit"}, kUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.stored.empty()) StoreAsBefore(c.stored);
        const int before = Stored();
        CERT_LIST_ELEMENT* list = List(c.names);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, list, list, 0, conn()), QLK_E_CERT_CRITICAL_EXTENSION);
        EXPECT_EQ(Add(List(c.names)), QLK_E_CERT_CRITICAL_EXTENSION);
        EXPECT_EQ(Stored(), before);
        EXPECT_NE(ReadTestText("store.log").find(std::string("Certificate refused, critical extension ") + c.oid +
                                                 " not processed"),
                  std::string::npos);
    }
}

// The walk and the root-only import hold roots to the same rules: valid now, the issuer name
// its own subject, no critical extension the store does not process. Each root here has r2's
// key, which the stored r1 announces.
TEST_P(ChainVerify, EveryImportHoldsRootsToTheSameRules) {
    StoreTrusted({"r1"});
    const struct {
        const char* root;
        int expected;
    } cases[] = {
        {"r2crit", QLK_E_CERT_CRITICAL_EXTENSION},
        {"r2named", QLK_E_ISSUER_NAME},
        {"r2old", QLK_E_CERT_EXPIRED},
        {"r2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        const int before = Stored();
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({c.root}), nullptr, 0, conn()), c.expected);
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({c.root}), nullptr, 1, conn()), c.expected);
        CERT_LIST_ELEMENT* roots = List({"r1", c.root});
        EXPECT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, roots, 1, conn()), c.expected);
        EXPECT_EQ(IsStored(roots->Next), c.expected == 0);
        EXPECT_EQ(Stored(), before + (c.expected == 0 ? 1 : 0));
    }
}

// A signature checked under one issuer holds for that issuer only: elements refused with an
// attacker's issuer of ca1's name and serial, verified again with the real ca1 (given, or stored
// meanwhile), are checked again under ca1 and refused; nothing is stored.
TEST_P(ChainVerify, ASignatureCheckedUnderOneIssuerIsCheckedAgainUnderAnother) {
    const struct {
        const char* fake;
        int refused;   // the first call, with the fake issuer
        bool storeCa1; // then ca1 stored, or given as the issuer list
    } cases[] = {
        {"fakeca1", QLK_E_NO_ISSUER, false},     // its own issuer is not found
        {"fakeca1s", QLK_E_CHAIN_VERIFY, true},  // r1 did not sign it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fake);
        ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT")));
        StoreTrusted({"r1"});
        CERT_LIST_ELEMENT* peer = List({"forged", c.fake});
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, peer, peer, 0, conn()), c.refused);
        CERT_LIST_ELEMENT* mine = nullptr;
        if (c.storeCa1)
            StoreTrusted({"ca1", "r1"});
        else
            mine = List({"ca1"});
        const int before = Stored();
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, peer, mine, 0, conn()), QLK_E_CHAIN_VERIFY);
        EXPECT_EQ(Qlk_VerifyAndAddCertChain(ctx_, nullptr, peer, mine, 1, 0, conn()), QLK_E_CHAIN_VERIFY);
        EXPECT_FALSE(IsStored(peer));
        EXPECT_EQ(Stored(), before);
    }
    // The same list verified again with the same issuer stays verified.
    CERT_LIST_ELEMENT* list = List({"user1", "ca1", "r1"});
    ASSERT_EQ(Qlk_VerifyCertChain(ctx_, list, list, 0, conn()), 0);
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, list, list, 0, conn()), 0);
    EXPECT_EQ(HexOf(list->IssuerCertThumb), HexOf(At(list, 1)->CertThumb));
}

// Whether a root is trusted is decided on every call: elements checked once with trustRoots are
// not anchored by that later without it, by the walk or by the root-only import.
TEST_P(ChainVerify, ARootTrustedOnceWithTrustRootsIsNotTrustedLaterWithoutIt) {
    CERT_LIST_ELEMENT* list = List({"user1", "ca1", "r1"});
    ASSERT_EQ(Qlk_VerifyCertChain(ctx_, list, list, 1, conn()), 0);
    EXPECT_EQ(Add(list), QLK_E_ROOT_UNKNOWN);
    CERT_LIST_ELEMENT* root = At(list, 2);
    ASSERT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, root, 1, conn()), 0);
    EXPECT_EQ(Qlk_IsRootCertNotTrust(root), QLK_E_ROOT_NOT_TRUSTED);
    EXPECT_EQ(Stored(), 0);
    // Once r1 is stored the same elements are anchored by it.
    StoreTrusted({"r1"});
    EXPECT_EQ(Add(list), 0);
    EXPECT_EQ(Stored(), 3);
}

// The valid-CA queries take a CA as the walk takes a stored issuer: once r1's list revokes ca1,
// ca2 below it is no valid CA either, in the counts, the thumbs and the PCA list.
TEST_P(ChainVerify, NoCaWithARevokedCertificateAboveItIsValid) {
    const char* const kAt = "20270101000000";  // inside every validity below
    StoreTrusted({"ca2", "ca1", "r1"});
    auto counts = [&] {
        int all = -1, pca = -1, uca = -1;
        EXPECT_EQ(Qlk_GetCACertCount(kAt, &all, conn()), 0);
        EXPECT_EQ(Qlk_GetPCACertCount(kAt, &pca, conn()), 0);
        EXPECT_EQ(Qlk_GetUCACertCount(kAt, &uca, conn()), 0);
        return std::to_string(all) + " " + std::to_string(pca) + " " + std::to_string(uca);
    };
    EXPECT_EQ(counts(), "3 1 2");
    ASSERT_EQ(ImportList("crl_r1_ca1", 1), 0);
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"ca3"}), nullptr, 0, conn()), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(counts(), "1 1 0");
    unsigned char thumbs[60] = {};
    ASSERT_EQ(Qlk_GetCACertThumb(kAt, thumbs, 20, conn()), 0);
    EXPECT_EQ(HexOf(thumbs), HexOf(List({"r1"})->CertThumb));
    EXPECT_EQ(Qlk_GetUCACertThumb(kAt, thumbs, 60, conn()), QLK_E_NOT_FOUND);
    CERT_LIST_ELEMENT* pcas = nullptr;
    ASSERT_EQ(Qlk_GetPCACertThumbAndCert(kAt, &pcas, conn()), 0);
    ASSERT_NE(pcas, nullptr);
    EXPECT_EQ(pcas->Next, nullptr);
    EXPECT_EQ(HexOf(pcas->CertThumb), HexOf(thumbs));
    Qlk_FreeCertList(pcas);
}

// Names spelled in other letter case or spacing: what a list revokes is revoked for every
// export, a list is taken from its issuer's signers whatever the spelling and only under the same
// root, and an authority key identifier finds its issuer's certificate whatever the spelling.
class IssuerSpelling : public ChainVerify {
protected:
    static constexpr const char* kAt = "20270101000000";  // inside every key period and validity below

    int Add(const std::string& name, const char* owner = nullptr) {
        CERT_LIST_ELEMENT* list = List({name});
        return list ? ChainVerify::Add(list, 1, 0, owner) : -1;
    }
    int Verify(const std::vector<std::string>& names) {
        CERT_LIST_ELEMENT* list = List(names);
        return list ? Qlk_VerifyCertChain(ctx_, list, list, 0, conn()) : -1;
    }
    // The owner's key of the certificate name, requested and waiting for its certificate.
    void RequestKey(const std::string& owner, const std::string& name) {
        CERT_LIST_ELEMENT* e = List({name});
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(owner.c_str(), KEY_USE_DIG_SIG, e->PkHash, "sign", conn()), 0);
        ASSERT_EQ(Qlk_UpdateKCertForGenCertReq(owner.c_str(), e->PkHash, "20260101000000", "20301231000000", conn()), 0);
    }
    std::string Column(const char* column, const char* table, const std::string& where) {
        return Value(std::string("SELECT ") + column + " FROM " + Table(table) + " WHERE " + where);
    }
    int CaCount() {
        int count = -1;
        EXPECT_EQ(Qlk_GetCACertCount(kAt, &count, conn()), 0);
        return count;
    }
};

// goodca's list revokes certificates that name goodca exactly, with runs of spaces and in other
// case: each is revoked for every export, whether it was stored and bound to its owner's key
// before the list came or is offered after it.
TEST_P(IssuerSpelling, AListRevokesEveryCertificateOfItsIssuerWhateverItsSpelling) {
    const struct {
        const char* name;
        const char* serial;
    } revoked[] = {{"goodexact", "146"}, {"goodspaced", "147"}, {"goodcased", "148"}};
    for (int listFirst = 0; listFirst < 2; ++listFirst) {
        SCOPED_TRACE(listFirst ? "the list first" : "the certificates first");
        for (const char* table : {"MYCERT", "KCERTMAP", "CRL", "CRLENTRY"}) {
            ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
        }
        StoreTrusted({"goodca", "r1"});
        const int cas = CaCount();
        if (listFirst) {
            ASSERT_EQ(ImportList("crl_goodca", 1), 0);
        }
        for (const auto& r : revoked) {
            RequestKey(r.name, r.name);
            EXPECT_EQ(Add(r.name, r.name), listFirst ? QLK_E_ISSUER_REVOKED : 0) << r.name;
        }
        EXPECT_EQ(Add("goodsub"), listFirst ? QLK_E_ISSUER_REVOKED : 0);
        if (!listFirst) {
            EXPECT_EQ(CaCount(), cas + 1);
            ASSERT_EQ(ImportList("crl_goodca", 1), 0);
        }
        EXPECT_EQ(CaCount(), cas) << "goodsub is no valid CA";
        for (const auto& r : revoked) {
            SCOPED_TRACE(r.name);
            CERT_LIST_ELEMENT* e = List({r.name});
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(Qlk_IsCertRevoked(&e->Issuer, r.serial, conn()), QLK_E_REVOKED);
            EXPECT_EQ(Qlk_VerifyCertChain(ctx_, e, nullptr, 0, conn()), QLK_E_ISSUER_REVOKED);
            const std::string row = "CERT_THUMB = '" + HexOf(e->CertThumb) + "'";
            EXPECT_EQ(Column("COUNT(*)", "MYCERT", row + " AND IS_REVOKE = '0'"), "0");
            EXPECT_EQ(Column("COUNT(*)", "KCERTMAP", "OWN_ID = '" + std::string(r.name) + "' AND STATUS = '2'"), "0");
            int count = -1;
            EXPECT_EQ(Qlk_GetValidKCertCountByUsage(r.name, KEY_USE_DIG_SIG, kAt, &count, conn()), 0);
            EXPECT_EQ(count, 0);
            char serial[33], keyName[65], from[15], to[15];
            unsigned char certThumb[20], issuerThumb[20];
            EXPECT_EQ(Qlk_GetCurrentKeyCertInfo(r.name, KEY_USE_DIG_SIG, kAt, serial, keyName, certThumb, issuerThumb,
                                                from, to, nullptr, nullptr, conn()),
                      QLK_E_NO_CURRENT_KEY);
        }
        EXPECT_EQ(Column("COUNT(*)", "MYCERT", "IS_REVOKE = '1'"), listFirst ? "0" : "4");
    }
}

// A list signer whose own issuer name spells ca1 otherwise is revoked by ca1's list, and then
// signs no list of ca1's.
TEST_P(IssuerSpelling, ARevokedListSignerSignsNoMore) {
    StoreTrusted({"ca1", "r1"});
    ASSERT_EQ(Add("user1"), 0);
    ASSERT_EQ(Add("signerx"), 0);
    ASSERT_EQ(ImportList("crl_ca1_signerx"), 0);
    CERT_LIST_ELEMENT* signer = List({"signerx"});
    ASSERT_NE(signer, nullptr);
    EXPECT_EQ(Column("IS_REVOKE", "MYCERT", "CERT_THUMB = '" + HexOf(signer->CertThumb) + "'"), "1");
    EXPECT_EQ(ImportList("list_by_signerx"), QLK_E_CRL_SIGNATURE);
    EXPECT_EQ(Verify({"user1"}), 0);
    EXPECT_EQ(Column("COUNT(*)", "CRLENTRY", "CERT_SER = '33'"), "0");
}

// ca1's list naming ca1 "CAS" is ca1's list: it revokes user1, is found under ca1's own name and
// is replaced by ca1's next list, whatever that list's spelling.
TEST_P(IssuerSpelling, AListSpellingItsIssuerOtherwiseIsItsIssuersList) {
    StoreTrusted({"ca1", "r1"});
    ASSERT_EQ(Add("user1"), 0);
    CERT_LIST_ELEMENT* ca1 = List({"ca1"});
    ASSERT_NE(ca1, nullptr);
    ASSERT_EQ(ImportList("crl_ca1_cased"), 0);
    EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(Qlk_IsCertRevoked(&ca1->Subject, "33", conn()), QLK_E_REVOKED);
    EXPECT_EQ(Column("IS_REVOKE", "MYCERT", "CERT_SER = '33'"), "1");
    CRL_INFO info{};
    EXPECT_EQ(Qlk_GetCrlInfo(&ca1->Subject, &info, conn()), 0);
    ASSERT_EQ(ImportList("crl_ca1"), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("CRL")), "1");
    EXPECT_EQ(Qlk_IsCertRevoked(&ca1->Subject, "34", conn()), QLK_E_REVOKED);  // user2, of the next list
    EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);
}

// akicased's authority key identifier names r1 in upper case: ca1 is its issuer, stored or in
// the list.
TEST_P(IssuerSpelling, AnAuthorityKeyIdentifierFindsItsIssuerWhateverTheSpelling) {
    StoreTrusted({"r1"});
    EXPECT_EQ(Verify({"akicased", "ca1", "r1"}), 0);
    StoreTrusted({"ca1", "r1"});
    EXPECT_EQ(Verify({"akicased"}), 0);
    EXPECT_EQ(Add("akicased"), 0);
    // Its issuer, ca1, spelled in upper case.
    DNAME upper{"TW", "VELMORA", "CAS", "CA1"};
    PUBLIC_KEY_INFO key{};
    EXPECT_EQ(Qlk_GetPubKeyByIssuerAndSer(&upper, "105", &key, conn()), 0);
    EXPECT_EQ(key.ModulusLength, 128);
}

// A list signer bearing ca1's name under another root signs no list of ca1's: the list is refused
// and the stored one stays.
TEST_P(IssuerSpelling, AListSignerMustShareItsIssuersRoot) {
    StoreTrusted({"ca1", "r1"});
    StoreTrusted({"rx"});
    ASSERT_EQ(Add("evilsigner"), 0);
    ASSERT_EQ(Add("user1"), 0);
    ASSERT_EQ(ImportList("crl_ca1"), 0);
    const std::string stored = Value("SELECT SCER_THUMB || THUMB FROM " + Table("CRL"));
    EXPECT_EQ(ImportList("list_by_evilsigner"), QLK_E_CRL_SIGNER_NOT_ALLOWED);
    EXPECT_EQ(Value("SELECT SCER_THUMB || THUMB FROM " + Table("CRL")), stored);
    EXPECT_EQ(Verify({"user1"}), 0);
    // A signer under ca1 itself still signs.
    ASSERT_EQ(Add("as_crlsigner"), 0);
    EXPECT_EQ(ImportList("list_by_as_crlsigner"), 0);
    EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);
}

// A list counts only for its own root's certificates: the lists of a CA of another root bearing
// ca1's name, in upper case or exactly, and of a list signer of that root, are taken for that CA's
// certificates and revoke none of ca1's, and ca1 keeps revoking its own, whichever list came
// first. Qlk_IsCertRevoked, which knows no key, answers for the name. A root and the successor it
// announced are one: a CA of ca1's name under r2 signs ca1's lists.
TEST_P(IssuerSpelling, AListCountsOnlyForItsSignersRoot) {
    const struct {
        std::string other;
        bool sameAnchor;
    } cases[] = {{"caxcased", false}, {"caxsame", false}, {"ca1r2", true}};
    for (const auto& c : cases) {
        for (int ca1ListFirst = 0; ca1ListFirst < 2; ++ca1ListFirst) {
            SCOPED_TRACE(c.other + (ca1ListFirst ? ", after ca1's list" : ", before any list"));
            for (const char* table : {"MYCERT", "CRL", "CRLENTRY"}) {
                ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
            }
            StoreTrusted({"ca1", "r1"});
            StoreTrusted({"rx"});
            ASSERT_EQ(Add("user1"), 0);
            if (ca1ListFirst) {
                ASSERT_EQ(ImportList("crl_ca1"), 0);
            }
            ASSERT_EQ(ChainVerify::Add(List({c.other, "r2"}), 1, 0), 0);  // r2 announced by r1
            ASSERT_EQ(Add("evilsigner"), 0);
            EXPECT_EQ(ImportList("list_by_evilsigner"), c.sameAnchor ? QLK_E_CRL_SIGNER_NOT_ALLOWED : 0);
            EXPECT_EQ(ImportList(("crl_" + c.other).c_str()), 0);
            EXPECT_EQ(Verify({"user1"}), c.sameAnchor ? QLK_E_ISSUER_REVOKED : 0);
            EXPECT_EQ(Qlk_IsCertRevoked(&List({"ca1"})->Subject, "33", conn()), QLK_E_REVOKED);
            if (c.sameAnchor) continue;
            // ca1's next list revokes user1.
            EXPECT_EQ(ImportList("crl_ca1_long"), 0);
            EXPECT_EQ(Verify({"user1"}), QLK_E_ISSUER_REVOKED);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, IssuerSpelling, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

TEST_P(ChainVerify, NewRootsAreTrustedThroughTheRootsThatAnnouncedThem) {
    // Nothing stored: r1 is not anchored, r2 waits on r1.
    CERT_LIST_ELEMENT* list = List({"r1", "r2"});
    ASSERT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, list, 1, conn()), 0);
    EXPECT_EQ(Qlk_IsRootCertNotTrust(list), QLK_E_ROOT_NOT_TRUSTED);
    EXPECT_EQ(Qlk_IsRootCertNotTrust(list->Next), 0);
    EXPECT_EQ(list->Next->Flags & (CLE_VERIFIED | CLE_NOT_ANCHORED), 0u);
    EXPECT_EQ(Stored(), 0);
    CERT_LIST_ELEMENT* user = List({"ur2", "r2"});
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, user, user, 0, conn()), QLK_E_ROOT_UNKNOWN);

    StoreTrusted({"r1"});
    for (const auto& order : {std::vector<std::string>{"r2", "r1"}, std::vector<std::string>{"r1", "r2"},
                              std::vector<std::string>{"r3", "r1", "r2"}}) {
        SCOPED_TRACE(order.front() + " first, of " + std::to_string(order.size()));
        list = List(order);
        ASSERT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, list, 0, conn()), 0);
        for (CERT_LIST_ELEMENT* e = list; e; e = e->Next) {
            EXPECT_EQ(e->Flags & (CLE_VERIFIED | CLE_NOT_ANCHORED), unsigned(CLE_VERIFIED));
            EXPECT_EQ(Qlk_IsRootCertNotTrust(e), 0);
        }
    }
    EXPECT_EQ(Stored(), 1) << "without the store switch";
    list = List({"r2", "r1"});
    ASSERT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, list, 1, conn()), 0);
    EXPECT_TRUE(IsStored(list));
    EXPECT_EQ(Stored(), 2);
    // The stored r1 announced r2: a chain under r2 is anchored without trusting roots.
    user = List({"ur2", "r2"});
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, user, user, 0, conn()), 0);

    list = ListOf({Der("r1"), test_pki::BrokenSignature("r2")});
    EXPECT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, list, 1, conn()), QLK_E_ROOT_SIGNATURE);
    // A stored root that was revoked anchors nothing.
    list = List({"r1"});
    ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET IS_REVOKE = '1' WHERE CERT_THUMB = '" +
                     HexOf(list->CertThumb) + "'"));
    ASSERT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, list, 0, conn()), 0);
    EXPECT_EQ(Qlk_IsRootCertNotTrust(list), QLK_E_ROOT_NOT_TRUSTED);
}

// Trust in a key ends with a revoked certificate of it: once r2 (announced by r1) is revoked by
// its own list, no root of r2's key anchors anything, in the walk (with or without trusting
// roots) or in the root-only import, whether r2's row carries the mark or only the list names it;
// the root r2evil announces stays unknown. A root of a revoked key announces nothing: after r1
// revokes itself, the stored r2, taken on r1's word, anchors what it issued only for a caller who
// trusts roots, and r2 offered alone is no longer accepted without trusting roots.
TEST_P(ChainVerify, NoRootOfARevokedKeyIsTrusted) {
    const struct {
        const char* what;
        const char* list;
        bool unmarked;  // r2's row as a store filled by other means may hold it
        const char* root;
        int expected;   // with trusting roots
        int untrusted;  // the chain without trusting roots
        int alone;      // the root alone, without trusting roots
    } cases[] = {
        {"a new root of r2's key", "crl_r2_self", false, "r2evil", QLK_E_ISSUER_REVOKED, QLK_E_ISSUER_REVOKED,
         QLK_E_ISSUER_REVOKED},
        {"a new root of r2's key, r2 only listed", "crl_r2_self", true, "r2evil", QLK_E_ISSUER_REVOKED,
         QLK_E_ISSUER_REVOKED, QLK_E_ISSUER_REVOKED},
        {"r2 itself", "crl_r2_self", false, "r2", QLK_E_ISSUER_REVOKED, QLK_E_ISSUER_REVOKED, QLK_E_ISSUER_REVOKED},
        {"r2 after r1 revoked itself", "crl_r1_self", false, "r2", 0, QLK_E_ROOT_UNKNOWN, QLK_E_ROOT_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"MYCERT", "CRL", "CRLENTRY"}) ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
        StoreTrusted({"r1"});
        ASSERT_EQ(Add(List({"r2"})), 0);
        ASSERT_EQ(ImportList(c.list), 0);
        if (c.unmarked) {
            ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET IS_REVOKE = '0', REVOKE_TIME = NULL"));
        }
        const int before = Stored();
        const std::string user = std::string(c.root) == "r2" ? "ur2" : "userevil";
        for (int trustRoots = 0; trustRoots < 2; ++trustRoots) {
            CERT_LIST_ELEMENT* chain = List({user, c.root});
            EXPECT_EQ(Qlk_VerifyCertChain(ctx_, chain, chain, trustRoots, conn()),
                      trustRoots ? c.expected : c.untrusted)
                << trustRoots;
        }
        CERT_LIST_ELEMENT* root = List({c.root});
        EXPECT_EQ(Add(root, 1, 0), c.alone);
        EXPECT_EQ(Qlk_VerifyAndAddRootCertificate(ctx_, List({c.root}), conn()), c.expected);
        // The root-only import with the root that announced r2's key.
        CERT_LIST_ELEMENT* roots = List({"r1", c.root});
        ASSERT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, roots, 1, conn()), 0);
        if (c.expected) {
            EXPECT_EQ(Qlk_IsRootCertNotTrust(roots->Next), QLK_E_ROOT_NOT_TRUSTED);
            EXPECT_EQ(Stored(), before);
            CERT_LIST_ELEMENT* underk = List({"underk", "rk"});
            EXPECT_EQ(Qlk_VerifyCertChain(ctx_, underk, underk, 0, conn()), QLK_E_ROOT_UNKNOWN);
            EXPECT_NE(ReadTestText("store.log").find("Qlk_VerifyCertChain >> Revocation check of certificate " +
                                                     HexOf(root->CertThumb) + " failed, Error code is -407"),
                      std::string::npos);
        } else {
            // The revoked r1 trusts nothing in this import; r2 is left waiting, not refused.
            EXPECT_EQ(Qlk_IsRootCertNotTrust(roots->Next), 0);
            EXPECT_EQ(Qlk_IsRootCertNotTrust(roots), QLK_E_ROOT_NOT_TRUSTED);
        }
    }
}

// A root of a revoked key anchors nothing, also one stored before the revocation: r2evil (r2's key
// and name) stored while r2 was good is refused once r2's list revokes r2, whether the walk meets
// it in the store or in the list and whether r2's row carries the mark or only the list names it;
// the valid-CA queries no longer count it, and rk, which only r2evil announced, stays unknown.
TEST_P(ChainVerify, ARootOfARevokedKeyStoredBeforeTheRevocationAnchorsNothing) {
    const char* const kAt = "20270101000000";
    for (int unmarked = 0; unmarked < 2; ++unmarked) {
        SCOPED_TRACE(unmarked ? "r2 only listed" : "r2 marked");
        for (const char* table : {"MYCERT", "CRL", "CRLENTRY"}) ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
        StoreTrusted({"r1"});
        ASSERT_EQ(Add(List({"r2"})), 0);
        ASSERT_EQ(Add(List({"userevil", "r2evil"})), 0);
        CERT_LIST_ELEMENT* r2evil = List({"r2evil"});
        ASSERT_TRUE(IsStored(r2evil));
        CERT_LIST_ELEMENT* underk = List({"underk", "rk"});
        ASSERT_EQ(Qlk_VerifyCertChain(ctx_, underk, underk, 0, conn()), 0) << "rk is announced by the stored r2evil";
        int cas = -1;
        ASSERT_EQ(Qlk_GetCACertCount(kAt, &cas, conn()), 0);
        ASSERT_EQ(cas, 3);
        ASSERT_EQ(ImportList("crl_r2_self"), 0);
        if (unmarked) {
            ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET IS_REVOKE = '0', REVOKE_TIME = NULL"));
        }
        const int before = Stored();
        const struct {
            std::vector<std::string> chain;
            int trustRoots;
        } cases[] = {
            {{"userevil2", "r2evil"}, 0}, {{"userevil2", "r2evil"}, 1}, {{"userevil2"}, 0},
            {{"userevil"}, 0},            {{"r2evil"}, 0},              {{"r2evil"}, 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.chain.front() + " of " + std::to_string(c.chain.size()) + ", trustRoots " +
                         std::to_string(c.trustRoots));
            CERT_LIST_ELEMENT* chain = List(c.chain);
            EXPECT_EQ(Qlk_VerifyCertChain(ctx_, chain, chain, c.trustRoots, conn()), QLK_E_ISSUER_REVOKED);
            EXPECT_EQ(Add(List(c.chain), 1, c.trustRoots), QLK_E_ISSUER_REVOKED);
        }
        EXPECT_EQ(Stored(), before);
        EXPECT_NE(ReadTestText("store.log").find("Qlk_VerifyCertChain >> Revocation check of certificate " +
                                                 HexOf(r2evil->CertThumb) + " failed, Error code is -407"),
                  std::string::npos);
        underk = List({"underk", "rk"});
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, underk, underk, 0, conn()), QLK_E_ROOT_UNKNOWN);
        EXPECT_EQ(Add(List({"underk", "rk"})), QLK_E_ROOT_UNKNOWN);
        EXPECT_EQ(Qlk_GetCACertCount(kAt, &cas, conn()), 0);
        EXPECT_EQ(cas, 1) << "r1 alone";
        unsigned char thumb[20] = {};
        ASSERT_EQ(Qlk_GetPCACertThumb(kAt, thumb, sizeof thumb, conn()), 0);
        EXPECT_EQ(HexOf(thumb), HexOf(List({"r1"})->CertThumb));
    }
}

// rk, taken only on the word of r2evil (r2's key and name, stored while r2 was good), anchors
// nothing once r2 revokes itself: neither stored nor offered again without trustRoots, in the walk,
// the CA queries or the root-only import. The caller may still trust rk itself, and then it anchors
// on that.
TEST_P(ChainVerify, ARootTakenOnlyOnARevokedKeysWordAnchorsNothing) {
    StoreTrusted({"r1"});
    ASSERT_EQ(Add(List({"r2"})), 0);
    ASSERT_EQ(Add(List({"userevil", "r2evil"})), 0);
    ASSERT_EQ(Add(List({"underk", "rk"})), 0) << "rk on r2evil's word";
    ASSERT_EQ(Qlk_VerifyCertChain(ctx_, List({"underk"}), nullptr, 0, conn()), 0);
    ASSERT_EQ(CaCount(), 4);
    ASSERT_EQ(ImportList("crl_r2_self"), 0);
    const int before = Stored();
    CERT_LIST_ELEMENT* rk = List({"rk"});
    for (int offered = 0; offered < 2; ++offered) {
        SCOPED_TRACE(offered ? "rk offered again" : "rk stored");
        const std::vector<std::string> chain = offered ? std::vector<std::string>{"underk", "rk"}
                                                       : std::vector<std::string>{"underk"};
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List(chain), List(chain), 0, conn()), QLK_E_ROOT_UNKNOWN);
        EXPECT_EQ(Add(List(chain)), QLK_E_ROOT_UNKNOWN);
    }
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, rk, rk, 0, conn()), QLK_E_ROOT_UNKNOWN);
    EXPECT_NE(ReadTestText("store.log").find("Qlk_VerifyCertChain >> Announcement check of root " +
                                             HexOf(rk->CertThumb) + " failed, Error code is -404"),
              std::string::npos);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(CaCount(), 1) << "r1 alone";
    CERT_LIST_ELEMENT* roots = List({"rk"});
    ASSERT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, roots, 0, conn()), 0);
    EXPECT_EQ(Qlk_IsRootCertNotTrust(roots), QLK_E_ROOT_NOT_TRUSTED);

    CERT_LIST_ELEMENT* trusted = List({"underk", "rk"});
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, trusted, trusted, 1, conn()), 0);
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"underk"}), nullptr, 0, conn()), QLK_E_ROOT_UNKNOWN)
        << "a check stores no trust";
    EXPECT_EQ(Add(List({"underk", "rk"}), 1, 1), 0);
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"underk"}), nullptr, 0, conn()), 0);
    EXPECT_EQ(CaCount(), 2);
}

// A root taken on an announcement anchors while its announcer would anchor by itself: stored, of a
// key no revoked certificate holds (expired or not), and itself taken on the caller's trust, on the
// announcement of such a root, or stored by an earlier version that kept no record of how. Each
// case stores roots, may import a list, then verifies chain without trustRoots and counts the CAs.
TEST_P(ChainVerify, ARootTakenOnAnAnnouncementAnchorsWhileItsAnnouncerWould) {
    auto rollover = [&] {  // r2 on r1's word
        StoreTrusted({"r1"});
        ASSERT_EQ(Add(List({"r2"})), 0);
    };
    const struct {
        const char* what;
        std::function<void()> store;
        const char* list;  // imported after the roots are stored
        std::vector<std::string> chain;
        int expected;
        int cas;
    } cases[] = {
        {"r2 on r1's word", rollover, nullptr, {"ur2"}, 0, 2},
        {"r2 on r1's word, r1 revoked", rollover, "crl_r1_self", {"ur2"}, QLK_E_ROOT_UNKNOWN, 0},
        {"r2 through the root-only import, r1 revoked",
         [&] {
             StoreTrusted({"r1"});
             ASSERT_EQ(Qlk_VerifyAndAddOnlyRootCertificate(ctx_, List({"r1", "r2"}), 1, conn()), 0);
             ASSERT_EQ(Stored(), 2);
         },
         "crl_r1_self", {"ur2"}, QLK_E_ROOT_UNKNOWN, 0},
        {"r3 on r2's word, r2 on r1's",
         [&] {
             rollover();
             ASSERT_EQ(Add(List({"r3"})), 0);
         },
         nullptr, {"r3"}, 0, 3},
        {"r3 on r2's word, r2 on r1's, r1 revoked",
         [&] {
             rollover();
             ASSERT_EQ(Add(List({"r3"})), 0);
         },
         "crl_r1_self", {"r3"}, QLK_E_ROOT_UNKNOWN, 0},
        {"r3 on the word of r2old, expired and stored by an earlier version",
         [&] {
             StoreAsBefore({"r2old"});
             ASSERT_EQ(Add(List({"r3"})), 0);
         },
         nullptr, {"r3"}, 0, 1},
        {"r2 trusted by the caller, r1 revoked",
         [&] {
             StoreTrusted({"r1"});
             StoreTrusted({"r2"});
         },
         "crl_r1_self", {"ur2"}, 0, 1},
        {"r2 on r1's word, offered again with trustRoots, r1 revoked",
         [&] {
             rollover();
             ASSERT_EQ(Add(List({"ur2", "r2"}), 1, 1), 0);
         },
         "crl_r1_self", {"ur2"}, 0, 1},
        {"r2 stored by an earlier version, r1 revoked",
         [&] {
             rollover();
             ASSERT_TRUE(Exec("DELETE FROM " + Table("ROOTBASIS")));
         },
         "crl_r1_self", {"ur2"}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!StoreAnew(c.store)) return;
        if (c.list) {
            ASSERT_EQ(ImportList(c.list), 0);
        }
        CERT_LIST_ELEMENT* chain = List(c.chain);
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, chain, chain, 0, conn()), c.expected);
        EXPECT_EQ(CaCount(), c.cas);
    }
}

// Each stored root keeps how it was taken, written with it: the caller's own trust (forty zeros),
// or the thumb of each stored root whose announcement accepted it. A record that cannot be written
// leaves its root unstored.
TEST_P(ChainVerify, HowARootWasTakenIsStoredWithIt) {
    const std::string r1 = HexOf(List({"r1"})->CertThumb);
    const std::string r2 = HexOf(List({"r2"})->CertThumb);
    const std::string trust(40, '0');
    auto records = [&] {
        auto rows = Query("SELECT CERT_THUMB, BASIS_THUMB FROM " + Table("ROOTBASIS"));
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    using Rows = std::vector<std::vector<std::string>>;
    StoreTrusted({"r1"});
    ASSERT_EQ(Add(List({"r2"})), 0);
    Rows expected{{r1, trust}, {r2, r1}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(records(), expected);
    CERT_LIST_ELEMENT* chain = List({"ur2", "r2"});
    ASSERT_EQ(Qlk_VerifyCertChain(ctx_, chain, chain, 1, conn()), 0);
    EXPECT_EQ(records(), expected) << "a check records nothing";
    ASSERT_EQ(Add(List({"ur2", "r2"}), 1, 1), 0);
    expected.push_back({r2, trust});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(records(), expected);

    ASSERT_TRUE(Exec("DROP TABLE " + Table("ROOTBASIS")));
    ASSERT_TRUE(Exec("CREATE TABLE " + Table("ROOTBASIS") +
                     " (CERT_THUMB VARCHAR(40) NOT NULL, BASIS_THUMB VARCHAR(40) NOT NULL CHECK (BASIS_THUMB = ''))"));
    CERT_LIST_ELEMENT* r3 = List({"r3"});
    EXPECT_EQ(Qlk_VerifyAndAddRootCertificate(ctx_, r3, conn()), QLK_E_STORE_CERT);
    EXPECT_FALSE(IsStored(r3));
}

// A store made before the records of its roots gets their table at its first use outside a
// transaction; inside a caller's transaction (before that) it makes none and asks only the
// catalog, so the caller's transaction goes on. Roots it stored without records anchor as before.
TEST_P(ChainVerify, AStoreWithoutTheRecordsOfItsRootsGetsThemAtItsFirstUse) {
    ASSERT_TRUE(Exec("DROP TABLE " + Table("ROOTBASIS")));
    DbForgetStoreIndexChecks();
    BeginCallersTransaction(true);
    StoreTrusted({"r1"});
    ASSERT_EQ(Add(List({"r2"})), 0);
    EXPECT_TRUE(InCallersTransaction());
    ASSERT_TRUE(EndCallersTransaction(SQL_COMMIT));
    EXPECT_EQ(CallersRows(), "1");
    EXPECT_EQ(Stored(), 2);
    const std::string made = "Table made on the store";
    EXPECT_EQ(ReadTestText("store.log").find(made), std::string::npos);
    ASSERT_EQ(ImportList("crl_r1_self"), 0);
    EXPECT_NE(ReadTestText("store.log").find(made), std::string::npos);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("ROOTBASIS")), "0");
    EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"ur2"}), nullptr, 0, conn()), 0) << "r2 anchors as before";
    StoreTrusted({"r3"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("ROOTBASIS")), "1");
}

// A store made before the records of its roots gets their table, and its indexes, at the first use
// that can make them: a first use locked out by another program's write is tried again by the next
// call, and a chain import as the first call makes them before it stores a root (on PostgreSQL
// too, where all its statements run in the store's own transaction). r2, taken then on r1's word,
// anchors nothing once r1 is revoked.
TEST_P(ChainVerify, AnOlderStoreGetsItsTablesAtTheFirstUseThatCanMakeThem) {
    const bool sqlite = !GetParam().postgres;
    for (int locked = sqlite && !GetParam().schema ? 1 : 0; locked >= 0; --locked) {
        SCOPED_TRACE(locked ? "the first call locked out" : "a chain import first");
        for (const char* table : {"MYCERT", "CRL", "CRLENTRY"})
            ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
        StoreAsBefore({"r1"});  // r1 trusted by an earlier version, with no record
        ASSERT_TRUE(Exec("DROP TABLE " + Table("ROOTBASIS")));
        ASSERT_TRUE(Exec("DROP INDEX " + Table("MYCERT_REVOKED")));
        DbForgetStoreIndexChecks();
        DB_CONN* store = conn();
        DB_CONN* other = nullptr;
        if (locked) {
            ASSERT_TRUE(ORBDEX_Connect((connection_ + ";Timeout=200").c_str(), &store)) << OrbdexError(nullptr);
            ASSERT_TRUE(ORBDEX_Connect(connection_.c_str(), &other)) << OrbdexError(nullptr);
            void* stmt = nullptr;
            ASSERT_TRUE(AllocNewStmt2(&stmt, other));
            ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)"BEGIN EXCLUSIVE", SQL_NTS)));
            int cas = -1;
            EXPECT_EQ(Qlk_GetCACertCount("20270101000000", &cas, store), QLK_E_DB);
            ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)"COMMIT", SQL_NTS)));
            ORBDEX_FreeStmt(stmt);
        }
        CERT_LIST_ELEMENT* chain = List({"ur2", "r2"});
        ASSERT_EQ(Qlk_VerifyAndAddCertChain(ctx_, nullptr, chain, chain, 1, 0, store), 0);
        const std::string tables = sqlite ? Value("SELECT COUNT(*) FROM " + Table("sqlite_master") +
                                                  " WHERE name IN ('ROOTBASIS', 'MYCERT_REVOKED')")
                                          : Value("SELECT (SELECT COUNT(*) FROM pg_tables WHERE schemaname = '" +
                                                  schema_ + "' AND tablename = 'rootbasis') + (SELECT COUNT(*) FROM "
                                                  "pg_indexes WHERE schemaname = '" + schema_ +
                                                  "' AND indexname = 'mycert_revoked')");
        EXPECT_EQ(tables, "2") << "the table and the index, made before the chain was stored";
        EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("ROOTBASIS")), "1") << "r2 on r1's word";
        Bytes crl = Der("crl_r1_self");
        ASSERT_EQ(Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), 0, store), 0);
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"ur2"}), nullptr, 0, store), QLK_E_ROOT_UNKNOWN);
        if (locked) {
            ORBDEX_Disconnect(other);
            ORBDEX_Disconnect(store);
        }
    }
}

// A root's records go with its row: r2, trusted by the caller and then removed by hand, is stored
// again on r1's word alone, so it anchors only while r1 would; taken again on the caller's trust,
// it anchors on that.
TEST_P(ChainVerify, ARootStoredAnewKeepsOnlyHowItWasTakenAnew) {
    const std::string r2 = HexOf(List({"r2"})->CertThumb);
    const struct {
        const char* what;
        std::function<int()> storeAgain;
        int expected;  // [ur2] once r1 is revoked
    } cases[] = {
        {"on r1's announcement", [&] { return Add(List({"ur2", "r2"})); }, QLK_E_ROOT_UNKNOWN},
        {"on r1's announcement in the root-only import",
         [&] { return Qlk_VerifyAndAddOnlyRootCertificate(ctx_, List({"r1", "r2"}), 1, conn()); }, QLK_E_ROOT_UNKNOWN},
        {"on the caller's trust", [&] { return Add(List({"ur2", "r2"}), 1, 1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyStore();
        if (HasFatalFailure()) return;
        StoreTrusted({"r1"});
        StoreTrusted({"r2"});
        ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + " WHERE CERT_THUMB = '" + r2 + "'"));
        ASSERT_EQ(c.storeAgain(), 0);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("ROOTBASIS") + " WHERE CERT_THUMB = '" + r2 + "'"), "1");
        ASSERT_EQ(ImportList("crl_r1_self"), 0);
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"ur2"}), nullptr, 0, conn()), c.expected);
        EXPECT_EQ(CaCount(), c.expected ? 0 : 1);
    }
}

// The stored chain by thumb is checked by the chain walk: what the walk refuses from the store (a
// CA of a revoked key, a root taken on a revoked key's word, an expired issuer, a revoked member)
// the export refuses with the same code, with or without the whole chain; skipRevocation hands it
// out as stored.
TEST_P(ChainVerify, TheStoredChainByThumbIsCheckedAsTheWalkChecksIt) {
    const struct {
        const char* what;
        std::function<void()> store;
        std::vector<std::pair<const char*, int>> certificates;  // and what the walk gives for each
    } cases[] = {
        {"user1 under ca1; user2, revoked by ca1's list",
         [&] {
             StoreTrusted({"user1", "ca1", "r1"});
             StoreAsBefore({"user2", "ca1"});
             ASSERT_EQ(ImportList("crl_ca1"), 0);
         },
         {{"user1", 0}, {"user2", QLK_E_ISSUER_REVOKED}}},
        {"r2 revoked: userevil under r2evil, of r2's key; underk under rk, taken on r2evil's word",
         [&] {
             StoreTrusted({"r1"});
             ASSERT_EQ(Add(List({"r2"})), 0);
             ASSERT_EQ(Add(List({"userevil", "r2evil"})), 0);
             ASSERT_EQ(Add(List({"underk", "rk"})), 0);
             ASSERT_EQ(ImportList("crl_r2_self"), 0);
         },
         {{"userevil", QLK_E_ISSUER_REVOKED}, {"underk", QLK_E_ROOT_UNKNOWN}}},
        {"userold under caold, expired", [&] { StoreAsBefore({"userold", "caold", "r1"}); },
         {{"userold", QLK_E_CERT_EXPIRED}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!StoreAnew(c.store)) return;
        for (const auto& [name, expected] : c.certificates) {
            SCOPED_TRACE(name);
            const CERT_LIST_ELEMENT* certificate = List({name});
            ASSERT_TRUE(IsStored(certificate));
            EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({name}), nullptr, 0, conn()), expected) << "the walk";
            for (int whole = 0; whole < 2; ++whole)
                for (int skip = 0; skip < 2; ++skip) {
                    CERT_LIST_ELEMENT* list = nullptr;
                    CERT_LIST_ELEMENT* first = nullptr;
                    EXPECT_EQ(Qlk_GetMyCertificateChainByCertThumb(ctx_, certificate->CertThumb, whole, &first, &list,
                                                                   skip, conn()),
                              skip ? 0 : expected)
                        << "whole chain " << whole << ", skipRevocation " << skip;
                    EXPECT_EQ(first == nullptr, !skip && expected != 0);
                    Qlk_FreeCertList(list);
                }
        }
    }
}

// A stored CA whose issuer the store does not hold anchors nothing by itself: the walk goes on to
// its issuer, in the store or in the caller's list, up to a root, so the issuer's revocation and
// expiry reach everything below. A CA stored without the chain switch is stored with its verified
// issuers, whose lists are then taken, ca1's as r1's. Rows an earlier store left without their issuer (or a root
// removed by hand) are refused until the issuer is given.
TEST_P(ChainVerify, AStoredCaWhoseIssuerIsNotStoredAnchorsNothingByItself) {
    const struct {
        const char* list;
        int cas;
    } lists[] = {{"crl_ca1", 2}, {"crl_r1_ca1", 1}};  // ca1 revokes ca2; r1 revokes ca1
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        for (const char* table : {"MYCERT", "CRL", "CRLENTRY"}) ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
        StoreTrusted({"r1"});
        CERT_LIST_ELEMENT* chain = List({"ca2", "ca1", "r1"});
        ASSERT_EQ(Qlk_VerifyAndAddCertChain(ctx_, nullptr, chain, chain, 0, 0, conn()), 0);
        EXPECT_TRUE(IsStored(chain) && IsStored(chain->Next));
        EXPECT_EQ(CaCount(), 3);
        EXPECT_EQ(ImportList(l.list), 0);
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"ca3"}), nullptr, 0, conn()), QLK_E_ISSUER_REVOKED);
        CERT_LIST_ELEMENT* leaf = List({"leaf", "ca3"});
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, leaf, leaf, 0, conn()), QLK_E_ISSUER_REVOKED);
        EXPECT_EQ(CaCount(), l.cas);
    }

    const struct {
        const char* what;
        std::vector<std::string> stored;  // each issued by the next, the last one's row removed
        std::vector<std::string> alone;   // refused for want of the issuer
        std::vector<std::string> given;   // with the missing issuer given
        int expected;                     // what the whole chain then gives
        int cas;                          // the valid CAs among the stored ones
    } cases[] = {
        {"a CA whose issuer is not stored", {"ca2", "ca1"}, {"ca3"}, {"ca3", "ca1"}, QLK_E_ISSUER_REVOKED, 1},
        {"a CA whose issuer expired", {"cabelowold", "caold"}, {"userbelowold"}, {"userbelowold", "caold"},
         QLK_E_CERT_EXPIRED, 1},
        {"a CA whose root was removed", {"ca1", "r1"}, {"user1"}, {"user1", "r1"}, QLK_E_ISSUER_REVOKED, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"MYCERT", "CRL", "CRLENTRY"}) ASSERT_TRUE(Exec(std::string("DELETE FROM ") + Table(table)));
        StoreTrusted({"r1"});
        ASSERT_EQ(ImportList("crl_r1_ca1"), 0);
        StoreAsBefore(c.stored);
        CERT_LIST_ELEMENT* missing = List({c.stored.back()});
        ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + " WHERE CERT_THUMB = '" + HexOf(missing->CertThumb) + "'"));
        const int before = Stored();
        CERT_LIST_ELEMENT* alone = List(c.alone);
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, alone, alone, 0, conn()), QLK_E_NO_ISSUER);
        CERT_LIST_ELEMENT* given = List(c.given);
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, given, given, 0, conn()), c.expected);
        EXPECT_EQ(Add(List(c.given)), c.expected);
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(CaCount(), c.cas);
    }
}

// An authority key identifier names an issuer by name and serial only: every stored certificate it
// names is tried, then the caller's list, and the first whose key verifies is the issuer. caZ, a
// CA of another root bearing ca1's name and serial, stored and sorting first, blocks no user of
// ca1, marked revoked or not.
TEST_P(ChainVerify, EveryCertificateTheIssuersNameAndSerialNameIsTried) {
    StoreTrusted({"r1"});
    StoreTrusted({"rx"});
    ASSERT_EQ(Add(List({"caZ", "fakeR1"})), 0);
    CERT_LIST_ELEMENT* twin = List({"caZ"});
    CERT_LIST_ELEMENT* ca1 = List({"ca1"});
    ASSERT_STREQ(twin->SerialNumber, ca1->SerialNumber);
    ASSERT_LT(HexOf(twin->CertThumb), HexOf(ca1->CertThumb)) << "the twin is the first stored row";
    for (int twinRevoked = 0; twinRevoked < 2; ++twinRevoked) {
        SCOPED_TRACE(twinRevoked ? "the twin marked revoked" : "the twin");
        ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET IS_REVOKE = '" + std::to_string(twinRevoked) +
                         "' WHERE CERT_THUMB = '" + HexOf(twin->CertThumb) + "'"));
        ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + " WHERE CERT_THUMB = '" + HexOf(ca1->CertThumb) + "'"));
        CERT_LIST_ELEMENT* whole = List({"user1", "ca1", "r1"});
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, whole, whole, 0, conn()), 0) << "ca1 in the caller's list";
        EXPECT_EQ(whole->IssuerElement, At(whole, 1));
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, List({"user1"}), List({"ca1"}), 0, conn()), 0);
        StoreTrusted({"ca1", "r1"});
        CERT_LIST_ELEMENT* user = List({"user1"});
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, user, nullptr, 0, conn()), 0) << "ca1 stored";
        EXPECT_EQ(HexOf(user->IssuerCertThumb), HexOf(ca1->CertThumb));
        // A certificate that no candidate's key verifies is still refused.
        CERT_LIST_ELEMENT* forged = List({"forged"});
        EXPECT_EQ(Qlk_VerifyCertChain(ctx_, forged, nullptr, 0, conn()), QLK_E_CHAIN_VERIFY);
    }
}

// A chain refused for want of an issuer logs the issuer name and serial of the certificate it
// looked for. The other elements of the list are issuer candidates only when the list is passed as
// the issuers too.
TEST_P(ChainVerify, AChainRefusedForWantOfAnIssuerLogsTheIssuerItLookedFor) {
    StoreTrusted({"r1"});
    CERT_LIST_ELEMENT* list = List({"user1", "ca1"});
    EXPECT_EQ(Qlk_VerifyAndAddCertChain(ctx_, nullptr, list, nullptr, 1, 0, conn()), QLK_E_NO_ISSUER);
    EXPECT_NE(ReadTestText("store.log").find("Qlk_VerifyAndAddCertChain >> Issuer lookup for certificate " +
                                             HexOf(list->CertThumb) +
                                             " (issuer /C=TW/O=Velmora/OU=Roots/CN=r1, serial 17) failed, Error code "
                                             "is -408"),
              std::string::npos)
        << ReadTestText("store.log");
    EXPECT_EQ(Qlk_VerifyAndAddCertChain(ctx_, nullptr, list, list, 1, 0, conn()), 0);
}

TEST_P(ChainVerify, TheOwnersNewCertificateIsBoundToItsKey) {
    StoreTrusted({"ca1", "r1"});
    CERT_LIST_ELEMENT* user = List({"user1"});
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey("alice", KEY_USE_DIG_SIG, user->PkHash, "sign1", conn()), 0);
    ASSERT_EQ(Qlk_UpdateKCertForGenCertReq("alice", user->PkHash, "20260101000000", "20301231000000", conn()), 0);
    // A stranger with no row for the key: the certificate is stored, then the binding fails.
    EXPECT_EQ(Add(user, 1, 0, "bob"), QLK_E_NO_KEY_ROW);
    EXPECT_TRUE(IsStored(user));
    for (int round = 0; round < 2; ++round) {  // the requested row, then the row in use
        SCOPED_TRACE(round);
        ASSERT_EQ(Add(List({"user1"}), 1, 0, "alice"), 0);
        auto rows = Query("SELECT STATUS, CERT_THUMB, ISS_COMMON, CERT_SER FROM " + Table("KCERTMAP") +
                          " WHERE OWN_ID = 'alice'");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], (std::vector<std::string>{"2", HexOf(user->CertThumb), "ca1", "33"}));
    }
}

// A signature of another algorithm than SHA-1 with RSA is not checked: the chain is refused with
// the code of a bad signature, and the log says that the algorithm is not supported.
TEST_P(ChainVerify, SignaturesOfAnotherAlgorithmAreRefusedAsUnsupported) {
    StoreTrusted({"ca1", "r1"});
    const struct {
        const char* name;
        int trustRoots;
        int expected;
    } cases[] = {{"user256", 0, QLK_E_CHAIN_VERIFY}, {"r256", 1, QLK_E_ROOT_VERIFY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t logStart = ReadTestText("store.log").size();
        EXPECT_EQ(Add(List({c.name}), 1, c.trustRoots), c.expected);
        const std::string log = ReadTestText("store.log").substr(logStart);
        EXPECT_NE(log.find("signature not checked: unsupported algorithm '1.2.840.113549.1.1.11', the store verifies "
                           "SHA-1 with RSA only"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("Signature incorrect"), std::string::npos) << log;
    }
    EXPECT_EQ(Stored(), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, ChainVerify, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

}  // namespace
