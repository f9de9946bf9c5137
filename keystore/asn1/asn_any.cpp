// ASN_ANY: pre-encoded values, re-tagged on the way out and kept whole on the way in.
#include "keystore/asn1/asn_any.h"

#include <cstdio>

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/asn_reader.h"
#include "keystore/asn1/exception_handle.h"

ASN_ANY::ASN_ANY(int32_t tag, uint8_t options)
    : ASN_PRIMITIVE(tag, uint8_t(options | ASN_OPT_CONSTRUCTED), -1, "pre") {}

// Counts the identifier octets at the front of the stored value. For example, 0x30 has low five
// bits other than 0x1F, which gives 1. The sequence 0x1F 0x81 0x05 is in high-tag form, and the
// loop stops at 0x05, the first octet below 0x80, returning 3. A leading 00 must be followed by
// 00, which gives 2. At most five identifier octets are accepted.
int32_t ASN_ANY::ValueTagOctets(ASN_CONTEXT& ctx) const {
    const uint8_t* p = ValueData();
    int32_t n = ValueLength();
    if (n == 0) ctx.Throw(ASN_E_PREENCODED, "Encode Error : Preencode Data error");
    int32_t i = 0;
    if (p[0] == 0) {
        if (n < 2 || p[1] != 0) ctx.Throw(ASN_E_PREENCODED, "Encode Error : tag in Preencode data 00 not follows by 00");
        return 2;
    }
    if ((p[0] & 0x1F) != 0x1F) return 1;
    for (i = 1;; ++i) {
        if (i > 4) ctx.Throw(ASN_E_TAG_LIMIT, "Tag length reach computer limit");
        if (i >= n) ctx.Throw(ASN_E_PREENCODED, "Encode Error : Preencode Data error");
        if (p[i] < 0x80) return i + 1;
    }
}

int32_t ASN_ANY::EncodedLength(ASN_CONTEXT& ctx) {
    // The length is computed once and then reused until Decode clears the cache by setting it to
    // -1.
    if (cachedLength_ != -1) return cachedLength_;
    ctx.PushPath(dumpName_);
    int64_t content = ContentLength(ctx);
    // A zero-length value that is not marked present counts as absent and encodes to nothing.
    if (content == 0 && !(flags_ & ASN_ST_PRESENT)) {
        cachedLength_ = 0;
        return Leave(ctx, 0);
    }
    int64_t total = content;
    // An explicit tag wraps the whole stored TLV in a new tag and length. An IMPLICIT tag instead
    // replaces the value's own identifier octets with the context tag, so the difference is added.
    // Untagged values keep their stored size.
    if (tagNumber_ >= 0 && !IsImplicit()) {
        total += LengthOfLength(int32_t(content)) + TagLength(tagNumber_);
    } else if (tagNumber_ >= 0) {
        total += TagLength(tagNumber_) - ValueTagOctets(ctx);
    }
    cachedLength_ = int32_t(total);
    return Leave(ctx, cachedLength_);
}

void ASN_ANY::EncodeContent(ASN_CONTEXT& ctx) { ctx.Append(ValueData(), ValueLength()); }

void ASN_ANY::Encode(ASN_CONTEXT& ctx) {
    ctx.PushPath(dumpName_);
    if (!(flags_ & ASN_ST_PRESENT)) {
        ctx.PopPath();
        return;
    }
    if (tagNumber_ < 0) {
        EncodeContent(ctx);
    } else if (!IsImplicit()) {
        // The length written is that of the complete stored TLV, which becomes the explicit
        // block's content.
        WriteTag(ctx, ContextClassForm(), tagNumber_);
        WriteLength(ctx, ValueLength());
        EncodeContent(ctx);
    } else {
        // Only the value's length and content octets follow the new tag, because its own
        // identifier octets are dropped.
        int32_t own = ValueTagOctets(ctx);
        WriteTag(ctx, ContextClassForm(), tagNumber_);
        ctx.Append(ValueData() + own, ValueLength() - own);
    }
    ctx.PopPath();
}

int ASN_ANY::DecodeTag(ASN_CONTEXT& ctx) {
    if (tagNumber_ < 0) return 1;
    return ASN_TYPE::DecodeTag(ctx);
}

int32_t ASN_ANY::Decode(ASN_CONTEXT& ctx, int32_t size) {
    ctx.PushPath(dumpName_);
    ASN_TAG* tag = ReadTag(ctx, true);
    // When untagged, the class/form byte used for error reports is 0x20 (constructed) with tag 0.
    uint8_t classForm = tagNumber_ >= 0 ? ContextClassForm() : 0x20;
    if (!tag) {
        if (IsOptional()) return Leave(ctx, 0);
        ThrowTagMissing(ctx, classForm, tagNumber_ >= 0 ? tagNumber_ : 0);
    }
    bool explicitTag = tagNumber_ >= 0 && !IsImplicit();
    if (explicitTag && !MatchTag(*tag, classForm, tagNumber_)) {
        if (IsOptional()) return Leave(ctx, 0);
        ThrowTagMismatch(ctx, classForm, tagNumber_);
    }
    // The start offset is taken before the tag is skipped, so every case below can slice the
    // stored octets from it.
    int32_t start = ctx.InputOffset();
    int32_t tagOctets = tag->RawLength();
    bool constructed = tag->constructed != 0;
    ctx.SkipInput(tagOctets);
    int32_t length = ReadLength(ctx);
    int32_t lengthOctets = ctx.LengthOctets().BufferLength();
    // Three cases are rejected: an indefinite length (-1), a TLV that would overrun the enclosing
    // size, and a length beyond the remaining input.
    if (length == -1 || (size >= 0 && int64_t(tagOctets) + lengthOctets + length > size) || length > ctx.InputLeft())
        ctx.Throw(ASN_E_LENGTH_FIELD, "Decode error : Length field incorrect");
    int32_t total = tagOctets + lengthOctets + length;
    if (tagNumber_ < 0) {
        SetValueBytes(ctx.InputAt(start), total);
    } else if (explicitTag) {
        SetValueBytes(ctx.InputAt(start + tagOctets + lengthOctets), length);
    } else {
        // The read tag is replaced by one octet made of the input's constructed bit and
        // implicitUniversal_, followed by the original length and content octets.
        uint8_t newTag = uint8_t((constructed ? 0x20 : 0x00) | implicitUniversal_);
        value_.SetBytes(&newTag, 1);
        AppendValueBytes(ctx.InputAt(start + tagOctets), lengthOctets + length);
    }
    ctx.SkipInput(length);
    flags_ |= ASN_ST_PRESENT;
    cachedLength_ = -1;  // a re-encoding may differ in size (re-tagging, non-minimal input)
    return Leave(ctx, total);
}

void ASN_ANY::CopyValueFrom(const ASN_TYPE& other) {
    ASN_PRIMITIVE::CopyValueFrom(other);
    // The static_cast requires other to be an ASN_ANY.
    implicitUniversal_ = static_cast<const ASN_ANY&>(other).implicitUniversal_;
}

// Only the length of the stored value is printed, never its octets.
void ASN_ANY::DumpValue(FILE* out) { std::fprintf(out, "Len -> %ld\n", long(ValueLength())); }
