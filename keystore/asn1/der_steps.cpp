// Decode and encode steps in fresh contexts.
#include "keystore/asn1/der_steps.h"

#include <new>

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/asn_context.h"

namespace {

// Bounds the recursion; deeper nesting is reported as not written back.
constexpr int kDeepestElement = 64;

// The element at data[*at] within end; true when it meets IsWrittenBackAsReceived's rules, with
// *at past it.
bool IsWrittenBack(const uint8_t* data, int32_t end, int32_t* at, int depth) {
    // Each element needs at least its tag octet and first length octet.
    if (depth > kDeepestElement || end - *at < 2) return false;
    const uint8_t tag = data[(*at)++];
    const uint8_t first = data[(*at)++];
    // High tag numbers, and the end-of-contents octets the decoder passes over, are not written.
    if ((tag & 0x1F) == 0x1F || tag == 0) return false;
    int64_t length = first;
    if (first & 0x80) {
        const int octets = first & 0x7F;
        // Long lengths must use one to four octets with no leading zero, and must exceed 127. Both
        // 81 7F and 82 00 90 fail because a shorter form exists.
        if (octets == 0 || octets > 4 || end - *at < octets || data[*at] == 0) return false;
        length = 0;
        for (int i = 0; i < octets; ++i) length = length << 8 | data[(*at)++];
        if (length < 0x80) return false;
    }
    // The content must fit inside the enclosing element, so contentEnd never passes end.
    if (length > end - *at) return false;
    const int32_t contentEnd = *at + int32_t(length);
    const bool universal = (tag & 0xC0) == 0;
    const uint8_t number = tag & 0x1F;
    const bool sequenceOrSet = number == 0x10 || number == 0x11;
    if (tag & 0x20) {
        if ((universal && !sequenceOrSet) || length == 0) return false;
        // Each child is bounded by contentEnd, and the children must fill the content exactly.
        while (*at < contentEnd)
            if (!IsWrittenBack(data, contentEnd, at, depth + 1)) return false;
        return true;
    }
    if (!universal || sequenceOrSet) return false;
    const uint8_t* content = data + *at;
    *at = contentEnd;
    switch (number) {
    case 0x01:  // BOOLEAN
        return length == 1 && content[0] == 0xFF;
    case 0x05:  // NULL
        return length == 0;
    case 0x06:  // OBJECT IDENTIFIER
        for (int32_t i = 0; i < length; ++i)
            if (content[i] == 0x80 && (i == 0 || !(content[i - 1] & 0x80))) return false;
        return true;
    default:
        return true;
    }
}

}  // namespace

bool IsWrittenBackAsReceived(const uint8_t* data, int32_t n) {
    int32_t at = 0;
    // The single element must take all n octets, so trailing octets make the result false.
    return data && n > 0 && IsWrittenBack(data, n, &at, 0) && at == n;
}

bool DecodeDer(ASN_TYPE& object, const uint8_t* data, int32_t n, EXCEPTION_HANDLE& failure) {
    static const uint8_t none = 0;  // an empty input still has storage
    ASN_CONTEXT ctx;
    ctx.Rewind();
    ctx.AttachInput(data && n > 0 ? data : &none, n > 0 ? n : 0);
    return RunCodec([&] { object.Decode(ctx, n > 0 ? n : 0); }, failure);
}

bool EncodeDer(ASN_TYPE& object, std::vector<uint8_t>& out, EXCEPTION_HANDLE& failure) {
    ASN_CONTEXT ctx;
    ctx.Rewind();
    return RunCodec(
        [&] {
            // EncodedLength must come first: it caches lengths, sets the PRESENT bits Encode
            // relies on, and gives the size to reserve.
            int32_t n = object.EncodedLength(ctx);
            ctx.Reserve(n);
            object.Encode(ctx);
            const ASN_BUFFER& b = ctx.Buffer();
            // out is assigned only after a complete encode, so a failure leaves it untouched.
            out.assign(b.BufferData(), b.BufferData() + b.BufferLength());
        },
        failure);
}
