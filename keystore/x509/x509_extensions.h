// Extensions and the types their values decode into: names of the subject alternative name
// (with the private AltNameInfo), authority key identifier, key usage period, basic constraints,
// certificate policies and lists of encoded certificates.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "keystore/asn1/asn_any.h"
#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_oid.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_string.h"
#include "keystore/asn1/asn_time.h"
#include "keystore/asn1/asn_type.h"
#include "keystore/x509/x509_algorithm.h"
#include "keystore/x509/x509_name.h"

// Object identifiers of the extensions the accessors read.
extern const char kOidKeyUsage[];               // "2.5.29.15"
extern const char kOidPrivateKeyUsagePeriod[];  // "2.5.29.16"
extern const char kOidSubjectAltName[];         // "2.5.29.17"
extern const char kOidBasicConstraints[];       // "2.5.29.19"
extern const char kOidCrlNumber[];              // "2.5.29.20"
extern const char kOidAuthorityKeyId[];         // "2.5.29.35"
extern const char kOidHashedRootKey[];          // "2.16.886.3.1.1.7.0"

// Why a private extension of a certificate could not be read (TBSCertificate::GetCertType and
// GetHashedRootKey).
struct ExtensionProblem {
    enum Kind {
        kNone,
        kMissing,             // no such extension
        kMalformed,           // its value does not decode (at where)
        kNoName,              // a subject alternative name without a name
        kNotOtherName,        // whose first name is not an otherName
        kOtherNameMalformed,  // whose first name, an otherName, does not decode (at where)
        kDigestLength         // a hashed root key whose digest has length octets, not 20
    } kind = kNone;
    std::string where;  // the codec's object path in the extension's value
    int32_t length = 0;
};

// Where a text of the alternative name stopped converting to Big5: the index of the first UCS-2
// unit not kept (one without a Big5 code, or U+0000) and its value; unit -1 when all converted.
struct TextLoss {
    int32_t unit = -1;
    uint16_t code = 0;
};

class Extension : public ASN_SEQUENCE {
public:
    Extension(int32_t tag, uint8_t options);
    ASN_OID extnID{-1, 0};
    ASN_BOOL critical{-1, ASN_OPT_DEFAULT, 0};
    ASN_OSTR extnValue{-1, 0};
};

class Extensions : public ASN_SEQOF_T<Extension> {
public:
    Extensions(int32_t tag, uint8_t options) : ASN_SEQOF_T<Extension>(tag, options) {}
    // Finds the first extension with the OID text and decodes its value into target (a fresh
    // object) with a context of its own. Returns 1 and sets critical (1 when the flag is present
    // and non-zero), or 0 when there is no such extension or its value does not decode.
    int FindExtension(const char* oid, int* critical, ASN_TYPE& target) const;
    // The same, telling in *problem (when not null) why it gives 0: kMissing, or kMalformed with
    // the object path where the value stopped decoding.
    int FindExtension(const char* oid, int* critical, ASN_TYPE& target, ExtensionProblem* problem) const;
    // The first extension with the OID text, or null.
    const Extension* Find(const char* oid) const;
    // The first extension marked critical whose OID is none of the count texts of known, or null.
    const Extension* FirstCriticalOutside(const char* const* known, size_t count) const;
};

// SEQUENCE { [0] BMPString OPTIONAL, [1] BMPString OPTIONAL, [2] BMPString OPTIONAL }
class AltNameStrings : public ASN_SEQUENCE {
public:
    AltNameStrings(int32_t tag, uint8_t options);
    // Each present text as Big5 into its char[65] output (absent: empty). Returns 1, or 0 when a
    // text is longer than 64 octets; that output and the ones after it keep what they held.
    int ReadAltNameTexts(char* text1, char* text2, char* text3) const;
    // Each present text as Big5, whole (absent: empty), for callers that fit it to a field. A text
    // with a character that has no Big5 code, or with U+0000, keeps what comes before it; losses
    // (when not null) tells where each text stopped.
    void WholeTexts(std::string texts[3], TextLoss losses[3] = nullptr) const;

    ASN_BMPSTR name1{0, ASN_OPT_OPTIONAL};
    ASN_BMPSTR name2{1, ASN_OPT_OPTIONAL};
    ASN_BMPSTR name3{2, ASN_OPT_OPTIONAL};
};

class PrintableStrings : public ASN_SEQOF_T<ASN_PRSTR> {
public:
    PrintableStrings(int32_t tag, uint8_t options) : ASN_SEQOF_T<ASN_PRSTR>(tag, options) {}
};

// The private alternative name: three Big5 texts and a certificate-type bit string.
class AltNameInfo : public ASN_SEQUENCE {
public:
    AltNameInfo(int32_t tag, uint8_t options);
    AltNameStrings names{-1, 0};
    ASN_BSTR certificateType{-1, 0};
    PrintableStrings printables{-1, ASN_OPT_OPTIONAL};
};

class OtherName : public ASN_SEQUENCE {
public:
    OtherName(int32_t tag, uint8_t options);
    ASN_OID typeId{-1, 0};
    AltNameInfo value{0, 0};
};

// CHOICE { [0] IMPLICIT OtherName, [1] IMPLICIT IA5String, [4] Name, [6] IMPLICIT IA5String }
class GeneralName : public ASN_CHOICE {
public:
    GeneralName(int32_t tag, uint8_t options);
    OtherName otherName{0, ASN_OPT_IMPLICIT};
    ASN_I5STR rfc822Name{1, ASN_OPT_IMPLICIT};
    Name directoryName{4, 0};
    ASN_I5STR uniformResourceIdentifier{6, ASN_OPT_IMPLICIT};
};

class GeneralNames : public ASN_SEQOF_T<GeneralName> {
public:
    GeneralNames(int32_t tag, uint8_t options) : ASN_SEQOF_T<GeneralName>(tag, options) {}
};

class AuthorityKeyIdentifier : public ASN_SEQUENCE {
public:
    AuthorityKeyIdentifier(int32_t tag, uint8_t options);
    ASN_OSTR keyIdentifier{0, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
    GeneralNames authorityCertIssuer{1, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
    ASN_INT authorityCertSerialNumber{2, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
};

class PrivateKeyUsagePeriod : public ASN_SEQUENCE {
public:
    PrivateKeyUsagePeriod(int32_t tag, uint8_t options);
    ASN_GTIME notBefore{0, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
    ASN_GTIME notAfter{1, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
};

class BasicConstraints : public ASN_SEQUENCE {
public:
    BasicConstraints(int32_t tag, uint8_t options);
    ASN_BOOL cA{-1, ASN_OPT_DEFAULT, 0};
    ASN_INT pathLenConstraint{-1, ASN_OPT_OPTIONAL};
};

class EncodedCertificates : public ASN_SEQOF_T<ASN_ANY> {
public:
    EncodedCertificates(int32_t tag, uint8_t options) : ASN_SEQOF_T<ASN_ANY>(tag, options) {}
};

// Certificate policies (kept by TBSCertificate, read by nothing).
class NoticeText : public ASN_SEQUENCE {
public:
    NoticeText(int32_t tag, uint8_t options);
    DigestedData digested{-1, ASN_OPT_OPTIONAL};
    ASN_BMPSTR bmpText{-1, ASN_OPT_OPTIONAL};
    ASN_VISTR visibleText0{0, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
    ASN_VISTR visibleText1{1, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
};

class NoticeItem : public ASN_SEQUENCE {
public:
    NoticeItem(int32_t tag, uint8_t options);
    ASN_OID id{-1, ASN_OPT_OPTIONAL};
    NoticeText text{-1, ASN_OPT_OPTIONAL};
    ASN_BSTR flags{-1, 0};
};

class NoticeItems : public ASN_SEQOF_T<NoticeItem> {
public:
    NoticeItems(int32_t tag, uint8_t options) : ASN_SEQOF_T<NoticeItem>(tag, options) {}
};

class PolicyQualifier : public ASN_SEQUENCE {
public:
    PolicyQualifier(int32_t tag, uint8_t options);
    NoticeText notice{-1, 0};
    NoticeItems items{-1, ASN_OPT_OPTIONAL};
};

class PolicyQualifierInfo : public ASN_SEQUENCE {
public:
    PolicyQualifierInfo(int32_t tag, uint8_t options);
    ASN_OID policyQualifierId{-1, 0};
    PolicyQualifier qualifier{-1, ASN_OPT_OPTIONAL};
};

class PolicyQualifiers : public ASN_SEQOF_T<PolicyQualifierInfo> {
public:
    PolicyQualifiers(int32_t tag, uint8_t options) : ASN_SEQOF_T<PolicyQualifierInfo>(tag, options) {}
};

class PolicyInformation : public ASN_SEQUENCE {
public:
    PolicyInformation(int32_t tag, uint8_t options);
    ASN_OID policyIdentifier{-1, 0};
    PolicyQualifiers policyQualifiers{-1, ASN_OPT_OPTIONAL};
};

class CertificatePolicies : public ASN_SEQOF_T<PolicyInformation> {
public:
    CertificatePolicies(int32_t tag, uint8_t options) : ASN_SEQOF_T<PolicyInformation>(tag, options) {}
};
