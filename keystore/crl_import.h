// The revocation-list import: a DER list verified with the stored certificates of its issuer,
// then its row and entries written as one transaction.
#pragma once
#include <cstdint>

#include "keystore/crypto32/crypto32.h"
#include "keystore/qlk_records.h"
#include "keystore/x509/x509_crl.h"

// Fills info (all but ScerThumb and EncodedCrlLength) from the decoded list and, when it has
// entries, builds their list into *list (the caller frees it with FreeCrlEntryList); CrlCount
// counts the entries kept. The thumb is the SHA-1 of tbs's DER encoding: of received (the n
// octets tbs was decoded from) when they are that encoding already (IsWrittenBackAsReceived),
// else of tbs encoded again. 0 or QLK_E_CRL_DECODE (no issuer name, no CRL number, a failed
// encoding or digest, or memory short); *list is null on failure.
int PrepareCrlInfo(CRYPTO_CONTEXT* ctx, TBSCertList& tbs, CRL_INFO* info, CRL_ENTRY_ELEMENT** list,
                   const uint8_t* received = nullptr, int32_t n = 0);

// The list of the first count revoked entries: each SerialNumber in the store's serial text,
// RevocationTime as a 14-digit time. An entry whose serial is longer than 26 octets is left out
// with a log line: no certificate the store keeps has such a serial. 0; QLK_E_MEMORY or
// QLK_E_CRL_DECODE (an entry missing) with *list null. The elements are one allocation, so the
// list is released only as a whole, through its first element.
int FormCrlEntryList(const TBSCertList& tbs, int32_t count, CRL_ENTRY_ELEMENT** list);

// Releases a list FormCrlEntryList made; null is ignored.
void FreeCrlEntryList(CRL_ENTRY_ELEMENT* first);

// Whether the list, or one of its entries, carries an extension marked critical that the import
// does not process: of a list's extensions it processes the CRL number, of an entry's none. The
// first one found is logged with its OID.
bool HasUnprocessedCriticalExtension(const TBSCertList& tbs);
