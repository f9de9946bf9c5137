// Distinguished names and their extraction into the store's fixed fields.
#include "keystore/x509/x509_name.h"

#include <cstring>

AttributeValue::AttributeValue(int32_t tag, uint8_t options) : ASN_CHOICE(tag, options) {
    AddAlternative(&printable);
    AddAlternative(&ia5);
    SetChosen(0);
}

int32_t AttributeValue::ChosenLength() const {
    const ASN_PRIMITIVE* chosen = static_cast<const ASN_PRIMITIVE*>(Chosen());
    return chosen ? chosen->ValueLength() : 0;
}

const char* AttributeValue::ChosenData() const {
    const ASN_PRIMITIVE* chosen = static_cast<const ASN_PRIMITIVE*>(Chosen());
    return chosen ? chosen->ValueText() : "";
}

AttributeTypeAndValue::AttributeTypeAndValue(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&type);
    AddComponent(&value);
}

int Name::ExtractDN(char* country, char* organisation, char* unit, char* common, char* email) const {
    char* outputs[5] = {country, organisation, unit, common, email};
    for (char* out : outputs)
        if (out) out[0] = 0;
    static const struct {
        const char* oid;
        int slot;
        int32_t limit;
    } kinds[] = {{"2.5.4.6", 0, 3}, {"2.5.4.10", 1, 64}, {"2.5.4.11", 2, 64}, {"2.5.4.3", 3, 64},
                 {"1.2.840.113549.1.9.1", 4, 64}};
    for (uint32_t i = 0; i < ComponentCount(); ++i) {
        const RelativeDistinguishedName* rdn = Element(i);
        if (!rdn || rdn->ComponentCount() == 0) continue;
        const AttributeTypeAndValue* first = rdn->Element(0);
        for (const auto& kind : kinds) {
            if (!first->type.Is(kind.oid)) continue;
            char* out = outputs[kind.slot];
            if (!out) break;
            int32_t length = first->value.ChosenLength();
            if (length > kind.limit) return 0;
            std::memcpy(out, first->value.ChosenData(), size_t(length));
            out[length] = 0;
            break;
        }
    }
    return 1;
}
