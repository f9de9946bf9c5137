// Stands in for the revocation-list store's lookup until that store lands (then this file goes).
#pragma once
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

// DB_OK when CRLENTRY lists serial for the issuer; DB_E_NO_ROW (logged) when not; DB_E_ODBC.
int DB_CheckCrlEntryExist(const DNAME& issuer, const char* serial, DB_CONN* conn);
