// Elements made from stored certificates, and the chains of stored certificates.
#pragma once
#include "keystore/chain_path.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_mycert_query.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

// Fills element from the stored certificate with the hexadecimal thumb: its encoding, its fields,
// CertThumb and IssuerCertThumb; *isRevoked gets IS_REVOKE. 0, QLK_E_CERT_NOT_STORED, QLK_E_DB,
// QLK_E_MEMORY, QLK_E_CERT_DECODE, QLK_E_HASH or a PrepareCertInfo code; on failure Encoded is
// released and null.
// With facts, the certificate's path facts from the same decoding go there (facts->read stays
// QLK_E_CERT_DECODE when it does not decode).
int FormOneCertListElement(CRYPTO_CONTEXT* ctx, int* isRevoked, const char* thumb, CERT_LIST_ELEMENT& element,
                           DB_CONN* conn, ReadFacts* facts = nullptr);
// The same for a row whose IS_REVOKE, ISS_CERT_THUMB and length were read already.
int FormOneCertListElement(CRYPTO_CONTEXT* ctx, const StoredCertRow& row, CERT_LIST_ELEMENT& element, DB_CONN* conn,
                           ReadFacts* facts);
