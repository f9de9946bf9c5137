// TBSCertificate, the to-be-signed part of a certificate, and the accessors through which the
// store reads it into its records.
#pragma once
#include <cstdint>
#include <string>

#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_time.h"
#include "keystore/asn1/asn_type.h"
#include "keystore/x509/x509_algorithm.h"
#include "keystore/x509/x509_extensions.h"
#include "keystore/x509/x509_name.h"

class Validity : public ASN_SEQUENCE {
public:
    Validity(int32_t tag, uint8_t options);
    ASN_UTIME notBefore{-1, 0};
    ASN_UTIME notAfter{-1, 0};
};

// The largest key parts the store keeps (PUBLIC_KEY_INFO).
enum : int32_t { MAX_MODULUS_LENGTH = 1024, MAX_EXPONENT_LENGTH = 256, ROOT_KEY_HASH_LENGTH = 20 };

// Every accessor that reads an extension sets critical from it and returns 1, or 0 when the
// extension is absent or unusable.
class TBSCertificate : public ASN_SEQUENCE {
public:
    TBSCertificate(int32_t tag, uint8_t options);

    // ExtractDN of the subject (subject non-zero) or of the issuer.
    int GetName(char* country, char* organisation, char* unit, char* common, int subject) const;
    // Both validity times as 14-digit local texts into char[15]; a time that does not convert
    // leaves its output as it was.
    void GetValidity(char* notBefore, char* notAfter) const;
    // Decodes the subject key as RSAPublicKey and copies at most 1024 modulus and 256 exponent
    // magnitude octets; the lengths reported are the full ones. A decode failure is thrown.
    void GetPublicKey(uint8_t* modulus, int32_t* modulusLength, uint8_t* exponent, int32_t* exponentLength) const;
    // Key usage: the first octet of the bit string.
    int GetKeyUsage(int* critical, uint8_t* usage) const;
    // Private key usage period: both times as 14-digit local texts (absent ones left as they were).
    int GetPrivateKeyUsagePeriod(int* critical, char* notBefore, char* notAfter) const;
    // Authority key identifier: copies of the [4] directory name of its first issuer name and of
    // its serial; both must be present.
    int GetAuthorityKeyId(int* critical, Name& issuer, ASN_INT& serial) const;
    // Basic constraints: CA flag (1 when cA is present and non-zero) and path length (0 when absent).
    int GetBasicConstraints(int* critical, int* isCa, int* pathLength) const;
    // The path length of the basic constraints: 1 with it in *pathLength (a value beyond 32 bits
    // as INT32_MAX, a negative one as 0), or 0 when the extension or its path length is absent.
    int GetPathLengthConstraint(int32_t* pathLength) const;
    // Subject alternative name whose first general name is the [0] other name: its three texts
    // as Big5 (1 also when a text is too long; that output and those after it keep their text).
    int GetAltNameTexts(int* critical, char* text1, char* text2, char* text3) const;
    // The same three texts whole, for callers that cut them to their fields themselves, with
    // where each stopped converting (AltNameStrings::WholeTexts) when losses is not null.
    int GetAltNameWholeTexts(int* critical, std::string texts[3], TextLoss losses[3] = nullptr) const;
    // The same other name's certificate type: FirstTwoOctets of its bit string. On 0, *problem
    // (when not null) tells why.
    int GetCertType(int* critical, uint16_t* type, ExtensionProblem* problem = nullptr) const;
    // Hashed root key: its digest, which must be exactly 20 octets, into out. On 0, *problem
    // (when not null) tells why.
    int GetHashedRootKey(int* critical, uint8_t* out, ExtensionProblem* problem = nullptr) const;

    ASN_INT version{0, 0};
    ASN_INT serialNumber{-1, 0};
    AlgorithmIdentifier signature{-1, 0};
    Name issuer{-1, 0};
    Validity validity{-1, 0};
    Name subject{-1, 0};
    SubjectPublicKeyInfo subjectPublicKeyInfo{-1, 0};
    ASN_BSTR issuerUniqueID{1, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
    ASN_BSTR subjectUniqueID{2, ASN_OPT_IMPLICIT | ASN_OPT_OPTIONAL};
    Extensions extensions{3, 0};
    CertificatePolicies policies{-1, ASN_OPT_OPTIONAL};  // not a component

private:
    // The first general name of the subject alternative name when it is the other name; on
    // false, *problem (when not null) tells why.
    bool FirstOtherName(int* critical, GeneralNames& names, const OtherName** other,
                        ExtensionProblem* problem = nullptr) const;
};
