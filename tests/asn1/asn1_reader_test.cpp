// Buffers, the input side of the context and the BER tag, length and content readers.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_reader.h"
#include "keystore/asn1/exception_handle.h"
#include "tests/support/codec_helpers.h"

namespace {

// Wraps a hex string as the context's input, rewound so reading starts at offset 0. The context is
// given a pointer into bytes, so the two live and die together.
struct Input {
    explicit Input(const std::string& hex) : bytes(Hex(hex)) {
        ctx.Rewind();
        // Attaching a null pointer makes readers throw ASN_E_NULL_POINTER, as the noStorage case
        // shows. An empty input therefore points at this one byte with length 0, so that running
        // out of data is what gets tested.
        static const uint8_t none = 0;  // an empty input still has storage
        ctx.AttachInput(bytes.empty() ? &none : bytes.data(), int32_t(bytes.size()));
    }
    // Declared before ctx, so the octets exist before the constructor body attaches them.
    Bytes bytes;
    ASN_CONTEXT ctx;
};

// Runs a reader and returns the code of the allocated exception it threw (0 when none).
template <class F>
int ThrownCode(F&& f) {
    // A fresh handle on each call, so a code from an earlier run cannot show through.
    EXCEPTION_HANDLE failure;
    return RunCodec(f, failure) ? 0 : failure.Code();
}

}  // namespace

// A request is rounded up to a multiple of 16, so 20 gives 32. A request for 15 keeps 32, while
// one for 5 drops it to 16, so capacity shrinks only when it is well above the need.
TEST(AsnBuffer, ReserveRoundsToSixteenAndShrinksOnlyWhenFarAbove) {
    ASN_BUFFER b(ASN_BUF_RESERVED);
    b.Reserve(20);
    EXPECT_EQ(b.Capacity(), 32u);
    b.Reserve(28);
    EXPECT_EQ(b.Capacity(), 32u);
    b.Reserve(15);
    EXPECT_EQ(b.Capacity(), 32u);
    b.Reserve(5);
    EXPECT_EQ(b.Capacity(), 16u);
    // never below what it holds
    b.SetText("0123456789");
    // Reserve(0) must not cut below the 10 held characters and their terminator.
    b.Reserve(0);
    EXPECT_GE(b.Capacity(), 11u);
    EXPECT_STREQ(reinterpret_cast<const char*>(b.BufferData()), "0123456789");
}

TEST(AsnBuffer, WritesKeepATerminatorAndReservedBuffersRefuseOverruns) {
    ASN_BUFFER grow;
    grow.SetText("ab");
    grow.AppendByte('c');
    grow.AppendText("de");
    EXPECT_EQ(grow.BufferLength(), 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(grow.BufferData()), "abcde");
    // Truncating at 2 leaves three octets, "abc". ByteAt past the end gives -1 rather than reading
    // beyond it.
    grow.TruncateBuffer(2);
    EXPECT_STREQ(reinterpret_cast<const char*>(grow.BufferData()), "abc");
    EXPECT_EQ(grow.ByteAt(2), 'c');
    EXPECT_EQ(grow.ByteAt(3), -1);

    ASN_BUFFER reserved(ASN_BUF_RESERVED);
    reserved.Reserve(4);  // capacity 16: 15 octets and the terminator
    uint8_t data[16] = {};
    // Exactly 15 octets fit. A 16th would take the terminator's place, so the reserved buffer
    // throws ASN_E_MEMORY instead of growing, and keeps its length of 15.
    EXPECT_EQ(ThrownCode([&] { reserved.Append(data, 15); }), 0);
    EXPECT_EQ(ThrownCode([&] { reserved.AppendByte(1); }), ASN_E_MEMORY);
    EXPECT_EQ(reserved.BufferLength(), 15);

    ASN_BUFFER attached;
    // A buffer attached to caller storage does not grow either.
    attached.Attach(data, 4);
    EXPECT_EQ(ThrownCode([&] { attached.AppendByte(1); }), ASN_E_MEMORY);
}

TEST(AsnReader, ReadsTags) {
    // Each case gives the number, the class (0 universal, 1 application, 2 context, 3 private),
    // the constructed bit and the octet count. High numbers are base 128, with the top bit marking
    // continuation. 1F 81 00 is 1×128+0 = 128, and 5F 81 80 00 is application class with 1×16384 =
    // 16384. FF 8F FF FF 7F is 15×2^21 + 127×2^14 + 127×2^7 + 127 = 0x1FFFFFF.
    struct Case {
        const char* hex;
        int32_t number;
        int tagClass;
        int constructed;
        int32_t raw;
    } cases[] = {
        {"02", 2, 0, 0, 1},       {"30", 16, 0, 1, 1},          {"A0", 0, 2, 1, 1},
        {"1F 7F", 127, 0, 0, 2},  {"1F 81 00", 128, 0, 0, 3},   {"5F 81 80 00", 16384, 1, 0, 4},
        {"00 00", -1, 0, 0, 2},   {"00 02", 2, 0, 0, 2},        {"FF 8F FF FF 7F", 0x1FFFFFF, 3, 1, 5},
    };
    for (const Case& c : cases) {
        Input in(c.hex);
        // true peeks: the tag is parsed but the offset stays, and the later ReadTag with false
        // consumes it.
        ASN_TAG* tag = ReadTag(in.ctx, true);
        ASSERT_NE(tag, nullptr) << c.hex;
        EXPECT_EQ(tag->number, c.number) << c.hex;
        EXPECT_EQ(tag->tagClass, c.tagClass) << c.hex;
        EXPECT_EQ(tag->constructed, c.constructed) << c.hex;
        EXPECT_EQ(tag->RawLength(), c.raw) << c.hex;
        EXPECT_EQ(in.ctx.InputOffset(), 0) << "a peek leaves the position: " << c.hex;
        ReadTag(in.ctx, false);
        EXPECT_EQ(in.ctx.InputOffset(), c.raw) << c.hex;
    }
}

TEST(AsnReader, TagFailures) {
    // Five octets of tag number exceed the limit, while the 0x1FFFFFF case shows four are
    // accepted.
    Input tooLong("1F 81 81 81 81 01");
    EXPECT_EQ(ThrownCode([&] { ReadTag(tooLong.ctx, true); }), ASN_E_TAG_LIMIT);

    Input empty("");
    // Called outside RunCodec, an empty input gives a null tag and records the code in the context
    // instead of throwing.
    EXPECT_EQ(ReadTag(empty.ctx, true), nullptr);
    EXPECT_EQ(empty.ctx.Exception().Code(), ASN_E_END_OF_DATA);
    EXPECT_STREQ(empty.ctx.Exception().Message(), "Reach end of data");

    Input cut("1F 81");  // a high tag number cut by the end of the input is no tag
    EXPECT_EQ(ReadTag(cut.ctx, true), nullptr);
    EXPECT_EQ(cut.ctx.InputOffset(), 0);

    // A context with no input attached at all throws instead.
    ASN_CONTEXT noStorage;
    noStorage.Rewind();
    EXPECT_EQ(ThrownCode([&] { ReadTag(noStorage, true); }), ASN_E_NULL_POINTER);
}

TEST(AsnReader, ReadsLengths) {
    // The short form holds 0 to 127. A first octet 8n means n octets follow, so 81 80 is 128 and
    // 82 01 00 is 256, and 80 alone is indefinite and returns -1. More than four octets, or a
    // value of 2^31 or more, does not fit a positive int32_t and is refused.
    struct Case {
        const char* hex;
        int32_t length;
        int code;
    } cases[] = {
        {"00", 0, 0},
        {"7F", 127, 0},
        {"81 80", 128, 0},
        {"82 01 00", 256, 0},
        {"84 00 00 01 00", 256, 0},        // leading zero octets are not significant
        {"84 7F FF FF FF", 0x7FFFFFFF, 0},
        {"80", -1, 0},                     // indefinite
        {"85 01 02 03 04 05", 0, ASN_E_LENGTH_LIMIT},
        {"84 80 00 00 00", 0, ASN_E_LENGTH_LIMIT},  // 2^31 and more
        {"84 FF FF FF FF", 0, ASN_E_LENGTH_LIMIT},
        {"", 0, ASN_E_GET_CONTENT},        // no length field at all
        {"82 01", 0, ASN_E_GET_CONTENT},   // cut inside a long form
    };
    for (const Case& c : cases) {
        Input in(c.hex);
        int32_t length = 0;
        EXPECT_EQ(ThrownCode([&] { length = ReadLength(in.ctx); }), c.code) << c.hex;
        if (c.code == 0) {
            EXPECT_EQ(length, c.length) << c.hex;
            // LengthOctets keeps every octet of the length field it read, so here it covers the
            // whole input.
            EXPECT_EQ(in.ctx.LengthOctets().BufferLength(), int32_t(in.bytes.size())) << c.hex;
        }
    }
}

TEST(AsnReader, ReadsContent) {
    Input in("01 02 03");
    EXPECT_EQ(ReadContent(in.ctx, 2), 2);
    EXPECT_EQ(ToHex(Bytes(in.ctx.Content().BufferData(), in.ctx.Content().BufferData() + 2)), "01 02");
    // A content read is all or nothing: it fails with one octet left short and leaves the offset
    // where it was.
    EXPECT_EQ(ThrownCode([&] { ReadContent(in.ctx, 2); }), ASN_E_GET_CONTENT) << "one octet left";
    EXPECT_EQ(in.ctx.InputOffset(), 2) << "a failed read consumes nothing";

    Input indefinite("41 42 00 43 00 00 99");
    // An indefinite read stops at the first 00 00 pair, and a lone 00 counts as content. Six
    // octets are consumed, the pair included, and Content holds the four before it. As a C string
    // it stops at the embedded 00 and reads "AB".
    EXPECT_EQ(ReadContent(indefinite.ctx, -1), 6);
    EXPECT_STREQ(reinterpret_cast<const char*>(indefinite.ctx.Content().BufferData()), "AB");
    EXPECT_EQ(indefinite.ctx.Content().BufferLength(), 4);

    Input unterminated("41 00 42");
    // Without a 00 00 pair before the input ends, the read fails.
    EXPECT_EQ(ThrownCode([&] { ReadContent(unterminated.ctx, -1); }), ASN_E_GET_CONTENT);
}

TEST(AsnException, BothThrownFormsAreCaught) {
    EXCEPTION_HANDLE failure;
    // ThrowNewException throws an allocated exception, and the next case throws one by value.
    // RunCodec turns each form into the same failure handle.
    EXPECT_FALSE(RunCodec([] { ThrowNewException("Access NULL pointer", ASN_E_NULL_POINTER); }, failure));
    EXPECT_EQ(failure.Code(), ASN_E_NULL_POINTER);
    // No component path was recorded, so Object is empty.
    EXPECT_STREQ(failure.Object(), "");
    EXPECT_FALSE(RunCodec([] { throw EXCEPTION_HANDLE("Value Range incorrect", ASN_E_RANGE); }, failure));
    EXPECT_EQ(failure.Code(), ASN_E_RANGE);
    EXPECT_FALSE(RunCodec([] { throw static_cast<EXCEPTION_HANDLE*>(nullptr); }, failure));
    EXPECT_EQ(failure.Code(), ASN_E_MEMORY) << "a NULL exception is a failed allocation";
}
