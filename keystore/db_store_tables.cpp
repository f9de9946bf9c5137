// The catalog's answer whether a store has a table.
#include "keystore/db_store_tables.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "keystore/db_layer.h"
#include "keystore/orbdex/orbdex.h"

namespace {

// The catalog's answer whether the store in schema (none: empty) has the table.
int CatalogHasTable(DB_CONN* conn, bool postgres, const std::string& schema, const std::string& table, bool* has) {
    std::string text;
    if (postgres) {  // unquoted names are kept in lower case
        std::string lower = table;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        text = "SELECT COUNT(*) FROM pg_tables WHERE tablename = '" + lower + "' AND schemaname = " +
               (schema.empty() ? "current_schema()" : "LOWER(?)");
    } else {
        text = "SELECT COUNT(*) FROM " + (schema.empty() ? std::string() : schema + ".") +
               "sqlite_master WHERE type = 'table' AND UPPER(name) = '" + table + "'";
    }
    DbStatement stmt(conn, "DbStoreHasTable", text);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    if (postgres && !schema.empty())
        if (int rc = stmt.Text(schema)) return rc;
    int32_t count = 0;
    if (int rc = DbCountPrepared(stmt, &count)) return rc;
    *has = count > 0;
    return DB_OK;
}

}  // namespace

int DbStoreHasTable(DB_CONN* conn, const char* table, bool* has) {
    *has = false;
    const char* schemaText = nullptr;
    ORBDEX_GetSchema(&schemaText, conn);
    const std::string schema = schemaText ? schemaText : "";
    // A statement Orbdex keeps for the connection under this key, never run, marks that the
    // catalog showed the table: it lasts as long as the connection, so a connection opened later
    // (to another store) asks again.
    const std::string marker = "-- the store of schema '" + schema + "' has " + table;
    void* kept = nullptr;
    int fresh = 0;
    const bool markerHeld = ORBDEX_GetKeptStmt(conn, marker.c_str(), &kept, &fresh);
    if (markerHeld && !fresh) {
        *has = true;
        return DB_OK;
    }
    const bool postgres = DbIsPostgreSql(conn);
    int rc = DB_OK;
    if (postgres || DbIsSqlite(conn)) rc = CatalogHasTable(conn, postgres, schema, table, has);
    if (!markerHeld) return rc;
    if (rc != DB_OK || !*has) ORBDEX_FreeStmt(kept);
    return rc;
}
