// Certificate list elements: the list formed from a DER stream of certificates made with openssl
// (RSA with SHA-1 and SHA-256) or laid out by hand (Big5 names, each extension rule), the fields
// of each element, the refusals with their codes and their reasons in the log, alternative-name
// texts kept in part, and the release of long lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ios>
#include <memory>
#include <string>
#include <vector>

#include "keystore/cert_info.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "tests/keystore/hand_certificates.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/keystore/openssl_pki.h"
#include "tests/support/codec_helpers.h"
#include "tests/support/test_files.h"
#include "tests/x509/x509_layout.h"

namespace {

using namespace hand_certificates;
using namespace openssl_pki;

// Each test gets a reset ORBDEX environment, debug level 3 written to store.log, and a crypto
// context that TearDown frees.
class CertList : public ::testing::Test {
protected:
    void SetUp() override {
        ClearOrbdexEnvironment();
        ORBDEX_ResetDefault();
        ForgetDebugLevel();
        // Level 3 makes the refusal reasons reach store.log, which the tests search.
        ASSERT_TRUE(ORBDEX_SetDebug(3, "store.log"));
        ASSERT_EQ(CRYPTO_CreateContext(&crypto_), CRYPTO_OK);
    }
    // The context is freed and the defaults restored so the next test starts without this one's
    // debug level.
    void TearDown() override {
        CRYPTO_FreeContext(crypto_);
        ORBDEX_ResetDefault();
        ForgetDebugLevel();
    }
    // The byte count is narrowed to int because the store takes an int length.
    int Form(const Bytes& stream, CERT_LIST_ELEMENT** list) {
        return Qlk_FormCertListFromCertificatesEncoding(crypto_, stream.data(), int(stream.size()), list);
    }
    // One hand-made certificate formed: the code, the element's first alternative-name text and
    // flags when it formed, and what the log gained.
    struct Formed {
        int code = 0;
        std::string altName1;
        int flags = 0;
        // This holds only the text that forming this one certificate added.
        std::string log;
    };
    Formed FormOne(const HandCert& cert) {
        // The log is measured first so earlier tests' lines cannot satisfy a later search.
        const size_t logStart = ReadTestText("store.log").size();
        CERT_LIST_ELEMENT* list = nullptr;
        Formed formed;
        formed.code = Form(Stream({cert.Der()}), &list);
        // On refusal the list stays null and the Formed fields keep their defaults.
        if (list) {
            formed.altName1 = list->AltName1;
            formed.flags = list->Flags;
        }
        // Freeing is done unconditionally. A null list is accepted, as the last free of the
        // thousand-element test shows.
        Qlk_FreeCertList(list);
        // Carriage returns are dropped so expected texts can end lines with "\n" alone.
        formed.log = WithoutCarriageReturns(ReadTestText("store.log").substr(logStart));
        return formed;
    }
    // The fixture owns dir_ from construction to destruction, so it spans SetUp, the test and
    // TearDown.
    ScopedWorkDir dir_;
    CRYPTO_CONTEXT* crypto_ = nullptr;
};

// The store's own rules, one certificate each, in the order they are checked.
TEST_F(CertList, ExtensionRulesGiveTheirCodesInOrder) {
    struct Case {
        const char* what;
        HandCert cert;
        int code;
    };
    std::vector<Case> cases;
    // Each case is a default HandCert with one change. The default forms with code 0, so each
    // change alone decides the code.
    auto add = [&](const char* what, int code, auto change) {
        HandCert c;
        change(c);
        cases.push_back({what, c, code});
    };
    add("user certificate", 0, [](HandCert&) {});
    add("no basic constraints", QLK_E_BASIC_CONSTRAINTS, [](HandCert& c) { c.basicConstraints = false; });
    add("neither basic constraints nor key usage", QLK_E_BASIC_CONSTRAINTS,
        [](HandCert& c) { c.basicConstraints = c.keyUsage = false; });
    add("no certificate type", QLK_E_CERT_TYPE, [](HandCert& c) { c.certType = false; });
    add("no key usage", QLK_E_KEY_USAGE, [](HandCert& c) { c.keyUsage = false; });
    // These type and usage values make the certificate a root, and a root must carry the hashed
    // root key.
    add("root without hashed root key", QLK_E_HASHED_ROOT_KEY, [](HandCert& c) { c.type = 0x01, c.usage = 0x06; });
    add("root with it", 0, [](HandCert& c) { c.type = 0x01, c.usage = 0x06, c.hashedRootKey = true; });
    // The type value alone, with the default usage, is not treated as a root, so no hashed root
    // key is needed.
    add("type bit 7 with digitalSignature alone is no root", 0, [](HandCert& c) { c.type = 0x01; });
    add("2048-bit key", 0, [](HandCert& c) { c.modulusOctets = 256; });
    add("1025-octet modulus", QLK_E_KEY_TOO_LONG, [](HandCert& c) { c.modulusOctets = 1025; });
    // Both faults at once yield QLK_E_HASHED_ROOT_KEY, so that check comes before the key-length
    // check.
    add("1025-octet modulus and no hashed root key on a root", QLK_E_HASHED_ROOT_KEY,
        [](HandCert& c) { c.modulusOctets = 1025, c.type = 0x01, c.usage = 0x06; });
    // The content is 0x01 followed by 26 zero octets, 27 in all, one past the limit the log names.
    add("27-octet serial", QLK_E_CERT_DECODE, [](HandCert& c) { c.serial = Tlv(0x02, Cat({Bytes{0x01}, Bytes(26, 0)})); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The out-pointer starts as a non-null value so the test proves a refusal writes nullptr
        // rather than leaving it untouched.
        CERT_LIST_ELEMENT* list = reinterpret_cast<CERT_LIST_ELEMENT*>(&list);
        EXPECT_EQ(Form(Stream({c.cert.Der()}), &list), c.code);
        if (c.code == 0) {
            ASSERT_NE(list, nullptr);
            // One certificate gives exactly one element.
            EXPECT_EQ(list->Next, nullptr);
        } else {
            EXPECT_EQ(list, nullptr);
        }
        Qlk_FreeCertList(list);
    }
    // The whole log is read once, since every case added to it. Each rule's reason must appear
    // somewhere in it.
    std::string log = ReadTestText("store.log");
    for (const char* line : {"PrepareCertInfo >> Get Cert Extend Basic Constraint failed",
                             "PrepareCertInfo >> Get Cert Extend Cert Type failed",
                             "PrepareCertInfo >> Get Cert Extend Key Usage failed",
                             "PrepareCertInfo >> Get Cert Extend Hashed Root Key failed",
                             "PrepareCertInfo >> Key Module Length is grater than this module limition",
                             "PrepareCertInfo >> serial number longer than 26 octets failed"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// The certificate type and the hashed root key are refused with what was found there.
TEST_F(CertList, APrivateExtensionOutsideTheStoresFormIsRefusedWithWhatWasFound) {
    const Bytes typeOid = Tlv(0x06, Hex("60 86 48 01 86 F8 42 01 01"));
    const Bytes text = Tlv(0x1E, Ucs2({'A'}));
    // The three BMPString texts and the BIT STRING sit side by side in one SEQUENCE, not in the
    // nested form the refusal names.
    const Bytes flatInfo = Tlv(0x30, Cat({text, text, text, Hex("03 02 00 40")}));
    const struct {
        const char* what;
        Bytes altNameValue;
        bool altName;
        Bytes hashedRootKeyValue;
        bool hashedRootKey;
        int code;
        const char* told;
    } cases[] = {
        {"no subject alternative name", {}, false, {}, false, QLK_E_CERT_TYPE,
         "subject alternative name: missing (its first name, an otherName, holds the certificate type)"},
        {"three texts and the type in one flat SEQUENCE", Tlv(0x30, Tlv(0xA0, Cat({typeOid, Tlv(0xA0, flatInfo)}))),
         true, {}, false, QLK_E_CERT_TYPE,
         "subject alternative name: its first name, an otherName, does not hold [0] EXPLICIT SEQUENCE { SEQUENCE { "
         "[0] BMPString, [1] BMPString, [2] BMPString }, BIT STRING } after its OID (at "},
        {"a dNSName first", Tlv(0x30, Tlv(0x82, Ascii("a.example"))), true, {}, false, QLK_E_CERT_TYPE,
         "subject alternative name: its first name is not an otherName"},
        {"an rfc822Name first", Tlv(0x30, Tlv(0x81, Ascii("a@example"))), true, {}, false, QLK_E_CERT_TYPE,
         "subject alternative name: its first name is not an otherName"},
        {"no name", Hex("30 00"), true, {}, false, QLK_E_CERT_TYPE, "subject alternative name: it holds no name"},
        {"a value that is no SEQUENCE", Tlv(0x04, Ascii("names")), true, {}, false, QLK_E_CERT_TYPE,
         "subject alternative name: its value does not decode as GeneralNames (at "},
        {"a root without the hashed root key", {}, true, {}, false, QLK_E_HASHED_ROOT_KEY,
         "hashed root key (2.16.886.3.1.1.7.0): missing, and every root carries it"},
        {"a root whose hashed root key is the digest alone", {}, true, Tlv(0x04, Bytes(20, 0x5A)), true,
         QLK_E_HASHED_ROOT_KEY,
         "hashed root key (2.16.886.3.1.1.7.0): its value does not decode as SEQUENCE { SEQUENCE { INTEGER, "
         "AlgorithmIdentifier, content, OCTET STRING digest } } (at "},
        {"a root whose digest is a SHA-256 one", {}, true, HashedRootKeyValue(Bytes(32, 0x5A)), true,
         QLK_E_HASHED_ROOT_KEY,
         "hashed root key (2.16.886.3.1.1.7.0): its digest has 32 octets where the 20 of a SHA-1 digest of the next "
         "root's SubjectPublicKeyInfo belong"},
    };
    // Cases without the alternative name clear certType, so the extension holding the type is not
    // written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandCert cert;
        cert.certType = c.altName;
        cert.altNameValue = c.altNameValue;
        // Hashed-root-key cases are made roots, since only a root must carry that key.
        if (c.code == QLK_E_HASHED_ROOT_KEY) cert.type = 0x01, cert.usage = 0x06;
        cert.hashedRootKey = c.hashedRootKey;
        cert.hashedRootKeyValue = c.hashedRootKeyValue;
        const Formed formed = FormOne(cert);
        EXPECT_EQ(formed.code, c.code);
        // Messages ending in "(at " are matched only up to the position that follows them.
        EXPECT_NE(formed.log.find(std::string("PrepareCertInfo >> certificate refused, ") + c.told), std::string::npos)
            << formed.log;
    }
}

// An alternative-name text with a character the store cannot convert keeps what comes before it,
// and the element and the log say that it was kept in part; a text that converts is kept whole.
TEST_F(CertList, AnAlternativeNameTextKeptInPartIsFlaggedAndLogged) {
    const struct {
        const char* what;
        Bytes text;
        const char* kept;
        const char* told;  // null: nothing lost
    } cases[] = {
        {"U+00E9 before A", Ucs2({0x00E9, 'A'}), "",
         "PrepareCertInfo >> alternative name text 1 kept only before its character 1, U+00E9, which has no Big5 "
         "code\n"},
        {"A before U+00E9", Ucs2({'A', 0x00E9}), "A", "text 1 kept only before its character 2, U+00E9, which has no"},
        {"a surrogate pair", Ucs2({0xD83D, 0xDE00}), "", "text 1 kept only before its character 1, U+D83D, which has"},
        {"U+0000 first", Ucs2({0x0000, 'A'}), "", "text 1 kept only before its character 1, U+0000, which ends"},
        {"A, U+0000, B", Ucs2({'A', 0x0000, 'B'}), "A", "text 1 kept only before its character 2, U+0000, which ends"},
        {"two CJK characters", Ucs2({0x738B, 0x738B}), "\xA4\xFD\xA4\xFD", nullptr},
        {"ASCII", Ucs2({'A', 'B'}), "AB", nullptr},
    };
    // The expected kept bytes show which conversions succeed. A character with no Big5 code, a
    // surrogate half or U+0000 ends the kept text there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandCert cert;
        cert.altName1 = c.text;
        const Formed formed = FormOne(cert);
        ASSERT_EQ(formed.code, 0);
        EXPECT_EQ(formed.altName1, c.kept);
        // The flag is set exactly when a reason is expected in the log.
        EXPECT_EQ((formed.flags & CLE_NAME_CUT) != 0, c.told != nullptr);
        if (c.told) {
            EXPECT_NE(formed.log.find(c.told), std::string::npos) << formed.log;
        } else {
            // A text kept whole must not leave any cut notice in the log.
            EXPECT_EQ(formed.log.find("alternative name text"), std::string::npos) << formed.log;
        }
    }
}

TEST_F(CertList, StreamsThatDoNotDecodeOrHoldNothing) {
    HandCert good;
    Bytes one = good.Der();
    Bytes truncated = Stream({one});
    // Losing the last 10 bytes makes the outer length claim more than is there, so the stream
    // itself does not decode.
    truncated.resize(truncated.size() - 10);
    // The second element is a SEQUENCE holding only INTEGER 1. The first certificate is good, yet
    // the whole call fails and no partial list is returned.
    Bytes garbage = Tlv(0x30, Cat({one, Tlv(0x30, Hex("02 01 01"))}));
    const struct {
        const char* what;
        Bytes stream;
        int code;
    } cases[] = {
        {"empty SEQUENCE", Hex("30 00"), QLK_E_NOT_FOUND},
        {"truncated stream", truncated, QLK_E_CERT_STREAM},
        {"not a SEQUENCE", Hex("02 01 01"), QLK_E_CERT_STREAM},
        {"garbage certificate after a good one", garbage, QLK_E_CERT_DECODE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sentinel is the same one as in ExtensionRulesGiveTheirCodesInOrder. Every failure
        // here must write nullptr.
        CERT_LIST_ELEMENT* list = reinterpret_cast<CERT_LIST_ELEMENT*>(&list);
        EXPECT_EQ(Form(c.stream, &list), c.code);
        EXPECT_EQ(list, nullptr);
    }
    // A null stream of length 0 with no out-pointer fails as a stream error.
    EXPECT_EQ(Qlk_FormCertListFromCertificatesEncoding(crypto_, nullptr, 0, nullptr), QLK_E_CERT_STREAM);
    // At least one of these calls must log that the stream held no certificate.
    EXPECT_NE(ReadTestText("store.log").find("There is no cert in the Certs stream"), std::string::npos);
}

// A certificate given where the SEQUENCE OF belongs (alone, or certificates one after another) is
// refused with a log line that says so; a stream whose own element does not decode is not.
TEST_F(CertList, ABareCertificateIsRefusedAsNotAStream) {
    // A certificate's DER is itself a SEQUENCE, so alone it looks like a stream whose elements are
    // not certificates. All four cases give QLK_E_CERT_DECODE. Only the log line tells a bare
    // certificate from a stream with a bad element.
    HandCert good;
    const Bytes one = good.Der();
    const struct {
        const char* what;
        Bytes stream;
        bool bare;
    } cases[] = {
        {"one certificate", one, true},
        {"two certificates one after another", Cat({one, one}), true},
        {"a stream whose first element is no certificate", Tlv(0x30, Tlv(0x30, Hex("02 01 01"))), false},
        {"a stream whose second element is no certificate", Tlv(0x30, Cat({one, Tlv(0x30, one)})), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's log slice starts after the previous case's text.
        const size_t logStart = ReadTestText("store.log").size();
        CERT_LIST_ELEMENT* list = nullptr;
        EXPECT_EQ(Form(c.stream, &list), QLK_E_CERT_DECODE);
        EXPECT_EQ(list, nullptr);
        const std::string log = ReadTestText("store.log").substr(logStart);
        EXPECT_EQ(log.find("certificate stream refused, it is a bare certificate where a DER SEQUENCE OF Certificate "
                           "belongs") != std::string::npos,
                  c.bare)
            << log;
        EXPECT_EQ(log.find("certificate refused, ") != std::string::npos, !c.bare) << log;
    }
}

// Big5 names are kept byte for byte; a field longer than its record is cut before a double-byte
// character, never inside one, and the element says so.
TEST_F(CertList, NamesAreCutAtACharacterBoundaryAndFlagged) {
    // The organisation record keeps 64 bytes, as the 64-'a' case shows. With 63 'a's the 64th byte
    // would be only the first byte of a two-byte character, so 63 are kept. With 62 'a's one whole
    // character fits, giving 64.
    const std::string big5 = "\xA4\xA4\xA4\xE5";  // 中文
    const struct {
        std::string organisation;
        std::string kept;
        bool cut;
    } cases[] = {
        {big5, big5, false},
        {std::string(64, 'a'), std::string(64, 'a'), false},
        {std::string(63, 'a') + big5, std::string(63, 'a'), true},
        {std::string(62, 'a') + big5, std::string(62, 'a') + "\xA4\xA4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.organisation.size());
        HandCert cert;
        cert.organisation = c.organisation;
        CERT_LIST_ELEMENT* list = nullptr;
        ASSERT_EQ(Form(Stream({cert.Der()}), &list), 0);
        // Issuer and subject carry the same organisation here, and both are cut the same way.
        EXPECT_EQ(std::string(list->Subject.Org), c.kept);
        EXPECT_EQ(std::string(list->Issuer.Org), c.kept);
        EXPECT_EQ((list->Flags & CLE_NAME_CUT) != 0, c.cut);
        // Cutting the organisation leaves the other name fields as they were.
        EXPECT_STREQ(list->Subject.Country, "TW");
        Qlk_FreeCertList(list);
    }

    // The alternative name's texts the same way (U+4E2D is A4 A4 in Big5).
    auto units = [](size_t chinese, bool letterFirst) {
        Bytes text = letterFirst ? Ucs2({'A'}) : Bytes{};
        for (size_t i = 0; i < chinese; ++i) text = Cat({text, Ucs2({0x4E2D})});
        return text;
    };
    const struct {
        Bytes ucs2;
        std::string kept;
        bool cut;
    } alternatives[] = {
        {units(32, false), std::string(64, '\xA4'), false},
        {units(33, false), std::string(64, '\xA4'), true},
        {units(32, true), "A" + std::string(62, '\xA4'), true},
    };
    for (const auto& c : alternatives) {
        SCOPED_TRACE(c.ucs2.size());
        HandCert cert;
        cert.altName1 = c.ucs2;
        CERT_LIST_ELEMENT* list = nullptr;
        ASSERT_EQ(Form(Stream({cert.Der()}), &list), 0);
        EXPECT_EQ(std::string(list->AltName1), c.kept);
        // Cutting text 1 leaves the other two alternative-name texts at HandCert's defaults.
        EXPECT_STREQ(list->AltName2, "A");
        EXPECT_STREQ(list->AltName3, "B");
        EXPECT_EQ((list->Flags & CLE_NAME_CUT) != 0, c.cut);
        Qlk_FreeCertList(list);
    }
}

// An issuer must be a CA: basic constraints with cA true count only in a version 3 certificate,
// and its key usage must allow certificate signing.
TEST_F(CertList, OnlyAVersion3CaWithCertificateSigningMayIssue) {
    // version holds the encoded value, so 2 is X.509 version 3 and 0 is version 1. IsCA follows
    // the cA flag only for version 3. IsIssuerCa also needs the key-usage value the case names as
    // allowing certificate signing.
    const struct {
        const char* what;
        uint8_t version;
        bool ca;
        uint8_t usage;
        int isCa;
        bool issuer;
    } cases[] = {
        {"a version 3 CA signing certificates", 2, true, 0x06, 1, true},
        {"a CA whose key usage lacks keyCertSign", 2, true, 0x82, 1, false},
        {"an end entity with keyCertSign", 2, false, 0x04, 0, false},
        {"a version 2 certificate saying CA", 1, true, 0x06, 0, false},
        {"a version 1 certificate saying CA", 0, true, 0x06, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandCert cert;
        cert.version = c.version;
        cert.ca = c.ca;
        cert.usage = c.usage;
        CERT_LIST_ELEMENT* list = nullptr;
        ASSERT_EQ(Form(Stream({cert.Der()}), &list), 0);
        EXPECT_EQ(list->IsCA, c.isCa);
        EXPECT_EQ(IsIssuerCa(*list), c.issuer);
        Qlk_FreeCertList(list);
    }
}

TEST_F(CertList, AThousandElementsAreFormedInOrderAndReleased) {
    std::vector<Bytes> certs;
    for (int i = 0; i < 1000; ++i) {
        HandCert c;
        c.common = "Player " + std::to_string(i);
        // The serial's first octet runs 0x10 to 0x13, so it stays positive and each i gets a
        // different serial. For i = 999 it is 0x13 then 0xE7.
        c.serial = Tlv(0x02, Bytes{uint8_t(0x10 + i / 256), uint8_t(i)});
        certs.push_back(c.Der());
    }
    CERT_LIST_ELEMENT* list = nullptr;
    ASSERT_EQ(Form(Stream(certs), &list), 0);
    int n = 0;
    for (CERT_LIST_ELEMENT* e = list; e; e = e->Next, ++n) {
        // The bound stops the walk if the list ever links back on itself.
        ASSERT_LT(n, 1000);
        EXPECT_EQ(std::string(e->Subject.Common), "Player " + std::to_string(n));
        EXPECT_EQ(e->EncodedLength, int(certs[size_t(n)].size()));
        // Each element holds a copy of its certificate's exact DER, in stream order.
        EXPECT_EQ(std::memcmp(e->Encoded, certs[size_t(n)].data(), certs[size_t(n)].size()), 0);
        // No issuer is linked and no flag is set for these names, which fit and convert whole.
        EXPECT_EQ(e->IssuerElement, nullptr);
        EXPECT_EQ(e->Flags, 0u);
    }
    EXPECT_EQ(n, 1000);
    Qlk_FreeCertList(list);
    Qlk_FreeCertList(nullptr);
}

// Exactly one set bit gives the digit of its distance from bit 15. 0x0200 is bit 9, and 15 − 9 = 6
// gives '6'. 0x0040 is bit 6, giving '9'. 0x0020 would be 10, past the digits, so it gives 'x'.
// Two bits or none also give 'x'.
TEST(CertTypeChar, OneBitGivesItsDigitAnythingElseX) {
    const struct {
        uint16_t type;
        char c;
    } cases[] = {{0x8000, '0'}, {0x4000, '1'}, {0x0200, '6'}, {0x0100, '7'}, {0x0040, '9'},
                 {0x0020, 'x'}, {0x0300, 'x'}, {0x0000, 'x'}, {0xFFFF, 'x'}};
    for (const auto& c : cases) EXPECT_EQ(CertTypeToChar(c.type), c.c) << std::hex << c.type;
}

// A PKI made with openssl: every element field agrees with what openssl says of the same bytes.
TEST_F(CertList, OpensslCertificatesGiveTheirFields) {
    if (!RunTool("openssl version")) GTEST_SKIP() << "openssl is not available here";
    std::vector<Bytes> certs;
    // If the PKI cannot be made, the command output is shown.
    ASSERT_TRUE(MakeOpensslPki(certs)) << ReadTestText("cmd.out");
    // serials only label each user's trace. texts hold the decimal SerialNumber expected, negative
    // sign included.
    const char* serials[] = {"-1", "0x00FF", "0x7F00000000000000000000000000000000000001"};
    const char* texts[] = {"-1", "255", "725041827894627619577609272480343529282435284993"};
    CERT_LIST_ELEMENT* list = nullptr;
    ASSERT_EQ(Form(Stream(certs), &list), 0) << ReadTestText("store.log");
    // The root comes first in the stream, and the three users follow it in order.
    const CERT_LIST_ELEMENT* root = list;
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(IsRootElement(*root));
    EXPECT_STREQ(root->SerialNumber, "1");
    EXPECT_EQ(root->IsCA, 1);
    EXPECT_EQ(root->KeyUsage[0], 0x06);
    EXPECT_EQ(root->CertType, 0x0100);
    EXPECT_EQ(Bytes(root->RootKeyHash, root->RootKeyHash + 20), Bytes(20, 0x33));
    EXPECT_EQ(root->PublicKey.ModulusLength, 256);
    // A root carries no authority key identifier serial, so the text is empty.
    EXPECT_STREQ(root->AkiSerialNumber, "");

    const CERT_LIST_ELEMENT* user = root->Next;
    for (int i = 0; i < 3; ++i, user = user->Next) {
        SCOPED_TRACE(serials[i]);
        ASSERT_NE(user, nullptr);
        std::string file = "user" + std::to_string(i) + ".der";
        EXPECT_STREQ(user->SerialNumber, texts[i]);
        EXPECT_STREQ(user->Issuer.Common, "Root CA");
        EXPECT_STREQ(user->Subject.OrgUnit, "Players");
        EXPECT_STREQ(user->AkiIssuer.Common, "Root CA");
        EXPECT_STREQ(user->AkiSerialNumber, "1");
        EXPECT_STREQ(user->PrivKeyNotBefore, "20260101080000");
        EXPECT_EQ(user->IsCA, 0);
        EXPECT_EQ(user->CertType, 0x4000);
        EXPECT_FALSE(IsRootElement(*user));
        // Only a root keeps a root key hash, so a user's stays all zero.
        EXPECT_EQ(Bytes(user->RootKeyHash, user->RootKeyHash + 20), Bytes(20, 0));
        EXPECT_EQ(std::string(user->AltName1), "\xA4\xFD");  // 王 in Big5
        EXPECT_EQ(user->PublicKey.ModulusLength, 128);
        // the thumbs against openssl's digests of the same parts
        ASSERT_TRUE(RunTool("openssl asn1parse -inform DER -in " + file + " -strparse 4 -noout -out tbs.der"));
        EXPECT_EQ(HexText(Bytes(user->CertThumb, user->CertThumb + 20)), DigestOf("tbs.der"));
        // PkHash is checked against the digest of the SubjectPublicKeyInfo DER that openssl writes
        // for the same key.
        ASSERT_TRUE(RunTool("openssl x509 -inform DER -in " + file + " -noout -pubkey > key.pem && "
                            "openssl pkey -pubin -in key.pem -outform DER -out key.der"));
        EXPECT_EQ(HexText(Bytes(user->PkHash, user->PkHash + 20)), DigestOf("key.der"));
        unsigned char thumb[20] = {};
        // Recomputing from the element's modulus and exponent must give PkHash again.
        ASSERT_EQ(Qlk_CalPkThumb(crypto_, user->PublicKey.Modulus, user->PublicKey.ModulusLength, user->PublicKey.Exponent,
                                 user->PublicKey.ExponentLength, thumb),
                  0);
        EXPECT_EQ(Bytes(thumb, thumb + 20), Bytes(user->PkHash, user->PkHash + 20));
        EXPECT_EQ(user->EncodedLength, int(ReadTestFile(file).size()));
    }
    Qlk_FreeCertList(list);
}

TEST_F(CertList, KeyThumbIsTheSameWithOrWithoutTheSignOctet) {
    Bytes modulus(128, 0x5A);
    // With the top bit set, a DER INTEGER needs a leading zero octet. The 129-octet form carries
    // it and the 128-octet form does not.
    modulus[0] = 0xC5;
    Bytes signed129 = Cat({Bytes{0x00}, modulus});
    const unsigned char exponent[] = {0x01, 0x00, 0x01};
    unsigned char a[20], b[20];
    ASSERT_EQ(Qlk_CalPkThumb(crypto_, modulus.data(), 128, exponent, 3, a), 0);
    ASSERT_EQ(Qlk_CalPkThumb(crypto_, signed129.data(), 129, exponent, 3, b), 0);
    // Both forms give one thumb, so the sign octet is ignored.
    EXPECT_EQ(std::memcmp(a, b, 20), 0);
    // A null modulus of length 0 cannot be encoded as a key and is refused.
    EXPECT_EQ(Qlk_CalPkThumb(crypto_, nullptr, 0, exponent, 3, a), QLK_E_ENCODE_KEY);
}

}  // namespace
