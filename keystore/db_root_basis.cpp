// The ROOTBASIS table: its creation on a store that lacks it, and its rows.
#include "keystore/db_root_basis.h"

#include <algorithm>
#include <cstdint>

#include "keystore/asn1/log_format.h"
#include "keystore/db_layer.h"
#include "keystore/db_store_tables.h"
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

// Callers below treat any nonzero code from it as failure and pass it on unchanged.
int DbHasRootBasis(DB_CONN* conn, bool* has) { return DbStoreHasTable(conn, kTable, has); }

// Creates ROOTBASIS only when the catalog answers that it is missing and the store is PostgreSQL
// or SQLite. Any failed step returns quietly, and only a table that was made is logged. With
// schema "ks" the statement names ks.ROOTBASIS; with an empty schema it names just ROOTBASIS.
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
    // The column is bound before the run, so each Fetch overwrites basis and push_back keeps a
    // copy of that row's text.
    int rc = stmt.TextColumn(basis, sizeof basis);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(thumb, QLK_HEX_THUMB_SIZE));
    if (rc == DB_OK) rc = stmt.Run();
    // Stops at the first code other than DB_OK; DB_E_NO_ROW only marks the end of the rows and
    // becomes DB_OK below.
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
    // Without the table the answer is DB_OK with no bases.
    return has ? ReadBases(thumb, bases, conn) : DB_OK;
}

int DbAddRootBasis(const char* thumb, const std::vector<std::string>& bases, DB_CONN* conn) {
    bool has = false;
    if (int rc = DbHasRootBasis(conn, &has)) return rc;
    if (!has) return DB_OK;
    std::vector<std::string> recorded;
    // The rows already recorded are read first so that no pair is inserted twice. recorded grows
    // with each insert, so with recorded {A} and bases {A, B, B} only one row, for B, is inserted.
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
        // The first failed insert ends the call, and rows inserted before it are not taken back
        // here.
        if (rc != DB_OK) return rc;
        recorded.push_back(basis);
    }
    return DB_OK;
}
