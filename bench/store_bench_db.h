// What the key store's benchmarks share: the PostgreSQL server of the run, a statement run
// directly, and the store's tables from its creation script. The including program defines
// VELMORA_SERVICES_ENV and QUARLOCK_SQL_DIR.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "odbc_headers.h"

namespace store_bench {

// The PostgreSQL server of scripts/services.sh, when one runs: its connection string or "".
inline std::string PostgresConnection() {
    if (const char* set = std::getenv("QUARLOCK_TEST_POSTGRESQL")) return set;
    std::ifstream file(VELMORA_SERVICES_ENV);
    std::string line, prefix = "QUARLOCK_TEST_POSTGRESQL=";
    while (std::getline(file, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
    return "";
}

// Runs one statement on conn; a searched statement that meets no row succeeds.
inline bool Exec(DB_CONN* conn, const std::string& statement) {
    void* stmt = nullptr;
    if (!AllocNewStmt2(&stmt, conn)) return false;
    SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(statement.c_str())), SQL_NTS);
    ORBDEX_FreeStmt(stmt);
    return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
}

// The store's tables on conn; for PostgreSQL BYTEA in place of BLOB.
inline bool CreateTables(DB_CONN* conn, bool postgres) {
    std::ifstream file(std::string(QUARLOCK_SQL_DIR) + "/quarlock_tables.sql");
    std::string line, text;
    while (std::getline(file, line)) {
        if (line.compare(0, 2, "--") == 0) continue;
        size_t blob = line.find(" BLOB");
        if (postgres && blob != std::string::npos) line.replace(blob, 5, " BYTEA");
        text += line + "\n";
    }
    std::stringstream all(text);
    std::string statement;
    while (std::getline(all, statement, ';'))
        if (statement.find_first_not_of(" \r\n\t") != std::string::npos && !Exec(conn, statement)) return false;
    return true;
}

}  // namespace store_bench
