// Extension lookup and the structures of the extension values.
#include "keystore/x509/x509_extensions.h"

#include <cstring>
#include <new>
#include <vector>

#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/exception_handle.h"

// Locates extensions by OID, decodes their values, and converts the alternative name's UCS-2 texts
// to Big5. FindExtension runs the decode inside RunCodec with a context of its own, so a malformed
// value becomes a 0 return carrying the codec's object path. Find and FirstCriticalOutside scan
// the list in order, so the first match wins when an OID repeats. The remaining constructors
// register their members, or GeneralName's alternatives, in encoding order.
const char kOidKeyUsage[] = "2.5.29.15";
const char kOidPrivateKeyUsagePeriod[] = "2.5.29.16";
const char kOidSubjectAltName[] = "2.5.29.17";
const char kOidBasicConstraints[] = "2.5.29.19";
const char kOidCrlNumber[] = "2.5.29.20";
const char kOidAuthorityKeyId[] = "2.5.29.35";
const char kOidHashedRootKey[] = "2.16.886.3.1.1.7.0";

Extension::Extension(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&extnID);
    AddComponent(&critical);
    AddComponent(&extnValue);
}

int Extensions::FindExtension(const char* oid, int* critical, ASN_TYPE& target) const {
    return FindExtension(oid, critical, target, nullptr);
}

int Extensions::FindExtension(const char* oid, int* critical, ASN_TYPE& target, ExtensionProblem* problem) const {
    const Extension* e = Find(oid);
    if (!e) {
        if (problem) problem->kind = ExtensionProblem::kMissing;
        return 0;
    }
    // The critical flag is set before the decode, so a found extension whose value fails to decode
    // still reports its flag alongside the 0.
    if (critical) *critical = e->critical.GetBool();
    ASN_CONTEXT ctx;
    ctx.Rewind();
    // The context reads only the OCTET STRING's value octets, and that same length bounds the
    // decode.
    ctx.AttachInput(e->extnValue.ValueData(), e->extnValue.ValueLength());
    EXCEPTION_HANDLE failure;
    if (RunCodec([&] { target.Decode(ctx, e->extnValue.ValueLength()); }, failure)) return 1;
    if (problem) {
        problem->kind = ExtensionProblem::kMalformed;
        // An empty object path means the decode failed before its first component, which is
        // reported as "its start".
        problem->where = *failure.Object() ? failure.Object() : "its start";
    }
    return 0;
}

const Extension* Extensions::Find(const char* oid) const {
    for (uint32_t i = 0; i < ComponentCount(); ++i) {
        const Extension* e = Element(i);
        if (e && e->extnID.Is(oid)) return e;
    }
    return nullptr;
}

const Extension* Extensions::FirstCriticalOutside(const char* const* known, size_t count) const {
    for (uint32_t i = 0; i < ComponentCount(); ++i) {
        const Extension* e = Element(i);
        // Non-critical extensions are skipped whatever their OID. With count 0, the first critical
        // extension is returned.
        if (!e || !e->critical.GetBool()) continue;
        bool processed = false;
        for (size_t k = 0; k < count && !processed; ++k) processed = e->extnID.Is(known[k]);
        if (!processed) return e;
    }
    return nullptr;
}

AltNameStrings::AltNameStrings(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&name1);
    AddComponent(&name2);
    AddComponent(&name3);
}

int AltNameStrings::ReadAltNameTexts(char* text1, char* text2, char* text3) const {
    std::string texts[3];
    WholeTexts(texts);
    char* outputs[3] = {text1, text2, text3};
    for (int i = 0; i < 3; ++i) {
        // DN_FIELD_SIZE includes the terminator. Outputs already written for earlier texts stay
        // written when a later text is too long.
        if (texts[i].size() >= size_t(DN_FIELD_SIZE)) return 0;
        std::memcpy(outputs[i], texts[i].c_str(), texts[i].size() + 1);
    }
    return 1;
}

void AltNameStrings::WholeTexts(std::string texts[3], TextLoss losses[3]) const {
    const ASN_BMPSTR* names[3] = {&name1, &name2, &name3};
    for (int i = 0; i < 3; ++i) {
        texts[i].clear();
        if (losses) losses[i] = TextLoss{};
        if (!(names[i]->Flags() & ASN_ST_SET)) continue;
        // Big5 takes at most as many octets as the UCS-2 it comes from.
        std::vector<char> text(size_t(names[i]->ValueLength()) + 1);
        int32_t length = 0;
        int result = names[i]->ReadAsBig5(text.data(), int32_t(text.size()), &length);
        // A result of -2 leaves the text empty; any other result keeps the length octets the
        // converter reported, which may be only a prefix.
        if (result != -2) texts[i].assign(text.data(), size_t(length));
        if (!losses) continue;
        // The first unit not kept: one the converter stopped at, or a U+0000 before it (the text
        // ends there). The value holds the units low octet first.
        const uint8_t* units = names[i]->ValueData();
        const int32_t count = names[i]->ValueLength() / 2;
        // A positive result maps to unit (result - 1) / 2, so 7 gives unit 3; a zero or negative
        // result starts the scan from count.
        int32_t stop = result > 0 ? (result - 1) / 2 : count;
        for (int32_t u = 0; u < stop; ++u)
            if (units[2 * u] == 0 && units[2 * u + 1] == 0) stop = u;
        // The units are low octet first, so 41 00 gives code 0x0041. When stop equals count,
        // everything was kept and the entry stays at unit -1.
        if (stop < count) losses[i] = TextLoss{stop, uint16_t(units[2 * stop] | units[2 * stop + 1] << 8)};
    }
}

AltNameInfo::AltNameInfo(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&names);
    AddComponent(&certificateType);
    AddComponent(&printables);
}

OtherName::OtherName(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&typeId);
    AddComponent(&value);
}

GeneralName::GeneralName(int32_t tag, uint8_t options) : ASN_CHOICE(tag, options) {
    AddAlternative(&otherName);
    AddAlternative(&rfc822Name);
    AddAlternative(&directoryName);
    AddAlternative(&uniformResourceIdentifier);
}

AuthorityKeyIdentifier::AuthorityKeyIdentifier(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&keyIdentifier);
    AddComponent(&authorityCertIssuer);
    AddComponent(&authorityCertSerialNumber);
}

PrivateKeyUsagePeriod::PrivateKeyUsagePeriod(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&notBefore);
    AddComponent(&notAfter);
}

BasicConstraints::BasicConstraints(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&cA);
    AddComponent(&pathLenConstraint);
}

NoticeText::NoticeText(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&digested);
    AddComponent(&bmpText);
    AddComponent(&visibleText0);
    AddComponent(&visibleText1);
}

NoticeItem::NoticeItem(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&id);
    AddComponent(&text);
    AddComponent(&flags);
}

PolicyQualifier::PolicyQualifier(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&notice);
    AddComponent(&items);
}

PolicyQualifierInfo::PolicyQualifierInfo(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&policyQualifierId);
    AddComponent(&qualifier);
}

PolicyInformation::PolicyInformation(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&policyIdentifier);
    AddComponent(&policyQualifiers);
}
