// The BER readers: a tag, a length field and content octets from a context's input.
#pragma once
#include <cstdint>

#include "keystore/asn1/asn_context.h"

// Reads the identifier octets into ctx.Tag(). Returns it, or NULL at the end of the input (the
// context's exception then holds -1001). With peek the read position is left unchanged; the
// tag's raw length tells the caller how many octets to skip. A single leading 00 is skipped; 00 00
// is an end-of-contents pair with number -1. Throws (allocated) "Tag length reach computer limit"
// (-205) for more than four base-128 octets, "Access NULL pointer" (-2) without storage.
ASN_TAG* ReadTag(ASN_CONTEXT& ctx, bool peek);

// 1 when the class, the constructed bit and the number of tag equal those of the identifier octet
// classForm (class bits 0xC0, constructed bit 0x20) and number.
int MatchTag(const ASN_TAG& tag, uint8_t classForm, int32_t number);

// Reads a length field (its octets kept in ctx.LengthOctets()). Returns the length, or -1 for
// the indefinite form. Throws (allocated) "Length field reach computer limit" (-206) for a length
// of 2^31 or more, and "Get from buffer error when decode(get length)" (-202) when the field is
// cut short by the end of the input.
int32_t ReadLength(ASN_CONTEXT& ctx);

// Reads n content octets into ctx.Content() and returns n; n = -1 reads up to and including two
// consecutive zero octets (dropped from the content) and returns the octets consumed. Throws
// (allocated) "Get from buffer error when decode(get content)" (-202) when the input ends first.
int32_t ReadContent(ASN_CONTEXT& ctx, int32_t n);
