// Distinguished names: AttributeValue, AttributeTypeAndValue, RelativeDistinguishedName, Name.
#pragma once
#include <cstdint>
#include <string>

#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_oid.h"
#include "keystore/asn1/asn_string.h"
#include "keystore/asn1/asn_type.h"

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

// The name fields the store keeps, as a name holds them (not cut to any width): country,
// organisation, organisational unit, common name and e-mail; null text and length 0 when absent.
enum NameField { NF_COUNTRY, NF_ORGANISATION, NF_UNIT, NF_COMMON, NF_EMAIL, NF_COUNT };
struct NameFields {
    const char* text[NF_COUNT];
    int32_t length[NF_COUNT];
};

// A PrintableString value in the form in which names are compared: letters in upper case, no
// leading or trailing spaces, each inner run of spaces as one.
std::string FoldedPrintable(const char* text, size_t length);

class Name : public ASN_SEQOF_T<RelativeDistinguishedName> {
public:
    Name(int32_t tag, uint8_t options) : ASN_SEQOF_T<RelativeDistinguishedName>(tag, options) {}
    // Each field from the first attribute of each relative name; a later attribute of a type
    // replaces an earlier one. The texts point into this name.
    void GetFields(NameFields& out) const;
    // Fills country (char[4]), organisation, organisational unit and common name (char[65] each)
    // and, when given, e-mail (char[65]) from GetFields. Returns 1, or 0 when a value is too long
    // (3 characters for the country, 64 for the others); the outputs of the fields before it in
    // that order then hold their texts, the others are empty.
    int ExtractDN(char* country, char* organisation, char* unit, char* common, char* email) const;
    // The name in the form in which names are compared: its relative names in order, the
    // attributes of each in a fixed order, PrintableString values with letter case and white
    // space folded (no leading or trailing spaces, inner runs as one) and IA5String values as
    // received. Two names are the same name exactly when their keys are equal.
    std::string MatchKey() const;
};
