// The chain walk's combined revocation and issuer lookup.
#include "keystore/db_chain_lookup.h"

#include <cstring>
#include <string>

DbChainLookup::DbChainLookup(DB_CONN* conn) : stmt_(conn, "DbChainLookup") {}

int DbChainLookup::Prepare() {
    static const char* const kIssuer = "ISS_COUNTRY = ? AND ISS_ORG = ? AND ISS_OUNIT = ? AND ISS_COMMON = ?";
    DB_CONN* conn = stmt_.conn();
    std::string text = DbStatementText((std::string("SELECT (SELECT COUNT(*) FROM %s WHERE ") + kIssuer +
                                        " AND CERT_SER = ?), (SELECT CERT_THUMB FROM %s WHERE " + kIssuer +
                                        " AND CERT_SER = ? LIMIT 1)").c_str(),
                                       {DbTableName(conn, "CRLENTRY"), DbTableName(conn, "MYCERT")});
    int rc = stmt_.Prepare(text);
    for (int table = 0; table < 2 && rc == DB_OK; ++table) {
        rc = DbBindNameBuffers(stmt_, issuer_);
        if (rc == DB_OK) rc = stmt_.TextBuffer(serial_, sizeof serial_);
    }
    if (rc == DB_OK) rc = stmt_.IntColumn(&listedCount_);
    if (rc == DB_OK) rc = stmt_.TextColumn(thumb_, sizeof thumb_);
    prepared_ = rc == DB_OK;
    return rc;
}

int DbChainLookup::Find(const DNAME& issuer, const char* serial, bool* listed, char storedThumb[QLK_HEX_THUMB_SIZE]) {
    *listed = false;
    storedThumb[0] = 0;
    if (!stmt_.allocated()) return DB_E_NO_STMT;
    if (!prepared_ && Prepare() != DB_OK) return DB_E_ODBC;
    issuer_.Set(issuer);
    CopyFieldText(serial_, sizeof serial_, serial ? serial : "", QLK_SERIAL_SIZE);
    int rc = stmt_.Run();
    if (rc == DB_OK) rc = stmt_.Fetch();
    if (rc == DB_E_NO_ROW) {
        stmt_.LogFetchFailure();
        rc = DB_E_ODBC;
    }
    stmt_.CloseCursor();
    if (rc != DB_OK) return rc;
    *listed = listedCount_ != 0;
    std::memcpy(storedThumb, thumb_, QLK_HEX_THUMB_SIZE);
    return DB_OK;
}
