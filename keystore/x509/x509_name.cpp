// Distinguished names and their extraction into the store's fixed fields.
#include "keystore/x509/x509_name.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "keystore/asn1/asn_primitive.h"

// Alternatives are numbered in the order they are added: 0 is the PrintableString and 1 the
// IA5String. AttributeKey relies on index 0 meaning PrintableString, and SetChosen(0) makes a
// freshly built value a PrintableString.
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

namespace {
// Maps each attribute OID to its NameFields slot. The limit is the longest value ExtractDN copies,
// one less than the output width: 3 for the char[4] country, 64 for the char[65] fields. The rows
// follow the NameField order.
const struct {
    const char* oid;
    int slot;
    int32_t limit;
} kNameKinds[] = {{"2.5.4.6", NF_COUNTRY, 3},
                  {"2.5.4.10", NF_ORGANISATION, 64},
                  {"2.5.4.11", NF_UNIT, 64},
                  {"2.5.4.3", NF_COMMON, 64},
                  {"1.2.840.113549.1.9.1", NF_EMAIL, 64}};
}  // namespace

// Every slot is cleared first, so an absent attribute reads as null text and length 0.
void Name::GetFields(NameFields& out) const {
    for (int i = 0; i < NF_COUNT; ++i) {
        out.text[i] = nullptr;
        out.length[i] = 0;
    }
    for (uint32_t i = 0; i < ComponentCount(); ++i) {
        const RelativeDistinguishedName* rdn = Element(i);
        // An empty relative name is skipped, since Element(0) needs at least one attribute.
        if (!rdn || rdn->ComponentCount() == 0) continue;
        const AttributeTypeAndValue* first = rdn->Element(0);
        for (const auto& kind : kNameKinds) {
            // Only the first attribute of each relative name is matched, and a later relative name
            // overwrites the slot: for CN=a then CN=b the common name is b.
            if (!first->type.Is(kind.oid)) continue;
            out.text[kind.slot] = first->value.ChosenData();
            out.length[kind.slot] = first->value.ChosenLength();
            break;
        }
    }
}

int Name::ExtractDN(char* country, char* organisation, char* unit, char* common, char* email) const {
    // The outputs are listed in NameField order so that kind.slot indexes both this array and
    // fields.
    char* outputs[NF_COUNT] = {country, organisation, unit, common, email};
    // Every given output is emptied up front, so absent fields, and fields after a too-long one,
    // come back as empty strings.
    for (char* out : outputs)
        if (out) out[0] = 0;
    NameFields fields;
    GetFields(fields);
    for (const auto& kind : kNameKinds) {
        char* out = outputs[kind.slot];
        int32_t length = fields.length[kind.slot];
        if (!out || !fields.text[kind.slot]) continue;
        // The length is checked before copying: a 4-character country exceeds limit 3 and returns
        // 0 at once.
        if (length > kind.limit) return 0;
        std::memcpy(out, fields.text[kind.slot], size_t(length));
        out[length] = 0;
    }
    return 1;
}

// Folding "  ab   c " gives "AB C". Leading spaces are dropped because space stays false while
// folded is empty. An inner run only sets the flag, so one space is emitted. Trailing spaces set
// the flag but no character follows to emit it. Only ASCII a to z change case.
std::string FoldedPrintable(const char* text, size_t length) {
    std::string folded;
    bool space = false;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == ' ') {
            space = !folded.empty();
            continue;
        }
        if (space) folded += ' ';
        space = false;
        folded += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return folded;
}

namespace {

// A text preceded by its length, so that keys made of several texts cannot run into each other.
void AppendCounted(std::string& key, const char* text, size_t length) {
    // For example, "CN" becomes "2:CN".
    key += std::to_string(length);
    key += ':';
    key.append(text, length);
}

std::string AttributeKey(const AttributeTypeAndValue& attribute) {
    std::string key;
    const char* oid = attribute.type.ValueText();
    AppendCounted(key, oid, std::strlen(oid));
    const AttributeValue& value = attribute.value;
    // Only PrintableString values are folded; IA5String values are compared byte for byte.
    if (value.GetChosen() == 0) {
        key += 'P';
        std::string folded = FoldedPrintable(value.ChosenData(), size_t(value.ChosenLength()));
        AppendCounted(key, folded.data(), folded.size());
    } else {
        key += 'I';
        AppendCounted(key, value.ChosenData(), size_t(value.ChosenLength()));
    }
    return key;
}

}  // namespace

// Each relative name becomes one braced group in sequence order. The braces keep the groups apart,
// so moving an attribute into another relative name changes the key, and a null relative name adds
// "{}".
std::string Name::MatchKey() const {
    std::string key;
    for (uint32_t i = 0; i < ComponentCount(); ++i) {
        const RelativeDistinguishedName* rdn = Element(i);
        std::vector<std::string> attributes;
        for (uint32_t j = 0; rdn && j < rdn->ComponentCount(); ++j) attributes.push_back(AttributeKey(*rdn->Element(j)));
        // Sorting makes the key independent of the order of attributes within a SET: {CN, O} and
        // {O, CN} give the same group.
        std::sort(attributes.begin(), attributes.end());
        key += '{';
        for (const std::string& a : attributes) key += a;
        key += '}';
    }
    return key;
}
