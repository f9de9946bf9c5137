// BMPString octet order and its conversion to Big5.
#include "keystore/asn1/asn_string.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/asn_reader.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/ucs_big5.h"

void ASN_BMPSTR::EncodeContent(ASN_CONTEXT& ctx) {
    const uint8_t* p = ValueData();
    for (int32_t i = 0; i + 1 < ValueLength(); i += 2) {
        // Each stored low-first pair is written high octet first; an odd trailing octet is not
        // written. For example, the value 41 00 encodes as 00 41.
        uint8_t unit[2] = {p[i + 1], p[i]};
        ctx.Append(unit, 2);
    }
}

int32_t ASN_BMPSTR::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    int32_t consumed = ReadContent(ctx, length);
    ASN_BUFFER& content = ctx.Content();
    // An odd content length is refused before anything is stored.
    if (content.BufferLength() % 2 != 0) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    std::vector<uint8_t> swapped(content.BufferData(), content.BufferData() + content.BufferLength());
    // Swapping back to low octet first gives the stored order that EncodeContent and ReadAsBig5
    // expect.
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    StoreDecoded(ctx, swapped.data(), int32_t(swapped.size()));
    return consumed;
}

int ASN_BMPSTR::ReadAsBig5(char* out, int32_t outSize, int32_t* outLength) const {
    if (!(flags_ & ASN_ST_SET)) return -1;
    std::vector<char> text(size_t(ValueLength()) + 1);
    int result = UcsToBig5(ValueData(), text.data(), "l2", ValueLength());
    int32_t length = int32_t(std::strlen(text.data()));
    if (outLength) *outLength = length;
    // The needed length is reported before the size check, so a caller whose buffer is too small
    // learns how much to allocate.
    if (!out || length >= outSize) return -2;
    std::memcpy(out, text.data(), size_t(length) + 1);
    return result;
}
