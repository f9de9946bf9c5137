// The MYCERT row writer: one stored certificate, its 20 columns written in table order.
#pragma once
#include <cstdint>

#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

// The values of one MYCERT row, as the certificate list element carries them. Texts are fixed-width
// fields (read up to their width); thumbs and hashes are 20 bytes.
struct MyCertRow {
    const DNAME* issuer;
    const char* serialNumber;              // char[65], decimal
    char certType;                         // '0' to '9' or 'x'
    int isCA;                              // nonzero: IS_CA '1'
    const unsigned char* certThumb;
    const unsigned char* issuerCertThumb;  // zeros for a root
    const DNAME* subject;
    const char* notBefore;                 // char[15]
    const char* notAfter;                  // char[15]
    const unsigned char* rootKeyHash;      // zeros when no next root key is announced
    const unsigned char* keyHash = nullptr;  // its key's PkHash, filed in CERTKEY; null: pending
};

// Inserts the MYCERT row of row with its DER encoding (IS_REVOKE '0', REVOKE_TIME NULL), and files
// its key (DbFileCertKey); call it in a transaction, so that both stand or fall together. DB_OK,
// DB_E_NO_STMT without a statement, DB_E_INSERT when the insert fails. Callers check first that the
// certificate thumb is not stored.
int DB_InsertMyCert(const MyCertRow& row, const unsigned char* encoding, int32_t length, DB_CONN* conn);
