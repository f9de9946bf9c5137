// ODBC connections and statements of Orbdex.
#include "keystore/orbdex/connection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "odbc_headers.h"

namespace {

// Upper bound on the records read from one handle, so OdbcDiagnostics joins at most 16 lines even
// when a driver keeps reporting more.
constexpr int kMaxDiagnosticRecords = 16;

// Matches by prefix of the DBMS name, so a name such as "SQLite" followed by more text still gives
// ORBDEX_SOURCE_SQLITE. An empty name, left when SQLGetInfo failed, gives ORBDEX_SOURCE_OTHER.
int SourceTypeOfProduct(const char* product) {
    if (std::strncmp(product, "SQLite", 6) == 0) return ORBDEX_SOURCE_SQLITE;
    if (std::strncmp(product, "PostgreSQL", 10) == 0) return ORBDEX_SOURCE_POSTGRESQL;
    return ORBDEX_SOURCE_OTHER;
}

// Frees the connection handle before its environment, as ODBC requires of a child handle. Null
// handles are skipped, so a half-finished allocation can be cleaned up with the same call.
void FreeHandles(SQLHENV env, SQLHDBC dbc) {
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
}

}  // namespace

std::string OdbcDiagnostics(int handleType, void* handle) {
    std::string text;
    if (!handle) return "no diagnostics";
    // Records are numbered from 1. The loop stops at the first record SQLGetDiagRec does not
    // return, which is the normal way to detect that none are left.
    for (SQLSMALLINT record = 1; record <= kMaxDiagnosticRecords; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRec(static_cast<SQLSMALLINT>(handleType), handle, record, state, &native, message,
                                     sizeof message, &length);
        if (!SQL_SUCCEEDED(rc)) break;
        // Holds the brackets, the 5-character state, the native code and a message of up to 1023
        // characters; snprintf cuts anything longer.
        char line[1100];
        std::snprintf(line, sizeof line, "[%s] (%ld) %s", reinterpret_cast<const char*>(state), long(native),
                      reinterpret_cast<const char*>(message));
        if (!text.empty()) text += '\n';
        text += line;
    }
    // An empty text means not even record 1 could be read.
    return text.empty() ? "no diagnostics" : text;
}

std::string StatementDiagnostics(void* stmt) { return OdbcDiagnostics(SQL_HANDLE_STMT, stmt); }

bool OpenOdbcConnection(const std::string& connection, OrbdexConnection& conn, std::string& error) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        error = "no ODBC environment could be allocated";
        return false;
    }
    // The ODBC 3 version must be set on the environment before a connection handle can be
    // allocated on it. The integer travels in the pointer argument, as SQLSetEnvAttr expects.
    SQLRETURN rc = SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                 reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(SQL_OV_ODBC3)), 0);
    if (SQL_SUCCEEDED(rc)) rc = SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (!SQL_SUCCEEDED(rc)) {
        error = OdbcDiagnostics(SQL_HANDLE_ENV, env);
        FreeHandles(env, dbc);
        return false;
    }
    // The wide connect: every driver manager has it (Wine's hands it to the host's unixODBC,
    // where the narrow one is missing).
    std::vector<SQLWCHAR> text = OdbcConnectionText(connection);
    // SQL_NTS treats the text as NUL-terminated. With no window and SQL_DRIVER_NOPROMPT, an
    // incomplete connection string fails instead of asking the user.
    rc = SQLDriverConnectW(dbc, nullptr, text.data(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        error = OdbcDiagnostics(SQL_HANDLE_DBC, dbc);
        FreeHandles(env, dbc);
        return false;
    }
    // A source type fixed by a setting or by ORBDEX_SetSourceType is kept; otherwise it is
    // detected from the DBMS name.
    if (!conn.sourceTypeFixed) {
        char product[128] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, product, sizeof product, &length))) product[0] = 0;
        conn.sourceType = SourceTypeOfProduct(product);
    }
    // conn receives handles only here, so every failure path above leaves it unopened and isOpen
    // stays false.
    conn.handles.Env = env;
    conn.handles.Dbc = dbc;
    return true;
}

void CloseOdbcConnection(OrbdexConnection& conn) {
    // Statements are freed while their connection still exists. The lists are cleared so that no
    // kept key or current pointer refers to a freed handle.
    for (void* stmt : conn.statements) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    conn.statements.clear();
    conn.kept.clear();
    conn.current = nullptr;
    // A connection that was never opened, such as the default one before first use, skips the
    // disconnect, and only its fields are reset.
    if (conn.handles.Dbc) SQLDisconnect(conn.handles.Dbc);
    FreeHandles(conn.handles.Env, conn.handles.Dbc);
    conn.handles.Env = nullptr;
    conn.handles.Dbc = nullptr;
}

void* AllocateStatement(OrbdexConnection& conn, std::string& error) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    // On failure nothing is recorded and conn.current keeps its old value.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, conn.handles.Dbc, &stmt))) {
        error = OdbcDiagnostics(SQL_HANDLE_DBC, conn.handles.Dbc);
        return nullptr;
    }
    // Recording the handle is what lets OwnsStatement, ReleaseStatement and CloseOdbcConnection
    // find it later.
    conn.statements.push_back(stmt);
    conn.current = stmt;
    return stmt;
}

void* KeptStatement(OrbdexConnection& conn, const std::string& key, bool* fresh, std::string& error) {
    *fresh = false;
    auto found = conn.kept.find(key);
    // The same key gives back the same handle, with *fresh false, until that handle is released.
    if (found != conn.kept.end()) return found->second;
    // AllocateStatement makes the new handle current. Saving and restoring current keeps kept
    // statements out of that slot, so ORBDEX_GetStmt still returns the last ordinary statement.
    void* current = conn.current;
    void* stmt = AllocateStatement(conn, error);
    conn.current = current;
    if (!stmt) return nullptr;
    conn.kept.emplace(key, stmt);
    *fresh = true;
    return stmt;
}

bool OwnsStatement(const OrbdexConnection& conn, const void* stmt) {
    // A null stmt is never owned. The search is linear in the number of open statements.
    return stmt && std::find(conn.statements.begin(), conn.statements.end(), stmt) != conn.statements.end();
}

void ReleaseStatement(OrbdexConnection& conn, void* stmt) {
    auto found = std::find(conn.statements.begin(), conn.statements.end(), stmt);
    // An unknown handle, whether it belongs to another connection or was already released, is
    // neither touched nor freed.
    if (found == conn.statements.end()) return;
    conn.statements.erase(found);
    if (conn.current == stmt) conn.current = nullptr;
    // The loop stops right after erasing, because the erased iterator cannot be advanced.
    for (auto k = conn.kept.begin(); k != conn.kept.end(); ++k)
        if (k->second == stmt) {
            conn.kept.erase(k);
            break;
        }
    // The handle is freed last, after every reference to it in conn has been dropped.
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}
