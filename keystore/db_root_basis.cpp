// The ROOTBASIS table: its creation on a store that lacks it, and its rows.
#include "keystore/db_root_basis.h"

#include <algorithm>
#include <cstdint>

#include "keystore/asn1/log_format.h"
#include "keystore/db_layer.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/qlk_records.h"

const char kCallersTrust[] = "0000000000000000000000000000000000000000";

namespace {

const char kTable[] = "ROOTBASIS";
// As keystore/sql/quarlock_tables.sql creates it.
const char kColumns[] =
    "(CERT_THUMB VARCHAR(40) NOT NULL, BASIS_THUMB VARCHAR(40) NOT NULL, PRIMARY KEY (CERT_THUMB, BASIS_THUMB))";

}  // namespace

namespace {

// The catalog's answer whether the store in schema (none: empty) has the table.
int CatalogHasTable(DB_CONN* conn, bool postgres, const std::string& schema, bool* has) {
    std::string text;
    if (postgres)  // unquoted names are kept in lower case
        text = std::string("SELECT COUNT(*) FROM pg_tables WHERE tablename = 'rootbasis' AND schemaname = ") +
               (schema.empty() ? "current_schema()" : "LOWER(?)");
    else
        text = "SELECT COUNT(*) FROM " + (schema.empty() ? std::string() : schema + ".") +
               "sqlite_master WHERE type = 'table' AND UPPER(name) = 'ROOTBASIS'";
    DbStatement stmt(conn, "DbHasRootBasis", text);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    if (postgres && !schema.empty())
        if (int rc = stmt.Text(schema)) return rc;
    int32_t count = 0;
    if (int rc = DbCountPrepared(stmt, &count)) return rc;
    *has = count > 0;
    return DB_OK;
}

}  // namespace

int DbHasRootBasis(DB_CONN* conn, bool* has) {
    *has = false;
    const bool postgres = DbIsPostgreSql(conn);
    if (!postgres && !DbIsSqlite(conn)) return DB_OK;
    const char* schemaText = nullptr;
    ORBDEX_GetSchema(&schemaText, conn);
    const std::string schema = schemaText ? schemaText : "";
    // A statement Orbdex keeps for the connection under this key, never run, marks that the
    // catalog showed the table: it lasts as long as the connection, so a connection opened later
    // (to another store) asks again.
    const std::string marker = "-- the store of schema '" + schema + "' has ROOTBASIS";
    void* kept = nullptr;
    int fresh = 0;
    if (!ORBDEX_GetKeptStmt(conn, marker.c_str(), &kept, &fresh)) return CatalogHasTable(conn, postgres, schema, has);
    if (!fresh) {
        *has = true;
        return DB_OK;
    }
    const int rc = CatalogHasTable(conn, postgres, schema, has);
    if (rc != DB_OK || !*has) ORBDEX_FreeStmt(kept);
    return rc;
}

void DbEnsureRootBasisTable(DB_CONN* conn, const std::string& schema) {
    bool has = false;
    if (DbHasRootBasis(conn, &has) != DB_OK || has) return;
    if (!DbIsPostgreSql(conn) && !DbIsSqlite(conn)) return;
    DbStatement stmt(conn, "DbEnsureRootBasisTable");
    if (!stmt.allocated()) return;
    const std::string table = (schema.empty() ? std::string() : schema + ".") + kTable;
    if (stmt.Execute("CREATE TABLE " + table + " " + kColumns) != DB_OK) return;
    LogValue(DebugLevel(), "Table made on the store", kTable, "DbEnsureRootBasisTable", LogPath());
}

namespace {

// The bases recorded for the root of thumb, in a store that has the table.
int ReadBases(const char* thumb, std::vector<std::string>& bases, DB_CONN* conn) {
    bases.clear();
    DbStatement stmt(conn, "DbGetRootBasis",
                     DbStatementText("SELECT BASIS_THUMB FROM %s WHERE CERT_THUMB = ? ORDER BY BASIS_THUMB",
                                     {DbTableName(conn, kTable)}));
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char basis[QLK_HEX_THUMB_SIZE] = {};
    int rc = stmt.TextColumn(basis, sizeof basis);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(thumb, QLK_HEX_THUMB_SIZE));
    if (rc == DB_OK) rc = stmt.Run();
    while (rc == DB_OK)
        if ((rc = stmt.Fetch()) == DB_OK) bases.push_back(basis);
    stmt.CloseCursor();
    return rc == DB_E_NO_ROW ? DB_OK : rc;
}

}  // namespace

int DbGetRootBasis(const char* thumb, std::vector<std::string>& bases, DB_CONN* conn) {
    bases.clear();
    bool has = false;
    if (int rc = DbHasRootBasis(conn, &has)) return rc;
    return has ? ReadBases(thumb, bases, conn) : DB_OK;
}

int DbAddRootBasis(const char* thumb, const std::vector<std::string>& bases, DB_CONN* conn) {
    bool has = false;
    if (int rc = DbHasRootBasis(conn, &has)) return rc;
    if (!has) return DB_OK;
    std::vector<std::string> recorded;
    if (int rc = ReadBases(thumb, recorded, conn)) return rc;
    for (const std::string& basis : bases) {
        if (std::find(recorded.begin(), recorded.end(), basis) != recorded.end()) continue;
        DbStatement stmt(conn, "DbAddRootBasis",
                         DbStatementText("INSERT INTO %s (CERT_THUMB, BASIS_THUMB) VALUES (?, ?)",
                                         {DbTableName(conn, kTable)}));
        if (!stmt.allocated()) return DB_E_NO_STMT;
        int rc = stmt.Text(BoundedText(thumb, QLK_HEX_THUMB_SIZE));
        if (rc == DB_OK) rc = stmt.Text(basis);
        if (rc == DB_OK) rc = stmt.Run(DB_E_INSERT);
        if (rc != DB_OK) return rc;
        recorded.push_back(basis);
    }
    return DB_OK;
}
