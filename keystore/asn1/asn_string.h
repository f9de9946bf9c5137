// The character string types: PrintableString, IA5String, VisibleString and BMPString.
#pragma once
#include <cstdint>

#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_type.h"

// A character string; its character set is not checked.
class ASN_STRING : public ASN_PRIMITIVE {
public:
    ASN_STRING(int32_t tag, uint8_t options, int32_t universal, const char* dumpName, int32_t minimum = -1,
               int32_t maximum = -1)
        : ASN_PRIMITIVE(tag, options, universal, dumpName, minimum, maximum) {}
    int CheckValue() override { return LengthInRange(); }
};

class ASN_PRSTR : public ASN_STRING {
public:
    ASN_PRSTR(int32_t tag, uint8_t options, int32_t minimum = -1, int32_t maximum = -1)
        : ASN_STRING(tag, options, ASN_TAG_PRINTABLE, "prstr", minimum, maximum) {}
};

class ASN_I5STR : public ASN_STRING {
public:
    ASN_I5STR(int32_t tag, uint8_t options, int32_t minimum = -1, int32_t maximum = -1)
        : ASN_STRING(tag, options, ASN_TAG_IA5, "i5str", minimum, maximum) {}
};

class ASN_VISTR : public ASN_STRING {
public:
    ASN_VISTR(int32_t tag, uint8_t options, int32_t minimum = -1, int32_t maximum = -1)
        : ASN_STRING(tag, options, ASN_TAG_VISIBLE, "vistr", minimum, maximum) {}
};

// BMPString: UCS-2 code units held low octet first, encoded high octet first.
class ASN_BMPSTR : public ASN_STRING {
public:
    ASN_BMPSTR(int32_t tag, uint8_t options, int32_t minimum = -1, int32_t maximum = -1)
        : ASN_STRING(tag, options, ASN_TAG_BMP, "bmpstr", minimum, maximum) {}
    void EncodeContent(ASN_CONTEXT& ctx) override;
    // An even number of octets within the size constraint.
    int CheckValue() override { return (ValueLength() % 2 == 0) && LengthInRange(); }
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;

    // Converts the value to Big5 (UcsToBig5, level "l2") into out, a buffer of outSize octets,
    // and stores the length of the Big5 text in outLength. Returns the converter's result (0, or
    // the offset + 1 of the first unit it could not convert; the text before it is kept), -1 when
    // no value is set, or -2 when the text does not fit in outSize - 1 octets (out is then left
    // as it was).
    int ReadAsBig5(char* out, int32_t outSize, int32_t* outLength) const;
};
