// ASN_ANY: an open type holding a value that is already encoded (complete TLV octets).
#pragma once
#include <cstdint>
#include <cstdio>

#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_type.h"

class ASN_ANY : public ASN_PRIMITIVE {
public:
    ASN_ANY(int32_t tag, uint8_t options);
    void EncodeContent(ASN_CONTEXT& ctx) override;
    void Encode(ASN_CONTEXT& ctx) override;
    int32_t EncodedLength(ASN_CONTEXT& ctx) override;
    // Untagged: takes whatever comes next; tagged: as every type.
    int DecodeTag(ASN_CONTEXT& ctx) override;
    // Keeps the TLV read (untagged), the explicit tag's content, or for an IMPLICIT tag the
    // content re-tagged with universal 16. An indefinite length or one beyond size throws
    // "Decode error : Length field incorrect" (-217).
    int32_t Decode(ASN_CONTEXT& ctx, int32_t size) override;
    void CopyValueFrom(const ASN_TYPE& other) override;

protected:
    void DumpValue(FILE* out) override;
    bool DumpResetsContext() const override { return true; }

private:
    // Octets of the value's own identifier field; throws -203 or -205 for a bad one.
    int32_t ValueTagOctets(ASN_CONTEXT& ctx) const;
    int32_t implicitUniversal_ = ASN_TAG_SEQUENCE;
};
