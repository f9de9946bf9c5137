// The CRLENTRYANCHOR table: its creation on a store that lacks it and its statements.
#include "keystore/db_entry_anchor.h"

#include <cstdint>

#include "keystore/asn1/log_format.h"
#include "keystore/db_crl_entry_insert.h"
#include "keystore/db_layer.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"

const char kEntryAnchorTable[] = "CRLENTRYANCHOR";
const char kNoAnchor[] = "-";

namespace {

// As keystore/sql/quarlock_tables.sql creates it.
const char kColumns[] =
    "(ISS_COUNTRY VARCHAR(3) NOT NULL, ISS_ORG VARCHAR(64) NOT NULL, ISS_OUNIT VARCHAR(64) NOT NULL, "
    "ISS_COMMON VARCHAR(64) NOT NULL, CERT_SER VARCHAR(64) NOT NULL, ANCHOR VARCHAR(40) NOT NULL, "
    "SIGNER_KEY VARCHAR(40) NOT NULL, "
    "PRIMARY KEY (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, ANCHOR, SIGNER_KEY))";

std::string SchemaOf(DB_CONN* conn) {
    const char* schema = nullptr;
    ORBDEX_GetSchema(&schema, conn);
    return schema ? schema : "";
}

}  // namespace

int DbHasEntryAnchors(DB_CONN* conn, bool* has) {
    *has = false;
    const bool postgres = DbIsPostgreSql(conn);
    if (!postgres && !DbIsSqlite(conn)) return DB_OK;
    const std::string schema = SchemaOf(conn);
    // PostgreSQL keeps unquoted names in lower case.
    const std::string text =
        postgres ? std::string("SELECT COUNT(*) FROM pg_tables WHERE tablename = 'crlentryanchor' AND schemaname = ") +
                       (schema.empty() ? "current_schema()" : "LOWER(?)")
                 : "SELECT COUNT(*) FROM " + (schema.empty() ? std::string() : schema + ".") +
                       "sqlite_master WHERE type = 'table' AND UPPER(name) = 'CRLENTRYANCHOR'";
    DbStatement stmt(conn, "DbHasEntryAnchors", text);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    if (postgres && !schema.empty())
        if (int rc = stmt.Text(schema)) return rc;
    int32_t count = 0;
    if (int rc = DbCountPrepared(stmt, &count)) return rc;
    *has = count > 0;
    return DB_OK;
}

void DbEnsureEntryAnchorTable(DB_CONN* conn, const std::string& schema) {
    bool has = false;
    if (DbHasEntryAnchors(conn, &has) != DB_OK || has) return;
    if (!DbIsPostgreSql(conn) && !DbIsSqlite(conn)) return;
    DbStatement stmt(conn, "DbEnsureEntryAnchorTable");
    if (!stmt.allocated()) return;
    const std::string table = (schema.empty() ? std::string() : schema + ".") + kEntryAnchorTable;
    if (stmt.Execute("CREATE TABLE " + table + " " + kColumns) != DB_OK) return;
    LogValue(DebugLevel(), "Table made on the store", kEntryAnchorTable, "DbEnsureEntryAnchorTable", LogPath());
}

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
