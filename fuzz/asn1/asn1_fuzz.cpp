// Decodes arbitrary bytes through every codec type; whatever decodes must re-encode, and the
// re-encoding must decode and encode again to the same octets.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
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

namespace {

// A sequence mixing an optional [0] integer, a defaulted boolean and an implicit optional [1] BMP
// string, so decoding must skip absent components and fall back to the default.
struct Record : ASN_SEQUENCE {
    ASN_INT version{0, ASN_OPT_OPTIONAL};
    ASN_OID id{-1, 0};
    ASN_BOOL critical{-1, ASN_OPT_DEFAULT, 0};
    ASN_OSTR value{-1, 0};
    ASN_BMPSTR name{1, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
    Record(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
        AddComponent(&version);
        AddComponent(&id);
        AddComponent(&critical);
        AddComponent(&value);
        AddComponent(&name);
    }
};

// The choice's fourth alternative is a whole Record under tag 3, so decoding a Name can recurse
// into a sequence.
struct Name : ASN_CHOICE {
    ASN_PRSTR printable{-1, 0};
    ASN_I5STR ia5{-1, 0};
    ASN_UTIME when{2, ASN_OPT_IMPLICIT};
    Record record{3, 0};
    Name(int32_t tag, uint8_t options) : ASN_CHOICE(tag, options) {
        AddAlternative(&printable);
        AddAlternative(&ia5);
        AddAlternative(&when);
        AddAlternative(&record);
    }
};

// A sequence-of whose elements are choices, putting lists of nested alternatives through the
// codec.
struct Names : ASN_SEQOF_T<Name> {
    Names(int32_t tag, uint8_t options) : ASN_SEQOF_T<Name>(tag, options) {}
};

// Optional components sit between required ones here, so the decoder has to tell an absent [0],
// [1] or time from the following bit string.
struct Wrapper : ASN_SEQUENCE {
    ASN_ANY body{-1, 0};
    Names names{0, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
    ASN_ANY tail{1, ASN_OPT_OPTIONAL};
    ASN_GTIME stamp{-1, ASN_OPT_OPTIONAL};
    ASN_BSTR bits{-1, 0};
    Wrapper(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
        AddComponent(&body);
        AddComponent(&names);
        AddComponent(&tail);
        AddComponent(&stamp);
        AddComponent(&bits);
    }
};

// Each call uses a fresh context with the input attached at its full length; consumed is set only
// when the lambda finishes, and RunCodec's result decides success.
bool Decode(ASN_TYPE& object, const uint8_t* data, size_t size, int32_t& consumed) {
    ASN_CONTEXT ctx;
    ctx.Rewind();
    ctx.AttachInput(data, int32_t(size));
    EXCEPTION_HANDLE failure;
    return RunCodec([&] { consumed = object.Decode(ctx, int32_t(size)); }, failure);
}

bool Encode(ASN_TYPE& object, std::vector<uint8_t>& out) {
    ASN_CONTEXT ctx;
    ctx.Rewind();
    EXCEPTION_HANDLE failure;
    return RunCodec(
        [&] {
            // The predicted length sizes the buffer before encoding, and a written length that
            // differs from it aborts, so EncodedLength and Encode must agree.
            int32_t n = object.EncodedLength(ctx);
            ctx.Reserve(n);
            object.Encode(ctx);
            if (ctx.Buffer().BufferLength() != n) std::abort();
            out.assign(ctx.Buffer().BufferData(), ctx.Buffer().BufferData() + n);
        },
        failure);
}

// Reads the values that accessors hand on, so a bad value would be touched.
void ReadValues(ASN_TYPE& object) {
    // The buffer sizes passed give each accessor a fixed bound to write within.
    if (auto* t = dynamic_cast<ASN_TIME*>(&object)) {
        char text[15];
        (void)t->TimeText(text, sizeof text);
    } else if (auto* b = dynamic_cast<ASN_BMPSTR*>(&object)) {
        char text[65];
        int32_t length;
        (void)b->ReadAsBig5(text, sizeof text, &length);
    } else if (auto* i = dynamic_cast<ASN_INT*>(&object)) {
        // The volatile store keeps these reads from being dropped.
        volatile int64_t v = int64_t(i->GetInt32()) + i->GetInt16() + i->MagnitudeLength();
        (void)v;
    } else if (auto* s = dynamic_cast<ASN_BSTR*>(&object)) {
        volatile int v = s->FirstTwoOctets();
        (void)v;
    }
}

// The first encoding need not equal the input, but encoding must be stable: what it writes must
// decode again and re-encode to the identical octets.
void RoundTrip(const std::function<ASN_TYPE*()>& make, const uint8_t* data, size_t size) {
    std::unique_ptr<ASN_TYPE> first(make());
    int32_t consumed = 0;
    if (!Decode(*first, data, size, consumed)) return;
    // A decoder may report having consumed no more than it was given.
    if (consumed < 0 || size_t(consumed) > size) std::abort();
    ReadValues(*first);
    std::vector<uint8_t> encoded;
    if (!Encode(*first, encoded)) return;  // e.g. an optional structure left out entirely
    if (encoded.empty()) return;
    std::unique_ptr<ASN_TYPE> second(make());
    // consumed is reused here and its value is not checked.
    if (!Decode(*second, encoded.data(), encoded.size(), consumed)) std::abort();
    std::vector<uint8_t> again;
    if (!Encode(*second, again) || again != encoded) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once; each input is decoded by every maker in turn, from primitives up to the nested
    // Wrapper.
    static const std::vector<std::function<ASN_TYPE*()>> makers = {
        [] { return new ASN_BOOL(-1, 0); },
        [] { return new ASN_INT(-1, 0); },
        [] { return new ASN_INT(2, ASN_OPT_IMPLICIT); },
        [] { return new ASN_NULL(-1, 0); },
        [] { return new ASN_OID(-1, 0); },
        [] { return new ASN_BSTR(-1, 0); },
        [] { return new ASN_OSTR(0, 0); },
        [] { return new ASN_PRSTR(-1, 0); },
        [] { return new ASN_I5STR(-1, 0); },
        [] { return new ASN_VISTR(-1, 0); },
        [] { return new ASN_BMPSTR(-1, 0); },
        [] { return new ASN_UTIME(-1, 0); },
        [] { return new ASN_GTIME(-1, 0); },
        [] { return new ASN_ANY(-1, 0); },
        [] { return new ASN_ANY(1, ASN_OPT_IMPLICIT); },
        [] { return new Record(-1, 0); },
        [] { return new Name(-1, 0); },
        [] { return new Names(-1, 0); },
        [] { return new Wrapper(-1, 0); },
    };
    for (const auto& make : makers) RoundTrip(make, data, size);
    return 0;
}
