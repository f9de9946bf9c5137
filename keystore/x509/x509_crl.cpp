// TBSCertList and its accessors.
#include "keystore/x509/x509_crl.h"

#include <cstring>

// Defines the sequences of a revocation list's to-be-signed part and reads its entries and CRL
// number. The GetRevoked overload without a zone takes the zone from ZoneHours and delegates to
// the other overload. A caller walking many entries can fetch the zone once and call the zoned
// overload directly.
RevokedCertificate::RevokedCertificate(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    AddComponent(&userCertificate);
    AddComponent(&revocationDate);
    AddComponent(&crlEntryExtensions);
}

TBSCertList::TBSCertList(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
    version.SetInt(1);
    AddComponent(&version);
    AddComponent(&signature);
    AddComponent(&issuer);
    AddComponent(&thisUpdate);
    AddComponent(&nextUpdate);
    AddComponent(&revokedCertificates);
    AddComponent(&crlExtensions);
}

int TBSCertList::GetRevoked(int32_t i, const ASN_INT** serial, char* date) const {
    // The range is checked before ZoneHours, so an out-of-range i returns 0 without asking for the
    // zone.
    if (i < 0 || uint32_t(i) >= revokedCertificates.ComponentCount()) return 0;
    return GetRevoked(i, serial, date, ZoneHours());
}

int TBSCertList::GetRevoked(int32_t i, const ASN_INT** serial, char* date, int zoneHours) const {
    if (i < 0 || uint32_t(i) >= revokedCertificates.ComponentCount()) return 0;
    const RevokedCertificate* entry = revokedCertificates.Element(uint32_t(i));
    *serial = &entry->userCertificate;
    char text[15];
    // The date goes through a local buffer, so a failed conversion leaves date untouched while
    // serial is already set.
    if (entry->revocationDate.TimeText(text, sizeof text, zoneHours) == 0) std::memcpy(date, text, sizeof text);
    return 1;
}

int TBSCertList::GetCrlNumber(int* critical, ASN_INT& number) const {
    return crlExtensions.FindExtension(kOidCrlNumber, critical, number) ? 1 : 0;
}
