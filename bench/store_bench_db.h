// What the key store's benchmarks share: the PostgreSQL server of the run, a statement run
// directly, and the store's tables from its creation script. The including program defines
// VELMORA_SERVICES_ENV and QUARLOCK_SQL_DIR.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "odbc_headers.h"
#include "tests/support/table_script.h"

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
    const std::vector<std::string> statements = ScriptStatements(std::string(QUARLOCK_SQL_DIR) + "/quarlock_tables.sql", postgres);
    if (statements.empty()) return false;
    for (const std::string& statement : statements)
        if (!Exec(conn, statement)) return false;
    return true;
}

// A fresh store: a new SQLite file name.db in folder, or a new schema on the PostgreSQL server
// (dropped again by the destructor), with the store's tables.
class FreshStore {
public:
    FreshStore(const std::string& folder, const std::string& postgres, const std::string& name)
        : postgres_(!postgres.empty()) {
        std::string connection = postgres;
        if (postgres_) {
            schema_ = "qlk_bench" + std::to_string(getpid()) + "_" + name;
        } else {
            std::string file = folder + "/" + name + ".db";
            std::remove(file.c_str());
            connection = "DRIVER=SQLite3;Database=" + file;
        }
        if (!ORBDEX_Connect(connection.c_str(), &conn_)) return;
        ready_ = !postgres_ || (Exec(conn_, "CREATE SCHEMA " + schema_) && Exec(conn_, "SET search_path TO " + schema_));
        ready_ = ready_ && CreateTables(conn_, postgres_);
    }
    ~FreshStore() {
        if (conn_ && postgres_) Exec(conn_, "DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        ORBDEX_Disconnect(conn_);
    }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;
    DB_CONN* conn() const { return ready_ ? conn_ : nullptr; }
    bool postgres() const { return postgres_; }

private:
    bool postgres_;
    std::string schema_;
    DB_CONN* conn_ = nullptr;
    bool ready_ = false;
};

using Bytes = std::vector<unsigned char>;

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The certificates as one SEQUENCE OF Certificate (up to 65535 octets).
inline Bytes Stream(const std::vector<const Bytes*>& certs) {
    Bytes body;
    for (const Bytes* c : certs) body.insert(body.end(), c->begin(), c->end());
    Bytes out(4 + body.size());
    out[0] = 0x30;
    out[1] = 0x82;
    out[2] = static_cast<unsigned char>(body.size() >> 8);
    out[3] = static_cast<unsigned char>(body.size());
    std::copy(body.begin(), body.end(), out.begin() + 4);
    return out;
}

}  // namespace store_bench
