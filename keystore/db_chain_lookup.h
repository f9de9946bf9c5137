// The revocation lookup of a chain walk: one statement prepared for the walk and run for each
// certificate it meets, asking whether CRLENTRY lists the certificate.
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

    // *listed: whether a stored list of the issuer (by the name its lists are filed under,
    // DB_CrlIssuerSpelling) lists the serial. DB_OK, DB_E_NO_STMT or DB_E_ODBC (logged).
    int Listed(const DNAME& issuer, const char* serial, bool* listed);

private:
    int Prepare();

    DbStatement stmt_;
    bool prepared_ = false;
    DbNameTexts issuer_;
    char serial_[QLK_SERIAL_SIZE] = {};
    int32_t listedCount_ = 0;
};
