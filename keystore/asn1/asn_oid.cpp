// ASN_OID: dotted text to base-128 subidentifiers and back.
#include "keystore/asn1/asn_oid.h"

#include <cstring>

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/asn_reader.h"
#include "keystore/asn1/asn_type.h"
#include "keystore/asn1/exception_handle.h"

namespace {

// The limit on the dotted text length and the array size ParseArcs fills.
const int kMaxOidText = 99;
const int kMaxArcs = 64;

// Splits dotted text into arcs; false for a malformed text.
bool ParseArcs(const char* text, int32_t length, uint32_t arcs[kMaxArcs], int& count) {
    count = 0;
    // Empty or over-long text is refused before any scanning.
    if (length == 0 || length > kMaxOidText) return false;
    const char* p = text;
    const char* end = text + length;
    while (p < end) {
        if (count == kMaxArcs) return false;
        uint64_t arc = 0;
        const char* start = p;
        while (p < end && *p >= '0' && *p <= '9') {
            arc = arc * 10 + uint64_t(*p - '0');
            // Checked after each digit, so the arc never passes 0xFFFFFFFF * 10 + 9, which fits in
            // 64 bits.
            if (arc > 0xFFFFFFFFu) return false;
            ++p;
        }
        // An arc with no digits, as in "1..2" or ".1", is malformed.
        if (p == start) return false;
        arcs[count++] = uint32_t(arc);
        if (p < end) {
            // A dot must be followed by another arc, so "1.2." is refused.
            if (*p != '.' || p + 1 == end) return false;
            ++p;
        }
    }
    // The first arc must be 0, 1 or 2, and under 0 or 1 the second must be below 40. "1.40" fails
    // while "2.100" passes.
    if (count < 2 || arcs[0] > 2 || (arcs[0] < 2 && arcs[1] >= 40)) return false;
    // The first two arcs are encoded as the single subidentifier 40 * first + second, which must
    // fit in 32 bits.
    return uint64_t(arcs[0]) * 40 + arcs[1] <= 0xFFFFFFFFu;
}

// Each octet carries 7 bits. 127 needs 1 octet, 128 needs 2 and 113549 (17 bits) needs 3.
int Base128Length(uint32_t v) {
    int n = 1;
    while (v >>= 7) ++n;
    return n;
}

void WriteBase128(ASN_CONTEXT& ctx, uint32_t v) {
    uint8_t out[5];
    int n = Base128Length(v);
    // Groups of 7 bits are written most significant first, with the high bit set on every octet
    // but the last. 840 gives 0x86 0x48.
    for (int i = 0; i < n; ++i) out[i] = uint8_t(((v >> (7 * (n - 1 - i))) & 0x7F) | (i + 1 < n ? 0x80 : 0));
    ctx.Append(out, n);
}

// Appends the decimal digits of v.
char* AppendDecimal(char* out, uint32_t v) {
    char digits[10];
    int d = 0;
    // The do-while loop writes "0" for a zero arc.
    do { digits[d++] = char('0' + v % 10); v /= 10; } while (v);
    while (d) *out++ = digits[--d];
    return out;
}

}  // namespace

ASN_OID::ASN_OID(int32_t tag, uint8_t options) : ASN_PRIMITIVE(tag, options, ASN_TAG_OID, "oid") {}

int ASN_OID::CheckValue() {
    uint32_t arcs[kMaxArcs];
    int count;
    return ParseArcs(ValueText(), ValueLength(), arcs, count) ? 1 : 0;
}

int32_t ASN_OID::ContentLength(ASN_CONTEXT& ctx) {
    // TakesPart decides whether an unset, optional or deferred value is left out, and throws for a
    // required one.
    if (!TakesPart(ctx)) return 0;
    uint32_t arcs[kMaxArcs];
    int count;
    if (!ParseArcs(ValueText(), ValueLength(), arcs, count)) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    // "1.2" combines to 42, which takes one octet.
    int32_t total = Base128Length(arcs[0] * 40 + arcs[1]);
    for (int i = 2; i < count; ++i) total += Base128Length(arcs[i]);
    flags_ |= ASN_ST_PRESENT;
    return total;
}

void ASN_OID::EncodeContent(ASN_CONTEXT& ctx) {
    uint32_t arcs[kMaxArcs];
    int count;
    if (!ParseArcs(ValueText(), ValueLength(), arcs, count)) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    WriteBase128(ctx, arcs[0] * 40 + arcs[1]);
    for (int i = 2; i < count; ++i) WriteBase128(ctx, arcs[i]);
}

int32_t ASN_OID::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    // ReadContent leaves the content octets in the context's content buffer, which is parsed here.
    int32_t consumed = ReadContent(ctx, length);
    const uint8_t* p = ctx.Content().BufferData();
    int32_t n = ctx.Content().BufferLength();
    // A set high bit on the last octet means its subidentifier would continue past the content, so
    // the content is refused.
    if (n == 0 || (p[n - 1] & 0x80)) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    // Every arc takes at least one octet and adds at least two characters, so 50 octets and more
    // can never fit in 99 characters.
    if (n > 50) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    char text[160];
    char* out = text;
    bool first = true;
    uint64_t arc = 0;
    for (int32_t i = 0; i < n; ++i) {
        // Each octet adds its low 7 bits to the subidentifier being built.
        arc = (arc << 7) | (p[i] & 0x7F);
        // The first subidentifier may carry up to 80 more than an arc, because first arc 2 adds
        // 80.
        if (arc > 0xFFFFFFFFu + uint64_t(80)) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
        if (p[i] & 0x80) continue;
        if (first) {
            // The first subidentifier is split into two arcs. 42 becomes "1.2" and 100 becomes
            // "2.20", since everything from 80 belongs to first arc 2.
            uint32_t top = arc < 40 ? 0 : (arc < 80 ? 1 : 2);
            uint64_t second = arc - 40 * top;
            if (second > 0xFFFFFFFFu) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
            out = AppendDecimal(out, top);
            *out++ = '.';
            out = AppendDecimal(out, uint32_t(second));
            first = false;
        } else {
            if (arc > 0xFFFFFFFFu) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
            *out++ = '.';
            out = AppendDecimal(out, uint32_t(arc));
        }
        // A terminated subidentifier restarts the accumulation for the next one.
        arc = 0;
        // The text limit is checked after every arc. The buffer holds one arc beyond 99
        // characters, so the overflow is caught before the next arc is written.
        if (out - text > kMaxOidText) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    }
    // StoreDecoded runs CheckValue on the produced text, so it must also pass ParseArcs.
    StoreDecoded(ctx, reinterpret_cast<const uint8_t*>(text), int32_t(out - text));
    return consumed;
}

bool ASN_OID::Is(const char* oid) const {
    // An unset value never matches, whatever its text holds.
    return (flags_ & ASN_ST_SET) && std::strcmp(ValueText(), oid) == 0;
}
