// The store's indexes, made where a store lacks them.
#include "keystore/db_store_indexes.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "keystore/asn1/log_format.h"
#include "keystore/db_cert_keys.h"
#include "keystore/db_layer.h"
#include "keystore/db_root_basis.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The names of the indexes the store has (upper case). DB_OK or a database code.
int StoredIndexNames(DB_CONN* conn, bool postgres, const std::string& schema, std::set<std::string>& names) {
    DbStatement stmt(conn, "DbEnsureStoreIndexes");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char name[256] = {};
    int rc = stmt.TextColumn(name, sizeof name);
    if (rc != DB_OK) return rc;
    std::string text;
    if (postgres) {
        text = "SELECT indexname FROM pg_indexes WHERE schemaname = ";
        if (schema.empty()) {
            text += "current_schema()";
        } else {
            text += "LOWER(?)";
            if ((rc = stmt.Text(schema))) return rc;
        }
    } else {
        text = "SELECT name FROM " + (schema.empty() ? std::string() : schema + ".") +
               "sqlite_master WHERE type = 'index'";
    }
    rc = stmt.Execute(text);
    while (rc == DB_OK)
        if ((rc = stmt.Fetch()) == DB_OK) names.insert(Upper(name));
    return rc == DB_E_NO_ROW ? DB_OK : rc;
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

namespace {
std::mutex g_checkedMutex;
std::set<std::pair<void*, std::string>> g_checked;
}  // namespace

void DbForgetStoreIndexChecks() {
    std::lock_guard<std::mutex> hold(g_checkedMutex);
    g_checked.clear();
}

void DbEnsureStoreIndexes(DB_CONN* conn) {
    void* env = nullptr;
    void* dbc = nullptr;
    if (!ORBDEX_GetConnHandles(conn, &env, &dbc)) return;
    const char* schemaText = nullptr;
    ORBDEX_GetSchema(&schemaText, conn);
    const std::string schema = schemaText ? schemaText : "";
    {
        std::lock_guard<std::mutex> hold(g_checkedMutex);
        if (g_checked.count({dbc, schema})) return;
        // A statement of the caller's transaction would take it down with a failed one.
        if (DbInTransaction(conn)) return;
        g_checked.insert({dbc, schema});
    }
    const bool postgres = DbIsPostgreSql(conn);
    if (!postgres && !DbIsSqlite(conn)) return;
    DbEnsureRootBasisTable(conn, schema);
    DbEnsureCertKeys(conn, schema);
    std::set<std::string> have;
    if (StoredIndexNames(conn, postgres, schema, have) != DB_OK) return;
    const std::string prefix = schema.empty() ? "" : schema + ".";
    for (const DbStoreIndex& index : DbStoreIndexes()) {
        if (have.count(index.name)) continue;
        DbStatement stmt(conn, "DbEnsureStoreIndexes");
        if (!stmt.allocated()) return;
        // SQLite names the index in the schema, PostgreSQL puts it beside its table.
        const std::string text = postgres ? std::string("CREATE INDEX IF NOT EXISTS ") + index.name + " ON " + prefix +
                                                index.table + " (" + index.columns + ")"
                                          : "CREATE INDEX IF NOT EXISTS " + prefix + index.name + " ON " + index.table +
                                                " (" + index.columns + ")";
        if (stmt.Execute(text) != DB_OK) return;
        LogMessage(DebugLevel(), (std::string("Index made on the store: ") + index.name).c_str(), "DbEnsureStoreIndexes",
                   LogPath());
    }
}
