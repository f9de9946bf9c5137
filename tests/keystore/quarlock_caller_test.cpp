// The whole public interface through the built library, loaded as an outside program loads it
// (the DLL under Wine, the shared library natively), on the default connection: roots, a chain
// with the owner's key bound, the CA queries, a revocation list, the key life cycle and chains
// read back from the store.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "keystore/crypto32/crypto32.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "tests/keystore/hand_certificates.h"
#include "tests/keystore/store_database.h"
#include "tests/keystore/test_pki.h"
#include "tests/support/codec_helpers.h"
#include "tools/qlk_example/quarlock_loader.h"

namespace {

const char kOwner[] = "alice";
const char kFrom[] = "20260101000000";
const char kTo[] = "20351231000000";

// A store time (UTC+8) one day from now: inside every valid certificate of the PKI.
std::string Tomorrow() {
    // Shifts the current UTC instant by eight hours so that the gmtime fields below read as UTC+8
    // wall-clock time, then by one more day. For example, at 16:00 UTC the result is 00:00 two
    // calendar days later.
    std::time_t t = std::time(nullptr) + 8 * 3600 + 86400;
    char text[32];
    // Produces 14 digits, which fit easily in the 32-character buffer. The result uses the same
    // form the queries at a time accept, as the second test shows.
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", std::gmtime(&t));
    return text;
}

// Keeps only the backends marked byDefault, because every call in this suite passes a null
// connection and so works on the default connection.
std::vector<StoreBackend> DefaultConnections() {
    std::vector<StoreBackend> b;
    for (const StoreBackend& s : StoreBackends())
        if (s.byDefault) b.push_back(s);
    return b;
}

// Reaches the whole interface only through function pointers resolved from the loaded libraries,
// never through direct calls. q_ holds the store's exports and c_ holds crypto32's.
class QuarlockCaller : public StoreDatabase {
protected:
    void SetUp() override {
        StoreDatabase::SetUp();
        // If the base fixture skipped this backend or failed, nothing is loaded, and TearDown
        // copes with the null ctx_ and the empty lists_.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(quarlock_.Open(QUARLOCK_LIBRARY, &error)) << error;
        ASSERT_TRUE(ResolveQuarlock(quarlock_, &q_, &error)) << error;
        // crypto32 is looked for beside the store library's own path, so both come from the same
        // build output.
        ASSERT_TRUE(crypto32_.Open(LibraryBeside(QUARLOCK_LIBRARY, "crypto32"), &error)) << error;
        ASSERT_TRUE(ResolveCrypto32(crypto32_, &c_, &error)) << error;
        // Every export that verifies, forms or reads certificates takes this context.
        ASSERT_EQ(c_.CreateContext(&ctx_), 0);
    }
    void TearDown() override {
        // Lists go before the context and the base teardown. Only lists recorded in lists_ are
        // freed here; lists obtained from queries are freed where they are obtained.
        for (CERT_LIST_ELEMENT* list : lists_) q_.Qlk_FreeCertList(list);
        if (ctx_) c_.FreeContext(ctx_);
        StoreDatabase::TearDown();
    }
    // Encodes the named test certificates into one stream in the given order and forms the list
    // through the loaded export. On failure the EXPECT reports it and null is returned, and a null
    // list is not recorded for release.
    CERT_LIST_ELEMENT* List(const std::vector<std::string>& names) {
        std::vector<Bytes> certs;
        for (const std::string& n : names) certs.push_back(test_pki::Der(n));
        Bytes stream = hand_certificates::Stream(certs);
        CERT_LIST_ELEMENT* list = nullptr;
        EXPECT_EQ(q_.Qlk_FormCertListFromCertificatesEncoding(ctx_, stream.data(), int(stream.size()), &list), 0);
        if (list) lists_.push_back(list);
        return list;
    }

    SharedLibrary quarlock_, crypto32_;
    QuarlockApi q_;
    Crypto32Api c_;
    CRYPTO_CONTEXT* ctx_ = nullptr;
    std::vector<CERT_LIST_ELEMENT*> lists_;
};

TEST_P(QuarlockCaller, EveryExportAnswersThroughTheLoadedLibrary) {
    const QuarlockApi& q = q_;
    const std::string at = Tomorrow();
    // The utilities.
    const unsigned char bytes[2] = {0x0A, 0xFF};
    // Two bytes take four hex digits plus the terminator.
    char hex[5] = {};
    q.BinaryToString(bytes, hex, 2);
    EXPECT_STREQ(hex, "0AFF");
    unsigned char back[2] = {};
    // The length counts hex characters, so 4 means two bytes. Lowercase digits are accepted, and 1
    // means success.
    EXPECT_EQ(q.StringToBinary("0aff", back, 4), 1);
    EXPECT_EQ(std::memcmp(back, bytes, 2), 0);
    // Fourteen digits plus the terminator. A two-digit year of 35 widens to 2035.
    char widened[15];
    q.MapUtctimeToCCYY("350101000000", widened);
    EXPECT_STREQ(widened, "20350101000000");

    // The roots, then ca1 alone, then user1 bound to the owner's requested key.
    ASSERT_EQ(q.Qlk_VerifyAndAddRootCertificate(ctx_, List({"r1"}), nullptr), 0);
    // r1 is already stored by the line above. Whether r2 counts as a root afterwards is shown by
    // the PCA count of 2 below.
    CERT_LIST_ELEMENT* roots = List({"r2", "r1"});
    ASSERT_EQ(q.Qlk_VerifyAndAddOnlyRootCertificate(ctx_, roots, 1, nullptr), 0);
    EXPECT_EQ(q.Qlk_IsRootCertNotTrust(roots), 0);
    CERT_LIST_ELEMENT* chain = List({"user1", "ca1"});
    // Only ca1 is added here, not user1, which is why the CA count below is 3 and not 4.
    ASSERT_EQ(q.Qlk_VerifyAndAddIssuerCertChain(ctx_, nullptr, chain, chain, 0, nullptr), 0);
    CERT_LIST_ELEMENT* user1 = List({"user1"});
    const PUBLIC_KEY_INFO& key = user1->PublicKey;
    unsigned char pk[20];
    // The 20-byte public-key thumbprint is computed from the modulus and exponent, and must equal
    // the PkHash the formed list already carries.
    ASSERT_EQ(q.Qlk_CalPkThumb(ctx_, key.Modulus, key.ModulusLength, key.Exponent, key.ExponentLength, pk), 0);
    EXPECT_EQ(std::memcmp(pk, user1->PkHash, 20), 0);
    ASSERT_EQ(q.Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk, "sign1", nullptr), 0);
    ASSERT_EQ(q.Qlk_UpdateKCertForGenCertReq(kOwner, pk, kFrom, kTo, nullptr), 0);
    ASSERT_EQ(q.Qlk_VerifyAndAddCertChain(ctx_, kOwner, user1, nullptr, 1, 0, nullptr), 0);
    EXPECT_EQ(q.Qlk_VerifyCertChain(ctx_, List({"user2"}), List({"ca1"}), 0, nullptr), 0);

    // The CA queries: r1 and r2 are PCA certificates, ca1 a UCA one.
    int n = -1;
    // The stored CAs are r1, r2 and ca1: three in all, two PCA and one UCA.
    ASSERT_EQ(q.Qlk_GetCACertCount(at.c_str(), &n, nullptr), 0);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(q.Qlk_GetPCACertCount(at.c_str(), &n, nullptr), 0);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(q.Qlk_GetUCACertCount(at.c_str(), &n, nullptr), 0);
    EXPECT_EQ(n, 1);
    // Room for three 20-byte thumbprints.
    unsigned char thumbs[60];
    EXPECT_EQ(q.Qlk_GetCACertThumb(at.c_str(), thumbs, 60, nullptr), 0);
    // Twenty bytes cannot hold two PCA thumbprints, so the call is refused rather than truncated.
    EXPECT_EQ(q.Qlk_GetPCACertThumb(at.c_str(), thumbs, 20, nullptr), QLK_E_BUFFER);
    ASSERT_EQ(q.Qlk_GetUCACertThumb(at.c_str(), thumbs, 20, nullptr), 0);
    // In the list {"user1", "ca1"}, Next is ca1.
    EXPECT_EQ(std::memcmp(thumbs, chain->Next->CertThumb, 20), 0);
    CERT_LIST_ELEMENT* pcas = nullptr;
    ASSERT_EQ(q.Qlk_GetPCACertThumbAndCert(at.c_str(), &pcas, nullptr), 0);
    ASSERT_TRUE(pcas && pcas->Next);
    EXPECT_EQ(pcas->Next->Next, nullptr);
    q.Qlk_FreeCertList(pcas);
    CERT_LIST_ELEMENT* one = nullptr;
    ASSERT_EQ(q.Qlk_GetOneCert(user1->CertThumb, 0, &one, nullptr), 0);
    EXPECT_EQ(one->EncodedLength, user1->EncodedLength);
    q.Qlk_FreeCertList(one);
    PUBLIC_KEY_INFO stored{};
    ASSERT_EQ(q.Qlk_GetPubKeyByIssuerAndSer(&user1->Issuer, user1->SerialNumber, &stored, nullptr), 0);
    EXPECT_EQ(std::memcmp(stored.Modulus, key.Modulus, size_t(key.ModulusLength)), 0);
    CERT_LIST_ELEMENT *first = nullptr, *read = nullptr;
    // The chain read back is recorded for release with the fixture. From user1, two IssuerElement
    // links lead through ca1 to r1.
    ASSERT_EQ(q.Qlk_GetMyCertificateChainByCertThumb(ctx_, user1->CertThumb, 1, &first, &read, 0, nullptr), 0);
    lists_.push_back(read);
    ASSERT_TRUE(first && first->IssuerElement && first->IssuerElement->IssuerElement);
    EXPECT_STREQ(first->IssuerElement->IssuerElement->Subject.Common, "r1");

    // ca1's revocation list: user2 is revoked from now on.
    Bytes crl = test_pki::Der("crl_ca1");
    ASSERT_EQ(q.Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), 1, nullptr), 0);
    const DNAME& ca1 = chain->Next->Subject;
    // The list revokes serials 18 and 34. user1's serial is not among them.
    EXPECT_EQ(q.Qlk_IsCertRevoked(&ca1, "34", nullptr), QLK_E_REVOKED);
    EXPECT_EQ(q.Qlk_IsCertRevoked(&ca1, user1->SerialNumber, nullptr), 0);
    CRL_INFO info{};
    ASSERT_EQ(q.Qlk_GetCrlInfo(&ca1, &info, nullptr), 0);
    EXPECT_EQ(info.CrlCount, 2);
    // Asserted, because the buffer below is sized from the file's own length.
    ASSERT_EQ(info.EncodedCrlLength, int(crl.size()));
    std::vector<unsigned char> encoded(crl.size());
    ASSERT_EQ(q.Qlk_GetEncodedCrl(&ca1, encoded.data(), int(encoded.size()), nullptr), 0);
    EXPECT_EQ(Bytes(encoded.begin(), encoded.end()), crl);
    ASSERT_EQ(q.Qlk_GetCrlEntryInit(&ca1, &n, nullptr), 0);
    ASSERT_EQ(n, 2);
    std::string serials;
    for (int i = 0; i < n; ++i) {
        CRL_ENTRY_ELEMENT entry{};
        ASSERT_EQ(q.Qlk_GetCrlEntryNext(&entry, nullptr), 0);
        serials += std::string(entry.SerialNumber) + " ";
    }
    q.Qlk_GetCrlEntryEnd(nullptr);
    EXPECT_TRUE(serials == "18 34 " || serials == "34 18 ") << serials;
    // A single revocation list is stored.
    ASSERT_EQ(q.Qlk_GetCrlCount(&n, nullptr), 0);
    EXPECT_EQ(n, 1);
    unsigned char crlThumb[20];
    EXPECT_EQ(q.Qlk_GetCrlThumb(crlThumb, 20, nullptr), 0);
    EXPECT_EQ(q.Qlk_VerifyCertChain(ctx_, List({"user2"}), List({"ca1"}), 0, nullptr), QLK_E_ISSUER_REVOKED);

    // The owner's key: in use with user1, renewed, stopped.
    ASSERT_EQ(q.Qlk_GetKCertInfoByUsageInit(kOwner, KEY_USE_DIG_SIG, KCERT_SET_IN_USE, &n, nullptr), 0);
    ASSERT_EQ(n, 1);
    char keyName[33], from[15], to[15], revoked[15], serial[65];
    unsigned char status = 0, pkOut[20], certOut[20];
    ASSERT_EQ(q.Qlk_GetKCertInfoByUsageNext(keyName, from, to, &status, revoked, pkOut, certOut, serial, nullptr), 0);
    q.Qlk_GetKCertInfoByUsageEnd(nullptr);
    EXPECT_EQ(status, KCERT_SET_IN_USE);
    EXPECT_EQ(std::memcmp(certOut, user1->CertThumb, 20), 0);
    EXPECT_STREQ(serial, user1->SerialNumber);
    ASSERT_EQ(q.Qlk_GetValidKCertCountByUsage(kOwner, KEY_USE_DIG_SIG, at.c_str(), &n, nullptr), 0);
    EXPECT_EQ(n, 1);
    char names[33] = {};
    ASSERT_EQ(q.Qlk_GetValidKCertThumbAndKeyNameByUsage(kOwner, KEY_USE_DIG_SIG, at.c_str(), 1, thumbs, names, nullptr), 0);
    EXPECT_STREQ(names, "sign1");
    char currentSerial[33], currentName[65], validFrom[15], validTo[15];
    unsigned char certThumb[20], issuerThumb[20];
    int length = 0;
    unsigned char* cert = nullptr;
    ASSERT_EQ(q.Qlk_GetCurrentKeyCertInfo(kOwner, KEY_USE_DIG_SIG, at.c_str(), currentSerial, currentName, certThumb,
                                          issuerThumb, validFrom, validTo, &length, &cert, nullptr),
              0);
    EXPECT_EQ(length, user1->EncodedLength);
    EXPECT_EQ(std::memcmp(issuerThumb, chain->Next->CertThumb, 20), 0);
    q.Qlk_FreeData(cert);
    ASSERT_EQ(q.Qlk_UpdateNextKeyName(kOwner, "sign1", "sign2", nullptr), 0);
    char next[33] = {};
    ASSERT_EQ(q.Qlk_GetNextKeyName(kOwner, "sign1", next, nullptr), 0);
    EXPECT_STREQ(next, "sign2");
    ASSERT_EQ(q.Qlk_AddKCertMapForExtCertReq(kOwner, pk, "20300101000000", kTo, nullptr), 0);
    EXPECT_EQ(q.Qlk_AddKCertMapForReExtCertReq(kOwner, pk, "20300101000000", kTo, nullptr), 0);
    EXPECT_EQ(q.Qlk_UpdateKCertForReGenCertReq(kOwner, pk, "20300101000000", kTo, nullptr), 0);
    // Removes sign1's key certificate records that are still in requested status.
    ASSERT_EQ(q.Qlk_DeleteKCertByKeyNameAndStatus(kOwner, "sign1", KCERT_REQUESTED, nullptr), 0);
    // Stopping sign1 at the query time leaves no valid key certificate at that time.
    ASSERT_EQ(q.Qlk_StopKeyUsingByKeyName(kOwner, "sign1", at.c_str(), nullptr), 0);
    ASSERT_EQ(q.Qlk_GetValidKCertCountByUsage(kOwner, KEY_USE_DIG_SIG, at.c_str(), &n, nullptr), 0);
    EXPECT_EQ(n, 0);
}

// The queries at a time take the store's 14-digit time only: any other text is refused with
// QLK_E_DB, not answered as a moment at which nothing is valid.
TEST_P(QuarlockCaller, QueriesAtATimeRefuseATimeOfAnotherForm) {
    const QuarlockApi& q = q_;
    ASSERT_EQ(q.Qlk_VerifyAndAddRootCertificate(ctx_, List({"r1"}), nullptr), 0);
    // Runs all ten queries at the given time and returns their codes in this order. The PCA list
    // is freed on every call; a null list is accepted, as the exports test shows.
    auto results = [&](const char* time) {
        int n = 0;
        unsigned char thumbs[20];
        char names[33], serial[33], keyName[65], from[15], to[15];
        CERT_LIST_ELEMENT* pcas = nullptr;
        std::vector<int> r = {
            q.Qlk_GetCACertCount(time, &n, nullptr),
            q.Qlk_GetPCACertCount(time, &n, nullptr),
            q.Qlk_GetUCACertCount(time, &n, nullptr),
            q.Qlk_GetCACertThumb(time, thumbs, 20, nullptr),
            q.Qlk_GetPCACertThumb(time, thumbs, 20, nullptr),
            q.Qlk_GetUCACertThumb(time, thumbs, 20, nullptr),
            q.Qlk_GetPCACertThumbAndCert(time, &pcas, nullptr),
            q.Qlk_GetValidKCertCountByUsage(kOwner, KEY_USE_DIG_SIG, time, &n, nullptr),
            q.Qlk_GetValidKCertThumbAndKeyNameByUsage(kOwner, KEY_USE_DIG_SIG, time, 0, thumbs, names, nullptr),
            q.Qlk_GetCurrentKeyCertInfo(kOwner, KEY_USE_DIG_SIG, time, serial, keyName, thumbs, thumbs, from, to,
                                        nullptr, nullptr, nullptr),
        };
        q.Qlk_FreeCertList(pcas);
        return r;
    };
    const std::string at = Tomorrow();
    // With only r1 stored there is no UCA, and no key exists for the owner. So only the UCA
    // thumbprint and current-key queries fail; a count of zero still succeeds.
    EXPECT_EQ(results(at.c_str()), (std::vector<int>{0, 0, 0, 0, 0, QLK_E_NOT_FOUND, 0, 0, 0, QLK_E_NO_CURRENT_KEY}));
    const std::vector<int> refused(10, QLK_E_DB);
    // Shows three near misses: 13 digits, a trailing Z, and a space between the date and the time.
    const std::string cut = at.substr(0, 13), zoned = at + "Z", spaced = at.substr(0, 8) + " " + at.substr(8);
    // A null pointer and an empty string are refused the same way as malformed text.
    for (const char* time : {static_cast<const char*>(nullptr), "", "garbage", cut.c_str(), zoned.c_str(),
                             spaced.c_str()}) {
        SCOPED_TRACE(time ? time : "(null)");
        EXPECT_EQ(results(time), refused);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, QuarlockCaller, ::testing::ValuesIn(DefaultConnections()), PrintStoreBackend);

}  // namespace
