// Test helpers for the key store's codec: encode an object tree, decode bytes into one, and
// catch the codec's failures as values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_type.h"
#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"

using Bytes = std::vector<uint8_t>;

// Bytes from a hexadecimal text; spaces are ignored ("30 03 02 01 05").
inline Bytes Hex(const std::string& text) {
    Bytes out;
    int high = -1;
    for (char c : text) {
        int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(uint8_t(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline std::string ToHex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) s += ' ';
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

// The outcome of one codec operation: ok, or the failure's code, message and path.
struct CodecResult {
    bool ok = false;
    int32_t consumed = 0;
    EXCEPTION_HANDLE failure;
    int code() const { return ok ? 0 : failure.Code(); }
    std::string path() const { return failure.Object(); }
};

// Decodes bytes into object with the input length as size, through a fresh context.
inline CodecResult DecodeInto(ASN_TYPE& object, const Bytes& bytes, int32_t size = -100) {
    CodecResult r;
    ASN_CONTEXT ctx;
    ctx.Rewind();
    static const uint8_t none = 0;  // an empty input still has storage
    ctx.AttachInput(bytes.empty() ? &none : bytes.data(), int32_t(bytes.size()));
    r.ok = RunCodec([&] { r.consumed = object.Decode(ctx, size == -100 ? int32_t(bytes.size()) : size); }, r.failure);
    return r;
}

// Encodes object (EncodedLength, Reserve, Encode) into out.
inline CodecResult EncodeFrom(ASN_TYPE& object, Bytes& out) {
    CodecResult r;
    r.ok = EncodeDer(object, out, r.failure);
    r.consumed = r.ok ? int32_t(out.size()) : 0;
    return r;
}

inline Bytes Encoded(ASN_TYPE& object) {
    Bytes out;
    CodecResult r = EncodeFrom(object, out);
    if (!r.ok) return Bytes{0xEE, uint8_t(-r.code())};
    return out;
}
