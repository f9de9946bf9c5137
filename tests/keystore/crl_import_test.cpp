// Signature checks against certificates and revocation lists made with openssl, and the
// revocation-list import on both databases: stored once, verified by the right certificate,
// nothing stored when the signature fails or a write fails half-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "keystore/asn1/asn_any.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/cert_info.h"
#include "keystore/crl_import.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_mycert.h"
#include "keystore/dname_record.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "keystore/serial_text.h"
#include "keystore/verify_signature.h"
#include "keystore/x509/x509_algorithm.h"
#include "keystore/x509/x509_certificate.h"
#include "keystore/x509/x509_signed.h"
#include "tests/keystore/hand_certificates.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/keystore/openssl_pki.h"
#include "tests/keystore/store_database.h"
#include "tests/keystore/test_pki.h"
#include "tests/support/codec_helpers.h"
#include "tests/support/test_files.h"
#include "tests/x509/x509_layout.h"

namespace {

using openssl_pki::RunTool;

std::string HexOf(const unsigned char* thumb) {
    char text[41] = {};
    BinaryToString(thumb, text, 20);
    return text;
}

const VerifyLog kQuiet{0, "", "test"};

// The RSA key of a certificate's subject.
struct Key {
    Bytes modulus, exponent;
};

Key SubjectKey(const Bytes& der) {
    Certificate cert(-1, 0);
    EXCEPTION_HANDLE failure;
    Key key;
    if (!DecodeDer(cert, der.data(), int32_t(der.size()), failure)) return key;
    RSAPublicKey rsa(-1, 0);
    const ASN_BSTR& bits = cert.tbs.subjectPublicKeyInfo.subjectPublicKey;
    if (!DecodeDer(rsa, bits.ValueData(), bits.ValueLength(), failure)) return key;
    key.modulus.assign(rsa.modulus.MagnitudeData(), rsa.modulus.MagnitudeData() + rsa.modulus.MagnitudeLength());
    key.exponent.assign(rsa.publicExponent.MagnitudeData(),
                        rsa.publicExponent.MagnitudeData() + rsa.publicExponent.MagnitudeLength());
    return key;
}

int Verify(CRYPTO_CONTEXT* ctx, const Bytes& der, const Key& key, int32_t modulusLength = -1) {
    Certificate cert(-1, 0);
    EXCEPTION_HANDLE failure;
    if (!DecodeDer(cert, der.data(), int32_t(der.size()), failure)) return 1;
    Bytes modulus = key.modulus;
    if (modulusLength >= 0) modulus.resize(size_t(modulusLength), 0x5A);
    return VerifyMessage(ctx, cert, modulus.data(), int32_t(modulus.size()), key.exponent.data(),
                         int32_t(key.exponent.size()), kQuiet);
}

// Flips one bit of the first occurrence of text in der.
Bytes FlipIn(Bytes der, const std::string& text) {
    auto at = std::search(der.begin(), der.end(), text.begin(), text.end());
    if (at != der.end()) *at ^= 1;
    return der;
}

class SignatureCheck : public ::testing::Test {
protected:
    void SetUp() override {
        if (!openssl_pki::MakeOpensslPki(certs_)) GTEST_SKIP() << "openssl is not available here";
        ASSERT_EQ(CRYPTO_CreateContext(&ctx_), CRYPTO_OK);
    }
    void TearDown() override { CRYPTO_FreeContext(ctx_); }
    ScopedWorkDir dir_;
    std::vector<Bytes> certs_;  // root (SHA-1), user0 (SHA-256), user1 (SHA-1), user2 (SHA-256)
    CRYPTO_CONTEXT* ctx_ = nullptr;
};

TEST_F(SignatureCheck, OpensslSignaturesVerifyAndEveryTamperingFails) {
    const Bytes& root = certs_[0];
    const Bytes& user = certs_[2];
    Key rootKey = SubjectKey(root), userKey = SubjectKey(user);
    ASSERT_EQ(rootKey.modulus.size(), 256u);
    Bytes signatureFlipped = root;
    signatureFlipped[signatureFlipped.size() - 1] ^= 1;
    struct Case {
        const char* what;
        Bytes der;
        const Key* key;
        int32_t modulusLength;
        int expected;
    } cases[] = {
        {"the root's self-signature", root, &rootKey, -1, VM_OK},
        {"a user certificate under the root", user, &rootKey, -1, VM_OK},
        {"one bit of the signature", signatureFlipped, &rootKey, -1, VM_E_MISMATCH},
        {"one bit of the signed part", FlipIn(root, "Root CA"), &rootKey, -1, VM_E_MISMATCH},
        // The 256-octet signature is longer than the 128-octet key: the RSA step refuses it.
        {"another issuer's key", root, &userKey, -1, VM_E_RSA},
        {"SHA-256 with RSA", certs_[1], &rootKey, -1, VM_E_ALGORITHM},
        {"a modulus too short for the block", root, &rootKey, 45, VM_E_RSA},
        {"a modulus longer than the key record", root, &rootKey, 1025, VM_E_RSA},
    };
    for (const Case& c : cases) EXPECT_EQ(Verify(ctx_, c.der, *c.key, c.modulusLength), c.expected) << c.what;
}

TEST_F(SignatureCheck, OnlyTheTwoNamesOfShaWithRsaAreAccepted) {
    // The same signature under the OIW name of SHA-1 with RSA: only the algorithm text differs.
    Certificate cert(-1, 0);
    EXCEPTION_HANDLE failure;
    ASSERT_TRUE(DecodeDer(cert, certs_[0].data(), int32_t(certs_[0].size()), failure));
    Key key = SubjectKey(certs_[0]);
    for (const char* md5 : {"1.2.840.113549.1.1.4", "1.2.840.113549.1.1.5.1"})
        EXPECT_EQ(VerifySignedParts(ctx_, md5, cert.toBeSigned.ValueData(), cert.toBeSigned.ValueLength(),
                                    cert.signatureValue.ValueData(), cert.signatureValue.ValueLength(),
                                    key.modulus.data(), int32_t(key.modulus.size()), key.exponent.data(),
                                    int32_t(key.exponent.size()), kQuiet),
                  VM_E_ALGORITHM)
            << md5;
    EXPECT_EQ(VerifySignedParts(ctx_, "1.3.14.3.2.29", cert.toBeSigned.ValueData(), cert.toBeSigned.ValueLength(),
                                cert.signatureValue.ValueData(), cert.signatureValue.ValueLength(), key.modulus.data(),
                                int32_t(key.modulus.size()), key.exponent.data(), int32_t(key.exponent.size()), kQuiet),
              VM_OK);
}

// The revocation lists of the openssl root, made with openssl ca.
bool MakeCrl(const std::string& out, const std::vector<std::string>& revokedHexSerials, const std::string& key,
             bool withNumber = true, const std::string& cert = "root.pem") {
    std::string index;
    for (const std::string& s : revokedHexSerials)
        index += "R\t301231000000Z\t260301120000Z\t" + s + "\tunknown\t/CN=Revoked" + s + "\n";
    WriteTestFile("index.txt", index);
    WriteTestFile("crlnumber", "0C\n");
    std::string conf = "[ca]\ndefault_ca = ca\n[ca]\ndatabase = index.txt\n" +
                       std::string(withNumber ? "crlnumber = crlnumber\n" : "") +
                       "default_md = sha1\ndefault_crl_days = 30\n";
    WriteTestFile("ca.cnf", conf);
    return RunTool("openssl x509 -inform DER -in root.der -out root.pem") &&
           RunTool("openssl ca -batch -config ca.cnf -gencrl -keyfile " + key + " -cert " + cert + " -out crl.pem") &&
           RunTool("openssl crl -in crl.pem -outform DER -out " + out);
}

class CrlImport : public StoreDatabase {
protected:
    void SetUp() override {
        StoreDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!openssl_pki::MakeOpensslPki(certs_)) GTEST_SKIP() << "openssl is not available here";
        ASSERT_EQ(CRYPTO_CreateContext(&ctx_), CRYPTO_OK);
    }
    void TearDown() override {
        Qlk_FreeCertList(formed_);
        CRYPTO_FreeContext(ctx_);
        StoreDatabase::TearDown();
    }
    // Stores a certificate as a CA row of its own (the root's issuer thumb is zeros).
    CERT_LIST_ELEMENT* Store(const Bytes& der) {
        CERT_LIST_ELEMENT* e = nullptr;
        Bytes stream = hand_certificates::Stream({der});
        EXPECT_EQ(Qlk_FormCertListFromCertificatesEncoding(ctx_, stream.data(), int(stream.size()), &e), 0);
        if (!e) return nullptr;
        e->Next = formed_;
        formed_ = e;
        static const unsigned char zeros[20] = {};
        MyCertRow row{&e->Issuer, e->SerialNumber, CertTypeToChar(e->CertType), e->IsCA, e->CertThumb,
                      zeros, &e->Subject, e->NotBefore, e->NotAfter, e->RootKeyHash};
        EXPECT_EQ(DB_InsertMyCert(row, e->Encoded, e->EncodedLength, conn()), 0);
        return e;
    }
    int Import(const Bytes& crl, int markKeys = 0) {
        return Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), markKeys, conn());
    }
    std::string Count(const char* table) { return Value(std::string("SELECT COUNT(*) FROM ") + Table(table)); }

    std::vector<Bytes> certs_;
    CRYPTO_CONTEXT* ctx_ = nullptr;
    CERT_LIST_ELEMENT* formed_ = nullptr;
};

TEST_P(CrlImport, AVerifiedListIsStoredOnceWithItsEntries) {
    ASSERT_TRUE(MakeCrl("crl.der", {"05", "FF", "7F00000000000000000000000000000000000001"}, "root.key"))
        << ReadTestText("cmd.out");
    Bytes crl = ReadTestFile("crl.der");
    EXPECT_EQ(Import(crl), QLK_E_NO_CRL_ISSUER);
    CERT_LIST_ELEMENT* root = Store(certs_[0]);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Import(crl), QLK_OK);
    ASSERT_EQ(Import(crl), QLK_OK);
    EXPECT_EQ(Count("CRL"), "1");
    EXPECT_EQ(Count("CRLENTRY"), "3");
    char thumb[41] = {};
    BinaryToString(root->CertThumb, thumb, 20);
    auto rows = Query("SELECT SCER_TYPE, SCER_THUMB, CRL_COUNT, THIS_UPDATE FROM " + Table("CRL"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "1");  // verified by a type '7' certificate
    EXPECT_EQ(rows[0][1], thumb);
    EXPECT_EQ(rows[0][2], "3");
    EXPECT_EQ(rows[0][3].size(), 14u);
    EXPECT_EQ(Value("SELECT REV_DATE FROM " + Table("CRLENTRY") + " WHERE CERT_SER = '255'"), "20260301200000");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("CRLENTRY") +
                    " WHERE CERT_SER = '725041827894627619577609272480343529282435284993'"),
              "1");
    CRL_INFO info{};
    ASSERT_EQ(Qlk_GetCrlInfo(&root->Subject, &info, conn()), QLK_OK);
    EXPECT_STREQ(info.CrlNumber, "12");
}

TEST_P(CrlImport, AListThatFailsItsSignatureOrItsNumberStoresNothing) {
    ASSERT_TRUE(RunTool("openssl genrsa -out other.key 2048"));
    // Another key under the root's name.
    ASSERT_TRUE(RunTool("openssl req -x509 -new -key other.key -days 30 -config pki.cnf -out other.pem"));
    ASSERT_TRUE(MakeCrl("forged.der", {"05"}, "other.key", true, "other.pem")) << ReadTestText("cmd.out");
    ASSERT_TRUE(MakeCrl("nonumber.der", {"05"}, "root.key", false)) << ReadTestText("cmd.out");
    ASSERT_NE(Store(certs_[0]), nullptr);
    EXPECT_EQ(Import(ReadTestFile("forged.der")), QLK_E_CRL_SIGNATURE);
    EXPECT_EQ(Import(ReadTestFile("nonumber.der")), QLK_E_CRL_DECODE);
    Bytes garbage = ReadTestFile("forged.der");
    garbage.resize(garbage.size() / 2);
    EXPECT_EQ(Import(garbage), QLK_E_CRL_DECODE);
    EXPECT_EQ(Count("CRL"), "0");
    EXPECT_EQ(Count("CRLENTRY"), "0");
}

TEST_P(CrlImport, AWriteFailingHalfWayLeavesTheStoreAsItWas) {
    ASSERT_TRUE(MakeCrl("crl.der", {"05", "06", "07"}, "root.key")) << ReadTestText("cmd.out");
    ASSERT_NE(Store(certs_[0]), nullptr);
    // The third entry's insert fails inside the database.
    RefuseInsertOfSerial("CRLENTRY", "7");
    EXPECT_EQ(Import(ReadTestFile("crl.der")), QLK_E_DB);
    EXPECT_EQ(Count("CRL"), "0");
    EXPECT_EQ(Count("CRLENTRY"), "0");
}

// Lists in ca1's name from the build's PKI, imported with ca1 and r1 stored.
class PkiCrlImport : public StoreDatabase {
protected:
    void SetUp() override {
        StoreDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(CRYPTO_CreateContext(&ctx_), CRYPTO_OK);
        ca1_ = lists_.Named(ctx_, {"ca1", "r1"});
        ASSERT_NE(ca1_, nullptr);
        ASSERT_EQ(Qlk_VerifyAndAddRootCertificate(ctx_, ca1_, conn()), 0);
    }
    void TearDown() override {
        CRYPTO_FreeContext(ctx_);
        StoreDatabase::TearDown();
    }
    int Import(const std::string& name) {
        Bytes der = test_pki::Der(name);
        return Qlk_VerifyAndAddCRL(ctx_, der.data(), int(der.size()), 0, conn());
    }
    std::string Count(const char* table) { return Value(std::string("SELECT COUNT(*) FROM ") + Table(table)); }
    void ClearLists() {
        ASSERT_TRUE(Exec("DELETE FROM " + Table("CRL")));
        ASSERT_TRUE(Exec("DELETE FROM " + Table("CRLENTRY")));
    }
    // Stores a certificate issued by ca1 as the chain import does; its thumb.
    std::string StoreIssued(const std::string& name) {
        CERT_LIST_ELEMENT* e = lists_.Named(ctx_, {name});
        if (!e) return "";
        EXPECT_EQ(Qlk_VerifyAndAddCertChain(ctx_, nullptr, e, e, 0, 0, conn()), 0);
        return HexOf(e->CertThumb);
    }
    // Writes the MYCERT row of a certificate issued by ca1 that the store's imports refuse with
    // refusal, as a store filled by other means may hold one; its thumb.
    std::string StoreRowDirectly(const std::string& name, int isCa, int refusal) {
        int formed = 0;
        CERT_LIST_ELEMENT* e = lists_.Named(ctx_, {name}, &formed);
        EXPECT_EQ(e ? Qlk_VerifyCertChain(ctx_, e, e, 0, conn()) : formed, refusal);
        Bytes der = test_pki::Der(name);
        Certificate cert(-1, 0);
        EXCEPTION_HANDLE failure;
        EXPECT_TRUE(DecodeDer(cert, der.data(), int32_t(der.size()), failure));
        DNAME issuer{}, subject{};
        char serial[QLK_SERIAL_SIZE] = "", notBefore[15] = "", notAfter[15] = "";
        EXPECT_TRUE(FillDName(cert.tbs.issuer, issuer) && FillDName(cert.tbs.subject, subject));
        EXPECT_TRUE(FormatSerialText(cert.tbs.serialNumber, serial));
        cert.tbs.GetValidity(notBefore, notAfter);
        int critical = 0;
        uint16_t type = 0;
        EXPECT_TRUE(cert.tbs.GetCertType(&critical, &type));
        unsigned char thumb[20];
        static const unsigned char zeros[20] = {};
        EXPECT_EQ(CRYPTO_HashSha(ctx_, der.data(), int(der.size()), thumb), 0);
        MyCertRow row{&issuer,  serial,    CertTypeToChar(type), isCa,    thumb, ca1_->CertThumb,
                      &subject, notBefore, notAfter,             zeros};
        EXPECT_EQ(DB_InsertMyCert(row, der.data(), int32_t(der.size()), conn()), 0);
        return HexOf(thumb);
    }

    CRYPTO_CONTEXT* ctx_ = nullptr;
    test_pki::Lists lists_;
    CERT_LIST_ELEMENT* ca1_ = nullptr;
};

// A list is taken only from a certificate that may sign lists: cRLSign in its key usage (not in
// its unused bits), CA or not, or a CA without key usage; never one with a critical extension
// the store does not process. Every signer bears ca1's name, with ca1 itself stored too.
TEST_P(PkiCrlImport, OnlyCertificatesThatMaySignListsSignTheirIssuersLists) {
    const struct {
        const char* signer;
        int refusal;  // how the chain import refuses it (0: it takes it), then its row is written directly
        int isCa;
        int expected;
    } cases[] = {
        {"ca1", 0, 1, QLK_OK},
        {"as_user", 0, 0, QLK_E_CRL_SIGNER_NOT_ALLOWED},                    // digitalSignature only
        {"as_nokey", QLK_E_KEY_USAGE, 0, QLK_E_CRL_SIGNER_NOT_ALLOWED},     // an end entity without key usage
        {"as_nocrlsign", 0, 1, QLK_E_CRL_SIGNER_NOT_ALLOWED},               // a CA with keyCertSign only
        {"as_nokeyca", QLK_E_KEY_USAGE, 1, QLK_OK},                         // a CA without key usage
        {"as_crlsigner", 0, 0, QLK_OK},                                     // cRLSign without being a CA
        {"as_pad", 0, 0, QLK_E_CRL_SIGNER_NOT_ALLOWED},                     // cRLSign in the unused bits
        {"as_crit", QLK_E_CERT_CRITICAL_EXTENSION, 0, QLK_E_CRL_SIGNER_NOT_ALLOWED},  // cRLSign, an unknown
                                                                                      // critical extension
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signer);
        const std::string signer = c.signer;
        std::string thumb = HexOf(ca1_->CertThumb);
        if (signer != "ca1") thumb = c.refusal == 0 ? StoreIssued(signer) : StoreRowDirectly(signer, c.isCa, c.refusal);
        ASSERT_EQ(thumb.size(), 40u);
        EXPECT_EQ(Import("list_by_" + signer), c.expected);
        const bool stored = c.expected == QLK_OK;
        EXPECT_EQ(Count("CRL"), stored ? "1" : "0");
        EXPECT_EQ(Count("CRLENTRY"), stored ? "1" : "0");
        EXPECT_EQ(Qlk_IsCertRevoked(&ca1_->Subject, "33", conn()), stored ? QLK_E_REVOKED : 0);
        if (stored) {
            EXPECT_EQ(Value("SELECT SCER_THUMB FROM " + Table("CRL")), thumb);
        }
        ClearLists();
        if (signer != "ca1") {
            ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + " WHERE CERT_THUMB = '" + thumb + "'"));
        }
    }
}

// A stored certificate bearing the list issuer's name that is larger than the others, or whose
// stored encoding cannot be read, does not stop the issuer's lists: each candidate read is read at
// its own length, and one that cannot be read is passed over with a log line.
TEST_P(PkiCrlImport, ACandidateThatIsLargeOrCannotBeReadDoesNotStopTheList) {
    ASSERT_EQ(Qlk_VerifyAndAddRootCertificate(ctx_, lists_.Named(ctx_, {"rx"}), conn()), 0);
    const struct {
        const char* what;
        const char* name;
        const char* damagedLength;  // a stored length that no longer fits its encoding, or none
    } cases[] = {
        {"ca1's user named CAS/CA1, 12 716 octets", "bigcased", nullptr},
        {"rx's user named as ca1, 12 846 octets", "bigtwin", nullptr},
        {"a certificate of ca1's name whose stored length is damaged", "as_crlsigner", "100"},
        {"a certificate of ca1's name whose stored length is far beyond it", "as_crlsigner", "2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string thumb = StoreIssued(c.name);
        ASSERT_EQ(thumb.size(), 40u);
        const std::string where = " WHERE CERT_THUMB = '" + thumb + "'";
        const bool damaged = c.damagedLength != nullptr;
        if (damaged) {
            ASSERT_TRUE(Exec("UPDATE " + Table("MYCERT") + " SET ENCODE_CERT_LENGTH = " + c.damagedLength + where));
            // Filed without a key, as a row whose encoding did not decode is: the import cannot
            // pass it over unread by its key.
            ASSERT_TRUE(Exec("UPDATE " + Table("CERTKEY") + " SET KEY_HASH = ''" + where));
        }
        const size_t logStart = ReadTestText("store.log").size();
        EXPECT_EQ(Import("crl_ca1"), QLK_OK);
        if (!damaged) {
            EXPECT_EQ(ReadTestText("store.log").find("ODBC Error", logStart), std::string::npos)
                << ReadTestText("store.log").substr(logStart);
        }
        EXPECT_EQ(Qlk_IsCertRevoked(&ca1_->Subject, "34", conn()), QLK_E_REVOKED);
        EXPECT_EQ(Value("SELECT SCER_THUMB FROM " + Table("CRL")), HexOf(ca1_->CertThumb));
        if (damaged) {
            EXPECT_NE(ReadTestText("store.log").find("A candidate signer that cannot be read is passed over, thumb " +
                                                     thumb),
                      std::string::npos);
        }
        ClearLists();
        ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT") + where));
    }
}

// Of a list's extensions the store processes the CRL number, of an entry's none: a critical
// extension of any other kind, in the list or in an entry, refuses the list.
TEST_P(PkiCrlImport, AListWithACriticalExtensionTheStoreDoesNotProcessIsRefused) {
    const struct {
        const char* list;
        int expected;
        const char* logged;
    } cases[] = {
        {"list_number_critical", QLK_OK, ""},
        {"list_unknown", QLK_OK, ""},
        {"list_entry_unknown", QLK_OK, ""},
        {"list_unknown_critical", QLK_E_CRL_CRITICAL_EXTENSION, "critical extension 1.3.6.1.4.1.99999.1 not processed"},
        {"list_delta_critical", QLK_E_CRL_CRITICAL_EXTENSION, "critical extension 2.5.29.27 not processed"},
        {"list_entry_unknown_critical", QLK_E_CRL_CRITICAL_EXTENSION,
         "critical extension 1.3.6.1.4.1.99999.1 of entry 1 not processed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(Import(c.list), c.expected);
        const bool stored = c.expected == QLK_OK;
        EXPECT_EQ(Count("CRL"), stored ? "1" : "0");
        EXPECT_EQ(Count("CRLENTRY"), stored ? "1" : "0");
        EXPECT_EQ(Qlk_IsCertRevoked(&ca1_->Subject, "33", conn()), stored ? QLK_E_REVOKED : 0);
        if (!stored) {
            EXPECT_NE(ReadTestText("store.log").find(c.logged), std::string::npos) << c.logged;
        }
        ClearLists();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PkiCrlImport, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

// A list's thumb is the SHA-1 of its to-be-signed part as the codec encodes it: taken from the
// octets received when they are that encoding, encoded again when they are not.
TEST(CrlThumb, IsTheDigestOfTheEncodingInWhateverFormTheListCame) {
    auto tbs = [](const Bytes& critical, const Bytes& entries, const Bytes& commonName, const Bytes& algorithm) {
        Bytes issuer = Tlv(0x30, Tlv(0x31, Tlv(0x30, Cat({Hex("06 03 55 04 03"), commonName}))));
        Bytes number = Tlv(0xA0, Tlv(0x30, Tlv(0x30, Cat({Hex("06 03 55 1D 14"), critical, Tlv(0x04, Hex("02 01 05"))}))));
        Bytes content = Cat({Hex("02 01 01"), Tlv(0x30, Cat({algorithm, Hex("05 00")})), issuer,
                             Tlv(0x17, Ascii("260101000000Z")), Tlv(0x17, Ascii("301231000000Z")), entries, number});
        return Tlv(0x30, content);
    };
    const Bytes entries = Tlv(0x30, Tlv(0x30, Cat({Hex("02 01 21"), Tlv(0x17, Ascii("260303120000Z"))})));
    const Bytes cn = Tlv(0x13, Ascii("ca1")), sha1Rsa = Hex("06 09 2A 86 48 86 F7 0D 01 01 05");
    const struct {
        const char* what;
        Bytes tbs;
        bool asReceived;
    } cases[] = {
        {"DER", tbs({}, entries, cn, sha1Rsa), true},
        {"critical TRUE", tbs(Hex("01 01 FF"), entries, cn, sha1Rsa), true},
        {"critical FALSE written out", tbs(Hex("01 01 00"), entries, cn, sha1Rsa), false},
        {"TRUE other than FF", tbs(Hex("01 01 01"), entries, cn, sha1Rsa), false},
        {"no entries, written as an empty SEQUENCE", tbs({}, Hex("30 00"), cn, sha1Rsa), false},
        {"a length in the long form", tbs({}, entries, Cat({Hex("13 81 03"), Ascii("ca1")}), sha1Rsa), false},
        {"an object identifier arc with a leading 80",
         tbs({}, entries, cn, Hex("06 0A 2A 86 48 86 F7 0D 01 01 80 05")), false},
    };
    CRYPTO_CONTEXT* ctx = nullptr;
    ASSERT_EQ(CRYPTO_CreateContext(&ctx), CRYPTO_OK);
    auto check = [&](const Bytes& received, bool asReceived) {
        TBSCertList list(-1, 0);
        EXCEPTION_HANDLE failure;
        ASSERT_TRUE(DecodeDer(list, received.data(), int32_t(received.size()), failure)) << failure.Message();
        EXPECT_EQ(IsWrittenBackAsReceived(received.data(), int32_t(received.size())), asReceived);
        CRL_INFO info{};
        CRL_ENTRY_ELEMENT* entryList = nullptr;
        ASSERT_EQ(PrepareCrlInfo(ctx, list, &info, &entryList, received.data(), int32_t(received.size())), QLK_OK);
        FreeCrlEntryList(entryList);
        Bytes encoded;
        ASSERT_TRUE(EncodeDer(list, encoded, failure));
        if (asReceived) {
            EXPECT_EQ(encoded, received);
        }
        unsigned char digest[20];
        ASSERT_EQ(CRYPTO_HashSha(ctx, encoded.data(), int(encoded.size()), digest), 0);
        EXPECT_EQ(std::string(info.Thumb), HexOf(digest));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        check(c.tbs, c.asReceived);
    }
    for (const char* name : {"crl_ca1", "crl_ca1_long", "crl_goodca", "list_unknown", "list_entry_unknown_critical"}) {
        SCOPED_TRACE(name);
        Bytes der = test_pki::Der(name);
        CertificateList crl(-1, 0);
        EXCEPTION_HANDLE failure;
        ASSERT_TRUE(DecodeDer(crl, der.data(), int32_t(der.size()), failure));
        check(Bytes(crl.toBeSigned.ValueData(), crl.toBeSigned.ValueData() + crl.toBeSigned.ValueLength()), true);
    }
    CRYPTO_FreeContext(ctx);
}

// The log says which entry was left out and why; an entry the list does not have fails the list.
TEST(CrlEntryList, SerialsTooLongAreLeftOutAndAMissingEntryIsNamed) {
    ScopedWorkDir dir;
    ClearOrbdexEnvironment();
    ORBDEX_ResetDefault();
    ForgetDebugLevel();
    ASSERT_TRUE(ORBDEX_SetDebug(1, "entries.log"));
    InitDebugLevel();
    Bytes der = test_pki::Der("crl_ca1_long");
    CertificateList crl(-1, 0);
    EXCEPTION_HANDLE failure;
    ASSERT_TRUE(DecodeDer(crl, der.data(), int32_t(der.size()), failure));
    CRL_ENTRY_ELEMENT* list = nullptr;
    ASSERT_EQ(FormCrlEntryList(crl.tbs, 3, &list), QLK_OK);
    std::vector<std::string> serials;
    for (const CRL_ENTRY_ELEMENT* e = list; e; e = e->Next) serials.push_back(e->SerialNumber);
    FreeCrlEntryList(list);
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ(serials, (std::vector<std::string>{"-256", "33"}));
    std::string log = WithoutCarriageReturns(ReadTestText("entries.log"));
    EXPECT_NE(log.find("One CRL Entry element skipped (entry "), std::string::npos) << log;
    EXPECT_NE(log.find(" of 3): serial number longer than 26 octets"), std::string::npos) << log;

    EXPECT_EQ(FormCrlEntryList(crl.tbs, 4, &list), QLK_E_CRL_DECODE);
    EXPECT_EQ(list, nullptr);
    log = WithoutCarriageReturns(ReadTestText("entries.log"));
    EXPECT_NE(log.find("One CRL Entry element missing (entry 4 of 4)"), std::string::npos) << log;
    ORBDEX_ResetDefault();
    ForgetDebugLevel();
}

INSTANTIATE_TEST_SUITE_P(Backends, CrlImport, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

}  // namespace
