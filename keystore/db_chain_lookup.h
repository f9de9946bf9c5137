// The database lookups of a chain walk: one statement prepared for the walk and run for each
// certificate it meets, asking at once whether CRLENTRY lists the certificate and whether MYCERT
// holds it.
#pragma once
#include <cstdint>

#include "keystore/db_layer.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

class DbChainLookup {
public:
    explicit DbChainLookup(DB_CONN* conn);
    DbChainLookup(const DbChainLookup&) = delete;
    DbChainLookup& operator=(const DbChainLookup&) = delete;

    // For the certificate of issuer and serial: *listed whether CRLENTRY lists the serial for the
    // issuer, and storedThumb the CERT_THUMB of a MYCERT row with that issuer and serial (empty
    // when there is none). DB_OK, DB_E_NO_STMT or DB_E_ODBC (logged).
    int Find(const DNAME& issuer, const char* serial, bool* listed, char storedThumb[QLK_HEX_THUMB_SIZE]);

private:
    int Prepare();

    DbStatement stmt_;
    bool prepared_ = false;
    DbNameTexts issuer_;
    char serial_[QLK_SERIAL_SIZE] = {};
    int32_t listedCount_ = 0;
    char thumb_[QLK_HEX_THUMB_SIZE] = {};
};
