// Stored certificates on both databases: the CA, PCA and UCA queries at a time, one certificate
// by thumb, a public key by issuer and serial, and the chains of stored certificates (issuer
// cycles, revoked members, serials that share their first octets or differ only in sign).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "keystore/cert_info.h"
#include "keystore/chain_verify.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_mycert.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "tests/keystore/hand_certificates.h"
#include "tests/keystore/openssl_pki.h"
#include "tests/keystore/store_database.h"
#include "tests/support/codec_helpers.h"
#include "tests/support/test_files.h"

namespace {

using namespace hand_certificates;

const char kAt[] = "20270101000000";  // inside every validity below

std::string HexOf(const unsigned char* thumb) {
    char text[41] = {};
    BinaryToString(thumb, text, 20);
    return text;
}

class CertStore : public StoreDatabase {
protected:
    void SetUp() override {
        StoreDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(CRYPTO_CreateContext(&crypto_), CRYPTO_OK);
    }
    void TearDown() override {
        Qlk_FreeCertList(formed_);
        CRYPTO_FreeContext(crypto_);
        StoreDatabase::TearDown();
    }

    // Forms the element of a certificate (kept until the test ends).
    CERT_LIST_ELEMENT* Element(const HandCert& cert) {
        CERT_LIST_ELEMENT* e = nullptr;
        Bytes der = Stream({cert.Der()});
        EXPECT_EQ(Qlk_FormCertListFromCertificatesEncoding(crypto_, der.data(), int(der.size()), &e), 0);
        if (!e) return nullptr;
        e->Next = formed_;
        formed_ = e;
        return e;
    }
    // Stores an element with its issuer's thumb (null: a root).
    void Store(const CERT_LIST_ELEMENT* e, const unsigned char* issuerThumb) {
        static const unsigned char zeros[20] = {};
        MyCertRow row{&e->Issuer, e->SerialNumber, CertTypeToChar(e->CertType), e->IsCA, e->CertThumb,
                      issuerThumb ? issuerThumb : zeros, &e->Subject, e->NotBefore, e->NotAfter, e->RootKeyHash};
        ASSERT_EQ(DB_InsertMyCert(row, e->Encoded, e->EncodedLength, conn()), 0);
    }
    void Revoke(const DNAME& issuer, const std::string& serial) {
        ASSERT_TRUE(Exec("INSERT INTO " + Table("CRLENTRY") +
                         " (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, REV_DATE) VALUES ('" + issuer.Country + "', '" + issuer.Org + "', '" +
                         issuer.OrgUnit + "', '" + issuer.Common + "', '" + serial + "', '20260601000000')"));
    }
    // root (PCA, type '7') -> ca (UCA, type '6') -> user, stored.
    void StoreChain() {
        HandCert root;
        root.common = "Root";
        root.ca = true, root.type = 0x01, root.usage = 0x06, root.hashedRootKey = true;
        root.serial = Hex("02 01 01");
        HandCert ca;
        ca.common = "Middle";
        ca.issuerCommon = "Root";
        ca.ca = true, ca.type = 0x02, ca.usage = 0x06;
        ca.serial = Hex("02 02 00 FF");  // 255
        ca.keyFill = 0x33;               // not the root's key, which a revocation of ca would end
        HandCert user;
        user.common = "Alice";
        user.issuerCommon = "Middle";
        user.serial = Hex("02 01 05");
        user.keyFill = 0x22;
        root_ = Element(root);
        ca_ = Element(ca);
        user_ = Element(user);
        ASSERT_TRUE(root_ && ca_ && user_);
        Store(root_, nullptr);
        Store(ca_, root_->CertThumb);
        Store(user_, ca_->CertThumb);
    }
    int Chain(const unsigned char* thumb, int whole, CERT_LIST_ELEMENT** first, CERT_LIST_ELEMENT** list,
              int skipRevocation = 0) {
        return Qlk_GetMyCertificateChainByCertThumb(crypto_, thumb, whole, first, list, skipRevocation, conn());
    }
    static int Length(const CERT_LIST_ELEMENT* list) {
        int n = 0;
        for (; list; list = list->Next) ++n;
        return n;
    }

    CRYPTO_CONTEXT* crypto_ = nullptr;
    CERT_LIST_ELEMENT* formed_ = nullptr;
    CERT_LIST_ELEMENT *root_ = nullptr, *ca_ = nullptr, *user_ = nullptr;
};

TEST_P(CertStore, CaQueriesCountTheCertificatesValidAtATime) {
    StoreChain();
    const struct {
        const char* time;
        int all, pca, uca;
    } cases[] = {{kAt, 2, 1, 1}, {"20301231080000", 0, 0, 0}, {"20260101080000", 0, 0, 0}, {"20250101000000", 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        int n = -1;
        ASSERT_EQ(Qlk_GetCACertCount(c.time, &n, conn()), 0);
        EXPECT_EQ(n, c.all);
        ASSERT_EQ(Qlk_GetPCACertCount(c.time, &n, conn()), 0);
        EXPECT_EQ(n, c.pca);
        ASSERT_EQ(Qlk_GetUCACertCount(c.time, &n, conn()), 0);
        EXPECT_EQ(n, c.uca);
    }
    unsigned char thumbs[40] = {};
    EXPECT_EQ(Qlk_GetCACertThumb("20250101000000", thumbs, 0, conn()), QLK_E_NOT_FOUND) << "before the size";
    EXPECT_EQ(Qlk_GetCACertThumb(kAt, thumbs, 39, conn()), QLK_E_BUFFER);
    ASSERT_EQ(Qlk_GetCACertThumb(kAt, thumbs, 40, conn()), 0);
    std::vector<std::string> got = {HexOf(thumbs), HexOf(thumbs + 20)};
    std::vector<std::string> want = {HexOf(root_->CertThumb), HexOf(ca_->CertThumb)};
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    ASSERT_EQ(Qlk_GetPCACertThumb(kAt, thumbs, 20, conn()), 0);
    EXPECT_EQ(HexOf(thumbs), HexOf(root_->CertThumb));
    ASSERT_EQ(Qlk_GetUCACertThumb(kAt, thumbs, 20, conn()), 0);
    EXPECT_EQ(HexOf(thumbs), HexOf(ca_->CertThumb));

    Exec("UPDATE " + Table("MYCERT") + " SET IS_REVOKE = '1' WHERE CERT_THUMB = '" + HexOf(ca_->CertThumb) + "'");
    int n = -1;
    ASSERT_EQ(Qlk_GetCACertCount(kAt, &n, conn()), 0);
    EXPECT_EQ(n, 1) << "a revoked CA is not counted";
}

// A CA whose stored issuer may not sign certificates is no valid CA, nor is any CA below it.
TEST_P(CertStore, ACaUnderAStoredIssuerThatIsNoCaIsNotValid) {
    HandCert top;
    top.common = "Not A CA";
    top.ca = false, top.type = 0x01, top.usage = 0x06, top.hashedRootKey = true;
    HandCert ca;
    ca.common = "Under It";
    ca.issuerCommon = "Not A CA";
    ca.ca = true, ca.type = 0x02, ca.usage = 0x06, ca.keyFill = 0x66;
    HandCert lower = ca;
    lower.common = "Lower";
    lower.issuerCommon = "Under It";
    lower.keyFill = 0x77;
    CERT_LIST_ELEMENT* t = Element(top);
    CERT_LIST_ELEMENT* c = Element(ca);
    CERT_LIST_ELEMENT* l = Element(lower);
    ASSERT_TRUE(t && c && l);
    Store(t, nullptr);
    Store(c, t->CertThumb);
    Store(l, c->CertThumb);
    int n = -1;
    ASSERT_EQ(Qlk_GetCACertCount(kAt, &n, conn()), 0);
    EXPECT_EQ(n, 0);
    unsigned char thumbs[40] = {};
    EXPECT_EQ(Qlk_GetUCACertThumb(kAt, thumbs, 40, conn()), QLK_E_NOT_FOUND);
}

TEST_P(CertStore, PcaCertificatesAndOneCertificateByThumb) {
    StoreChain();
    CERT_LIST_ELEMENT* list = nullptr;
    ASSERT_EQ(Qlk_GetPCACertThumbAndCert(kAt, &list, conn()), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Next, nullptr);
    EXPECT_EQ(HexOf(list->CertThumb), HexOf(root_->CertThumb));
    ASSERT_EQ(list->EncodedLength, root_->EncodedLength);
    EXPECT_EQ(std::memcmp(list->Encoded, root_->Encoded, size_t(root_->EncodedLength)), 0);
    Qlk_FreeCertList(list);
    list = reinterpret_cast<CERT_LIST_ELEMENT*>(&list);
    EXPECT_EQ(Qlk_GetPCACertThumbAndCert("20250101000000", &list, conn()), QLK_E_NOT_FOUND);

    CERT_LIST_ELEMENT* one = nullptr;
    ASSERT_EQ(Qlk_GetOneCert(user_->CertThumb, 0, &one, conn()), 0);
    ASSERT_EQ(one->EncodedLength, user_->EncodedLength);
    EXPECT_EQ(std::memcmp(one->Encoded, user_->Encoded, size_t(user_->EncodedLength)), 0);
    // only the thumb and the encoding: the fields are formed from Encoded by the caller
    EXPECT_EQ(std::memcmp(one->CertThumb, user_->CertThumb, 20), 0);
    EXPECT_STREQ(one->Subject.Common, "");
    EXPECT_STREQ(one->SerialNumber, "");
    Qlk_FreeCertList(one);
    EXPECT_EQ(Qlk_GetOneCert(user_->CertThumb, user_->EncodedLength - 1, &one, conn()), QLK_E_DB);
    EXPECT_EQ(one, nullptr);
    unsigned char unknown[20] = {1};
    EXPECT_EQ(Qlk_GetOneCert(unknown, 0, &one, conn()), QLK_E_DB);
    EXPECT_EQ(one, nullptr);
}

// Serials that agree in their first four significant octets, or in magnitude but not in sign,
// are distinct certificates for the public-key query and the revocation check of the chain walk.
TEST_P(CertStore, SerialsThatShareOctetsOrDifferInSignStayDistinct) {
    StoreChain();
    HandCert a, b;
    a.issuerCommon = b.issuerCommon = "Middle";
    a.common = "Twenty A", b.common = "Twenty B";
    a.serial = Hex("02 14 7F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01");
    b.serial = Hex("02 14 7F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02");
    a.keyFill = 0x66, b.keyFill = 0x44;  // not Middle's key, which a revocation of a would end
    CERT_LIST_ELEMENT* ea = Element(a);
    CERT_LIST_ELEMENT* eb = Element(b);
    ASSERT_TRUE(ea && eb);
    Store(ea, ca_->CertThumb);
    Store(eb, ca_->CertThumb);

    PUBLIC_KEY_INFO key{};
    ASSERT_EQ(Qlk_GetPubKeyByIssuerAndSer(&ea->Issuer, ea->SerialNumber, &key, conn()), 0);
    EXPECT_EQ(key.Modulus[1], 0x66);
    ASSERT_EQ(Qlk_GetPubKeyByIssuerAndSer(&eb->Issuer, eb->SerialNumber, &key, conn()), 0);
    EXPECT_EQ(key.Modulus[1], 0x44);
    EXPECT_EQ(key.ModulusLength, 128);
    EXPECT_EQ(key.Modulus[0], 0xC5);
    EXPECT_EQ(key.ExponentLength, 3);
    // the middle certificate is serial 255: "-1" is another certificate, which is not stored
    EXPECT_STREQ(ca_->SerialNumber, "255");
    EXPECT_EQ(Qlk_GetPubKeyByIssuerAndSer(&ca_->Issuer, "-1", &key, conn()), -5);
    EXPECT_EQ(Qlk_GetPubKeyByIssuerAndSer(&ca_->Issuer, "255", &key, conn()), 0);

    // A list revoking -1 and the first twenty-octet serial leaves 255 and the second valid.
    Revoke(ca_->Issuer, "-1");
    Revoke(ea->Issuer, ea->SerialNumber);
    EXPECT_EQ(Qlk_IsCertRevoked(&ca_->Issuer, "-1", conn()), QLK_E_REVOKED);
    EXPECT_EQ(Qlk_IsCertRevoked(&ca_->Issuer, ca_->SerialNumber, conn()), 0);
    EXPECT_EQ(Qlk_IsCertRevoked(&ea->Issuer, ea->SerialNumber, conn()), QLK_E_REVOKED);
    EXPECT_EQ(Qlk_IsCertRevoked(&eb->Issuer, eb->SerialNumber, conn()), 0);
    CERT_LIST_ELEMENT* list = nullptr;
    CERT_LIST_ELEMENT* first = nullptr;
    ASSERT_EQ(Chain(eb->CertThumb, 1, &first, &list), 0) << ReadTestText("store.log");
    EXPECT_EQ(Length(list), 3);
    Qlk_FreeCertList(list);
    list = nullptr;
    EXPECT_EQ(Chain(ea->CertThumb, 1, &first, &list), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(first, nullptr);
}

// A stored certificate formed again (each walk forms its stored issuers) is the element formed
// from its bytes the first time; a row whose bytes changed is formed from its new bytes.
TEST_P(CertStore, AStoredCertificateFormedAgainIsFormedFromItsRowAsItIsNow) {
    StoreChain();
    // The fields formed from the encoding: all but the issuer's thumb (the row's) and the links.
    auto formed = [](const CERT_LIST_ELEMENT& e) {
        const char* bytes = reinterpret_cast<const char*>(&e);
        return std::string(bytes, offsetof(CERT_LIST_ELEMENT, IssuerCertThumb)) +
               std::string(bytes + offsetof(CERT_LIST_ELEMENT, AltName1),
                           offsetof(CERT_LIST_ELEMENT, Next) - offsetof(CERT_LIST_ELEMENT, AltName1)) +
               std::to_string(e.Flags);
    };
    for (int round = 0; round < 3; ++round) {
        CERT_LIST_ELEMENT* list = nullptr;
        CERT_LIST_ELEMENT* first = nullptr;
        ASSERT_EQ(Chain(user_->CertThumb, 1, &first, &list), 0);
        ASSERT_EQ(Length(list), 3);
        const CERT_LIST_ELEMENT* ca = first->IssuerElement;
        EXPECT_EQ(formed(*first), formed(*user_)) << round;
        EXPECT_EQ(formed(*ca), formed(*ca_)) << round;
        EXPECT_EQ(formed(*ca->IssuerElement), formed(*root_)) << round;
        EXPECT_EQ(HexOf(ca->IssuerCertThumb), HexOf(root_->CertThumb)) << round;
        Qlk_FreeCertList(list);
    }
    ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET ENCODE_CERT = (SELECT ENCODE_CERT FROM " + Table("MYCERT") +
                     " WHERE CERT_THUMB = '" + HexOf(root_->CertThumb) + "') WHERE CERT_THUMB = '" +
                     HexOf(ca_->CertThumb) + "'"));
    ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET ENCODE_CERT_LENGTH = " + std::to_string(root_->EncodedLength) +
                     " WHERE CERT_THUMB = '" + HexOf(ca_->CertThumb) + "'"));
    CERT_LIST_ELEMENT* list = nullptr;
    CERT_LIST_ELEMENT* only = nullptr;
    ASSERT_EQ(Chain(ca_->CertThumb, 0, &only, &list), 0);
    EXPECT_STREQ(only->Subject.Common, "Root");
    EXPECT_EQ(formed(*only), formed(*root_));
    EXPECT_EQ(HexOf(only->IssuerCertThumb), HexOf(root_->CertThumb));  // the row's, as stored
    Qlk_FreeCertList(list);
}

TEST_P(CertStore, ChainsEndAtTheStoredRootAndReuseTheCallersElements) {
    StoreChain();
    CERT_LIST_ELEMENT* list = nullptr;
    CERT_LIST_ELEMENT* first = nullptr;
    ASSERT_EQ(Chain(user_->CertThumb, 1, &first, &list), 0) << ReadTestText("store.log");
    ASSERT_EQ(Length(list), 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(HexOf(first->CertThumb), HexOf(user_->CertThumb));
    ASSERT_NE(first->IssuerElement, nullptr);
    EXPECT_STREQ(first->IssuerElement->Subject.Common, "Middle");
    ASSERT_NE(first->IssuerElement->IssuerElement, nullptr);
    const CERT_LIST_ELEMENT* root = first->IssuerElement->IssuerElement;
    EXPECT_STREQ(root->Subject.Common, "Root");
    EXPECT_EQ(HexOf(root->IssuerCertThumb), std::string(40, '0'));
    EXPECT_EQ(root->IssuerElement, nullptr);
    EXPECT_EQ(HexOf(first->IssuerCertThumb), HexOf(ca_->CertThumb));
    EXPECT_EQ(first->EncodedLength, user_->EncodedLength);

    CERT_LIST_ELEMENT* again = nullptr;
    CERT_LIST_ELEMENT* head = list;
    ASSERT_EQ(Chain(user_->CertThumb, 1, &again, &list), 0);
    EXPECT_EQ(again, first);
    EXPECT_EQ(list, head);
    EXPECT_EQ(Length(list), 3) << "the second walk adds nothing";

    // Without the whole chain: the one element; a certificate that is not stored gives -412.
    CERT_LIST_ELEMENT* single = nullptr;
    CERT_LIST_ELEMENT* only = nullptr;
    ASSERT_EQ(Chain(ca_->CertThumb, 0, &only, &single), 0);
    EXPECT_EQ(Length(single), 1);
    EXPECT_EQ(only->IssuerElement, nullptr);
    Qlk_FreeCertList(single);
    unsigned char unknown[20] = {9};
    CERT_LIST_ELEMENT* none = nullptr;
    EXPECT_EQ(Chain(unknown, 1, &only, &none), QLK_E_CERT_NOT_STORED);
    EXPECT_EQ(none, nullptr);
    Qlk_FreeCertList(list);
}

// A list is kept under its issuer's subject: it revokes a stored certificate that spells its
// issuer's name in other letter case, with or without the whole chain.
TEST_P(CertStore, ChainRevocationIsLookedUpUnderTheIssuersSubject) {
    StoreChain();
    HandCert spelled;
    spelled.common = "Bob";
    spelled.issuerCommon = "MIDDLE";
    spelled.serial = Hex("02 01 09");
    spelled.keyFill = 0x55;
    CERT_LIST_ELEMENT* bob = Element(spelled);
    ASSERT_NE(bob, nullptr);
    Store(bob, ca_->CertThumb);
    for (int whole = 0; whole < 2; ++whole) {
        CERT_LIST_ELEMENT* list = nullptr;
        CERT_LIST_ELEMENT* first = nullptr;
        ASSERT_EQ(Chain(bob->CertThumb, whole, &first, &list), 0) << whole;
        Qlk_FreeCertList(list);
    }
    Revoke(ca_->Subject, bob->SerialNumber);
    for (int whole = 0; whole < 2; ++whole) {
        CERT_LIST_ELEMENT* list = nullptr;
        CERT_LIST_ELEMENT* first = nullptr;
        EXPECT_EQ(Chain(bob->CertThumb, whole, &first, &list), QLK_E_ISSUER_REVOKED) << whole;
        EXPECT_EQ(list, nullptr);
    }
}

// A revoked member or an issuer cycle fails the walk; the caller's list and its elements are as
// they were, with no link into released memory (AddressSanitizer checks the reads below).
TEST_P(CertStore, FailedWalksLeaveTheCallersListAsItWas) {
    StoreChain();
    CERT_LIST_ELEMENT* list = nullptr;
    CERT_LIST_ELEMENT* first = nullptr;
    ASSERT_EQ(Chain(user_->CertThumb, 0, &first, &list), 0);  // the caller holds the user element
    ASSERT_EQ(Length(list), 1);
    CERT_LIST_ELEMENT* held = list;

    Revoke(ca_->Issuer, ca_->SerialNumber);
    EXPECT_EQ(Chain(user_->CertThumb, 1, &first, &list), QLK_E_ISSUER_REVOKED);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(list, held);
    EXPECT_EQ(held->Next, nullptr);
    EXPECT_EQ(held->IssuerElement, nullptr);
    EXPECT_EQ(Chain(user_->CertThumb, 1, &first, &list, 1), 0) << "skipping the revocation check";
    EXPECT_EQ(Length(list), 3);
    Qlk_FreeCertList(list);

    // two stored certificates naming each other as issuer
    HandCert x, y;
    x.common = "Cycle X", y.common = "Cycle Y";
    x.issuerCommon = "Cycle Y", y.issuerCommon = "Cycle X";
    CERT_LIST_ELEMENT* ex = Element(x);
    CERT_LIST_ELEMENT* ey = Element(y);
    ASSERT_TRUE(ex && ey);
    Store(ex, ey->CertThumb);
    Store(ey, ex->CertThumb);
    list = nullptr;
    EXPECT_EQ(Chain(ex->CertThumb, 1, &first, &list, 1), QLK_E_DB);
    EXPECT_EQ(list, nullptr);
    EXPECT_NE(ReadTestText("store.log").find("the issuer thumbs of the chain form a cycle"), std::string::npos);
}

TEST_P(CertStore, StoredLengthsThatCannotBeUsedAreRefused) {
    StoreChain();
    PUBLIC_KEY_INFO key{};
    ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET ENCODE_CERT_LENGTH = -7 WHERE CERT_THUMB = '" +
                     HexOf(user_->CertThumb) + "'"));
    EXPECT_EQ(Qlk_GetPubKeyByIssuerAndSer(&user_->Issuer, user_->SerialNumber, &key, conn()), QLK_E_BAD_LENGTH);
    CERT_LIST_ELEMENT* one = nullptr;
    EXPECT_EQ(Qlk_GetOneCert(user_->CertThumb, 0, &one, conn()), QLK_E_DB);
    CERT_LIST_ELEMENT* list = nullptr;
    CERT_LIST_ELEMENT* first = nullptr;
    EXPECT_EQ(Chain(user_->CertThumb, 1, &first, &list), QLK_E_DB);
    EXPECT_EQ(list, nullptr);
}

// The openssl PKI (RSA with SHA-1 and SHA-256) stored: each user's chain ends at the root, and
// each serial (-1, 255, 20 octets) finds its own certificate's key and no other.
TEST_P(CertStore, AnOpensslPkiIsStoredAndQueried) {
    std::vector<Bytes> certs;
    if (!openssl_pki::MakeOpensslPki(certs)) GTEST_SKIP() << "openssl is not available here";
    std::vector<CERT_LIST_ELEMENT*> elements;
    for (const Bytes& der : certs) {
        CERT_LIST_ELEMENT* e = nullptr;
        Bytes stream = Stream({der});
        ASSERT_EQ(Qlk_FormCertListFromCertificatesEncoding(crypto_, stream.data(), int(stream.size()), &e), 0);
        e->Next = formed_;
        formed_ = e;
        elements.push_back(e);
    }
    Store(elements[0], nullptr);
    for (size_t i = 1; i < elements.size(); ++i) Store(elements[i], elements[0]->CertThumb);
    // The chain walk takes a certificate from the second after its notBefore, which openssl sets to now.
    for (const CERT_LIST_ELEMENT* e : elements)
        while (StoreTimeNow() <= std::string(e->NotBefore, strnlen(e->NotBefore, sizeof e->NotBefore)))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (size_t i = 1; i < elements.size(); ++i) {
        SCOPED_TRACE(elements[i]->SerialNumber);
        PUBLIC_KEY_INFO key{};
        ASSERT_EQ(Qlk_GetPubKeyByIssuerAndSer(&elements[i]->Issuer, elements[i]->SerialNumber, &key, conn()), 0);
        EXPECT_EQ(key.ModulusLength, elements[i]->PublicKey.ModulusLength);
        EXPECT_EQ(std::memcmp(key.Modulus, elements[i]->PublicKey.Modulus, size_t(key.ModulusLength)), 0);
        CERT_LIST_ELEMENT* list = nullptr;
        CERT_LIST_ELEMENT* first = nullptr;
        ASSERT_EQ(Chain(elements[i]->CertThumb, 1, &first, &list), 0);
        ASSERT_NE(first->IssuerElement, nullptr);
        EXPECT_STREQ(first->IssuerElement->Subject.Common, "Root CA");
        EXPECT_STREQ(first->SerialNumber, elements[i]->SerialNumber);
        Qlk_FreeCertList(list);
    }
    PUBLIC_KEY_INFO key{};
    ASSERT_EQ(Qlk_GetPubKeyByIssuerAndSer(&elements[1]->Issuer, "1", &key, conn()), 0);
    EXPECT_EQ(key.ModulusLength, 256) << "serial 1 is the root, not the user of serial -1";
    EXPECT_EQ(Qlk_GetPubKeyByIssuerAndSer(&elements[1]->Issuer, "-255", &key, conn()), -5) << "-255 is not 255";
    int n = 0;
    ASSERT_EQ(Qlk_GetPCACertCount(kAt, &n, conn()), 0);
    EXPECT_EQ(n, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, CertStore, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

}  // namespace
