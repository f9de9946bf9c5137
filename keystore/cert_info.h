// The fields of one decoded certificate into its CERT_LIST_ELEMENT, and the rules on elements
// that the chain and verification code share.
#pragma once
#include <cstdint>

#include "keystore/crypto32/crypto32.h"
#include "keystore/qlk_records.h"

class TBSCertificate;

// Fills the certificate fields of element (all but CertThumb, IssuerCertThumb, the links,
// Encoded, EncodedLength and Visited; Flags gains CLE_NAME_CUT when a name field was cut, or an
// alternative-name text kept only up to a character it cannot convert, which is logged).
// A refused certificate type or hashed root key is logged with what was found.
// Returns 0 or QLK_E_BASIC_CONSTRAINTS, QLK_E_CERT_TYPE, QLK_E_KEY_USAGE, QLK_E_HASHED_ROOT_KEY,
// QLK_E_KEY_TOO_LONG, QLK_E_ALT_NAME (checked in that order), QLK_E_HASH when the key cannot be
// hashed, or QLK_E_CERT_DECODE for a serial over 26 octets, times that do not convert or a key
// that does not decode.
int PrepareCertInfo(CRYPTO_CONTEXT* ctx, const TBSCertificate& tbs, CERT_LIST_ELEMENT& element);

// SHA-1 of the certificate's SubjectPublicKeyInfo as the codec re-encodes it (its PkHash): 0, or
// QLK_E_HASH (logged).
int SubjectKeyHash(CRYPTO_CONTEXT* ctx, const TBSCertificate& tbs, unsigned char hash[QLK_THUMB_LENGTH]);

// The MYCERT CERT_TYPE of type bits: '0' for 0x8000 down to '9' for 0x0040, else 'x'.
char CertTypeToChar(uint16_t type);

// A root: type bit 7 (0x0100) set, and key usage other than digitalSignature alone.
bool IsRootElement(const CERT_LIST_ELEMENT& element);

// The extensions of a certificate the store processes: basic constraints, key usage, private key
// usage period, subject alternative name, authority key identifier and hashed root key. 0, or
// QLK_E_CERT_CRITICAL_EXTENSION (logged with its OID under label) when tbs holds a critical
// extension of any other kind.
int CheckCriticalExtensions(const TBSCertificate& tbs, const char* label);
// Whether CheckCriticalExtensions refuses tbs (nothing logged).
bool HasUnprocessedCriticalExtension(const TBSCertificate& tbs);

// Whether the element may sign certificates: IsCA (basic constraints with cA true in a version 3
// certificate) and keyCertSign in its key usage.
bool IsIssuerCa(const CERT_LIST_ELEMENT& element);
