// A fresh key store for each test on one of the two real databases: SQLite 3 through its ODBC
// driver, or the PostgreSQL server of the test run (in a schema of the test's own, so test
// programs that run at the same time never meet). The tables come from the creation script in
// keystore/sql. The store is reached through a DB_CONN of the test's or through Orbdex's default
// connection, with bare table names or with a schema prefix; direct SQL for fixtures and checks
// always runs on the test's own connection.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "keystore/log_file.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "odbc_headers.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/support/table_script.h"
#include "tests/support/test_files.h"

struct StoreBackend {
    const char* name;
    bool postgres;
    bool schema;     // statements name <schema>.<table>
    bool byDefault;  // the store runs on Orbdex's default connection (conn null)
};

inline std::string PrintStoreBackend(const ::testing::TestParamInfo<StoreBackend>& info) { return info.param.name; }

// The four ways the store meets a database: each backend with and without a DB_CONN, with and
// without a schema.
inline std::vector<StoreBackend> StoreBackends() {
    return {{"SQLite", false, false, false},
            {"SQLiteDefaultSchema", false, true, true},
            {"PostgreSQLSchema", true, true, false},
            {"PostgreSQLDefault", true, false, true}};
}

class StoreDatabase : public ::testing::TestWithParam<StoreBackend> {
protected:
    void SetUp() override {
        ClearOrbdexEnvironment();
        ORBDEX_ResetDefault();
        ForgetDebugLevel();
        const StoreBackend& b = GetParam();
        if (b.postgres) {
            connection_ = ServicesSetting("QUARLOCK_TEST_POSTGRESQL");
            if (connection_.empty()) GTEST_SKIP() << "PostgreSQL is not running: start it with scripts/services.sh start";
            static int serial = 0;
            schema_ = "qlk_t" + std::to_string(getpid()) + "_" + std::to_string(++serial);
        } else {
            connection_ = "DRIVER=SQLite3;Database=" + dir_.path() + "/store.db";
            schema_ = "QLK";
        }
        if (!ORBDEX_Connect(connection_.c_str(), &own_)) {
            const std::string error = OrbdexError(nullptr);
            if (NoDriverHere(error)) GTEST_SKIP() << "no ODBC driver here: " << error;
            FAIL() << error;
        }
        CreateTables();
        if (b.byDefault) {
            SetTestEnvironment("QUARLOCK_ODBC", connection_.c_str());
            if (b.schema) SetTestEnvironment("QUARLOCK_SCHEMA", schema_.c_str());
            ORBDEX_ResetDefault();  // the settings were read when the test's connection opened
            void* stmt = nullptr;
            ASSERT_TRUE(AllocNewStmt(&stmt)) << OrbdexError(nullptr);
            ReachTables(stmt);
            ORBDEX_FreeStmt(stmt);
        } else if (b.schema) {
            ASSERT_TRUE(ORBDEX_SetSchema(own_, schema_.c_str()));
        }
        ASSERT_TRUE(ORBDEX_SetDebug(4, "store.log"));
    }

    void TearDown() override {
        if (own_ && GetParam().postgres) Exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        ORBDEX_Disconnect(own_);
        ORBDEX_ResetDefault();
        ForgetDebugLevel();
    }

    // The connection the store runs on.
    DB_CONN* conn() const { return GetParam().byDefault ? nullptr : own_; }

    static std::string OrbdexError(DB_CONN* conn) {
        char text[2048];
        ORBDEX_GetLastError(conn, text, sizeof text);
        return text;
    }

    // Runs one statement on the test's own connection; false (and a test failure unless quiet)
    // when it fails.
    bool Exec(const std::string& sql, bool quiet = false) { return ExecOn(own_, sql, quiet); }

    // The ODBC connection the store runs on: the test's own or Orbdex's default one.
    SQLHDBC StoreDbc() const {
        if (!GetParam().byDefault) return own_->Dbc;
        void *env = nullptr, *dbc = nullptr, *stmt = nullptr;
        ORBDEX_GetOdbcHandle(&env, &dbc, &stmt, 0);
        return dbc;
    }

    // Opens a transaction of the caller's on the store's connection (manual commit); with ownRow,
    // writes a row of the caller's own into table CALLER (see CallersRows) first.
    void BeginCallersTransaction(bool ownRow) {
        ASSERT_TRUE(Exec("CREATE TABLE IF NOT EXISTS " + Table("CALLER") + " (N INTEGER)"));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLSetConnectAttr(StoreDbc(), SQL_ATTR_AUTOCOMMIT,
                                                    reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER)));
        if (ownRow) {
            ASSERT_TRUE(ExecOn(conn(), "INSERT INTO " + Table("CALLER") + " VALUES (1)"));
        }
    }
    // Whether the caller's transaction is still open: the store's connection in manual commit.
    bool InCallersTransaction() const {
        SQLULEN mode = SQL_AUTOCOMMIT_ON;
        return SQL_SUCCEEDED(SQLGetConnectAttr(StoreDbc(), SQL_ATTR_AUTOCOMMIT, &mode, 0, nullptr)) &&
               mode == SQL_AUTOCOMMIT_OFF;
    }
    // Ends the caller's transaction with completion (SQL_COMMIT or SQL_ROLLBACK), back to
    // autocommit; whether the end succeeded.
    bool EndCallersTransaction(SQLSMALLINT completion) {
        bool ended = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, StoreDbc(), completion));
        SQLSetConnectAttr(StoreDbc(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                          SQL_IS_UINTEGER);
        return ended;
    }
    // The rows the caller wrote in its committed transactions.
    std::string CallersRows() { return Value("SELECT COUNT(*) FROM " + Table("CALLER")); }

    // The rows of a query on the test's own connection, each column as text ("NULL" for NULL).
    std::vector<std::vector<std::string>> Query(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        void* stmt = nullptr;
        if (!AllocNewStmt2(&stmt, own_)) return rows;
        if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS))) {
            ShowCaSQLError(stmt, own_);
            ADD_FAILURE() << sql << ": " << OrbdexError(own_);
        } else {
            SQLSMALLINT columns = 0;
            SQLNumResultCols(stmt, &columns);
            while (SQL_SUCCEEDED(SQLFetch(stmt))) {
                std::vector<std::string> row;
                for (SQLUSMALLINT c = 1; c <= columns; ++c) {
                    char text[4096];
                    SQLLEN length = 0;
                    SQLGetData(stmt, c, SQL_C_CHAR, text, sizeof text, &length);
                    row.push_back(length == SQL_NULL_DATA ? "NULL" : std::string(text));
                }
                rows.push_back(row);
            }
        }
        ORBDEX_FreeStmt(stmt);
        return rows;
    }

    // The one value of a query of one row and one column.
    std::string Value(const std::string& sql) {
        auto rows = Query(sql);
        return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "<" + std::to_string(rows.size()) + " rows>";
    }

    // A table as direct SQL names it on the test's own connection.
    std::string Table(const char* name) const { return GetParam().schema ? schema_ + "." + name : name; }

    // Makes the database refuse to insert a row of table whose CERT_SER is serial, as a write
    // that fails half-way through an operation.
    void RefuseInsertOfSerial(const char* table, const std::string& serial) {
        const std::string when = "NEW.CERT_SER = '" + serial + "'";
        if (GetParam().postgres) {
            ASSERT_TRUE(Exec("CREATE FUNCTION " + schema_ + ".refuse() RETURNS trigger AS $$ BEGIN IF " + when +
                             " THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
            ASSERT_TRUE(Exec("CREATE TRIGGER refuse BEFORE INSERT ON " + schema_ + "." + table +
                             " FOR EACH ROW EXECUTE FUNCTION " + schema_ + ".refuse()"));
        } else {
            ASSERT_TRUE(Exec("CREATE TRIGGER " + std::string(GetParam().schema ? schema_ + "." : "") +
                             "refuse BEFORE INSERT ON " + table + " WHEN " + when +
                             " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
    }

    std::string connection_;
    std::string schema_;
    DB_CONN* own_ = nullptr;
    ScopedWorkDir dir_;

private:
    // Runs one statement on conn (null: Orbdex's default connection).
    bool ExecOn(DB_CONN* conn, const std::string& sql, bool quiet = false) {
        void* stmt = nullptr;
        if (!(conn ? AllocNewStmt2(&stmt, conn) : AllocNewStmt(&stmt))) return false;
        SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        bool ok = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
        if (!ok && !quiet) {
            ShowCaSQLError(stmt, conn);
            ADD_FAILURE() << sql << ": " << OrbdexError(conn);
        }
        ORBDEX_FreeStmt(stmt);
        return ok;
    }

    // Creates the tables: in the test's schema (PostgreSQL) or in the database file that stands
    // for the schema (SQLite); then lets the test's own connection reach them.
    void CreateTables() {
        const StoreBackend& b = GetParam();
        std::string script = std::string(QUARLOCK_SQL_DIR) + "/quarlock_tables.sql";
        std::vector<std::string> statements = ScriptStatements(script, b.postgres);
        ASSERT_FALSE(statements.empty()) << script;
        DB_CONN* target = own_;
        DB_CONN* schemaFile = nullptr;
        if (b.postgres) {
            ASSERT_TRUE(Exec("CREATE SCHEMA " + schema_));
            ASSERT_TRUE(Exec("SET search_path TO " + schema_));
        } else if (b.schema) {
            std::string file = "DRIVER=SQLite3;Database=" + dir_.path() + "/schema.db";
            ASSERT_TRUE(ORBDEX_Connect(file.c_str(), &schemaFile)) << OrbdexError(nullptr);
            target = schemaFile;
        }
        for (const std::string& s : statements) {
            void* stmt = nullptr;
            ASSERT_TRUE(AllocNewStmt2(&stmt, target));
            SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())), SQL_NTS);
            if (!SQL_SUCCEEDED(rc)) ShowCaSQLError(stmt, target);
            ORBDEX_FreeStmt(stmt);
            ASSERT_TRUE(SQL_SUCCEEDED(rc)) << s << OrbdexError(target);
        }
        ORBDEX_Disconnect(schemaFile);
        void* stmt = nullptr;
        ASSERT_TRUE(AllocNewStmt2(&stmt, own_));
        ReachTables(stmt);
        ORBDEX_FreeStmt(stmt);
    }

    // On a connection of the store: bare names find the test's tables (PostgreSQL search path),
    // or the schema file is attached under the schema's name (SQLite).
    void ReachTables(void* stmt) {
        const StoreBackend& b = GetParam();
        std::string sql;
        if (b.postgres)
            sql = "SET search_path TO " + std::string(b.schema ? "public" : schema_);
        else if (b.schema)
            sql = "ATTACH DATABASE '" + DriverFilePath(dir_.path() + "/schema.db") + "' AS " + schema_;
        if (sql.empty()) return;
        SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        if (!SQL_SUCCEEDED(rc)) ShowCaSQLError(stmt, nullptr);
        ASSERT_TRUE(SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) << sql << ": " << rc << " " << OrbdexError(nullptr);
    }
};
