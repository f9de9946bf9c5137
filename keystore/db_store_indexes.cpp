// The store's first-use tables and indexes, made where a store lacks them.
#include "keystore/db_store_indexes.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "keystore/asn1/log_format.h"
#include "keystore/db_cert_keys.h"
#include "keystore/db_entry_anchor.h"
#include "keystore/db_layer.h"
#include "keystore/db_root_basis.h"
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::string SchemaOf(DB_CONN* conn) {
    const char* schema = nullptr;
    ORBDEX_GetSchema(&schema, conn);
    return schema ? schema : "";
}

// The names (upper case) of the catalog's objects of kind ("table" or "index") in the store of
// schema (none: empty). DB_OK or a database code.
int CatalogNames(DB_CONN* conn, bool postgres, const std::string& schema, const char* kind,
                 std::set<std::string>& names) {
    names.clear();
    DbStatement stmt(conn, "DbEnsureStoreIndexes");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char name[256] = {};
    int rc = stmt.TextColumn(name, sizeof name);
    if (rc != DB_OK) return rc;
    std::string text;
    if (postgres) {
        const bool table = std::string(kind) == "table";
        text = std::string("SELECT ") + (table ? "tablename FROM pg_tables" : "indexname FROM pg_indexes") +
               " WHERE schemaname = ";
        if (schema.empty()) {
            text += "current_schema()";
        } else {
            text += "LOWER(?)";
            if ((rc = stmt.Text(schema))) return rc;
        }
    } else {
        text = "SELECT name FROM " + (schema.empty() ? std::string() : schema + ".") + "sqlite_master WHERE type = '" +
               kind + "'";
    }
    rc = stmt.Execute(text);
    while (rc == DB_OK)
        if ((rc = stmt.Fetch()) == DB_OK) names.insert(Upper(name));
    return rc == DB_E_NO_ROW ? DB_OK : rc;
}

// How far a connection's store got with its first use. Kept under the statement Orbdex keeps for
// the connection and schema (never run), which lasts as long as the connection: a connection
// opened later, whatever its handles' addresses, starts anew.
struct FirstUse {
    bool done = false;              // the catalog showed every table and index
    bool tried = false;             // an attempt failed in export call triedIn
    unsigned long triedIn = 0;
    std::set<std::string> tables;   // the tables the catalog showed
};

std::mutex g_usesMutex;
std::map<void*, FirstUse> g_uses;
thread_local bool t_ensuring = false;  // the attempt's own statements make no attempt

// The key of conn's first-use state for schema, or null where Orbdex keeps no statement for it
// (a default connection that does not open).
void* UseKey(DB_CONN* conn, const std::string& schema) {
    const std::string marker = "-- the first use of the store of schema '" + schema + "'";
    void* kept = nullptr;
    int fresh = 0;
    if (!ORBDEX_GetKeptStmt(conn, marker.c_str(), &kept, &fresh)) return nullptr;
    std::lock_guard<std::mutex> hold(g_usesMutex);
    if (fresh) g_uses[kept] = FirstUse{};
    return kept;
}

template <typename Change>
auto WithUse(void* key, Change&& change) {
    std::lock_guard<std::mutex> hold(g_usesMutex);
    return change(g_uses[key]);
}

// Makes each table and index of the store's that the catalog does not show; true when the
// catalog then shows them all.
bool MakeWhatIsMissing(DB_CONN* conn, bool postgres, const std::string& schema, std::set<std::string>& tables) {
    const std::string prefix = schema.empty() ? "" : schema + ".";
    if (CatalogNames(conn, postgres, schema, "table", tables) != DB_OK) return false;
    for (const DbStoreTable& table : DbStoreTables()) {
        if (tables.count(table.name)) continue;
        DbStatement stmt(conn, "DbEnsureStoreIndexes");
        if (!stmt.allocated() || stmt.Execute("CREATE TABLE " + prefix + table.name + " " + table.columns) != DB_OK)
            return false;
        LogMessage(DebugLevel(), (std::string("Table made on the store: ") + table.name).c_str(), "DbEnsureStoreIndexes",
                   LogPath());
    }
    std::set<std::string> indexes;
    if (CatalogNames(conn, postgres, schema, "index", indexes) != DB_OK) return false;
    for (const DbStoreIndex& index : DbStoreIndexes()) {
        if (indexes.count(index.name)) continue;
        DbStatement stmt(conn, "DbEnsureStoreIndexes");
        if (!stmt.allocated()) return false;
        // SQLite names the index in the schema, PostgreSQL puts it beside its table.
        const std::string text = postgres ? std::string("CREATE INDEX IF NOT EXISTS ") + index.name + " ON " + prefix +
                                                index.table + " (" + index.columns + ")"
                                          : "CREATE INDEX IF NOT EXISTS " + prefix + index.name + " ON " + index.table +
                                                " (" + index.columns + ")";
        if (stmt.Execute(text) != DB_OK) return false;
        LogMessage(DebugLevel(), (std::string("Index made on the store: ") + index.name).c_str(), "DbEnsureStoreIndexes",
                   LogPath());
    }
    if (!DbEnsureCertKeys(conn, schema)) return false;
    // Done only once the catalog shows what was made.
    if (CatalogNames(conn, postgres, schema, "table", tables) != DB_OK ||
        CatalogNames(conn, postgres, schema, "index", indexes) != DB_OK)
        return false;
    for (const DbStoreTable& table : DbStoreTables())
        if (!tables.count(table.name)) return false;
    for (const DbStoreIndex& index : DbStoreIndexes())
        if (!indexes.count(index.name)) return false;
    return true;
}

}  // namespace

const std::vector<DbStoreIndex>& DbStoreIndexes() {
    static const std::vector<DbStoreIndex> indexes = [] {
        static const std::string subject = DbFoldedCommon("SUB") + ", SUB_COUNTRY, SUB_ORG, SUB_OUNIT, SUB_COMMON";
        static const std::string issuer = DbFoldedCommon("ISS") + ", ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON";
        static const std::string serial = "CERT_SER, " + DbFoldedCommon("ISS");
        // The loose scans of a name's spellings among the rows not marked revoked seek past
        // marked rows, not through them.
        static const std::string subjectUnmarked =
            DbFoldedCommon("SUB") + ", IS_REVOKE, SUB_COUNTRY, SUB_ORG, SUB_OUNIT, SUB_COMMON";
        static const std::string issuerUnmarked =
            DbFoldedCommon("ISS") + ", IS_REVOKE, ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON";
        return std::vector<DbStoreIndex>{
            {"MYCERT_SUBJECT_FOLDED", "MYCERT", subject.c_str()},
            {"MYCERT_ISSUER_FOLDED", "MYCERT", issuer.c_str()},
            {"MYCERT_SERIAL_FOLDED", "MYCERT", serial.c_str()},
            {"MYCERT_NEXT_KEY", "MYCERT", "NEXT_KEY_HASH"},
            {"MYCERT_ISSUER_THUMB", "MYCERT", "ISS_CERT_THUMB"},
            {"MYCERT_CA", "MYCERT", "IS_CA, IS_REVOKE, NOT_AFTER"},
            {"MYCERT_REVOKED", "MYCERT", "IS_REVOKE"},
            {"MYCERT_SUBJECT_FOLDED_MARK", "MYCERT", subjectUnmarked.c_str()},
            {"MYCERT_ISSUER_FOLDED_MARK", "MYCERT", issuerUnmarked.c_str()},
            {"KCERTMAP_ISSUER_FOLDED", "KCERTMAP", issuer.c_str()},
        };
    }();
    return indexes;
}

const std::vector<DbStoreTable>& DbStoreTables() {
    static const std::vector<DbStoreTable> tables{
        {kRootBasisTable, kRootBasisColumns},
        {kSigningTable, kSigningColumns},
        {kEntryAnchorTable, kEntryAnchorColumns},
    };
    return tables;
}

void DbForgetStoreIndexChecks() {
    std::lock_guard<std::mutex> hold(g_usesMutex);
    for (auto& use : g_uses) use.second = FirstUse{};
}

int DbStoreHasTable(DB_CONN* conn, const char* table, bool* has, bool askCatalog) {
    *has = false;
    const bool postgres = DbIsPostgreSql(conn);
    if (!postgres && !DbIsSqlite(conn)) return DB_OK;
    const std::string schema = SchemaOf(conn);
    void* key = UseKey(conn, schema);
    const std::string name = Upper(table);
    if (key && !askCatalog && WithUse(key, [&](FirstUse& use) { return use.tables.count(name) != 0; })) {
        *has = true;
        return DB_OK;
    }
    std::set<std::string> tables;
    if (int rc = CatalogNames(conn, postgres, schema, "table", tables)) return rc;
    *has = tables.count(name) != 0;
    if (key && *has) WithUse(key, [&](FirstUse& use) { return use.tables.insert(name).second; });
    return DB_OK;
}

void DbEnsureStoreIndexes(DB_CONN* conn) {
    if (t_ensuring) return;
    // A statement of the caller's transaction would take it down with a failed one.
    if (DbInTransaction(conn)) return;
    const std::string schema = SchemaOf(conn);
    void* key = UseKey(conn, schema);
    if (!key) return;
    const unsigned long call = ExportCallsBegun();
    const bool due = WithUse(key, [&](const FirstUse& use) { return !use.done && !(use.tried && use.triedIn == call); });
    if (!due) return;
    const bool postgres = DbIsPostgreSql(conn);
    bool done = !postgres && !DbIsSqlite(conn);  // other databases get nothing
    std::set<std::string> tables;
    if (!done) {
        struct Ensuring {
            Ensuring() { t_ensuring = true; }
            ~Ensuring() { t_ensuring = false; }
        } ensuring;
        done = MakeWhatIsMissing(conn, postgres, schema, tables);
    }
    WithUse(key, [&](FirstUse& use) {
        use.done = done;
        use.tried = !done;
        use.triedIn = call;
        if (done) use.tables = tables;
        return done;
    });
}
