// The BER readers over a context's bounded input.
#include "keystore/asn1/asn_reader.h"

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/exception_handle.h"

namespace {

// Octet reads that end in an allocated throw for anything but the end of the input.
int ReadOctet(ASN_CONTEXT& ctx, const char* failure, int code) {
    // ReadByte gives -1 at the end of the input, which is passed back to the caller; -2 means no
    // storage, and any lower code is a read failure that throws the given message and code.
    int c = ctx.ReadByte();
    if (c == -2) ThrowNewException("Access NULL pointer", ASN_E_NULL_POINTER);
    if (c < -2) ThrowNewException(failure, code);
    return c;
}

[[noreturn]] void ThrowCutLength() {
    ThrowNewException("Get from buffer error when decode(get length)", ASN_E_GET_CONTENT);
}

[[noreturn]] void ThrowCutContent() {
    ThrowNewException("Get from buffer error when decode(get content)", ASN_E_GET_CONTENT);
}

}  // namespace

ASN_TAG* ReadTag(ASN_CONTEXT& ctx, bool peek) {
    ASN_TAG& tag = ctx.Tag();
    // The tag is reset before reading, so a return at the end of the input leaves number -1 and
    // empty raw octets.
    tag.constructed = 0;
    tag.tagClass = 0;
    tag.number = -1;
    tag.raw.ClearBuffer();
    // The start offset lets a peek rewind exactly the octets read, including a skipped leading 00.
    int32_t start = ctx.InputOffset();
    const char* failure = "Get from buffer error when decode(get tag)";

    int c = ReadOctet(ctx, failure, ASN_E_GET_TAG);
    if (c < 0) return nullptr;
    tag.raw.AppendByte(uint8_t(c));
    // After a single 00, the next octet becomes the identifier. For 00 00, the tag is returned
    // with number -1, class 0, primitive form and two raw octets.
    if (c == 0) {
        c = ReadOctet(ctx, failure, ASN_E_GET_TAG);
        if (c < 0) {
            if (peek) ctx.UnreadInput(ctx.InputOffset() - start);
            return nullptr;
        }
        tag.raw.AppendByte(uint8_t(c));
        if (c == 0) {  // end-of-contents pair
            if (peek) ctx.UnreadInput(ctx.InputOffset() - start);
            return &tag;
        }
    }
    // The class is the top two bits and the constructed flag is bit 0x20. For example, A3 gives
    // class 2, constructed 1, number 3.
    tag.constructed = (c & 0x20) ? 1 : 0;
    tag.tagClass = uint8_t(c >> 6);
    if ((c & 0x1F) != 0x1F) {
        tag.number = c & 0x1F;
    } else {
        int32_t number = 0;
        // High-tag-number form uses base-128 digits, where a set top bit means more follow. For
        // example, 1F 81 01 gives 1*128+1 = 129. The check before each read allows at most four
        // digits (28 bits).
        for (int digits = 0;; ++digits) {
            if (digits == 4) ThrowNewException("Tag length reach computer limit", ASN_E_TAG_LIMIT);
            c = ReadOctet(ctx, failure, ASN_E_GET_TAG);
            if (c < 0) {  // cut inside the tag: the tag is not there
                if (peek) ctx.UnreadInput(ctx.InputOffset() - start);
                return nullptr;
            }
            tag.raw.AppendByte(uint8_t(c));
            number = number * 128 + (c & 0x7F);
            if (c < 0x80) break;
        }
        tag.number = number;
    }
    if (peek) ctx.UnreadInput(ctx.InputOffset() - start);
    return &tag;
}

// A number of at least 0 is required, so an end-of-contents pair or a reset tag never matches.
int MatchTag(const ASN_TAG& tag, uint8_t classForm, int32_t number) {
    return tag.number >= 0 && tag.tagClass == (classForm >> 6) &&
           tag.constructed == ((classForm & 0x20) ? 1 : 0) && tag.number == number;
}

int32_t ReadLength(ASN_CONTEXT& ctx) {
    ASN_BUFFER& raw = ctx.LengthOctets();
    raw.ClearBuffer();
    int c = ReadOctet(ctx, "Get from buffer error when decode(get length)", ASN_E_GET_CONTENT);
    if (c < 0) ThrowCutLength();
    raw.AppendByte(uint8_t(c));
    // A lone 80 is the indefinite form. Below 80 the octet is the length itself. Above 80, its low
    // seven bits count the length octets that follow.
    if (c == 0x80) return -1;
    if (c < 0x80) return c;
    int count = c & 0x7F;
    uint32_t value = 0;
    int significant = 0;
    for (int i = 0; i < count; ++i) {
        c = ReadOctet(ctx, "Get from buffer error when decode(get length)", ASN_E_GET_CONTENT);
        if (c < 0) ThrowCutLength();
        raw.AppendByte(uint8_t(c));
        // Leading 00 octets of the long form are skipped and do not count toward the four-octet
        // limit. For example, 84 00 00 01 00 reads as 256.
        if (significant == 0 && c == 0) continue;
        if (++significant > 4) ThrowNewException("Length field reach computer limit", ASN_E_LENGTH_LIMIT);
        value = value * 256 + uint32_t(c);
    }
    // Four significant octets with the top bit set would not fit in int32_t.
    if (value > 0x7FFFFFFFu) ThrowNewException("Length field reach computer limit", ASN_E_LENGTH_LIMIT);
    return int32_t(value);
}

int32_t ReadContent(ASN_CONTEXT& ctx, int32_t n) {
    ASN_BUFFER& content = ctx.Content();
    content.ClearBuffer();
    if (n >= 0) {
        // The remaining input is checked before copying, so a cut content throws without consuming
        // anything.
        if (n > ctx.InputLeft()) ThrowCutContent();
        content.SetBytes(ctx.InputAt(ctx.InputOffset()), n);
        ctx.SkipInput(n);
        return n;
    }
    // Negative lengths other than -1 are refused.
    if (n != -1) ThrowCutContent();
    int32_t consumed = 0;
    int previous = -1;
    // The scan stops at the first 00 00 pair anywhere in the octets. For example, 41 00 00 leaves
    // content 41 and returns 3.
    for (;;) {
        int c = ReadOctet(ctx, "Get from buffer error when decode(get content)", ASN_E_GET_CONTENT);
        if (c < 0) ThrowCutContent();
        ++consumed;
        if (c == 0 && previous == 0) break;
        content.AppendByte(uint8_t(c));
        previous = c;
    }
    // The first zero of the pair was appended before the second one was seen, so one octet is
    // dropped.
    content.TruncateBuffer(1);  // the first zero of the pair
    return consumed;
}
