// Encode and decode tables for every codec type, the structure rules (optional, default, deferred
// and missing values, lists, choices, pre-encoded values), the error codes and component paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "keystore/asn1/asn_any.h"
#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_oid.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_string.h"
#include "keystore/asn1/asn_time.h"
#include "keystore/asn1/asn_type.h"
#include "keystore/asn1/exception_handle.h"
#include "tests/support/codec_helpers.h"

namespace {

// SEQUENCE { a INTEGER, b INTEGER OPTIONAL, c BOOLEAN DEFAULT FALSE }
struct Triple : ASN_SEQUENCE {
    ASN_INT a{-1, 0};
    ASN_INT b{-1, ASN_OPT_OPTIONAL};
    // The third argument is the default, FALSE. A DEFAULT component equal to it is left out of the
    // encoding and, when absent on decode, takes that value.
    ASN_BOOL c{-1, ASN_OPT_DEFAULT, 0};
    Triple(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
        AddComponent(&a);
        AddComponent(&b);
        AddComponent(&c);
    }
};

// SEQUENCE { x INTEGER, y INTEGER }
struct Pair : ASN_SEQUENCE {
    ASN_INT x{-1, 0};
    ASN_INT y{-1, 0};
    Pair(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
        AddComponent(&x);
        AddComponent(&y);
    }
};

// SEQUENCE { inner Pair OPTIONAL, z INTEGER }
struct Outer : ASN_SEQUENCE {
    // Optional and itself a SEQUENCE. Its presence is told by the next tag alone, 30 for inner
    // against 02 for z.
    Pair inner{-1, ASN_OPT_OPTIONAL};
    ASN_INT z{-1, 0};
    Outer(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
        AddComponent(&inner);
        AddComponent(&z);
    }
};

using IntList = ASN_SEQOF_T<ASN_INT>;

struct OneOrMore : ASN_SEQOF_T<ASN_INT> {
    // The last two arguments bound the element count. The SizeConstraint test refuses zero and two
    // elements, and accepts an empty decoded content.
    OneOrMore(int32_t tag, uint8_t options) : ASN_SEQOF_T<ASN_INT>(tag, options, ASN_TAG_SEQUENCE, 1, -1) {}
};

// CHOICE { [0] IMPLICIT INTEGER, [1] IMPLICIT IA5String, [4] Pair, [6] IMPLICIT IA5String (SIZE 0..2) }
struct Alternatives : ASN_CHOICE {
    // Each alternative sits in the slot of its tag number. Slots 2, 3 and 5 stay empty, and the
    // count runs to 7.
    ASN_INT zero{0, ASN_OPT_IMPLICIT};
    ASN_I5STR one{1, ASN_OPT_IMPLICIT};
    Pair four{4, 0};
    // The last two arguments bound the string to 0 to 2 octets, which is what refuses 61 62 63
    // later.
    ASN_I5STR six{6, ASN_OPT_IMPLICIT, 0, 2};
    Alternatives(int32_t tag, uint8_t options) : ASN_CHOICE(tag, options) {
        AddAlternative(&zero);
        AddAlternative(&one);
        AddAlternative(&four);
        AddAlternative(&six);
    }
};

// SEQUENCE { v ANY, w INTEGER }
struct WithAny : ASN_SEQUENCE {
    // An untagged ANY takes whatever element comes first, whole.
    ASN_ANY v{-1, 0};
    ASN_INT w{-1, 0};
    WithAny(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
        AddComponent(&v);
        AddComponent(&w);
    }
};

std::string ValueText(const ASN_PRIMITIVE& p) { return std::string(p.ValueText(), size_t(p.ValueLength())); }

}  // namespace

TEST(AsnWriters, TagsAndLengths) {
    // Numbers up to 30 fit the low five bits of the first octet. From 31 on, the first octet is
    // 9F, class 80 plus 1F, and the number follows in base 128 with the top bit marking
    // continuation. So 128 is 81 00, 16383 is FF 7F, and 16384 needs three octets, 81 80 00.
    struct TagCase {
        int32_t number;
        const char* hex;
    } tags[] = {{0, "80"}, {30, "9E"}, {31, "9F 1F"}, {127, "9F 7F"}, {128, "9F 81 00"},
                {16383, "9F FF 7F"}, {16384, "9F 81 80 00"}, {0xFFFFFFF, "9F FF FF FF 7F"}};
    for (const TagCase& c : tags) {
        ASN_CONTEXT ctx;
        ctx.Rewind();
        ctx.Reserve(8);
        // 0x80 is the context-specific primitive class for the first octet.
        WriteTag(ctx, 0x80, c.number);
        const ASN_BUFFER& b = ctx.Buffer();
        EXPECT_EQ(ToHex(Bytes(b.BufferData(), b.BufferData() + b.BufferLength())), c.hex) << c.number;
        // TagLength must agree octet for octet with what WriteTag writes.
        EXPECT_EQ(TagLength(c.number), b.BufferLength()) << c.number;
    }
    // Lengths up to 127 take one octet. Above that, 8n is followed by n big-endian octets with no
    // leading zero, so 255 is 81 FF and 65536 is 83 01 00 00.
    struct LengthCase {
        int32_t length;
        const char* hex;
    } lengths[] = {{0, "00"}, {127, "7F"}, {128, "81 80"}, {255, "81 FF"}, {256, "82 01 00"},
                   {65535, "82 FF FF"}, {65536, "83 01 00 00"}, {1 << 24, "84 01 00 00 00"}};
    for (const LengthCase& c : lengths) {
        ASN_CONTEXT ctx;
        ctx.Rewind();
        ctx.Reserve(8);
        WriteLength(ctx, c.length);
        const ASN_BUFFER& b = ctx.Buffer();
        EXPECT_EQ(ToHex(Bytes(b.BufferData(), b.BufferData() + b.BufferLength())), c.hex) << c.length;
        EXPECT_EQ(LengthOfLength(c.length), b.BufferLength()) << c.length;
    }
}

TEST(AsnPrimitives, EncodeTableAndDecodeBack) {
    struct Case {
        std::function<ASN_PRIMITIVE*()> make;  // a set value
        const char* hex;
    };
    // Worked values: 128 needs a 00 sign octet because 80 has its top bit set. EXPLICIT [0] wraps
    // the whole INTEGER in A0 03, while IMPLICIT [0] puts 80 in place of 02. [200] is BF 81 48,
    // since 200 = 1×128 + 72. The first two OID arcs fold into 40×a+b, so 1.2 is 2A and 2.999 is
    // 1079 = 8×128 + 55, or 88 37. A BOOLEAN DEFAULT FALSE set to 7 differs from its default and
    // is written as FF. The BMP value's two octets come out swapped.
    std::vector<Case> cases = {
        {[] { auto* v = new ASN_INT(-1, 0); v->SetInt(0); return v; }, "02 01 00"},
        {[] { auto* v = new ASN_INT(-1, 0); v->SetInt(128); return v; }, "02 02 00 80"},
        {[] { auto* v = new ASN_INT(-1, 0); v->SetInt(65537); return v; }, "02 03 01 00 01"},
        {[] { auto* v = new ASN_INT(0, 0); v->SetInt(5); return v; }, "A0 03 02 01 05"},
        {[] { auto* v = new ASN_INT(0, ASN_OPT_IMPLICIT); v->SetInt(5); return v; }, "80 01 05"},
        {[] { auto* v = new ASN_INT(31, ASN_OPT_IMPLICIT); v->SetInt(5); return v; }, "9F 1F 01 05"},
        {[] { auto* v = new ASN_INT(200, 0); v->SetInt(5); return v; }, "BF 81 48 03 02 01 05"},
        {[] { auto* v = new ASN_INT(3, ASN_OPT_IMPLICIT | ASN_OPT_APPLICATION); v->SetInt(1); return v; }, "43 01 01"},
        {[] { auto* v = new ASN_BOOL(-1, 0); v->SetBool(1); return v; }, "01 01 FF"},
        {[] { auto* v = new ASN_BOOL(-1, ASN_OPT_DEFAULT, 0); v->SetBool(7); return v; }, "01 01 FF"},
        {[] { auto* v = new ASN_NULL(-1, 0); return v; }, "05 00"},
        {[] { auto* v = new ASN_OID(-1, 0); v->SetValueText("1.2.840.113549.1.1.5"); return v; },
         "06 09 2A 86 48 86 F7 0D 01 01 05"},
        {[] { auto* v = new ASN_OID(-1, 0); v->SetValueText("2.5.29.15"); return v; }, "06 03 55 1D 0F"},
        {[] { auto* v = new ASN_OID(-1, 0); v->SetValueText("2.999.3"); return v; }, "06 03 88 37 03"},
        {[] { auto* v = new ASN_BSTR(-1, 0); uint8_t b = 0xA0; v->SetBits(&b, 1, 5); return v; }, "03 02 05 A0"},
        {[] { auto* v = new ASN_OSTR(-1, 0); v->SetValueBytes("\x01\x02", 2); return v; }, "04 02 01 02"},
        {[] { auto* v = new ASN_OSTR(2, ASN_OPT_IMPLICIT); v->SetValueBytes("\x01", 1); return v; }, "82 01 01"},
        {[] { auto* v = new ASN_PRSTR(-1, 0); v->SetValueText("TW"); return v; }, "13 02 54 57"},
        {[] { auto* v = new ASN_I5STR(-1, 0); v->SetValueText("a@b"); return v; }, "16 03 61 40 62"},
        {[] { auto* v = new ASN_VISTR(-1, 0); v->SetValueText("x"); return v; }, "1A 01 78"},
        {[] { auto* v = new ASN_BMPSTR(-1, 0); v->SetValueBytes("\x2D\x4E", 2); return v; }, "1E 02 4E 2D"},
        {[] { auto* v = new ASN_UTIME(-1, 0); v->SetValueText("010523032036Z"); return v; },
         "17 0D 30 31 30 35 32 33 30 33 32 30 33 36 5A"},
        {[] { auto* v = new ASN_GTIME(1, ASN_OPT_IMPLICIT); v->SetValueText("20010523032036Z"); return v; },
         "81 0F 32 30 30 31 30 35 32 33 30 33 32 30 33 36 5A"},
    };
    for (const Case& c : cases) {
        // make builds and sets the value. A second make gives an object of the same type and tag
        // for the decode.
        std::unique_ptr<ASN_PRIMITIVE> value(c.make());
        EXPECT_EQ(ToHex(Encoded(*value)), c.hex) << value->DumpName();
        // A fresh object of the same type and tag decodes the octets back to the same value.
        std::unique_ptr<ASN_PRIMITIVE> back(c.make());
        Bytes bytes = Hex(c.hex);
        ASN_PRIMITIVE& target = *back;
        // Replacing make's value with an empty one means whatever is compared afterwards came from
        // the decode.
        target.SetValueBytes("", 0);
        CodecResult r = DecodeInto(target, bytes);
        ASSERT_TRUE(r.ok) << c.hex << ": " << r.failure.Message();
        EXPECT_EQ(r.consumed, int32_t(bytes.size())) << c.hex;
        // Comparing encodings checks every type in the table the same way.
        EXPECT_EQ(ToHex(Encoded(*value)), ToHex(Encoded(target))) << c.hex;
    }
}

TEST(AsnPrimitives, LongLengthsRoundTrip) {
    // 127 and 128 straddle the boundary between short and long form. 300 takes 82 01 2C, and 70000
    // takes four length octets, so it encodes to 1 + 4 + 70000 octets.
    for (int32_t n : {127, 128, 300, 70000}) {
        ASN_OSTR value(-1, 0);
        Bytes data(size_t(n), 0x5A);
        value.SetValueBytes(data.data(), n);
        Bytes out;
        ASSERT_TRUE(EncodeFrom(value, out).ok);
        EXPECT_EQ(int32_t(out.size()), 1 + LengthOfLength(n) + n);
        ASN_OSTR back(-1, 0);
        CodecResult r = DecodeInto(back, out);
        ASSERT_TRUE(r.ok) << n;
        EXPECT_EQ(back.ValueLength(), n);
    }
}

TEST(AsnPrimitives, IntegerAccessors) {
    ASN_INT modulus(-1, 0);
    // The content is 129 octets: a 00 sign octet, C5, then 127 filler octets. The magnitude
    // accessors skip the sign octet, giving 128 octets that start with C5.
    Bytes bytes = Hex("02 81 81 00 C5");
    bytes.resize(3 + 129, 0x11);
    ASSERT_TRUE(DecodeInto(modulus, bytes).ok);
    EXPECT_EQ(modulus.MagnitudeLength(), 128);
    EXPECT_EQ(modulus.MagnitudeData()[0], 0xC5);

    ASN_INT serial(-1, 0);
    ASSERT_TRUE(DecodeInto(serial, Hex("02 05 01 02 03 04 05")).ok);
    // With five octets, GetInt32 takes the first four, 0x01020304, and GetInt16 the first two.
    EXPECT_EQ(serial.GetInt32(), 0x01020304);
    EXPECT_EQ(serial.GetInt16(), 0x0102);

    ASN_INT high(-1, 0);
    ASSERT_TRUE(DecodeInto(high, Hex("02 05 00 80 00 00 00")).ok);
    // The leading 00 is dropped, so 80 00 00 00 fills all 32 bits.
    EXPECT_EQ(uint32_t(high.GetInt32()), 0x80000000u);

    ASN_INT nonMinimal(-1, 0);  // 00 05: both magnitude accessors drop the same octet
    ASSERT_TRUE(DecodeInto(nonMinimal, Hex("02 02 00 05")).ok);
    EXPECT_EQ(nonMinimal.MagnitudeLength(), 1);
    EXPECT_EQ(nonMinimal.MagnitudeData()[0], 0x05);

    ASN_INT empty(-1, 0);
    // An unset INTEGER reads as 0 with no magnitude rather than failing.
    EXPECT_EQ(empty.GetInt32(), 0);
    EXPECT_EQ(empty.MagnitudeLength(), 0);
}

// A decoded INTEGER re-encodes as the octets received and reads with its sign; a value the
// program sets is a magnitude and encodes minimally.
TEST(AsnPrimitives, IntegersKeepTheirReceivedOctets) {
    // The accessors skip redundant sign octets, then take the first four or two significant
    // octets, sign-extended. FE 00 00 00 01 gives FE000000, which is -33554432, and FE 00, which
    // is -512. 80 00 00 00 gives INT32_MIN, and its 16-bit read of 80 00 widens to 0xFFFF8000.
    const struct {
        const char* hex;
        int32_t int32;
        int32_t int16;
    } received[] = {
        {"02 01 FF", -1, -1},
        {"02 01 80", -128, -128},
        {"02 02 FF 7F", -129, -129},
        {"02 02 FF FF", -1, -1},                    // BER sign octets: kept, not significant
        {"02 05 FE 00 00 00 01", -33554432, -512},  // first four significant octets
        {"02 04 80 00 00 00", INT32_MIN, int32_t(0xFFFF8000)},
        {"02 02 00 FF", 255, 255},
        {"02 02 00 05", 5, 5},                      // non-minimal, re-encoded unchanged
    };
    for (const auto& c : received) {
        ASN_INT value(-1, 0);
        ASSERT_TRUE(DecodeInto(value, Hex(c.hex)).ok) << c.hex;
        // The encoding repeats the received octets exactly, including FF FF and 00 05, which DER
        // would shorten.
        EXPECT_EQ(ToHex(Encoded(value)), c.hex);
        EXPECT_EQ(value.GetInt32(), c.int32) << c.hex;
        EXPECT_EQ(value.GetInt16(), c.int16) << c.hex;
    }

    ASN_INT set(-1, 0);
    ASSERT_TRUE(DecodeInto(set, Hex("02 01 FF")).ok);
    EXPECT_TRUE(set.IsNegative());
    const uint8_t magnitude[] = {0x00, 0x00, 0xFF};
    set.SetValueBytes(magnitude, 3);  // setting it again makes it a magnitude
    EXPECT_FALSE(set.IsNegative());
    // 00 00 FF is made minimal, 00 FF. The 00 stays only because FF has its top bit set.
    EXPECT_EQ(ToHex(Encoded(set)), "02 02 00 FF");
    EXPECT_EQ(set.GetInt32(), 255);

    IntList list(-1, 0);  // the list's element factory copies the received form
    ASSERT_TRUE(DecodeInto(list, Hex("30 06 02 01 FF 02 01 01")).ok);
    EXPECT_EQ(list.Element(0)->GetInt32(), -1);
    EXPECT_EQ(ToHex(Encoded(list)), "30 06 02 01 FF 02 01 01");
}

TEST(AsnPrimitives, ValuesDecodedFromOctets) {
    ASN_OID arc127(-1, 0);
    ASSERT_TRUE(DecodeInto(arc127, Hex("06 03 2A 7F 01")).ok);
    EXPECT_EQ(ValueText(arc127), "1.2.127.1");
    ASN_OID large(-1, 0);
    // Arcs run up to 32 bits: 8F FF FF FF 7F is 15×2^28 + 0x0FFFFFFF = 4294967295. The malformed
    // table refuses an arc past that.
    ASSERT_TRUE(DecodeInto(large, Hex("06 06 2A 8F FF FF FF 7F")).ok);
    EXPECT_EQ(ValueText(large), "1.2.4294967295");

    ASN_BMPSTR bmp(-1, 0);
    ASSERT_TRUE(DecodeInto(bmp, Hex("1E 04 4E 2D 00 41")).ok);
    // Decoding swaps each octet pair, so the stored form matches what SetValueBytes took in the
    // encode table.
    EXPECT_EQ(ToHex(Bytes(bmp.ValueData(), bmp.ValueData() + 4)), "2D 4E 41 00");

    ASN_BSTR bits(-1, 0);
    // The first content octet counts the unused bits at the end. FirstOctet and FirstTwoOctets
    // read past it, and a missing second octet reads as 00, so 07 80 gives 0x8000.
    ASSERT_TRUE(DecodeInto(bits, Hex("03 03 00 81 02")).ok);
    EXPECT_EQ(bits.FirstOctet(), 0x81);
    EXPECT_EQ(bits.FirstTwoOctets(), 0x8102);
    ASN_BSTR one(-1, 0);
    ASSERT_TRUE(DecodeInto(one, Hex("03 02 07 80")).ok);
    EXPECT_EQ(one.FirstTwoOctets(), 0x8000);
    EXPECT_EQ(one.UnusedBits(), 7);
    // The unused bits of the last octet carry no value, whatever they hold.
    const struct {
        const char* hex;
        uint8_t first;
        uint16_t firstTwo;
    } padded[] = {
        {"03 02 07 86", 0x80, 0x8000},
        {"03 02 01 87", 0x86, 0x8600},
        {"03 03 07 86 81", 0x86, 0x8680},
        {"03 04 04 86 81 FF", 0x86, 0x8681},
    };
    for (const auto& c : padded) {
        ASN_BSTR b(-1, 0);
        ASSERT_TRUE(DecodeInto(b, Hex(c.hex)).ok) << c.hex;
        EXPECT_EQ(b.FirstOctet(), c.first) << c.hex;
        EXPECT_EQ(b.FirstTwoOctets(), c.firstTwo) << c.hex;
    }
}

TEST(AsnPrimitives, MalformedContentIsRefused) {
    struct Case {
        std::function<ASN_TYPE*()> make;
        const char* hex;
        int code;
    };
    // A BIT STRING needs its unused-bit octet, at most 7, and none unused when there is no data.
    // An OID must be non-empty, must not end on a continuation octet, and keeps arcs within 32
    // bits. NULL must be empty, BOOLEAN one octet, INTEGER at least one, and BMPString an even
    // count. A length past the input gives ASN_E_TOO_MUCH, an indefinite primitive gives
    // ASN_E_LOST, and a wrong or absent tag gives ASN_E_TAG.
    std::vector<Case> cases = {
        {[] { return new ASN_BSTR(-1, 0); }, "03 00", ASN_E_LENGTH_FIELD},
        {[] { return new ASN_BSTR(-1, 0); }, "03 02 08 00", ASN_E_RANGE},
        {[] { return new ASN_BSTR(-1, 0); }, "03 01 03", ASN_E_RANGE},
        {[] { return new ASN_OID(-1, 0); }, "06 00", ASN_E_RANGE},
        {[] { return new ASN_OID(-1, 0); }, "06 02 2A 81", ASN_E_RANGE},
        {[] { return new ASN_OID(-1, 0); }, "06 07 2A 90 80 80 80 80 00", ASN_E_RANGE},
        {[] { return new ASN_NULL(-1, 0); }, "05 01 00", ASN_E_LENGTH_FIELD},
        {[] { return new ASN_BOOL(-1, 0); }, "01 02 FF FF", ASN_E_RANGE},
        {[] { return new ASN_BOOL(-1, 0); }, "01 00", ASN_E_RANGE},
        {[] { return new ASN_INT(-1, 0); }, "02 00", ASN_E_RANGE},
        {[] { return new ASN_BMPSTR(-1, 0); }, "1E 01 41", ASN_E_RANGE},
        {[] { return new ASN_INT(-1, 0, 0, 1, 3); }, "02 01 04", ASN_E_RANGE},
        {[] { return new ASN_OSTR(-1, 0, 2, -1); }, "04 01 00", ASN_E_RANGE},
        {[] { return new ASN_OSTR(-1, 0); }, "04 05 01", ASN_E_TOO_MUCH},
        {[] { return new ASN_OSTR(-1, 0); }, "04 80 01 00 00", ASN_E_LOST},
        {[] { return new ASN_OSTR(-1, 0); }, "04 84 7F FF FF F0 00", ASN_E_TOO_MUCH},
        {[] { return new ASN_OSTR(-1, 0); }, "04 84 80 00 00 00", ASN_E_LENGTH_LIMIT},
        {[] { return new ASN_OSTR(-1, 0); }, "04", ASN_E_GET_CONTENT},
        {[] { return new ASN_OSTR(-1, 0); }, "02 01 00", ASN_E_TAG},
        {[] { return new ASN_OSTR(-1, 0); }, "", ASN_E_TAG},
        {[] { return new ASN_INT(0, 0); }, "A0 04 02 01 05 00", ASN_E_TOO_FEW},  // slack in an explicit tag
        {[] { return new ASN_INT(0, 0); }, "A0 80 02 01 05 00 00", ASN_E_LOST},
    };
    // 06 81 96 declares 150 content octets: 2A, then 149 octets of 01, each a complete arc, 151
    // arcs in all. It is refused with ASN_E_RANGE.
    Bytes oidLong = Hex("06 81 96 2A");
    oidLong.resize(3 + 150, 0x01);
    // The null hex marks this case, whose octets come from oidLong.
    cases.push_back({[] { return new ASN_OID(-1, 0); }, nullptr, ASN_E_RANGE});
    for (const Case& c : cases) {
        std::unique_ptr<ASN_TYPE> value(c.make());
        Bytes bytes = c.hex ? Hex(c.hex) : oidLong;
        CodecResult r = DecodeInto(*value, bytes);
        EXPECT_FALSE(r.ok) << (c.hex ? c.hex : "long oid");
        EXPECT_EQ(r.code(), c.code) << (c.hex ? c.hex : "long oid") << ": " << r.failure.Message();
    }
}

TEST(AsnPrimitives, ErrorMessagesNameTagsAndLimits) {
    ASN_INT value(-1, 0);
    // The path names a component by its type and its position under its parent. A lone INTEGER is
    // int1.
    CodecResult wrong = DecodeInto(value, Hex("04 01 00"));
    EXPECT_STREQ(wrong.failure.Message(), "Decode error : Expected tag : 02, Got tag : 04, Offset : 0");
    EXPECT_EQ(wrong.path(), "int1");
    ASN_INT none(-1, 0);
    CodecResult missing = DecodeInto(none, Bytes{});
    EXPECT_STREQ(missing.failure.Message(), "Decode error : Expected tag : 02, but no more data in input stream, Offset : 0");
    ASN_INT indefinite(-1, 0);
    EXPECT_STREQ(DecodeInto(indefinite, Hex("02 80 05 00 00")).failure.Message(),
                 "Decode error : Length-unlimited block enclosed by \t\t\t\tlength-limited block");
    ASN_INT wrapped(0, 0);
    EXPECT_STREQ(DecodeInto(wrapped, Hex("A0 80 02 01 05 00 00")).failure.Message(),
                 "Decode error : Length-unlimited block enclosed by \t\t\t\t\tlength-limited block");
    ASN_OSTR beyond(-1, 0);
    EXPECT_STREQ(DecodeInto(beyond, Hex("04 05 01")).failure.Message(),
                 "Decode error : Upper block Expect 3 bytes, but I have 7 bytes. Offset 2");
}

TEST(AsnPrimitives, DefaultsAndUnsetValues) {
    // Setting the default value gives an empty encoding, not an error.
    ASN_BOOL flag(-1, ASN_OPT_DEFAULT, 0);
    flag.SetBool(0);
    Bytes out;
    ASSERT_TRUE(EncodeFrom(flag, out).ok);
    EXPECT_TRUE(out.empty()) << "a value equal to its default is left out";

    ASN_INT version(-1, ASN_OPT_DEFAULT, 1);
    version.SetInt(1);
    ASSERT_TRUE(EncodeFrom(version, out).ok);
    EXPECT_TRUE(out.empty());

    ASN_INT unset(-1, 0);
    // A mandatory value that was never set is refused on encode.
    CodecResult r = EncodeFrom(unset, out);
    EXPECT_EQ(r.code(), ASN_E_NOT_SET);
    EXPECT_STREQ(r.failure.Message(), "Value not been set yet");

    ASN_OID bad(-1, 0);
    // An OID of a single arc is refused on encode.
    bad.SetValueText("1");
    EXPECT_EQ(EncodeFrom(bad, out).code(), ASN_E_RANGE);
}

TEST(AsnStructures, OptionalAndDefaultComponents) {
    Triple t(-1, 0);
    // After a, the next tag is BOOLEAN, so b is skipped as absent and c takes 01 01 FF.
    CodecResult r = DecodeInto(t, Hex("30 06 02 01 05 01 01 FF"));
    ASSERT_TRUE(r.ok) << r.failure.Message();
    EXPECT_EQ(t.a.GetInt32(), 5);
    EXPECT_EQ(t.b.IsPresent(), 0) << "the absent optional component stays absent";
    EXPECT_EQ(t.c.GetBool(), 1);

    Triple d(-1, 0);
    // Here the second element is an INTEGER, so it fills b. c has no element left and takes its
    // default.
    ASSERT_TRUE(DecodeInto(d, Hex("30 06 02 01 05 02 01 07")).ok);
    EXPECT_EQ(d.b.GetInt32(), 7);
    EXPECT_EQ(d.c.IsPresent(), 1) << "an absent default is present with its default";
    EXPECT_EQ(d.c.GetBool(), 0);

    // An optional component at the very end of the input is absent, not an error.
    ASN_INT last(-1, ASN_OPT_OPTIONAL);
    CodecResult end = DecodeInto(last, Bytes{});
    EXPECT_TRUE(end.ok);
    EXPECT_EQ(end.consumed, 0);
    // One whose tag does not match consumes nothing.
    ASN_INT other(-1, ASN_OPT_OPTIONAL);
    CodecResult mismatch = DecodeInto(other, Hex("04 00"));
    EXPECT_TRUE(mismatch.ok);
    EXPECT_EQ(mismatch.consumed, 0);
}

TEST(AsnStructures, DecodeFailuresNameTheComponent) {
    // ASN_E_TOO_FEW means octets remain in the block after the last component. ASN_E_TOO_MUCH
    // means a length runs past its enclosing block or the input. An indefinite length inside a
    // length-limited decode is ASN_E_LOST. A length of 2^31 or more fails before the structure is
    // entered, so it carries no path.
    struct Case {
        const char* hex;
        int code;
        const char* path;
    } cases[] = {
        {"30 06 02 01 05 04 01 00", ASN_E_LOST, "seq1.int2"},            // mandatory component mismatched
        {"30 03 02 01 05", ASN_E_END_OF_DATA, "seq1.int2"},              // input ends before it
        {"30 03 02 01 05 02 01 06", ASN_E_LOST, "seq1.int2"},            // its tag lies outside the block
        {"30 09 02 01 05 02 01 06 02 01 07", ASN_E_TOO_FEW, "seq1"},   // octets left in the block
        {"30 06 02 01 05 02 02 06", ASN_E_TOO_MUCH, "seq1.int2"},      // a component beyond the block
        {"31 06 02 01 05 02 01 06", ASN_E_TAG, "seq1"},
        {"30 84 7F FF FF FF 02 01 05", ASN_E_TOO_MUCH, "seq1"},
        {"30 84 80 00 00 00", ASN_E_LENGTH_LIMIT, ""},
        {"30 84 FF FF FF FF", ASN_E_LENGTH_LIMIT, ""},
        {"30 84 FF FF FF FE", ASN_E_LENGTH_LIMIT, ""},
        {"30 07 02 01 05 02 01 06", ASN_E_TOO_MUCH, "seq1"},
        {"30 80 02 01 05 02 01 06 00 00", ASN_E_LOST, "seq1"},
    };
    for (const Case& c : cases) {
        Pair p(-1, 0);
        CodecResult r = DecodeInto(p, Hex(c.hex));
        EXPECT_EQ(r.code(), c.code) << c.hex << ": " << r.failure.Message();
        EXPECT_EQ(r.path(), c.path) << c.hex;
    }
    Pair p(-1, 0);
    CodecResult lost = DecodeInto(p, Hex("30 06 02 01 05 04 01 00"));
    EXPECT_STREQ(lost.failure.Message(), "Decode error : STRUCTURE type object some component lost but not optional, Offset 5");
}

TEST(AsnStructures, SizesOtherThanTheInputLength) {
    Pair zero(-1, 0);
    // The third argument limits the decode. A limit of 0 leaves no room for the 8-octet block.
    EXPECT_EQ(DecodeInto(zero, Hex("30 06 02 01 05 02 01 06"), 0).code(), ASN_E_TOO_MUCH);
    // Without a limit an indefinite length is read and its end-of-contents octets consumed.
    Pair open(-1, 0);
    CodecResult r = DecodeInto(open, Hex("30 80 02 01 05 02 01 06 00 00"), -1);
    ASSERT_TRUE(r.ok) << r.failure.Message();
    EXPECT_EQ(r.consumed, 10);
    EXPECT_EQ(open.y.GetInt32(), 6);
}

TEST(AsnStructures, PathsStayBalanced) {
    ASN_CONTEXT ctx;
    ctx.Rewind();
    Bytes bytes = Hex("30 0B 30 06 02 01 01 02 01 02 02 01 03");
    ctx.AttachInput(bytes.data(), int32_t(bytes.size()));
    Outer o(-1, 0);
    EXCEPTION_HANDLE failure;
    // Decode returns the octets consumed, all 13.
    ASSERT_TRUE(RunCodec([&] { EXPECT_EQ(o.Decode(ctx, int32_t(bytes.size())), 13); }, failure));
    // Depth is back to 1 and the path is empty, so every level entered on the way down was left
    // again.
    EXPECT_EQ(ctx.Depth(), 1);
    EXPECT_STREQ(ctx.Path(), "");
    EXPECT_EQ(o.inner.y.GetInt32(), 2);
    EXPECT_EQ(o.z.GetInt32(), 3);

    Outer absent(-1, 0);
    // inner is optional, and 02 is not its 30, so 02 01 03 goes to z.
    ASSERT_TRUE(DecodeInto(absent, Hex("30 03 02 01 03")).ok);
    EXPECT_EQ(absent.inner.IsPresent(), 0);
    EXPECT_EQ(absent.z.GetInt32(), 3);
}

// The element that fails is freed while the failure unwinds; the context still gives the path the
// failure was thrown at.
TEST(AsnStructures, APathOutlivesTheListElementThatFailed) {
    ASN_CONTEXT ctx;
    ctx.Rewind();
    Bytes bytes = Hex("30 0A 30 06 02 01 01 02 01 02 30 00");  // the second pair is empty
    ctx.AttachInput(bytes.data(), int32_t(bytes.size()));
    ASN_SEQOF_T<Pair> pairs(-1, 0);
    EXCEPTION_HANDLE failure;
    // Object holds the path at the throw. It contains .seq2.int1 because the second element's
    // first INTEGER met the end of its empty block.
    ASSERT_FALSE(RunCodec([&] { pairs.Decode(ctx, int32_t(bytes.size())); }, failure));
    EXPECT_NE(failure.Code(), 0);
    EXPECT_NE(std::string(failure.Object()).find(".seq2.int1"), std::string::npos) << failure.Object();
    // ctx.Path must still give that same text after the element is gone.
    EXPECT_STREQ(ctx.Path(), failure.Object());
}

TEST(AsnStructures, EncodeOfMissingValues) {
    Pair p(-1, 0);
    p.x.SetInt(1);
    Bytes out;
    // Encoding stops at the first unset mandatory component and names it.
    CodecResult r = EncodeFrom(p, out);
    EXPECT_EQ(r.code(), ASN_E_NOT_SET);
    EXPECT_EQ(r.path(), "seq1.int2");

    Outer o(-1, 0);  // optional inner structure with nothing set: left out silently
    o.z.SetInt(3);
    ASSERT_TRUE(EncodeFrom(o, out).ok);
    EXPECT_EQ(ToHex(out), "30 03 02 01 03");

    Outer partly(-1, 0);  // its second component set, the first missing: named by its path
    partly.inner.y.SetInt(2);
    partly.z.SetInt(3);
    CodecResult missing = EncodeFrom(partly, out);
    EXPECT_EQ(missing.code(), ASN_E_NOT_SET);
    // inner has a component set, so it is encoded and its unset x is reported. The path is outer
    // seq1, then inner seq1 as the first component, then x as int1.
    EXPECT_EQ(missing.path(), "seq1.seq1.int1");

    Outer full(-1, 0);
    full.inner.x.SetInt(1);
    full.inner.y.SetInt(2);
    full.z.SetInt(3);
    // Lengths nest: the inner pair is 6 content octets, 8 with its header. Adding 3 for z gives
    // 0B.
    EXPECT_EQ(ToHex(Encoded(full)), "30 0B 30 06 02 01 01 02 01 02 02 01 03");
}

TEST(AsnLists, DecodeAndEncode) {
    IntList empty(-1, 0);
    ASSERT_TRUE(DecodeInto(empty, Hex("30 00")).ok);
    EXPECT_EQ(empty.ComponentCount(), 0u);
    EXPECT_EQ(ToHex(Encoded(empty)), "30 00") << "a mandatory empty list is present";

    IntList three(-1, 0);
    ASSERT_TRUE(DecodeInto(three, Hex("30 09 02 01 01 02 01 02 02 01 03")).ok);
    ASSERT_EQ(three.ComponentCount(), 3u);
    EXPECT_EQ(three.Element(2)->GetInt32(), 3);
    EXPECT_EQ(ToHex(Encoded(three)), "30 09 02 01 01 02 01 02 02 01 03");

    IntList foreign(-1, 0);
    // The list stops at the first non-INTEGER tag, which leaves 04 01 00 unread in the block,
    // hence ASN_E_TOO_FEW.
    EXPECT_EQ(DecodeInto(foreign, Hex("30 06 02 01 01 04 01 00")).code(), ASN_E_TOO_FEW);

    // The third argument gives the list the SET tag, 31, for both decode and encode.
    IntList set(-1, 0, ASN_TAG_SET);
    ASSERT_TRUE(DecodeInto(set, Hex("31 03 02 01 09")).ok);
    EXPECT_EQ(ToHex(Encoded(set)), "31 03 02 01 09");
}

TEST(AsnLists, SizeConstraint) {
    OneOrMore none(-1, 0);
    Bytes out;
    EXPECT_EQ(EncodeFrom(none, out).code(), ASN_E_RANGE);
    OneOrMore two(-1, 0);
    ASN_INT v(-1, 0);
    v.SetInt(1);
    // AddElementCopy appends a copy, so the same v can be added twice.
    two.AddElementCopy(v);
    two.AddElementCopy(v);
    EXPECT_EQ(EncodeFrom(two, out).code(), ASN_E_RANGE);
    OneOrMore decoded(-1, 0);
    // The count check runs on decode as well.
    EXPECT_EQ(DecodeInto(decoded, Hex("30 06 02 01 01 02 01 02")).code(), ASN_E_RANGE);
    OneOrMore emptyDecoded(-1, 0);
    EXPECT_TRUE(DecodeInto(emptyDecoded, Hex("30 00")).ok) << "an empty content skips the check";
}

TEST(AsnLists, CopiesAreDeep) {
    IntList copy(-1, 0);
    {
        IntList source(-1, 0);
        ASSERT_TRUE(DecodeInto(source, Hex("30 06 02 01 01 02 01 02")).ok);
        // The source and its elements are destroyed when the block ends, so the reads below pass
        // only if CopyList copied each element.
        copy.CopyList(source);
    }
    ASSERT_EQ(copy.ComponentCount(), 2u);
    EXPECT_EQ(copy.Element(1)->GetInt32(), 2);
    EXPECT_EQ(ToHex(Encoded(copy)), "30 06 02 01 01 02 01 02");
}

TEST(AsnChoices, SlotsByTagAndChoiceRules) {
    Alternatives a(-1, 0);
    // Slots run up to tag 6, so there are 7. Numbers with no alternative hold null.
    EXPECT_EQ(a.ComponentCount(), 7u);
    EXPECT_EQ(a.GetComponent(2), nullptr);
    EXPECT_EQ(a.GetComponent(5), nullptr);

    Alternatives pick(-1, 0);
    // 86 is context tag 6, primitive, matching the IMPLICIT IA5String. The chosen index is the tag
    // number.
    ASSERT_TRUE(DecodeInto(pick, Hex("86 02 61 62")).ok);
    EXPECT_EQ(pick.GetChosen(), 6);
    EXPECT_EQ(ToHex(Encoded(pick)), "86 02 61 62");

    Alternatives tooLong(-1, 0);
    CodecResult r = DecodeInto(tooLong, Hex("86 03 61 62 63"));
    // The 0 to 2 size bound refuses three octets. Counting slots makes slot 6 the seventh
    // component.
    EXPECT_EQ(r.code(), ASN_E_RANGE);
    EXPECT_EQ(r.path(), "cho1.i5str7") << "empty and unmatched slots keep their positions";

    Alternatives nested(-1, 0);
    // A4 is context tag 4, constructed: the explicit wrapper around the Pair.
    ASSERT_TRUE(DecodeInto(nested, Hex("A4 08 30 06 02 01 01 02 01 02")).ok);
    EXPECT_EQ(nested.GetChosen(), 4);
    EXPECT_EQ(nested.four.y.GetInt32(), 2);

    Alternatives none(-1, 0);
    // 82 is tag 2, an empty slot, so no alternative matches.
    CodecResult nothing = DecodeInto(none, Hex("82 00"));
    EXPECT_EQ(nothing.code(), ASN_E_CHOICE);
    EXPECT_STREQ(nothing.failure.Message(), "Decode error : nothing chosed in CHOICE");

    Alternatives unchosen(-1, 0);
    Bytes out;
    // Encoding with nothing chosen is refused.
    EXPECT_EQ(EncodeFrom(unchosen, out).code(), ASN_E_CHOICE);

    // The choice's own tag [2] wraps the chosen 80 01 09 as A2 03.
    Alternatives tagged(2, 0);
    tagged.SetChosen(0);
    tagged.zero.SetInt(9);
    EXPECT_EQ(ToHex(Encoded(tagged)), "A2 03 80 01 09");
    Alternatives taggedBack(2, 0);
    ASSERT_TRUE(DecodeInto(taggedBack, Hex("A2 03 80 01 09")).ok);
    EXPECT_EQ(taggedBack.zero.GetInt32(), 9);
}

TEST(AsnAny, KeepsEncodedValues) {
    WithAny w(-1, 0);
    Bytes bytes = Hex("30 0A 31 05 02 03 01 00 01 02 01 07");
    ASSERT_TRUE(DecodeInto(w, bytes).ok);
    // An untagged ANY stores the complete element, tag and length included.
    EXPECT_EQ(ToHex(Bytes(w.v.ValueData(), w.v.ValueData() + w.v.ValueLength())), "31 05 02 03 01 00 01");
    EXPECT_EQ(ToHex(Encoded(w)), ToHex(bytes)) << "an untagged ANY encodes the octets it decoded";

    ASN_ANY implicit(1, ASN_OPT_IMPLICIT);
    // An IMPLICIT ANY stores its content under the SEQUENCE tag 30 in place of A1, and the encode
    // puts A1 back.
    ASSERT_TRUE(DecodeInto(implicit, Hex("A1 03 02 01 05")).ok);
    EXPECT_EQ(ToHex(Bytes(implicit.ValueData(), implicit.ValueData() + implicit.ValueLength())), "30 03 02 01 05");
    EXPECT_EQ(ToHex(Encoded(implicit)), "A1 03 02 01 05");

    ASN_ANY wrapped(0, 0);
    ASSERT_TRUE(DecodeInto(wrapped, Hex("A0 03 02 01 05")).ok);
    // An EXPLICIT ANY stores only the wrapped element, 3 octets, and the encode adds A0 03 again.
    EXPECT_EQ(wrapped.ValueLength(), 3);
    EXPECT_EQ(ToHex(Encoded(wrapped)), "A0 03 02 01 05");

    ASN_ANY indefinite(-1, 0);
    // ANY needs a definite length that fits in the input. Both cases give ASN_E_LENGTH_FIELD.
    EXPECT_EQ(DecodeInto(indefinite, Hex("30 80 02 01 05 00 00")).code(), ASN_E_LENGTH_FIELD);
    ASN_ANY beyond(-1, 0);
    EXPECT_EQ(DecodeInto(beyond, Hex("30 84 7F FF FF FF 00")).code(), ASN_E_LENGTH_FIELD);

    ASN_ANY badValue(1, ASN_OPT_IMPLICIT);
    // Pre-encoded octets set directly are only checked when encoded.
    badValue.SetValueBytes("\x00\x02", 2);
    Bytes out;
    CodecResult r = EncodeFrom(badValue, out);
    EXPECT_EQ(r.code(), ASN_E_PREENCODED);
    EXPECT_STREQ(r.failure.Message(), "Encode Error : tag in Preencode data 00 not follows by 00");
}

TEST(AsnDump, WritesIndentedValues) {
    Triple t(-1, 0);
    ASSERT_TRUE(DecodeInto(t, Hex("30 06 02 01 05 01 01 FF")).ok);
    ASN_CONTEXT ctx;  // depth 0: the file is written anew
    // Dump returns 1. The file gets one line per element, name then value, with the absent
    // optional marked as not set.
    ASSERT_EQ(t.Dump(ctx, "dump.txt"), 1);
    FILE* f = std::fopen("dump.txt", "r");
    ASSERT_NE(f, nullptr);
    char text[256] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(text, n), "seq : \nint : 5\nint : Value not Set (Optional)\nbool : True\n");
}

TEST(AsnRegressions, ReEncodingADecodedValueRecomputesItsLength) {
    // Found by fuzzing: an IMPLICIT ANY read from an end-of-contents tag (00 00) is re-tagged and
    // shrinks, and a non-minimal length field re-encodes shorter; the lengths must follow.
    ASN_ANY implicit(1, ASN_OPT_IMPLICIT);
    // The end-of-contents octets are accepted by the decode. On encode the value takes tag A1 with
    // length 0, two octets in all.
    ASSERT_TRUE(DecodeInto(implicit, Hex("00 00 00")).ok);
    Bytes out;
    CodecResult r = EncodeFrom(implicit, out);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(ToHex(out), "A1 00");

    IntList list(-1, 0);
    // Both length fields are long form, 81 05 and 82 00 01. The encode recomputes them as 03 and
    // 01, and consumed must equal the octets written.
    ASSERT_TRUE(DecodeInto(list, Hex("30 81 05 02 82 00 01 05")).ok);
    r = EncodeFrom(list, out);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.consumed, int32_t(out.size()));
    EXPECT_EQ(ToHex(out), "30 03 02 01 05");
}

TEST(AsnRegressions, DecodedDefaultValueIsLeftOutOfTheEncoding) {
    // Found by fuzzing: a BOOLEAN DEFAULT FALSE written out as 01 01 00 decoded as present, so its
    // encoded length counted a header while the value octet was still written after it.
    Triple t(-1, 0);
    // 01 01 00 is written out even though it equals the default FALSE.
    ASSERT_TRUE(DecodeInto(t, Hex("30 06 02 01 05 01 01 00")).ok);
    EXPECT_EQ(t.c.GetBool(), 0);
    Bytes out;
    CodecResult r = EncodeFrom(t, out);
    ASSERT_TRUE(r.ok) << r.failure.Message();
    EXPECT_EQ(r.consumed, int32_t(out.size()));
    // c must be left out entirely, header and value, so only a remains.
    EXPECT_EQ(ToHex(out), "30 03 02 01 05");
    Triple back(-1, 0);
    ASSERT_TRUE(DecodeInto(back, out).ok);
    // Decoding the shortened form gives c back as present with its default.
    EXPECT_EQ(back.c.IsPresent(), 1);
    EXPECT_EQ(back.c.GetBool(), 0);

    // The same for an INTEGER whose decoded octets are those of its default.
    ASN_INT version(-1, ASN_OPT_DEFAULT, 1);
    // 02 01 01 equals the default 1, so the encode writes nothing and consumes 0.
    ASSERT_TRUE(DecodeInto(version, Hex("02 01 01")).ok);
    r = EncodeFrom(version, out);
    ASSERT_TRUE(r.ok) << r.failure.Message();
    EXPECT_EQ(r.consumed, 0);
    EXPECT_TRUE(out.empty());

    // And for a value set back to the default after an encode (Reset between the encodes).
    ASN_BOOL flag(-1, ASN_OPT_DEFAULT, 0);
    flag.SetBool(1);
    EXPECT_EQ(ToHex(Encoded(flag)), "01 01 FF");
    flag.Reset();
    flag.SetBool(0);
    // consumed is 0 and the output empty, so the earlier FF encoding does not carry into this one.
    r = EncodeFrom(flag, out);
    ASSERT_TRUE(r.ok) << r.failure.Message();
    EXPECT_EQ(r.consumed, 0);
    EXPECT_TRUE(out.empty());
}
