// Lists of CERT_LIST_ELEMENT records: allocation, release, lookup by thumb, and the element made
// from one DER certificate.
#pragma once
#include <cstdint>

#include "keystore/crypto32/crypto32.h"
#include "keystore/qlk_records.h"
#include "keystore/x509/x509_signed.h"

// A new element with every field zero (null when memory is short; logged with what and the
// element's size at level 3 and above under label).
CERT_LIST_ELEMENT* NewCertListElement(const char* what, const char* label);

// The first element of list with that CertThumb, or null.
CERT_LIST_ELEMENT* FindCertByThumb(const unsigned char* thumb, CERT_LIST_ELEMENT* list);

// Sets Encoded, Flags, Next, IssuerElement and NewerRoot to null or 0.
void ClearCertListElement(CERT_LIST_ELEMENT& element);

// Fills element from a certificate decoded from der (n octets): CertThumb (SHA-1 of the
// to-be-signed part as received), the fields of PrepareCertInfo and, when copyEncoding is set, a
// copy of der in Encoded. Returns 0, QLK_E_HASH, QLK_E_MEMORY or a PrepareCertInfo code.
int FillCertListElement(CRYPTO_CONTEXT* ctx, const Certificate& cert, const uint8_t* der, int32_t n,
                        bool copyEncoding, CERT_LIST_ELEMENT& element, const char* label);
