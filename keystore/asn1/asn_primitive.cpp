// ASN_PRIMITIVE with BOOLEAN, INTEGER, NULL, BIT STRING and OCTET STRING.
#include "keystore/asn1/asn_primitive.h"

#include <cstdio>

#include "keystore/asn1/asn_reader.h"
#include "keystore/asn1/exception_handle.h"

namespace {
// Gives ValueData a readable zero octet when the value has no storage.
const uint8_t kEmpty[1] = {0};
}

// ---- ASN_PRIMITIVE

ASN_PRIMITIVE::ASN_PRIMITIVE(int32_t tag, uint8_t options, int32_t universal, const char* dumpName, int32_t minimum,
                             int32_t maximum)
    : ASN_TYPE(tag, options, universal, 0x00, dumpName), minimum_(minimum), maximum_(maximum) {}

const uint8_t* ASN_PRIMITIVE::ValueData() const {
    return value_.BufferData() ? value_.BufferData() : kEmpty;
}

void ASN_PRIMITIVE::SetValueText(const char* text) {
    value_.SetText(text);
    // Setting a value clears the received mark, so integers encode minimally again instead of
    // repeating decoded octets.
    flags_ = (flags_ | ASN_ST_SET) & ~ASN_ST_RECEIVED;
}

void ASN_PRIMITIVE::SetValueBytes(const void* data, int32_t n) {
    value_.SetBytes(data, n);
    flags_ = (flags_ | ASN_ST_SET) & ~ASN_ST_RECEIVED;
}

void ASN_PRIMITIVE::AppendValueBytes(const void* data, int32_t n) {
    value_.Append(data, n);
    flags_ = (flags_ | ASN_ST_SET) & ~ASN_ST_RECEIVED;
}

// An unset optional or defaulted value is left out. An unset deferred value records the first
// missing path, marks itself missing and is left out so the pass can go on. Any other unset value
// throws at once.
bool ASN_PRIMITIVE::TakesPart(ASN_CONTEXT& ctx) {
    if (!(flags_ & ASN_ST_SET)) {
        if (IsOptional() || HasDefault()) return false;
        if (flags_ & ASN_ST_DEFERRED) {
            ctx.SaveMissingPath();
            flags_ |= ASN_ST_MISSING;
            return false;
        }
        ctx.Throw(ASN_E_NOT_SET, "Value not been set yet");
    }
    // A value marked missing in an earlier pass fails at the saved path, even when it has been set
    // since.
    if (flags_ & ASN_ST_MISSING) ctx.ThrowAtSavedPath(ASN_E_NOT_SET, "Value not been set yet");
    if (!CheckValue()) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    return true;
}

// Clears the present mark, so the value is not encoded, and contributes no content octets.
int32_t ASN_PRIMITIVE::LeftOut() {
    flags_ &= ~ASN_ST_PRESENT;
    return 0;
}

int32_t ASN_PRIMITIVE::ContentLength(ASN_CONTEXT& ctx) {
    if (!TakesPart(ctx)) return 0;
    flags_ |= ASN_ST_PRESENT;
    return ValueLength();
}

void ASN_PRIMITIVE::EncodeContent(ASN_CONTEXT& ctx) { ctx.Append(ValueData(), ValueLength()); }

// Minimum -1 means no constraint. Maximum -1 means exactly the minimum, so (8, -1) needs 8 octets,
// and otherwise the length must lie within both bounds.
int ASN_PRIMITIVE::LengthInRange() const {
    if (minimum_ == -1) return 1;
    if (maximum_ == -1) return ValueLength() == minimum_;
    return minimum_ <= ValueLength() && ValueLength() <= maximum_;
}

// The decoded octets are stored and marked set before CheckValue, so a range failure leaves the
// out-of-range value in place.
void ASN_PRIMITIVE::StoreDecoded(ASN_CONTEXT& ctx, const uint8_t* data, int32_t n) {
    value_.SetBytes(data, n);
    flags_ |= ASN_ST_SET;
    if (!CheckValue()) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
}

int32_t ASN_PRIMITIVE::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    int32_t consumed = ReadContent(ctx, length);
    StoreDecoded(ctx, ctx.Content().BufferData(), ctx.Content().BufferLength());
    return consumed;
}

void ASN_PRIMITIVE::CopyValueFrom(const ASN_TYPE& other) {
    // The base copy comes first, then the size constraint and the value octets are copied.
    ASN_TYPE::CopyValueFrom(other);
    const ASN_PRIMITIVE& from = static_cast<const ASN_PRIMITIVE&>(other);
    minimum_ = from.minimum_;
    maximum_ = from.maximum_;
    value_.CopyBuffer(from.value_);
}

void ASN_PRIMITIVE::DumpValue(FILE* out) { std::fprintf(out, "%s\n", ValueText()); }

int ASN_PRIMITIVE::Dump(ASN_CONTEXT& ctx, const char* file) {
    // A null stream means nothing is dumped and 0 is returned. Otherwise a path level is popped
    // before the file is closed.
    FILE* out = DumpOpen(ctx, file, DumpResetsContext());
    if (!out) return 0;
    if (flags_ & ASN_ST_SET) {
        DumpValue(out);
    } else {
        DumpUnset(out);
    }
    ctx.PopPath();
    std::fclose(out);
    return 1;
}

// ---- ASN_BOOL

ASN_BOOL::ASN_BOOL(int32_t tag, uint8_t options, int defaultValue)
    : ASN_PRIMITIVE(tag, options, ASN_TAG_BOOLEAN, "bool"), default_(defaultValue) {}

void ASN_BOOL::SetBool(int flag) {
    // TRUE is stored as 0xFF and FALSE as 0x00.
    uint8_t octet = flag ? 0xFF : 0x00;
    SetValueBytes(&octet, 1);
}

void ASN_BOOL::SetDefault() { SetBool(default_); }

int32_t ASN_BOOL::ContentLength(ASN_CONTEXT& ctx) {
    // A set value equal in truth to its default is left out. With default 1, a stored 0xFF is not
    // encoded.
    if (HasDefault() && (flags_ & ASN_ST_SET) && (GetBool() != 0) == (default_ != 0)) return LeftOut();
    if (!TakesPart(ctx)) return 0;
    flags_ |= ASN_ST_PRESENT;
    return ValueLength();
}

int32_t ASN_BOOL::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    // A BOOLEAN's content must be exactly one octet.
    if (length != 1) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    return ASN_PRIMITIVE::DecodeContent(ctx, length);
}

void ASN_BOOL::CopyValueFrom(const ASN_TYPE& other) {
    ASN_PRIMITIVE::CopyValueFrom(other);
    default_ = static_cast<const ASN_BOOL&>(other).default_;
}

void ASN_BOOL::DumpValue(FILE* out) { std::fputs(GetBool() ? "True\n" : "False\n", out); }

// ---- ASN_INT_BASE

namespace {
// Minimal big-endian octets of value into out[4]; returns how many.
int MinimalOctets(uint32_t value, uint8_t out[4]) {
    int n = 0;
    // Counts the octets up to the highest nonzero one. 0x1234 gives 12 34, and 0 gives one 00
    // octet. No sign octet is added here.
    for (uint32_t v = value; v; v >>= 8) ++n;
    if (n == 0) n = 1;
    for (int i = 0; i < n; ++i) out[i] = uint8_t(value >> (8 * (n - 1 - i)));
    return n;
}
}  // namespace

ASN_INT_BASE::ASN_INT_BASE(int32_t tag, uint8_t options, uint32_t defaultValue, int32_t minimum, int32_t maximum)
    : ASN_PRIMITIVE(tag, options, ASN_TAG_INTEGER, "int", minimum, maximum) {
    // Default octets are built only for an integer declared with a default.
    if (options & ASN_OPT_DEFAULT) {
        uint8_t octets[4];
        default_.SetBytes(octets, MinimalOctets(defaultValue, octets));
    }
}

void ASN_INT_BASE::SetInt(uint32_t value) {
    uint8_t octets[4];
    SetValueBytes(octets, MinimalOctets(value, octets));
}

void ASN_INT_BASE::SetDefault() { SetValueBytes(default_.BufferData(), default_.BufferLength()); }

int32_t ASN_INT_BASE::MinimalStart() const {
    // Skips leading zero octets but keeps the last one. 00 00 80 starts at 2, and 00 starts at 0.
    int32_t i = 0;
    while (i + 1 < ValueLength() && ValueData()[i] == 0) ++i;
    return i;
}

int32_t ASN_INT_BASE::ContentLength(ASN_CONTEXT& ctx) {
    // A set value equal octet for octet to the default is left out.
    if (HasDefault() && (flags_ & ASN_ST_SET) && value_.BuffersEqual(default_)) return LeftOut();
    if (!TakesPart(ctx)) return 0;
    flags_ |= ASN_ST_PRESENT;
    // A decoded, unchanged integer is re-encoded with its received octets and length.
    if (AsReceived()) return ValueLength();
    int32_t start = MinimalStart();
    int32_t n = ValueLength() - start;
    // A leading octet with the top bit set needs a 00 sign octet. Stored 80 encodes as 00 80,
    // length 2.
    return n + ((n > 0 && (ValueData()[start] & 0x80)) ? 1 : 0);
}

void ASN_INT_BASE::EncodeContent(ASN_CONTEXT& ctx) {
    if (AsReceived()) {
        ctx.Append(ValueData(), ValueLength());
        return;
    }
    int32_t start = MinimalStart();
    // The same sign rule as ContentLength, so the written length matches the length computed
    // there.
    if (start < ValueLength() && (ValueData()[start] & 0x80)) {
        uint8_t sign = 0;
        ctx.Append(&sign, 1);
    }
    ctx.Append(ValueData() + start, ValueLength() - start);
}

int32_t ASN_INT_BASE::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    // An INTEGER with no content octets is refused.
    if (length == 0) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    int32_t consumed = ASN_PRIMITIVE::DecodeContent(ctx, length);
    // Marked after decoding so re-encoding repeats the received octets.
    flags_ |= ASN_ST_RECEIVED;
    return consumed;
}

// Reads the value as a two's-complement number from at most limit octets.
int32_t ASN_INT_BASE::Significant(int limit) const {
    const uint8_t* p = ValueData();
    int32_t n = ValueLength();
    if (n == 0) return 0;
    if (IsNegative()) {
        // Sign octets FF are not significant while the next octet carries the sign.
        int32_t i = 0;
        while (i + 1 < n && p[i] == 0xFF && (p[i + 1] & 0x80)) ++i;
        int counted = 0;
        uint32_t value = 0;
        for (; i < n && counted < limit; ++i, ++counted) value = value * 256 + p[i];
        if (counted < 4) value |= ~uint32_t(0) << (8 * counted);
        return int32_t(value);
    }
    // Leading zero octets are skipped, so 00 FF reads as 255.
    int32_t i = (p[0] == 0) ? 1 : 0;
    while (i < n && p[i] == 0) ++i;
    uint32_t value = 0;
    for (int counted = 0; i < n && counted < limit; ++i, ++counted) value = value * 256 + p[i];
    return int32_t(value);
}

int32_t ASN_INT_BASE::GetInt32() const { return Significant(4); }

int32_t ASN_INT_BASE::GetInt16() const { return Significant(2); }

int32_t ASN_INT_BASE::MagnitudeLength() const {
    // Drops a single 00 sign octet. 00 80 has magnitude 80, of length 1.
    return (ValueLength() >= 2 && ValueData()[0] == 0) ? ValueLength() - 1 : ValueLength();
}

const uint8_t* ASN_INT_BASE::MagnitudeData() const {
    return (ValueLength() >= 2 && ValueData()[0] == 0) ? ValueData() + 1 : ValueData();
}

int ASN_INT_BASE::CheckValue() {
    // The range is checked on the 32-bit reading of the value, with the same -1 conventions as
    // LengthInRange.
    if (minimum_ == -1) return 1;
    if (maximum_ == -1) return GetInt32() == minimum_;
    return minimum_ <= GetInt32() && GetInt32() <= maximum_;
}

void ASN_INT_BASE::CopyValueFrom(const ASN_TYPE& other) {
    ASN_PRIMITIVE::CopyValueFrom(other);
    // The received mark follows the source, so the copy encodes the same octets as the source
    // would.
    flags_ = (flags_ & ~ASN_ST_RECEIVED) | (other.Flags() & ASN_ST_RECEIVED);
    default_.CopyBuffer(static_cast<const ASN_INT_BASE&>(other).default_);
}

void ASN_INT_BASE::DumpValue(FILE* out) {
    // Values longer than 5 magnitude octets are dumped only by their length.
    if (MagnitudeLength() > 5) {
        std::fprintf(out, "Len -> %ld\n", long(MagnitudeLength()));
    } else {
        std::fprintf(out, "%ld\n", long(GetInt32()));
    }
}

// ---- ASN_NULL

ASN_NULL::ASN_NULL(int32_t tag, uint8_t options) : ASN_PRIMITIVE(tag, options, ASN_TAG_NULL, "null") {}

int32_t ASN_NULL::ContentLength(ASN_CONTEXT& ctx) {
    // NULL has no content octets. It counts as present unless deferred, even when never set.
    if (!(flags_ & ASN_ST_DEFERRED)) flags_ |= ASN_ST_PRESENT;
    return 0;
}

int32_t ASN_NULL::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    // A NULL's content must be empty.
    if (length != 0) ctx.Throw(ASN_E_LENGTH_FIELD, "Decode error : Length field incorrect");
    flags_ |= ASN_ST_SET;
    return 0;
}

void ASN_NULL::DumpValue(FILE* out) { std::fputs(IsOptional() ? " (Optional)\n" : "\n", out); }

// ---- ASN_BSTR

ASN_BSTR::ASN_BSTR(int32_t tag, uint8_t options, int32_t minimum, int32_t maximum)
    : ASN_PRIMITIVE(tag, options, ASN_TAG_BIT_STRING, "bstr", minimum, maximum) {}

void ASN_BSTR::SetBits(const void* data, int32_t n, uint8_t unusedBits) {
    SetValueBytes(data, n);
    unusedBits_ = unusedBits;
}

int32_t ASN_BSTR::ContentLength(ASN_CONTEXT& ctx) {
    if (!TakesPart(ctx)) return 0;
    flags_ |= ASN_ST_PRESENT;
    // One extra octet holds the count of unused bits.
    return ValueLength() + 1;
}

void ASN_BSTR::EncodeContent(ASN_CONTEXT& ctx) {
    // The unused-bits octet comes before the data, matching the extra octet counted in
    // ContentLength.
    ctx.Append(&unusedBits_, 1);
    ctx.Append(ValueData(), ValueLength());
}

int32_t ASN_BSTR::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    // Even an empty BIT STRING needs its unused-bits octet.
    if (length == 0) ctx.Throw(ASN_E_LENGTH_FIELD, "Decode error : Length field incorrect");
    int32_t consumed = ReadContent(ctx, length);
    const ASN_BUFFER& content = ctx.Content();
    if (content.BufferLength() < 1) ctx.Throw(ASN_E_LENGTH_FIELD, "Decode error : Length field incorrect");
    uint8_t unused = content.BufferData()[0];
    // The unused-bit count must be 0 to 7, and it must be 0 when there are no data octets.
    if (unused > 7 || (unused != 0 && content.BufferLength() == 1)) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    unusedBits_ = unused;
    StoreDecoded(ctx, content.BufferData() + 1, content.BufferLength() - 1);
    return consumed;
}

void ASN_BSTR::CopyValueFrom(const ASN_TYPE& other) {
    ASN_PRIMITIVE::CopyValueFrom(other);
    unusedBits_ = static_cast<const ASN_BSTR&>(other).unusedBits_;
}

uint8_t ASN_BSTR::ValueOctet(int32_t i) const {
    if (i >= ValueLength()) return 0;
    uint8_t octet = ValueData()[i];
    // The unused low bits of the last octet are masked off. With 3 unused bits, a last octet 0xFF
    // reads as 0xF8. An index past the end reads as 0.
    return i + 1 == ValueLength() ? uint8_t(octet & (0xFF << unusedBits_)) : octet;
}

uint8_t ASN_BSTR::FirstOctet() const { return ValueOctet(0); }

// Missing octets read as 0, so a single octet 0xA0 gives 0xA000.
uint16_t ASN_BSTR::FirstTwoOctets() const { return uint16_t(ValueOctet(0) << 8 | ValueOctet(1)); }

void ASN_BSTR::DumpValue(FILE* out) { std::fprintf(out, "Len -> %ld\n", long(ValueLength())); }

// ---- ASN_OSTR

ASN_OSTR::ASN_OSTR(int32_t tag, uint8_t options, int32_t minimum, int32_t maximum)
    : ASN_PRIMITIVE(tag, options, ASN_TAG_OCTET_STRING, "ostr", minimum, maximum) {}

void ASN_OSTR::DumpValue(FILE* out) { std::fprintf(out, "Len -> %ld\n", long(ValueLength())); }
