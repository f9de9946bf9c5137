// The X.509 types on fixtures built byte by byte: required components, name extraction, the
// extension accessors with their limits, and the signature block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_oid.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/x509/x509_algorithm.h"
#include "keystore/x509/x509_certificate.h"
#include "keystore/x509/x509_crl.h"
#include "keystore/x509/x509_extensions.h"
#include "keystore/x509/x509_name.h"
#include "tests/support/codec_helpers.h"
#include "tests/x509/x509_layout.h"

namespace {

// Builds one attribute as SEQUENCE { OID, string }: oidHex holds only the OID's content octets,
// and stringTag picks the string type (0x13 PrintableString, 0x16 IA5String, 0x0C UTF8String in
// these tests).
Bytes Attribute(const char* oidHex, uint8_t stringTag, const std::string& value) {
    return Tlv(0x30, Cat({Tlv(0x06, Hex(oidHex)), Tlv(stringTag, Ascii(value))}));
}
const char kCn[] = "55 04 03";
const char kC[] = "55 04 06";
const char kO[] = "55 04 0A";

// A relative name is a SET (0x31) of attributes; an empty list gives the empty set 31 00.
Bytes Rdn(std::initializer_list<Bytes> attributes) { return Tlv(0x31, Cat(attributes)); }

// SubjectPublicKeyInfo for rsaEncryption with NULL parameters and a public exponent of 01 00 01
// (65537, three octets).
Bytes RsaKeyInfo(size_t modulusOctets) {
    Bytes modulus(modulusOctets, 0xC3);
    // The 0x00 ahead of the modulus keeps the INTEGER positive, since 0xC3 has its top bit set, so
    // the content is modulusOctets + 1 octets.
    Bytes key = Tlv(0x30, Cat({Tlv(0x02, Cat({Bytes{0x00}, modulus})), Hex("02 03 01 00 01")}));
    // The first BIT STRING octet says no bits are unused.
    Bytes bits = Cat({Bytes{0x00}, key});
    return Tlv(0x30, Cat({Tlv(0x30, Hex("06 09 2A 86 48 86 F7 0D 01 01 01 05 00")), Tlv(0x03, bits)}));
}

// TBSCertificate laid out by hand; extensions is the [3] field or nothing.
Bytes TbsCertificate(const Bytes& extensions, size_t modulusOctets = 64, bool withVersion = true) {
    // The same one-RDN name serves as both issuer and subject.
    Bytes name = Tlv(0x30, Rdn({Attribute(kCn, 0x13, "Root")}));
    Bytes validity = Tlv(0x30, Cat({Tlv(0x17, Ascii("010101000000Z")), Tlv(0x17, Ascii("301231000000Z"))}));
    // Fields in order: optional [0] version holding 2, serial 1, sha1WithRSAEncryption, issuer,
    // validity, subject, key, then the extensions octets exactly as passed in.
    return Tlv(0x30, Cat({withVersion ? Hex("A0 03 02 01 02") : Bytes{}, Hex("02 01 01"),
                          Hex("30 0D 06 09 2A 86 48 86 F7 0D 01 01 05 05 00"), name, validity, name,
                          RsaKeyInfo(modulusOctets), extensions}));
}

// Builds the extension as objects rather than by decoding. critical is set only when asked for, so
// otherwise it keeps whatever the constructor left.
void AddExtension(TBSCertificate& tbs, const char* oid, const Bytes& value, bool critical = false) {
    Extension e(-1, 0);
    e.extnID.SetValueText(oid);
    if (critical) e.critical.SetBool(1);
    e.extnValue.SetValueBytes(value.data(), int32_t(value.size()));
    tbs.extensions.AddElementCopy(e);
}

}  // namespace

TEST(X509Certificate, ExtensionsAndVersionAreRequired) {
    TBSCertificate withEmpty(-1, 0);
    // A3 02 30 00 is the [3] field around an empty extensions SEQUENCE; it is enough to decode.
    CodecResult ok = DecodeInto(withEmpty, TbsCertificate(Hex("A3 02 30 00")));
    ASSERT_TRUE(ok.ok) << ok.failure.Message() << " at " << ok.path();
    EXPECT_EQ(withEmpty.version.GetInt32(), 2);

    TBSCertificate without(-1, 0);
    // With no [3] field at all the decode fails, so this decoder treats the extensions list as
    // required.
    CodecResult missing = DecodeInto(without, TbsCertificate(Bytes{}));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.path(), "seq1.seqof10");

    // Without the version the first element is the serial's INTEGER, and the decode reports the
    // version as lost rather than taking it as 1.
    Bytes noVersion = TbsCertificate(Hex("A3 02 30 00"), 64, false);
    TBSCertificate v1(-1, 0);
    CodecResult lost = DecodeInto(v1, noVersion);
    EXPECT_EQ(lost.code(), ASN_E_LOST);
    EXPECT_EQ(lost.path(), "seq1.int1");
}

TEST(X509Certificate, PublicKeyCopiesAtMostTheStoreLimits) {
    TBSCertificate tbs(-1, 0);
    // A 1025-octet modulus: one octet more than the 1024-octet buffer below.
    ASSERT_TRUE(DecodeInto(tbs, TbsCertificate(Hex("A3 02 30 00"), 1025)).ok);
    std::vector<uint8_t> modulus(1024), exponent(256);
    int32_t m = 0, e = 0;
    tbs.GetPublicKey(modulus.data(), &m, exponent.data(), &e);
    // 1025 is the modulus without its 0x00 sign octet, and the buffer's last octet is still
    // filled.
    EXPECT_EQ(m, 1025) << "the full length is reported";
    EXPECT_EQ(modulus[1023], 0xC3);
    EXPECT_EQ(e, 3);
}

TEST(X509Name, ExtractDN) {
    struct Case {
        Bytes name;
        int result;
        const char* country;
        const char* common;
    } cases[] = {
        {Tlv(0x30, Cat({Rdn({Attribute(kC, 0x13, "TW")}), Rdn({Attribute(kCn, 0x13, "First")}),
                        Rdn({Attribute(kCn, 0x16, "Later")})})),
         1, "TW", "Later"},
        {Tlv(0x30, Rdn({Attribute(kCn, 0x13, "Only"), Attribute(kCn, 0x13, "Ignored")})), 1, "", "Only"},
        {Tlv(0x30, Cat({Rdn({}), Rdn({Attribute(kO, 0x13, "Org")})})), 1, "", ""},
        {Tlv(0x30, Rdn({Attribute(kC, 0x13, "TWN1")})), 0, "", ""},
        {Tlv(0x30, Rdn({Attribute(kCn, 0x13, std::string(64, 'x'))})), 1, "", nullptr},
        {Tlv(0x30, Rdn({Attribute(kCn, 0x13, std::string(65, 'x'))})), 0, "", ""},
    };
    // Traced cases: country comes from the C attribute; across relative names the last common name
    // wins, even as IA5String; within one relative name only the first is taken; "TWN1" does not
    // fit char[4] and 65 x's do not fit char[65], so both return 0.
    for (const Case& c : cases) {
        Name name(-1, 0);
        ASSERT_TRUE(DecodeInto(name, c.name).ok) << ToHex(c.name);
        // Outputs start as "?" so the expectations show each one is cleared to "" when no
        // attribute fills it.
        char country[4] = "?", org[65] = "?", unit[65] = "?", common[65] = "?";
        EXPECT_EQ(name.ExtractDN(country, org, unit, common, nullptr), c.result) << ToHex(c.name);
        EXPECT_STREQ(country, c.country);
        // A null expectation marks the 64-character case, which fits char[65] exactly and is
        // checked by length.
        if (c.common) EXPECT_STREQ(common, c.common);
        else EXPECT_EQ(std::strlen(common), 64u);
    }
    Name attributeTypes(-1, 0);  // a UTF8String value is not one of the choice's strings
    EXPECT_FALSE(DecodeInto(attributeTypes, Tlv(0x30, Rdn({Attribute(kCn, 0x0C, "utf8")}))).ok);
}

// Names are the same name when their relative names match in order, attribute for attribute in
// any order within one; PrintableString values match with case and spaces folded.
TEST(X509Name, MatchKeyComparesWholeNames) {
    const Bytes goodCa = Tlv(0x30, Cat({Rdn({Attribute(kC, 0x13, "TW")}), Rdn({Attribute(kCn, 0x13, "Good CA")})}));
    // Two relative names, C then CN, with the common name's string tag chosen per case.
    auto twoRdns = [](const std::string& country, uint8_t type, const std::string& common) {
        return Tlv(0x30, Cat({Rdn({Attribute(kC, 0x13, country)}), Rdn({Attribute(kCn, type, common)})}));
    };
    const struct {
        const char* what;
        Bytes other;
        bool same;
    } cases[] = {
        {"the same octets", twoRdns("TW", 0x13, "Good CA"), true},
        {"other letter case", twoRdns("tw", 0x13, "gOOD ca"), true},
        {"inner spaces", twoRdns("TW", 0x13, "Good     CA"), true},
        {"leading and trailing spaces", twoRdns(" TW", 0x13, "  Good CA  "), true},
        {"no space between the words", twoRdns("TW", 0x13, "GoodCA"), false},
        {"another common name", twoRdns("TW", 0x13, "Good CB"), false},
        {"the same text as IA5String", twoRdns("TW", 0x16, "Good CA"), false},
        {"the relative names swapped",
         Tlv(0x30, Cat({Rdn({Attribute(kCn, 0x13, "Good CA")}), Rdn({Attribute(kC, 0x13, "TW")})})), false},
        {"one relative name of both attributes",
         Tlv(0x30, Rdn({Attribute(kC, 0x13, "TW"), Attribute(kCn, 0x13, "Good CA")})), false},
        {"a relative name more", Tlv(0x30, Cat({Rdn({Attribute(kC, 0x13, "TW")}), Rdn({Attribute(kO, 0x13, "Org")}),
                                                Rdn({Attribute(kCn, 0x13, "Good CA")})})),
         false},
        {"the value under another attribute type",
         Tlv(0x30, Cat({Rdn({Attribute(kC, 0x13, "TW")}), Rdn({Attribute(kO, 0x13, "Good CA")})})), false},
    };
    // The string tag is part of the key: the same text as IA5String does not match the
    // PrintableString one.
    Name base(-1, 0);
    ASSERT_TRUE(DecodeInto(base, goodCa).ok);
    for (const auto& c : cases) {
        Name other(-1, 0);
        ASSERT_TRUE(DecodeInto(other, c.other).ok) << c.what;
        EXPECT_EQ(other.MatchKey() == base.MatchKey(), c.same) << c.what;
    }
    // Within one relative name the attributes match in any order; IA5String values as received.
    const struct {
        Bytes a, b;
        bool same;
    } multi[] = {
        {Tlv(0x30, Rdn({Attribute(kO, 0x13, "Org"), Attribute(kCn, 0x13, "Ca")})),
         Tlv(0x30, Rdn({Attribute(kCn, 0x13, "CA"), Attribute(kO, 0x13, "org")})), true},
        {Tlv(0x30, Rdn({Attribute(kCn, 0x16, "Mail CA")})), Tlv(0x30, Rdn({Attribute(kCn, 0x16, "mail  CA")})), false},
        {Tlv(0x30, Rdn({Attribute(kCn, 0x16, "Mail CA")})), Tlv(0x30, Rdn({Attribute(kCn, 0x16, "Mail CA")})), true},
    };
    // IA5String values are not folded: "mail  CA" differs from "Mail CA", while identical octets
    // match.
    for (const auto& m : multi) {
        Name a(-1, 0), b(-1, 0);
        ASSERT_TRUE(DecodeInto(a, m.a).ok && DecodeInto(b, m.b).ok) << ToHex(m.a);
        EXPECT_EQ(a.MatchKey() == b.MatchKey(), m.same) << ToHex(m.a) << " / " << ToHex(m.b);
    }
}

TEST(X509Extensions, PathLengthConstraint) {
    const struct {
        const char* constraints;  // the basic constraints' value, or null for none
        int present;
        int32_t pathLength;
    } cases[] = {
        {nullptr, 0, -7},
        {"30 03 01 01 FF", 0, -7},
        {"30 06 01 01 FF 02 01 00", 1, 0},
        {"30 06 01 01 FF 02 01 03", 1, 3},
        {"30 07 01 01 FF 02 02 00 80", 1, 128},
        {"30 09 01 01 FF 02 04 7F FF FF FF", 1, INT32_MAX},
        {"30 0A 01 01 FF 02 05 00 80 00 00 00", 1, INT32_MAX},
        {"30 0B 01 01 FF 02 06 01 00 00 00 00 00", 1, INT32_MAX},
        {"30 06 01 01 FF 02 01 FF", 1, 0},
    };
    // Traced cases: with no extension, or cA with no pathLen, the result is 0 and pathLength keeps
    // -7. 02 02 00 80 gives 128. Any value from 2^31 upward, in five or six octets, gives
    // INT32_MAX, and FF (-1) gives 0.
    for (const auto& c : cases) {
        TBSCertificate tbs(-1, 0);
        if (c.constraints) AddExtension(tbs, "2.5.29.19", Hex(c.constraints), true);
        int32_t pathLength = -7;
        EXPECT_EQ(tbs.GetPathLengthConstraint(&pathLength), c.present) << (c.constraints ? c.constraints : "none");
        EXPECT_EQ(pathLength, c.pathLength) << (c.constraints ? c.constraints : "none");
    }
}

TEST(X509Extensions, AccessorsOnByteBuiltValues) {
    TBSCertificate tbs(-1, 0);
    // BIT STRING with 5 unused bits over A0; the accessor returns the octet A0 as the usage.
    AddExtension(tbs, "2.5.29.15", Hex("03 02 05 A0"), true);
    AddExtension(tbs, "2.5.29.19", Hex("30 00"));
    int critical = -1, isCa = -1, pathLength = -1;
    uint8_t usage = 0;
    EXPECT_EQ(tbs.GetKeyUsage(&critical, &usage), 1);
    EXPECT_EQ(usage, 0xA0);
    EXPECT_EQ(critical, 1);
    // An empty basic-constraints SEQUENCE reads as not a CA with path length 0, and not critical
    // because AddExtension left it unset.
    EXPECT_EQ(tbs.GetBasicConstraints(&critical, &isCa, &pathLength), 1);
    EXPECT_EQ(critical, 0);
    EXPECT_EQ(isCa, 0);
    EXPECT_EQ(pathLength, 0);

    TBSCertificate ca(-1, 0);
    AddExtension(ca, "2.5.29.19", Hex("30 06 01 01 FF 02 01 00"));
    AddExtension(ca, "2.5.29.15", Hex("04 01 00"));  // not a bit string: unusable
    EXPECT_EQ(ca.GetBasicConstraints(&critical, &isCa, &pathLength), 1);
    EXPECT_EQ(isCa, 1);
    EXPECT_EQ(pathLength, 0);
    EXPECT_EQ(ca.GetKeyUsage(&critical, &usage), 0);
    EXPECT_EQ(ca.GetCertType(&critical, nullptr), 0) << "absent";
}

TEST(X509Extensions, AlternativeNamesFirstOtherNameOnly) {
    // begin() + 2 below drops this SEQUENCE's tag and one-octet length, leaving only its names.
    Bytes other = AltNameValue(Ucs2({0x4E2D}), Ucs2({'B'}), Ucs2({'C'}), 0x80);
    // an e-mail name first, then the other name: neither accessor takes it
    Bytes mailFirst = Tlv(0x30, Cat({Tlv(0x81, Ascii("a@b.tw")), Bytes(other.begin() + 2, other.end())}));
    TBSCertificate tbs(-1, 0);
    AddExtension(tbs, "2.5.29.17", mailFirst);
    int critical = 0;
    char t1[65] = "x", t2[65] = "x", t3[65] = "x";
    uint16_t type = 0;
    // Both accessors look at the first name only, and here it is an rfc822Name.
    EXPECT_EQ(tbs.GetAltNameTexts(&critical, t1, t2, t3), 0);
    EXPECT_EQ(tbs.GetCertType(&critical, &type), 0);

    // a text of 65 Big5 octets does not fit char[65]: 1, and that output keeps what it held
    std::vector<uint16_t> units(32, 0x4E2D);
    // 32 two-octet units of U+4E2D and one 'A' give the 65 Big5 octets: 32 × 2 + 1.
    units.push_back('A');
    Bytes longText;
    // UCS-2 big-endian: high octet first.
    for (uint16_t u : units) longText.insert(longText.end(), {uint8_t(u >> 8), uint8_t(u)});
    TBSCertificate longName(-1, 0);
    AddExtension(longName, "2.5.29.17", AltNameValue(Ucs2({'o', 'k'}), longText, Ucs2({'z'}), 0x40));
    char a[65] = "a", b[65] = "kept", c[65] = "kept";
    // The third output keeps its text too, although "z" would fit.
    EXPECT_EQ(longName.GetAltNameTexts(&critical, a, b, c), 1);
    EXPECT_STREQ(a, "ok");
    EXPECT_STREQ(b, "kept");
    EXPECT_STREQ(c, "kept");
    // The 0x40 given to AltNameValue comes back as 0x4000, as 0x80 gives 0x8000 below.
    EXPECT_EQ(longName.GetCertType(&critical, &type), 1);
    EXPECT_EQ(type, 0x4000);
}

// 60 KB of empty e-mail names would take some 40 MB as objects: the decode refuses it, and the
// accessors that read the first name only never decode the rest.
TEST(X509Extensions, DecodingMemoryIsBoundedByTheInput) {
    Bytes other = AltNameValue(Ucs2({0x4E2D}), Ucs2({'B'}), Ucs2({'C'}), 0x80);
    // The length must fit one octet for the two-octet skip below to drop exactly tag and length.
    ASSERT_LT(other[1], 0x80);
    Bytes names(other.begin() + 2, other.end());
    // 30000 empty rfc822Name entries, 81 00 each: 60000 octets after the other name.
    for (int i = 0; i < 30000; ++i) names.insert(names.end(), {0x81, 0x00});
    Bytes value = Tlv(0x30, names);

    GeneralNames all(-1, 0);
    CodecResult r = DecodeInto(all, value);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure.Code(), ASN_E_MEMORY);

    TBSCertificate tbs(-1, 0);
    AddExtension(tbs, "2.5.29.17", value);
    int critical = 0;
    uint16_t type = 0;
    // The first name is still the other name, so both accessors succeed.
    EXPECT_EQ(tbs.GetCertType(&critical, &type), 1);
    EXPECT_EQ(type, 0x8000);
    char t1[65] = "", t2[65] = "", t3[65] = "";
    EXPECT_EQ(tbs.GetAltNameTexts(&critical, t1, t2, t3), 1);
    EXPECT_STREQ(t2, "B");

    // a list of ordinary elements within its allowance decodes whole
    Bytes ints;
    // 2000 four-octet INTEGERs of 6 octets each, 12000 octets in all.
    for (int i = 0; i < 2000; ++i) ints.insert(ints.end(), {0x02, 0x04, 0x01, 0x02, 0x03, uint8_t(i)});
    ASN_SEQOF_T<ASN_INT> list(-1, 0);
    ASSERT_TRUE(DecodeInto(list, Tlv(0x30, ints)).ok);
    EXPECT_EQ(list.ComponentCount(), 2000u);
}

TEST(X509Extensions, HashedRootKeyMustBeTwentyOctets) {
    for (size_t n : {19u, 20u, 21u}) {
        TBSCertificate tbs(-1, 0);
        AddExtension(tbs, "2.16.886.3.1.1.7.0", HashedRootKeyValue(Bytes(n, 0x5A)));
        int critical = 0;
        uint8_t out[21] = {};
        // Only exactly 20 octets is accepted, and out[20] staying 0 shows nothing is written past
        // 20 octets.
        EXPECT_EQ(tbs.GetHashedRootKey(&critical, out), n == 20 ? 1 : 0) << n;
        EXPECT_EQ(out[20], 0) << "never written past 20 octets";
    }
}

TEST(X509Crl, RequiredFieldsAndCrlNumber) {
    Bytes name = Tlv(0x30, Rdn({Attribute(kCn, 0x13, "Root")}));
    Bytes alg = Hex("30 0D 06 09 2A 86 48 86 F7 0D 01 01 05 05 00");
    Bytes times = Cat({Tlv(0x17, Ascii("260101000000Z")), Tlv(0x17, Ascii("260201000000Z"))});
    Bytes number = Tlv(0xA0, Tlv(0x30, Tlv(0x30, Cat({Tlv(0x06, Hex("55 1D 14")), Tlv(0x04, Hex("02 01 07"))}))));
    TBSCertList list(-1, 0);
    CodecResult r = DecodeInto(list, Tlv(0x30, Cat({Hex("02 01 01"), alg, name, times, number})));
    ASSERT_TRUE(r.ok) << r.failure.Message() << " at " << r.path();
    int critical = 0;
    int32_t count = -1;
    ASN_INT n(-1, 0);
    EXPECT_EQ(list.GetCrlNumber(&critical, n), 1);
    EXPECT_EQ(n.GetInt32(), 7);
    // No revoked list was given: the count is 0, and entry 0 does not exist.
    list.RevokedCount(&count);
    EXPECT_EQ(count, 0);
    const ASN_INT* serial = nullptr;
    char date[15];
    EXPECT_EQ(list.GetRevoked(0, &serial, date), 0);

    TBSCertList noNext(-1, 0);
    Bytes oneTime = Tlv(0x17, Ascii("260101000000Z"));
    // With thisUpdate alone the decode fails, so nextUpdate is required here.
    EXPECT_FALSE(DecodeInto(noNext, Tlv(0x30, Cat({Hex("02 01 01"), alg, name, oneTime}))).ok);
}

TEST(X509Digest, SignatureBlock) {
    DigestInfo info(-1, 0);
    info.digestAlgorithm.SetAlgorithm("1.3.14.3.2.26");
    Bytes digest(20, 0xAB);
    info.digest.SetValueBytes(digest.data(), 20);
    Bytes block(128, 0x11);
    // Type 1 padding: 00 01, FF octets, 00, then the DigestInfo. That is 15 header octets for
    // SHA-1 (1.3.14.3.2.26) plus the 20-octet digest, so 35 octets. With 128 octets: 128 - 35 - 3
    // = 90 FF octets at 2 to 91, 00 at 92, and the DigestInfo from 93.
    ASSERT_TRUE(info.ToSignatureBlock(128, block.data()));
    EXPECT_EQ(block[0], 0x00);
    EXPECT_EQ(block[1], 0x01);
    for (int i = 2; i < 92; ++i) ASSERT_EQ(block[size_t(i)], 0xFF) << i;
    EXPECT_EQ(block[92], 0x00);
    EXPECT_EQ(ToHex(Bytes(block.begin() + 93, block.begin() + 108)), "30 21 30 09 06 05 2B 0E 03 02 1A 05 00 04 14");
    Bytes small(45, 0x11);
    // 45 is one below 35 + 11; the call fails and leaves the buffer untouched.
    EXPECT_FALSE(info.ToSignatureBlock(45, small.data())) << "below the 35 octets + 11";
    EXPECT_EQ(small, Bytes(45, 0x11));
}
