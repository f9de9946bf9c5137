// Decode and encode steps in fresh contexts.
#include "keystore/asn1/der_steps.h"

#include <new>

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/asn_context.h"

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
            int32_t n = object.EncodedLength(ctx);
            ctx.Reserve(n);
            object.Encode(ctx);
            const ASN_BUFFER& b = ctx.Buffer();
            out.assign(b.BufferData(), b.BufferData() + b.BufferLength());
        },
        failure);
}
