// ASN_OID: OBJECT IDENTIFIER, held as dotted decimal text ("1.2.840.113549.1.1.5").
#pragma once
#include <cstdint>

#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_primitive.h"

class ASN_OID : public ASN_PRIMITIVE {
public:
    ASN_OID(int32_t tag, uint8_t options);
    int32_t ContentLength(ASN_CONTEXT& ctx) override;
    void EncodeContent(ASN_CONTEXT& ctx) override;
    // 1 for a well-formed text: at least two arcs of decimal digits, each below 2^32, first arc 0
    // to 2 and second below 40 under 0 or 1, at most 99 characters.
    int CheckValue() override;
    // Converts the content to text; refuses empty content, an unterminated last arc, an arc of
    // 2^32 or more and a text above 99 characters (-218).
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;

    // True when the value is the text oid.
    bool Is(const char* oid) const;
};
