// The CRLENTRY lookup the chain walk needs, until the revocation-list store lands.
#include "keystore/pending_crl_store.h"

#include "keystore/db_layer.h"

int DB_CheckCrlEntryExist(const DNAME& issuer, const char* serial, DB_CONN* conn) {
    DbStatement stmt(conn, "DB_CheckCrlEntryExist");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    // The issuer's name parts bind first and the serial after them, in the order of the query's
    // five placeholders; a failed bind returns its code before any query runs.
    int rc = DbBindName(stmt, issuer);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(serial, QLK_SERIAL_SIZE));
    if (rc != DB_OK) return rc;
    int32_t count = 0;
    // The result is DbCount's code, not count; the table name is formed per connection by
    // DbTableName.
    return DbCount(stmt,
                   DbStatementText("SELECT COUNT(*) FROM %s WHERE ISS_COUNTRY = ? AND ISS_ORG = ? AND ISS_OUNIT = ? AND "
                                   "ISS_COMMON = ? AND CERT_SER = ?",
                                   {DbTableName(conn, "CRLENTRY")}),
                   &count, kNoDataWithSerial);
}
