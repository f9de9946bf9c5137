// The chain walk's revocation lookup.
#include "keystore/db_chain_lookup.h"

#include <string>


DbChainLookup::DbChainLookup(DB_CONN* conn) : stmt_(conn, "DbChainLookup"), stored_(conn) {}

int DbChainLookup::Prepare() {
    DB_CONN* conn = stmt_.conn();
    std::string text = DbStatementText("SELECT COUNT(*) FROM %s WHERE ISS_COUNTRY = ? AND ISS_ORG = ? AND "
                                       "ISS_OUNIT = ? AND ISS_COMMON = ? AND CERT_SER = ?",
                                       {DbTableName(conn, "CRLENTRY")});
    int rc = stmt_.Prepare(text);
    if (rc == DB_OK) rc = DbBindNameBuffers(stmt_, issuer_);
    if (rc == DB_OK) rc = stmt_.TextBuffer(serial_, sizeof serial_);
    if (rc == DB_OK) rc = stmt_.IntColumn(&listedCount_);
    prepared_ = rc == DB_OK;
    return rc;
}

int DbChainLookup::Listed(const DNAME& issuer, const char* serial, bool* listed) {
    *listed = false;
    if (!stmt_.allocated()) return DB_E_NO_STMT;
    if (!prepared_) {
        if (int rc = filing_.Read(stmt_.conn())) return rc;
        if (Prepare() != DB_OK) return DB_E_ODBC;
    }
    CopyFieldText(serial_, sizeof serial_, serial ? serial : "", QLK_SERIAL_SIZE);
    for (const DNAME& spelling : filing_.Spellings(issuer)) {
        issuer_.Set(spelling);
        int rc = stmt_.Run();
        if (rc == DB_OK) rc = stmt_.Fetch();
        if (rc == DB_E_NO_ROW) {
            stmt_.LogFetchFailure();
            rc = DB_E_ODBC;
        }
        stmt_.CloseCursor();
        if (rc != DB_OK) return rc;
        if (listedCount_ != 0) {
            *listed = true;
            return DB_OK;
        }
    }
    return DB_OK;
}
