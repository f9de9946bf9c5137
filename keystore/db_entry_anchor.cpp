// The CRLSIGNING and CRLENTRYANCHOR tables: their columns and their statements.
#include "keystore/db_entry_anchor.h"

#include "keystore/db_crl_entry_insert.h"
#include "keystore/db_layer.h"
#include "keystore/db_store_indexes.h"

const char kSigningTable[] = "CRLSIGNING";
const char kEntryAnchorTable[] = "CRLENTRYANCHOR";
const char kNoAnchor[] = "-";

// As keystore/sql/quarlock_tables.sql creates them.
const char kSigningColumns[] =
    "(SIGNING_ID INTEGER NOT NULL PRIMARY KEY, ISS_COUNTRY VARCHAR(3) NOT NULL, ISS_ORG VARCHAR(64) NOT NULL, "
    "ISS_OUNIT VARCHAR(64) NOT NULL, ISS_COMMON VARCHAR(64) NOT NULL, ANCHOR VARCHAR(40) NOT NULL, "
    "SIGNER_KEY VARCHAR(40) NOT NULL, UNIQUE (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, ANCHOR, SIGNER_KEY))";
const char kEntryAnchorColumns[] =
    "(SIGNING_ID INTEGER NOT NULL, CERT_SER VARCHAR(64) NOT NULL, PRIMARY KEY (SIGNING_ID, CERT_SER))";

namespace {

const char* const kLabel = "DB_WriteCrlEntries";
const char* const kName = "ISS_COUNTRY = ? AND ISS_ORG = ? AND ISS_OUNIT = ? AND ISS_COMMON = ?";

// Finds the number of the issuer's signing into *number (0: none).
int FindSigning(DB_CONN* conn, const DNAME& issuer, const std::string& anchor, const std::string& signerKey,
                int32_t* number) {
    *number = 0;
    DbStatement stmt(conn, kLabel);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = stmt.IntColumn(number);
    if (rc == DB_OK) rc = DbBindName(stmt, issuer);
    if (rc == DB_OK) rc = stmt.Text(anchor);
    if (rc == DB_OK) rc = stmt.Text(signerKey);
    if (rc == DB_OK)
        rc = stmt.ExecuteAndFetchOne(
            DbStatementText((std::string("SELECT SIGNING_ID FROM %s WHERE ") + kName + " AND ANCHOR = ? AND SIGNER_KEY = ?")
                                .c_str(),
                            {DbTableName(conn, kSigningTable)}),
            true);
    if (rc == DB_E_NO_ROW) *number = 0;
    return rc == DB_OK || rc == DB_E_NO_ROW ? int(DB_OK) : rc;
}

}  // namespace

int DbHasEntryAnchors(DB_CONN* conn, bool* has) {
    // Asked at each list import, whose writes would fail on a table gone since the catalog showed it.
    int rc = DbStoreHasTable(conn, kSigningTable, has, true);
    if (rc == DB_OK && *has) rc = DbStoreHasTable(conn, kEntryAnchorTable, has, true);
    return rc;
}

std::string DbEntrySigningsText(DB_CONN* conn) {
    // The name's signings first, then each one's row of the serial by the key.
    return DbStatementText("SELECT S.ANCHOR, S.SIGNER_KEY FROM %s S CROSS JOIN %s E WHERE S.ISS_COUNTRY = ? AND "
                           "S.ISS_ORG = ? AND S.ISS_OUNIT = ? AND S.ISS_COMMON = ? AND E.SIGNING_ID = S.SIGNING_ID AND "
                           "E.CERT_SER = ?",
                           {DbTableName(conn, kSigningTable), DbTableName(conn, kEntryAnchorTable)});
}

int DbSigningNumbers(DB_CONN* conn, const DNAME& issuer, std::vector<int32_t>& numbers) {
    numbers.clear();
    DbStatement stmt(conn, kLabel);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int32_t number = 0;
    int rc = stmt.IntColumn(&number);
    if (rc == DB_OK) rc = DbBindName(stmt, issuer);
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText((std::string("SELECT SIGNING_ID FROM %s WHERE ") + kName).c_str(),
                                          {DbTableName(conn, kSigningTable)}));
    while (rc == DB_OK)
        if ((rc = stmt.Fetch()) == DB_OK) numbers.push_back(number);
    return rc == DB_E_NO_ROW ? int(DB_OK) : rc;
}

int DbSigningNumber(DB_CONN* conn, const DNAME& issuer, const EntrySigning& signing, int32_t* number) {
    const std::string anchor = signing.anchor.empty() ? kNoAnchor : signing.anchor;
    if (int rc = FindSigning(conn, issuer, anchor, signing.signerKey, number)) return rc;
    if (*number > 0) return DB_OK;
    const std::string signings = DbTableName(conn, kSigningTable);
    DbStatement stmt(conn, kLabel);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = DbBindName(stmt, issuer);
    if (rc == DB_OK) rc = stmt.Text(anchor);
    if (rc == DB_OK) rc = stmt.Text(signing.signerKey);
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText("INSERT INTO %s (SIGNING_ID, ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, "
                                          "ANCHOR, SIGNER_KEY) SELECT COALESCE(MAX(SIGNING_ID), 0) + 1, ?, ?, ?, ?, ?, "
                                          "? FROM %s",
                                          {signings, signings}));
    if (rc != DB_OK) return DB_E_INSERT;
    if ((rc = FindSigning(conn, issuer, anchor, signing.signerKey, number)) != DB_OK) return rc;
    if (*number <= 0) return DB_E_INSERT;
    // A number is taken again after its signing's row was removed: the rows it left are not this
    // signing's.
    stmt.Reset();
    rc = stmt.Int(*number);
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText("DELETE FROM %s WHERE SIGNING_ID = ?", {DbTableName(conn, kEntryAnchorTable)}));
    return rc == DB_OK ? int(DB_OK) : int(DB_E_ODBC);
}

std::string DbDropEntrySigningsText(DB_CONN* conn) {
    // PostgreSQL looks each serial up by the key (an array it cannot hash against the table).
    const std::string serials = DbIsPostgreSql(conn)
                                    ? std::string("= ANY (ARRAY(SELECT key FROM ") + DbEntryBatchRows(conn) + "))"
                                    : std::string("IN (SELECT key FROM ") + DbEntryBatchRows(conn) + ")";
    return DbStatementText(("DELETE FROM %s WHERE SIGNING_ID = ? AND CERT_SER " + serials).c_str(),
                           {DbTableName(conn, kEntryAnchorTable)});
}

std::string DbAddEntrySigningsText(DB_CONN* conn, bool fresh) {
    const std::string table = DbTableName(conn, kEntryAnchorTable);
    const std::string head = "INSERT INTO %s (SIGNING_ID, CERT_SER) SELECT N.I, J.key FROM (SELECT CAST(? AS INTEGER) "
                             "AS I) N CROSS JOIN " +
                             std::string(DbEntryBatchRows(conn)) + " J";
    if (fresh) return DbStatementText(head.c_str(), {table});
    // A row kept already is left as it is: PostgreSQL by the key's own probe of each row, SQLite
    // by a lookup of each.
    if (DbIsPostgreSql(conn)) return DbStatementText((head + " ON CONFLICT DO NOTHING").c_str(), {table});
    return DbStatementText(
        (head + " WHERE NOT EXISTS (SELECT 1 FROM %s E WHERE E.SIGNING_ID = N.I AND E.CERT_SER = J.key)").c_str(),
        {table, table});
}
