// DER written by OpenSSL's asn1parse from a generator configuration decodes to the values the
// configuration names, and re-encodes to the same octets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_oid.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_string.h"
#include "keystore/asn1/asn_time.h"
#include "keystore/asn1/asn_type.h"
#include "keystore/asn1/exception_handle.h"
#include "tests/support/codec_helpers.h"
#include "tests/support/test_files.h"

namespace {

using IntList = ASN_SEQOF_T<ASN_INT>;

// Each component matches one configuration entry, a to s, in the same order. Untagged ones use tag
// -1, tagged is an EXPLICIT [0] wrapper, implicit takes [1] in place of its own tag, and highTag
// needs a multi-octet tag number, 100.
struct Everything : ASN_SEQUENCE {
    ASN_INT small{-1, 0};
    ASN_INT big{-1, 0};
    ASN_BOOL flag{-1, 0};
    ASN_NULL none{-1, 0};
    ASN_OID oid{-1, 0};
    ASN_BSTR bits{-1, 0};
    ASN_OSTR octets{-1, 0};
    ASN_PRSTR printable{-1, 0};
    ASN_I5STR ia5{-1, 0};
    ASN_VISTR visible{-1, 0};
    ASN_BMPSTR bmp{-1, 0};
    ASN_UTIME utc{-1, 0};
    ASN_GTIME generalized{-1, 0};
    ASN_INT tagged{0, 0};
    ASN_OSTR implicit{1, ASN_OPT_IMPLICIT};
    ASN_INT highTag{100, 0};
    ASN_OSTR longOctets{-1, 0};
    IntList list{-1, 0};
    IntList set{-1, 0, ASN_TAG_SET};
    Everything(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
        // A SEQUENCE is matched position by position, and asn1parse writes a section's entries in
        // the order listed, so the components are added in declaration order.
        for (ASN_TYPE* c : std::initializer_list<ASN_TYPE*>{&small, &big, &flag, &none, &oid, &bits, &octets,
                                                           &printable, &ia5, &visible, &bmp, &utc, &generalized,
                                                           &tagged, &implicit, &highTag, &longOctets, &list, &set})
            AddComponent(c);
    }
};

// The output goes to a file so the check prints nothing. A zero exit status counts as a usable
// openssl; any other result makes the test skip rather than fail.
bool HaveOpenssl() { return std::system("openssl version > openssl_version.txt 2>&1") == 0; }

// Takes exactly ValueLength characters rather than reading up to a terminator.
std::string Text(const ASN_PRIMITIVE& p) { return std::string(p.ValueText(), size_t(p.ValueLength())); }

}  // namespace

TEST(AsnOpenssl, GeneratedDerDecodesToTheConfiguredValues) {
    if (!HaveOpenssl()) GTEST_SKIP() << "openssl is not available here";
    // Two hundred fifty-four hex ones after C5 make 128 octets whose first has its top bit set, so
    // DER adds a 00 sign octet and the content is 129 octets. The magnitude check below expects
    // 128, without that octet.
    std::string bigHex = "C5" + std::string(254, '1');
    std::string longHex;
    // Three hundred octets need a two-octet long-form length, 82 01 2C, so the long length path is
    // exercised.
    for (int i = 0; i < 300; ++i) longHex += "A5";
    std::ostringstream conf;
    conf << "asn1=SEQUENCE:top\n[top]\n"
         << "a=INTEGER:65537\n"
         << "b=INTEGER:0x" << bigHex << "\n"
         << "c=BOOLEAN:TRUE\n"
         << "d=NULL\n"
         << "e=OID:1.2.840.113549.1.1.5\n"
         << "f=FORMAT:HEX,BITSTRING:A0B0\n"
         << "g=FORMAT:HEX,OCTETSTRING:0102FF\n"
         << "h=PRINTABLESTRING:Velmora TW\n"
         << "i=IA5STRING:ca@velmora.tw\n"
         << "j=VISIBLESTRING:notice\n"
         << "k=FORMAT:UTF8,BMPSTRING:\xE4\xB8\xAD\xE6\x96\x87" "A\n"
         << "l=UTCTIME:010523032036Z\n"
         << "m=GENERALIZEDTIME:20501231235959Z\n"
         << "n=EXPLICIT:0,INTEGER:5\n"
         << "o=IMPLICIT:1,FORMAT:HEX,OCTETSTRING:CAFE\n"
         << "p=EXPLICIT:100,INTEGER:7\n"
         << "q=FORMAT:HEX,OCTETSTRING:" << longHex << "\n"
         << "r=SEQUENCE:list\n"
         << "s=SET:set\n"
         << "[list]\nx=INTEGER:1\ny=INTEGER:2\nz=INTEGER:300\n"
         << "[set]\nx=INTEGER:9\n";
    WriteTestFile("gen.cnf", conf.str());
    // -genconf builds DER from the section named by asn1=, -out writes it, and -noout suppresses
    // the parse listing.
    ASSERT_EQ(std::system("openssl asn1parse -genconf gen.cnf -out gen.der -noout"), 0);
    Bytes der = ReadTestFile("gen.der");
    // The 300 long octets alone exceed this, so a smaller file means the generation failed.
    ASSERT_GT(der.size(), 300u);

    Everything e(-1, 0);
    // DecodeInto limits the decode to the input's length. consumed must equal it, so no trailing
    // octets may be left.
    CodecResult r = DecodeInto(e, der);
    ASSERT_TRUE(r.ok) << r.failure.Message() << " at " << r.path();
    EXPECT_EQ(r.consumed, int32_t(der.size()));
    EXPECT_EQ(e.small.GetInt32(), 65537);
    EXPECT_EQ(e.big.MagnitudeLength(), 128);
    EXPECT_EQ(e.big.MagnitudeData()[0], 0xC5);
    EXPECT_EQ(e.flag.GetBool(), 1);
    EXPECT_EQ(Text(e.oid), "1.2.840.113549.1.1.5");
    EXPECT_EQ(e.bits.FirstTwoOctets(), 0xA0B0);
    EXPECT_EQ(ToHex(Bytes(e.octets.ValueData(), e.octets.ValueData() + e.octets.ValueLength())), "01 02 FF");
    EXPECT_EQ(Text(e.printable), "Velmora TW");
    EXPECT_EQ(Text(e.ia5), "ca@velmora.tw");
    EXPECT_EQ(Text(e.visible), "notice");
    char big5[16];
    int32_t length = 0;
    EXPECT_EQ(e.bmp.ReadAsBig5(big5, sizeof big5, &length), 0);
    EXPECT_EQ(ToHex(Bytes(big5, big5 + length)), "A4 A4 A4 E5 41");
    // Fourteen digits plus the terminator. TimeText gives the time at UTC+8, so 03:20:36Z becomes
    // 11:20:36, and 2050-12-31 23:59:59Z rolls over into 2051.
    char local[15];
    EXPECT_EQ(e.utc.TimeText(local, sizeof local), 0);
    EXPECT_STREQ(local, "20010523112036");
    EXPECT_EQ(e.generalized.TimeText(local, sizeof local), 0);
    EXPECT_STREQ(local, "20510101075959");
    EXPECT_EQ(e.tagged.GetInt32(), 5);
    EXPECT_EQ(ToHex(Bytes(e.implicit.ValueData(), e.implicit.ValueData() + 2)), "CA FE");
    EXPECT_EQ(e.highTag.GetInt32(), 7);
    EXPECT_EQ(e.longOctets.ValueLength(), 300);
    // Elements are numbered from 0, so 300, a two-octet INTEGER 01 2C, is element 2.
    ASSERT_EQ(e.list.ComponentCount(), 3u);
    EXPECT_EQ(e.list.Element(2)->GetInt32(), 300);
    ASSERT_EQ(e.set.ComponentCount(), 1u);
    EXPECT_EQ(e.set.Element(0)->GetInt32(), 9);

    Bytes again;
    ASSERT_TRUE(EncodeFrom(e, again).ok);
    // Equality needs every decoded value, including the INTEGER's sign octet and the tagged
    // wrappers, to keep the octets it was read from.
    EXPECT_EQ(again, der) << "DER re-encodes to the same octets";
}
