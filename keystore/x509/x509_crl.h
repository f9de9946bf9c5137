// TBSCertList, the to-be-signed part of a revocation list, with its entries and accessors.
#pragma once
#include <cstdint>

#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_time.h"
#include "keystore/asn1/asn_type.h"
#include "keystore/x509/x509_algorithm.h"
#include "keystore/x509/x509_extensions.h"
#include "keystore/x509/x509_name.h"

class RevokedCertificate : public ASN_SEQUENCE {
public:
    RevokedCertificate(int32_t tag, uint8_t options);
    ASN_INT userCertificate{-1, 0};
    ASN_UTIME revocationDate{-1, 0};
    Extensions crlEntryExtensions{-1, ASN_OPT_OPTIONAL};
};

class RevokedCertificates : public ASN_SEQOF_T<RevokedCertificate> {
public:
    RevokedCertificates(int32_t tag, uint8_t options) : ASN_SEQOF_T<RevokedCertificate>(tag, options) {}
};

class TBSCertList : public ASN_SEQUENCE {
public:
    TBSCertList(int32_t tag, uint8_t options);

    // Number of revoked entries (0 when the list is absent).
    void RevokedCount(int32_t* count) const { *count = int32_t(revokedCertificates.ComponentCount()); }
    // Entry i: its serial INTEGER and its revocation date as a 14-digit local text into char[15]
    // (left as it was when it does not convert). Returns 1, or 0 when i is out of range.
    int GetRevoked(int32_t i, const ASN_INT** serial, char* date) const;
    // GetRevoked with the zone offset taken from ZoneHours once for the whole list.
    int GetRevoked(int32_t i, const ASN_INT** serial, char* date, int zoneHours) const;
    // The CRL number extension among the crlExtensions, the whole INTEGER into number; 1, or 0
    // when absent or unusable.
    int GetCrlNumber(int* critical, ASN_INT& number) const;

    ASN_INT version{-1, 0};
    AlgorithmIdentifier signature{-1, 0};
    Name issuer{-1, 0};
    ASN_UTIME thisUpdate{-1, 0};
    ASN_UTIME nextUpdate{-1, 0};
    RevokedCertificates revokedCertificates{-1, ASN_OPT_OPTIONAL};
    Extensions crlExtensions{0, ASN_OPT_OPTIONAL};
};
