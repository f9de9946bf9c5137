// The CRLENTRYANCHOR table: its columns and its statements.
#include "keystore/db_entry_anchor.h"

#include "keystore/db_crl_entry_insert.h"
#include "keystore/db_layer.h"
#include "keystore/db_store_indexes.h"

const char kEntryAnchorTable[] = "CRLENTRYANCHOR";
const char kNoAnchor[] = "-";

// As keystore/sql/quarlock_tables.sql creates it.
const char kEntryAnchorColumns[] =
    "(ISS_COUNTRY VARCHAR(3) NOT NULL, ISS_ORG VARCHAR(64) NOT NULL, ISS_OUNIT VARCHAR(64) NOT NULL, "
    "ISS_COMMON VARCHAR(64) NOT NULL, CERT_SER VARCHAR(64) NOT NULL, ANCHOR VARCHAR(40) NOT NULL, "
    "SIGNER_KEY VARCHAR(40) NOT NULL, "
    "PRIMARY KEY (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, ANCHOR, SIGNER_KEY))";

// Asked anew at every list import, which decides by it how the list's entries are bound.
int DbHasEntryAnchors(DB_CONN* conn, bool* has) { return DbStoreHasTable(conn, kEntryAnchorTable, has, false); }

std::string DbEntrySigningsText(DB_CONN* conn) {
    return DbStatementText("SELECT ANCHOR, SIGNER_KEY FROM %s WHERE ISS_COUNTRY = ? AND ISS_ORG = ? AND ISS_OUNIT = ? "
                           "AND ISS_COMMON = ? AND CERT_SER = ?",
                           {DbTableName(conn, kEntryAnchorTable)});
}

std::string DbDropEntrySigningsText(DB_CONN* conn) {
    // PostgreSQL looks each serial up by the key (an array it cannot hash against the table).
    const std::string serials = DbIsPostgreSql(conn)
                                    ? std::string("= ANY (ARRAY(SELECT key FROM ") + DbEntryBatchRows(conn) + "))"
                                    : std::string("IN (SELECT key FROM ") + DbEntryBatchRows(conn) + ")";
    return DbStatementText(("DELETE FROM %s WHERE ISS_COUNTRY = ? AND ISS_ORG = ? AND ISS_OUNIT = ? AND ISS_COMMON = ? "
                            "AND CERT_SER " +
                            serials)
                               .c_str(),
                           {DbTableName(conn, kEntryAnchorTable)});
}

std::string DbAddEntrySigningsText(DB_CONN* conn, bool fresh) {
    const std::string table = DbTableName(conn, kEntryAnchorTable);
    const std::string head =
        "INSERT INTO %s (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, ANCHOR, SIGNER_KEY) SELECT N.C, N.O, "
        "N.U, N.N, J.key, N.A, N.K FROM (SELECT CAST(? AS VARCHAR(3)) AS C, CAST(? AS VARCHAR(64)) AS O, CAST(? AS "
        "VARCHAR(64)) AS U, CAST(? AS VARCHAR(64)) AS N, CAST(? AS VARCHAR(40)) AS A, CAST(? AS VARCHAR(40)) AS K) N "
        "CROSS JOIN " +
        std::string(DbEntryBatchRows(conn)) + " J";
    if (fresh) return DbStatementText(head.c_str(), {table});
    // A row kept already is left as it is: PostgreSQL by the key's own probe of each row, SQLite
    // by a lookup of each.
    if (DbIsPostgreSql(conn)) return DbStatementText((head + " ON CONFLICT DO NOTHING").c_str(), {table});
    return DbStatementText((head + " WHERE NOT EXISTS (SELECT 1 FROM %s E WHERE E.ISS_COUNTRY = N.C AND E.ISS_ORG = "
                                   "N.O AND E.ISS_OUNIT = N.U AND E.ISS_COMMON = N.N AND E.CERT_SER = J.key AND "
                                   "E.ANCHOR = N.A AND E.SIGNER_KEY = N.K)")
                               .c_str(),
                           {table, table});
}
