// Distinguished names: AttributeValue, AttributeTypeAndValue, RelativeDistinguishedName, Name.
#pragma once
#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_oid.h"
#include "keystore/asn1/asn_string.h"

// CHOICE { PrintableString, IA5String }; PrintableString is chosen when built.
class AttributeValue : public ASN_CHOICE {
public:
    AttributeValue(int32_t tag, uint8_t options);
    // The chosen string's length and octets (zero-terminated); 0 and "" without a choice.
    virtual int32_t ChosenLength() const;
    virtual const char* ChosenData() const;

    ASN_PRSTR printable{-1, 0};
    ASN_I5STR ia5{-1, 0};
};

class AttributeTypeAndValue : public ASN_SEQUENCE {
public:
    AttributeTypeAndValue(int32_t tag, uint8_t options);
    ASN_OID type{-1, 0};
    AttributeValue value{-1, 0};
};

class RelativeDistinguishedName : public ASN_SEQOF_T<AttributeTypeAndValue> {
public:
    RelativeDistinguishedName(int32_t tag, uint8_t options)
        : ASN_SEQOF_T<AttributeTypeAndValue>(tag, options, ASN_TAG_SET) {}
};

// The widths of the name fields the store keeps (terminator included).
enum : int32_t { DN_COUNTRY_SIZE = 4, DN_FIELD_SIZE = 65 };

class Name : public ASN_SEQOF_T<RelativeDistinguishedName> {
public:
    Name(int32_t tag, uint8_t options) : ASN_SEQOF_T<RelativeDistinguishedName>(tag, options) {}
    // Fills country (char[4]), organisation, organisational unit and common name (char[65] each)
    // and, when given, e-mail (char[65]) from the first attribute of each relative name; a later
    // attribute of a type replaces an earlier one. Returns 1, or 0 when a value is too long (3
    // characters for the country, 64 for the others); the outputs then hold what was copied so far.
    int ExtractDN(char* country, char* organisation, char* unit, char* common, char* email) const;
};
