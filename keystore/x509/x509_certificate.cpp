// TBSCertificate and its accessors.
#include "keystore/x509/x509_certificate.h"

#include <cstdint>
#include <cstring>

#include "keystore/asn1/asn_context.h"

// Defines the sequences of a certificate's to-be-signed part and the accessors that copy its
// fields into plain outputs. The constructor fixes the encoding order of the components. Each
// extension accessor goes through Extensions::FindExtension, which decodes one extension's value
// into a fresh local object and gives 0 when the extension is absent or does not decode. The three
// alternative-name accessors share FirstOtherName, which decodes the subject alternative name and
// sorts out why its first name is not a usable otherName. Local helpers convert times with a
// fallback and inspect raw octets when a decode fails.
Validity::Validity(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&notBefore);
    AddComponent(&notAfter);
}

TBSCertificate::TBSCertificate(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    // The version starts at 2. The policies member is not added below, so this sequence neither
    // encodes nor decodes it.
    version.SetInt(2);
    AddComponent(&version);
    AddComponent(&serialNumber);
    AddComponent(&signature);
    AddComponent(&issuer);
    AddComponent(&validity);
    AddComponent(&subject);
    AddComponent(&subjectPublicKeyInfo);
    AddComponent(&issuerUniqueID);
    AddComponent(&subjectUniqueID);
    AddComponent(&extensions);
}

int TBSCertificate::GetName(char* country, char* organisation, char* unit, char* common, int subjectName) const {
    return (subjectName ? subject : issuer).ExtractDN(country, organisation, unit, common, nullptr);
}

namespace {
// TimeText into a char[15] output, which keeps its text when the time does not convert.
void CopyTimeText(const ASN_TIME& time, char* out) {
    // The time is converted into a local buffer first, so a failed TimeText cannot leave the
    // output half-written; only a zero result copies all 15 octets.
    char text[15];
    if (time.TimeText(text, sizeof text) == 0) std::memcpy(out, text, sizeof text);
}

// Whether a GeneralNames value's first name carries the otherName tag, [0] constructed, read from
// the value's octets (when it does not decode, this tells which kind of fault it is).
bool FirstNameTaggedOtherName(const uint8_t* value, int32_t length) {
    if (length < 2 || value[0] != 0x30) return false;
    // Skips the outer SEQUENCE header. A short-form length takes two octets, and a long form 0x8N
    // adds N length octets; for example, 30 82 01 23 A0 gives first = 4, and value[4] is compared
    // with 0xA0.
    int32_t first = value[1] < 0x80 ? 2 : 2 + (value[1] & 0x7F);
    return first < length && value[first] == 0xA0;
}

}  // namespace

void TBSCertificate::GetValidity(char* notBefore, char* notAfter) const {
    CopyTimeText(validity.notBefore, notBefore);
    CopyTimeText(validity.notAfter, notAfter);
}

void TBSCertificate::GetPublicKey(uint8_t* modulus, int32_t* modulusLength, uint8_t* exponent,
                                  int32_t* exponentLength) const {
    const ASN_BSTR& bits = subjectPublicKeyInfo.subjectPublicKey;
    RSAPublicKey key(-1, 0);
    ASN_CONTEXT ctx;
    ctx.Rewind();
    ctx.AttachInput(bits.ValueData(), bits.ValueLength());
    // This decode is not wrapped in RunCodec, so a failure leaves the method through the codec
    // rather than as a return value.
    key.Decode(ctx, bits.ValueLength());
    int32_t m = key.modulus.MagnitudeLength();
    int32_t e = key.publicExponent.MagnitudeLength();
    // The copies are clipped to the output sizes, but the reported lengths are not; a 2048-octet
    // modulus copies 1024 octets and reports 2048.
    std::memcpy(modulus, key.modulus.MagnitudeData(), size_t(m < MAX_MODULUS_LENGTH ? m : MAX_MODULUS_LENGTH));
    std::memcpy(exponent, key.publicExponent.MagnitudeData(), size_t(e < MAX_EXPONENT_LENGTH ? e : MAX_EXPONENT_LENGTH));
    *modulusLength = m;
    *exponentLength = e;
}

int TBSCertificate::GetKeyUsage(int* critical, uint8_t* usage) const {
    ASN_BSTR bits(-1, 0);
    if (!extensions.FindExtension(kOidKeyUsage, critical, bits)) return 0;
    *usage = bits.FirstOctet();
    return 1;
}

int TBSCertificate::GetPrivateKeyUsagePeriod(int* critical, char* notBefore, char* notAfter) const {
    PrivateKeyUsagePeriod period(-1, 0);
    if (!extensions.FindExtension(kOidPrivateKeyUsagePeriod, critical, period)) return 0;
    CopyTimeText(period.notBefore, notBefore);
    CopyTimeText(period.notAfter, notAfter);
    return 1;
}

int TBSCertificate::GetAuthorityKeyId(int* critical, Name& issuer, ASN_INT& serial) const {
    AuthorityKeyIdentifier aki(-1, 0);
    if (!extensions.FindExtension(kOidAuthorityKeyId, critical, aki)) return 0;
    // Both the [2] serial and at least one [1] issuer name are needed; an identifier holding only
    // keyIdentifier gives 0.
    if (!(aki.authorityCertSerialNumber.Flags() & ASN_ST_SET) || aki.authorityCertIssuer.ComponentCount() == 0)
        return 0;
    const GeneralName* first = aki.authorityCertIssuer.Element(0);
    // GetChosen is compared with the alternative's tag, so 4 selects the [4] directoryName; any
    // other kind of first name gives 0.
    if (first->GetChosen() != 4) return 0;
    issuer.CopyList(first->directoryName);
    serial.CopyValueFrom(aki.authorityCertSerialNumber);
    return 1;
}

int TBSCertificate::GetBasicConstraints(int* critical, int* isCa, int* pathLength) const {
    BasicConstraints constraints(-1, 0);
    if (!extensions.FindExtension(kOidBasicConstraints, critical, constraints)) return 0;
    *isCa = constraints.cA.GetBool();
    *pathLength = (constraints.pathLenConstraint.Flags() & ASN_ST_SET) ? constraints.pathLenConstraint.GetInt16() : 0;
    return 1;
}

int TBSCertificate::GetPathLengthConstraint(int32_t* pathLength) const {
    BasicConstraints constraints(-1, 0);
    int critical = 0;
    if (!extensions.FindExtension(kOidBasicConstraints, &critical, constraints)) return 0;
    const ASN_INT& length = constraints.pathLenConstraint;
    if (!(length.Flags() & ASN_ST_SET)) return 0;
    // A negative path length counts as 0.
    if (length.IsNegative()) {
        *pathLength = 0;
        return 1;
    }
    const uint8_t* octets = length.ValueData();
    int32_t n = length.ValueLength();
    while (n > 0 && octets[0] == 0) ++octets, --n;
    // More than four significant octets, or four with the top bit set, cannot fit in int32_t and
    // saturate; for example, 00 FF FF FF FF strips to four octets with the top bit set and gives
    // INT32_MAX.
    if (n > 4 || (n == 4 && (octets[0] & 0x80))) {
        *pathLength = INT32_MAX;
        return 1;
    }
    uint32_t value = 0;
    // The octets are accumulated big-endian, so 01 2C gives 300.
    for (int32_t i = 0; i < n; ++i) value = value << 8 | octets[i];
    *pathLength = int32_t(value);
    return 1;
}

bool TBSCertificate::FirstOtherName(int* critical, GeneralNames& names, const OtherName** other,
                                    ExtensionProblem* problem) const {
    ExtensionProblem found;
    names.DecodeOnlyFirst(1);
    if (!extensions.FindExtension(kOidSubjectAltName, critical, names, &found)) {
        // On a decode failure the raw value is inspected to narrow kMalformed. A first name tagged
        // [0] means the otherName itself is bad; any other first name inside an outer SEQUENCE is
        // the wrong kind. The where path found by the decode is kept.
        if (found.kind == ExtensionProblem::kMalformed) {
            const Extension* e = extensions.Find(kOidSubjectAltName);
            if (e && FirstNameTaggedOtherName(e->extnValue.ValueData(), e->extnValue.ValueLength()))
                found.kind = ExtensionProblem::kOtherNameMalformed;
            else if (e && e->extnValue.ValueLength() >= 2 && e->extnValue.ValueData()[0] == 0x30)
                found.kind = ExtensionProblem::kNotOtherName;
        }
    } else if (names.ComponentCount() == 0) {
        found.kind = ExtensionProblem::kNoName;
    } else if (names.Element(0)->GetChosen() != 0) {
        found.kind = ExtensionProblem::kNotOtherName;
    } else {
        *other = &names.Element(0)->otherName;
        return true;
    }
    // The problem output is written only on failure, so a success leaves *problem as the caller
    // set it.
    if (problem) *problem = found;
    return false;
}

int TBSCertificate::GetAltNameTexts(int* critical, char* text1, char* text2, char* text3) const {
    GeneralNames names(-1, 0);
    const OtherName* other = nullptr;
    if (!FirstOtherName(critical, names, &other)) return 0;
    (void)other->value.names.ReadAltNameTexts(text1, text2, text3);
    return 1;
}

int TBSCertificate::GetAltNameWholeTexts(int* critical, std::string texts[3], TextLoss losses[3]) const {
    GeneralNames names(-1, 0);
    const OtherName* other = nullptr;
    if (!FirstOtherName(critical, names, &other)) return 0;
    other->value.names.WholeTexts(texts, losses);
    return 1;
}

int TBSCertificate::GetCertType(int* critical, uint16_t* type, ExtensionProblem* problem) const {
    GeneralNames names(-1, 0);
    const OtherName* other = nullptr;
    if (!FirstOtherName(critical, names, &other, problem)) return 0;
    *type = other->value.certificateType.FirstTwoOctets();
    return 1;
}

int TBSCertificate::GetHashedRootKey(int* critical, uint8_t* out, ExtensionProblem* problem) const {
    HashedRootKeyExt ext(-1, 0);
    if (!extensions.FindExtension(kOidHashedRootKey, critical, ext, problem)) return 0;
    const ASN_OSTR& digest = ext.hashedRootKey.digest;
    // A digest of any other length, for example 32 octets, gives 0 with kDigestLength and length
    // 32, and out is not written.
    if (digest.ValueLength() != ROOT_KEY_HASH_LENGTH) {
        if (problem) {
            problem->kind = ExtensionProblem::kDigestLength;
            problem->length = digest.ValueLength();
        }
        return 0;
    }
    std::memcpy(out, digest.ValueData(), ROOT_KEY_HASH_LENGTH);
    return 1;
}
