// ASN_TYPE: tags, lengths and the encode and decode procedures shared by every type.
#include "keystore/asn1/asn_type.h"

#include <cstring>

#include "keystore/asn1/asn_reader.h"

// Counts the identifier octets for a tag number. Numbers below 31 fit in the first octet, and
// larger ones add one octet per 7 bits: 31 gives 2 and 200 gives 3. Negative numbers count as 1.
int32_t TagLength(int32_t n) {
    if (n < 31) return 1;
    int32_t digits = 0;
    for (uint32_t v = uint32_t(n); v; v >>= 7) ++digits;
    return 1 + digits;
}

// Short form up to 127, otherwise one count octet plus the length's big-endian octets: 127 gives
// 1, 128 gives 2, 256 gives 3. It must agree with WriteLength, since EncodedLength sizes what
// Encode writes.
int32_t LengthOfLength(int32_t length) {
    if (length <= 127) return 1;
    int32_t octets = 0;
    for (uint32_t v = uint32_t(length); v; v >>= 8) ++octets;
    return 1 + octets;
}

namespace {

// Identifier octets of (classForm, number); returns how many.
int TagOctets(uint8_t classForm, int32_t number, uint8_t out[6]) {
    if (number < 31) {
        out[0] = uint8_t(classForm | number);
        return 1;
    }
    out[0] = uint8_t(classForm | 0x1F);
    uint8_t digits[5];
    int d = 0;
    // Collects base-128 digits least significant first, so 200 gives 0x48 then 0x01. At most five
    // digits are kept, so out never exceeds six octets.
    for (uint32_t v = uint32_t(number); v && d < 5; v >>= 7) digits[d++] = uint8_t(v & 0x7F);
    int n = 1;
    while (d) {
        --d;
        // Emits the digits most significant first, setting 0x80 on all but the last. Tag number
        // 200 becomes classForm|1F, 81, 48.
        out[n++] = uint8_t(digits[d] | (d ? 0x80 : 0));
    }
    return n;
}

void HexText(const uint8_t* octets, int n, char* out, size_t size) {
    static const char hex[] = "0123456789ABCDEF";
    size_t k = 0;
    // The test k + 2 < size keeps room for two digits and the terminator. With size 16 at most
    // seven octets print, and a short buffer cuts the text. Size 0 writes nothing.
    for (int i = 0; i < n && k + 2 < size; ++i) {
        out[k++] = hex[octets[i] >> 4];
        out[k++] = hex[octets[i] & 15];
    }
    if (size) out[k] = 0;
}

}  // namespace

void WriteTag(ASN_CONTEXT& ctx, uint8_t classForm, int32_t number) {
    uint8_t octets[6];
    ctx.Append(octets, TagOctets(classForm, number, octets));
}

void WriteLength(ASN_CONTEXT& ctx, int32_t length) {
    if (length <= 127) {
        // A negative length is written as the short form 0.
        uint8_t b = uint8_t(length < 0 ? 0 : length);
        ctx.Append(&b, 1);
        return;
    }
    uint8_t octets[5];
    int n = 0;
    // Long form is 0x80 plus the octet count, then the length big-endian, so 300 becomes 82 01 2C.
    for (uint32_t v = uint32_t(length); v; v >>= 8) ++n;
    octets[0] = uint8_t(0x80 | n);
    for (int i = 0; i < n; ++i) octets[1 + i] = uint8_t(uint32_t(length) >> (8 * (n - 1 - i)));
    ctx.Append(octets, 1 + n);
}

void TagText(uint8_t classForm, int32_t number, char* out, size_t size) {
    uint8_t octets[6];
    // A negative number (an untagged object) prints as tag number 0 in the given class.
    HexText(octets, TagOctets(classForm, number < 0 ? 0 : number, octets), out, size);
}

void TagText(const ASN_TAG& tag, char* out, size_t size) {
    HexText(tag.raw.BufferData(), tag.RawLength(), out, size);
}

ASN_TYPE::ASN_TYPE(int32_t tag, uint8_t options, int32_t universal, uint8_t universalClass, const char* dumpName) {
    ASN_TYPE::Init(tag, options, universal, universalClass);
    SetDumpName(dumpName);
}

void ASN_TYPE::Init(int32_t tag, uint8_t options, int32_t universal, uint8_t universalClass) {
    flags_ = options;
    // an explicit tag always wraps a constructed encoding; constructed types are constructed
    if ((tag >= 0 && !(options & ASN_OPT_IMPLICIT)) || universalClass == 0x20) flags_ |= ASN_OPT_CONSTRUCTED;
    universalClass_ = universalClass;
    cachedLength_ = -1;
    tagNumber_ = tag;
    universalNumber_ = universal;
}

void ASN_TYPE::SetDumpName(const char* name) {
    // every element of a long list names itself: a plain copy, cut to fit
    size_t n = name ? strnlen(name, sizeof dumpName_ - 1) : 0;
    std::memcpy(dumpName_, name ? name : "", n);
    dumpName_[n] = 0;
}

void ASN_TYPE::Reset() {
    // Only the cache and the two marks clear; SET and PRESENT stay, so the value encodes again
    // after Reset.
    cachedLength_ = -1;
    flags_ &= ~(ASN_ST_DEFERRED | ASN_ST_MISSING);
}

void ASN_TYPE::CopyValueFrom(const ASN_TYPE& other) {
    // Only ORs the three bits in; bits already set here are never cleared, and copying the value
    // is left to overrides.
    flags_ |= other.flags_ & (ASN_ST_SET | ASN_ST_ELEMENT | ASN_ST_LIST);
}

int32_t ASN_TYPE::EncodedLength(ASN_CONTEXT& ctx) {
    // A later change to the value is not seen until Reset or Decode clears cachedLength_.
    if (cachedLength_ != -1) return cachedLength_;
    ctx.PushPath(dumpName_);
    // ContentLength also sets ASN_ST_PRESENT when the object takes part, which the test below and
    // Encode depend on.
    int64_t content = ContentLength(ctx);
    if (content == 0 && !(flags_ & ASN_ST_PRESENT)) {
        cachedLength_ = 0;
        return Leave(ctx, 0);
    }
    int64_t total;
    if (tagNumber_ < 0) {
        total = content + LengthOfLength(int32_t(content)) + TagLength(universalNumber_);
    } else if (!IsImplicit()) {
        int64_t inner = content + LengthOfLength(int32_t(content)) + TagLength(universalNumber_);
        total = inner + LengthOfLength(int32_t(inner)) + TagLength(tagNumber_);
    } else {
        // Implicit tags replace the universal tag with the context tag.
        total = content + LengthOfLength(int32_t(content)) + TagLength(tagNumber_);
    }
    // Totals near 2^31 are refused so the int32_t cache and length fields cannot overflow.
    if (total > 0x7FFFFFF0) ctx.Throw(ASN_E_LENGTH_LIMIT, "Length field reach computer limit");
    cachedLength_ = int32_t(total);
    return Leave(ctx, cachedLength_);
}

void ASN_TYPE::Encode(ASN_CONTEXT& ctx) {
    ctx.PushPath(dumpName_);
    if (!(flags_ & ASN_ST_PRESENT)) {
        ctx.PopPath();
        return;
    }
    // ContentLength runs again here; both calls must yield the same count for the written length
    // to match EncodedLength.
    int32_t content = ContentLength(ctx);
    if (tagNumber_ >= 0) {
        WriteTag(ctx, ContextClassForm(), tagNumber_);
        if (!IsImplicit()) {
            // The explicit length covers the whole inner TLV, computed as in EncodedLength.
            WriteLength(ctx, content + LengthOfLength(content) + TagLength(universalNumber_));
            WriteTag(ctx, universalClass_, universalNumber_);
        }
    } else {
        WriteTag(ctx, universalClass_, universalNumber_);
    }
    WriteLength(ctx, content);
    EncodeContent(ctx);
    ctx.PopPath();
}

void ASN_TYPE::ThrowTagMissing(ASN_CONTEXT& ctx, uint8_t classForm, int32_t number) {
    char expected[16];
    TagText(classForm, number, expected, sizeof expected);
    ctx.Throw(ASN_E_TAG, "Decode error : Expected tag : %s, but no more data in input stream, Offset : %ld",
              expected, long(ctx.InputOffset()));
}

void ASN_TYPE::ThrowTagMismatch(ASN_CONTEXT& ctx, uint8_t classForm, int32_t number) {
    char expected[16], got[16];
    TagText(classForm, number, expected, sizeof expected);
    TagText(ctx.Tag(), got, sizeof got);
    ctx.Throw(ASN_E_TAG, "Decode error : Expected tag : %s, Got tag : %s, Offset : %ld", expected, got,
              long(ctx.InputOffset()));
}

void ASN_TYPE::ThrowUpperBlock(ASN_CONTEXT& ctx, int64_t upper, int64_t mine) {
    // Clamps mine so the printed value fits a 32-bit long.
    ctx.Throw(ASN_E_TOO_MUCH, "Decode error : Upper block Expect %ld bytes, but I have %ld bytes. Offset %ld",
              long(upper), long(mine > 0x7FFFFFFF ? 0x7FFFFFFF : mine), long(ctx.InputOffset()));
}

int32_t ASN_TYPE::ReadEndOfContents(ASN_CONTEXT& ctx) {
    ASN_TAG* tag = ReadTag(ctx, true);
    // Only a tag reported as number -1 over two raw octets is taken as end-of-contents and
    // consumed; otherwise the input is untouched and 0 is returned.
    if (tag && tag->number == -1 && tag->RawLength() == 2) {
        ctx.SkipInput(2);
        return 2;
    }
    return 0;
}

bool ASN_TYPE::ReadExplicitHeader(ASN_CONTEXT& ctx, int32_t& size, int32_t& headerOctets, int32_t& length,
                                  bool overrunIsUpperBlock) {
    uint8_t classForm = ContextClassForm();
    ASN_TAG* tag = ReadTag(ctx, true);
    if (!tag) {
        // An absent optional object returns false before anything is consumed; a mandatory one
        // throws.
        if (IsOptional()) return false;
        ThrowTagMissing(ctx, classForm, tagNumber_);
    }
    if (!MatchTag(*tag, classForm, tagNumber_)) {
        if (IsOptional()) return false;
        ThrowTagMismatch(ctx, classForm, tagNumber_);
    }
    int32_t tagOctets = tag->RawLength();
    ctx.SkipInput(tagOctets);
    length = ReadLength(ctx);
    // With size 10 and header A0 05, headerOctets is 2, length is 5, and size narrows to 5 below.
    headerOctets = tagOctets + ctx.LengthOctets().BufferLength();
    if (size >= 0) {
        // An indefinite length cannot be checked against a limit, so it is refused whenever size
        // is limited.
        if (length == -1)
            ctx.Throw(ASN_E_LOST, "Decode error : Length-unlimited block enclosed by \t\t\t\t\tlength-limited block");
        if (int64_t(headerOctets) + length > size) {
            // An optional object with no room left (size 0) counts as absent, and its header is
            // pushed back.
            if (IsOptional() && size == 0) {
                ctx.UnreadInput(headerOctets);
                return false;
            }
            if (overrunIsUpperBlock) ThrowUpperBlock(ctx, size, int64_t(headerOctets) + length);
            ThrowTagMismatch(ctx, classForm, tagNumber_);
        }
        size = length;
    } else if (size == -2) {
        size = length;
    }
    return true;
}

int32_t ASN_TYPE::Decode(ASN_CONTEXT& ctx, int32_t size) {
    ctx.PushPath(dumpName_);
    int32_t explicitOctets = 0;
    int32_t explicitLength = 0;
    uint8_t expectClass = universalClass_;
    int32_t expectNumber = universalNumber_;
    bool implicit = tagNumber_ >= 0 && IsImplicit();

    if (tagNumber_ >= 0 && !implicit) {
        if (!ReadExplicitHeader(ctx, size, explicitOctets, explicitLength, false)) return Leave(ctx, 0);
    }
    if (implicit) {
        expectClass = ContextClassForm();
        expectNumber = tagNumber_;
    }
    ASN_TAG* tag = ReadTag(ctx, true);
    if (!tag) {
        // Optional untagged or implicit objects return 0 with nothing consumed. An explicit one
        // whose header already matched has no such exit and throws.
        if (IsOptional() && tagNumber_ < 0) return Leave(ctx, 0);
        if (implicit && IsOptional()) return Leave(ctx, 0);
        ThrowTagMissing(ctx, expectClass, expectNumber);
    }
    if (!MatchTag(*tag, expectClass, expectNumber)) {
        if (IsOptional() && (tagNumber_ < 0 || implicit)) return Leave(ctx, 0);
        ThrowTagMismatch(ctx, expectClass, expectNumber);
    }
    int32_t tagOctets = tag->RawLength();
    ctx.SkipInput(tagOctets);
    int32_t length = ReadLength(ctx);
    int32_t lengthOctets = ctx.LengthOctets().BufferLength();
    if (size >= 0) {
        if (length == -1)
            ctx.Throw(ASN_E_LOST, "Decode error : Length-unlimited block enclosed by \t\t\t\tlength-limited block");
        // Computed in 64 bits so a large length cannot wrap before the compare.
        int64_t mine = int64_t(tagOctets) + lengthOctets + length;
        if (mine > size) {
            if (IsOptional() && size == 0) {
                // Unreads the explicit header as well, leaving the input as it was before Decode.
                ctx.UnreadInput(tagOctets + lengthOctets + explicitOctets);
                return Leave(ctx, 0);
            }
            ThrowUpperBlock(ctx, size, mine);
        }
    }
    int64_t consumed = DecodeContent(ctx, length);
    // For indefinite constructed content, the closing end-of-contents pair is consumed here.
    if (length == -1 && universalClass_ == 0x20) consumed += ReadEndOfContents(ctx);
    flags_ |= ASN_ST_PRESENT;
    int64_t inner = int64_t(tagOctets) + lengthOctets + consumed;
    if (explicitOctets) {
        // The inner TLV must fill a definite explicit length exactly. A0 05 02 03 01 00 01 gives
        // inner 1+1+3 = 5, equal to the header's 5, and a result of 7.
        if (explicitLength >= 0 && inner != explicitLength)
            ctx.Throw(ASN_E_TOO_FEW, "Decode error : Explicit tag block eat too few code, Upper %ld, Me : %ld, Offset %ld",
                      long(explicitLength), long(inner), long(ctx.InputOffset()));
        if (explicitLength < 0) inner += ReadEndOfContents(ctx);
    }
    int64_t result = explicitOctets + inner;
    cachedLength_ = -1;  // a re-encoding may differ in size (non-minimal input)
    return Leave(ctx, int32_t(result));
}

int ASN_TYPE::DecodeTag(ASN_CONTEXT& ctx) {
    ASN_TAG* tag = ReadTag(ctx, true);
    if (!tag) {
        // Running out of tags ends a SEQUENCE OF without an error.
        if (flags_ & ASN_ST_ELEMENT) return 0;
        // Optional and default objects are simply absent at the end of input; any other failure is
        // rethrown with this object's name on the path.
        if ((IsOptional() || HasDefault()) && ctx.Exception().Code() == ASN_E_END_OF_DATA) return 0;
        ctx.PushPath(dumpName_);
        ctx.ThrowCurrent();
    }
    if (tagNumber_ >= 0) return MatchTag(*tag, ContextClassForm(), tagNumber_);
    return MatchTag(*tag, universalClass_, universalNumber_);
}

void ASN_TYPE::DumpHead(ASN_CONTEXT& ctx, FILE* out) const {
    // Indents two spaces per level past the second, capped at 600; a depth of 2 or less gives
    // none.
    for (int i = 0; i < 2 * (ctx.Depth() - 2) && i < 600; ++i) std::fputc(' ', out);
    std::fprintf(out, "%s : ", dumpName_);
}

FILE* ASN_TYPE::DumpOpen(ASN_CONTEXT& ctx, const char* file, bool resetContext) {
    bool fresh = ctx.Depth() == 0;
    // Only the outermost dump (depth 0) truncates the file; nested dumps append to it.
    FILE* out = std::fopen(file, fresh ? "w" : "a");
    // Returns before pushing the path, so a failed open leaves the context's path alone.
    if (!out) return nullptr;
    if (fresh && resetContext) ctx.ResetPaths();
    ctx.PushPath(dumpName_);
    DumpHead(ctx, out);
    return out;
}

void ASN_TYPE::DumpUnset(FILE* out) const {
    std::fputs("Value not Set", out);
    std::fputs(IsOptional() ? " (Optional)\n" : "\n", out);
}
