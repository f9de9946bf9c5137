// Orbdex: its settings (file, environment, defaults), the schema check, and its connections and
// statements on the two real databases, SQLite 3 through its ODBC driver and the PostgreSQL server
// of the test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "odbc_headers.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/support/test_files.h"

namespace {

// Copies the last error recorded for conn into a fixed buffer and returns it as a string; the
// tests pass nullptr to read the error of the default connection or of settings reading.
std::string LastError(DB_CONN* conn) {
    char text[2048];
    ORBDEX_GetLastError(conn, text, sizeof text);
    return text;
}

// Lowers byte by byte through unsigned char, so bytes above 0x7F never reach tolower as negative
// values; used where a driver may report a table name in either case.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Runs one statement text on stmt after closing whatever it ran before.
SQLRETURN Exec(void* stmt, const std::string& sql) {
    // SQL_CLOSE only closes an open cursor and keeps bound columns and parameters, so tests that
    // bind columns before calling Exec still have their bindings when the statement runs.
    SQLFreeStmt(stmt, SQL_CLOSE);
    // SQL_NTS makes the driver take the length from the terminator; the const_cast is needed only
    // because the ODBC signature takes a non-const pointer.
    return SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
}

// True when error says that this machine has no ODBC driver (or no driver manager) at all, which
// the Win32 build under Wine may meet; natively the drivers are part of the build's set-up.

class OrbdexTest : public ::testing::Test {
protected:
    // Every test starts with no Orbdex variable set and no default connection, so neither settings
    // nor a connection from an earlier test can leak in.
    void SetUp() override {
        ClearOrbdexEnvironment();
        ORBDEX_ResetDefault();
    }
    // Resetting again means the default connection of one test never reaches the next one.
    void TearDown() override { ORBDEX_ResetDefault(); }
    // The tests write orbdex.ini and look for database files by relative names, and use
    // dir_.path() where a connection string needs the full folder.
    ScopedWorkDir dir_;
};

// --- Settings, without a database ---

class OrbdexSettingsTest : public OrbdexTest {
protected:
    // Level and path come from ORBDEX_GetDebug; error is the last error after reading, and empty
    // means reading reported nothing.
    struct Seen {
        int level;
        std::string path, schema;
        int sourceType;
        std::string error;
    };
    // What the default connection's settings come to, without opening it (source_type is set in
    // every file below, so reading it opens nothing).
    Seen Read() {
        // Resetting here makes the file and variables written just before this call the ones read,
        // not those seen by an earlier Read.
        ORBDEX_ResetDefault();
        Seen seen;
        char path[ORBDEX_PATH_SIZE];
        ORBDEX_GetDebug(&seen.level, path);
        seen.path = path;
        const char* schema = nullptr;
        // A null connection asks for the default connection's schema.
        ORBDEX_GetSchema(&schema, nullptr);
        seen.schema = schema;
        // Read after the other getters, so any error raised while settings were read is already
        // recorded when LastError runs.
        seen.sourceType = GetDbSourceType(nullptr);
        seen.error = LastError(nullptr);
        return seen;
    }
};

// The accepted cases show comments starting with # or ;, blank lines, names in any case, spaces
// around name and value, CRLF ends, a leading byte order mark, a last line without an end, and an
// empty schema.
TEST_F(OrbdexSettingsTest, FileLinesAreParsedOrTheWholeFileIsRefused) {
    struct Case {
        const char* file;
        int level;
        const char* path;
        const char* schema;
        int sourceType;
        const char* error;  // part of the last error, or "" for none
    } cases[] = {
        {"debug_level=3\nlog_path=q.log\nschema=QLK\nsource_type=0\n", 3, "q.log", "QLK", 0, ""},
        {"# comment\n; comment\n\n  Debug_Level =  2 \r\nSOURCE_TYPE=-1\r\n", 2, "quarlock.log", "", -1, ""},
        {"\xEF\xBB\xBFsource_type=1\nlog_path=記錄 檔.log", 0, "記錄 檔.log", "", 1, ""},
        {"source_type=5\nschema=\n", 0, "quarlock.log", "", 5, ""},
        // Each bad file contributes nothing, not even its good lines.
        {"source_type=7\ndebug_level=2\nschema=x;DROP TABLE CRL\n", 0, "quarlock.log", "", 1, "line 3: schema"},
        {"source_type=7\nverbose=1\n", 0, "quarlock.log", "", 1, "line 2: unknown setting 'verbose'"},
        {"source_type=7\ndebug_level\n", 0, "quarlock.log", "", 1, "line 2: expected name=value"},
        {"source_type=7\ndebug_level=-1\n", 0, "quarlock.log", "", 1, "line 2: debug_level"},
        {"source_type=7\ndebug_level=12345\n", 0, "quarlock.log", "", 1, "line 2: debug_level"},
        {"source_type=7\nsource_type=8\n", 0, "quarlock.log", "", 1, "line 2: 'source_type' is set twice"},
        {"source_type=7\nlog_path=a\tb\n", 0, "quarlock.log", "", 1, "line 2: log_path holds a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteTestFile("orbdex.ini", std::string(c.file));
        // Worked case: for "source_type=7\nverbose=1\n" refused is true, so the variable sets
        // source type 1; expecting 1 rather than 7, level 0 and the path "quarlock.log" shows that
        // even the file's good first line was dropped.
        bool refused = *c.error != 0;
        // A refused file sets no source type either; it then comes from the environment, so that
        // reading it opens nothing.
        SetTestEnvironment("QUARLOCK_SOURCE_TYPE", refused ? "1" : nullptr);
        // Read resets the default connection each time, so every case is judged on its own file.
        Seen seen = Read();
        if (refused)
            EXPECT_NE(seen.error.find(c.error), std::string::npos) << seen.error;
        else
            EXPECT_EQ(seen.error, "");
        EXPECT_EQ(seen.level, c.level);
        EXPECT_EQ(seen.path, c.path);
        EXPECT_EQ(seen.schema, c.schema);
        EXPECT_EQ(seen.sourceType, c.sourceType);
    }
}

// Each limit is crossed by one: a log_path of 256 characters against 255, a schema of 64
// characters, a file of 70000 bytes against 65536.
TEST_F(OrbdexSettingsTest, OverlongValuesAndFilesAreRefused) {
    // The variable gives a source type while every file below is refused, so reading opens no
    // database.
    SetTestEnvironment("QUARLOCK_SOURCE_TYPE", "1");
    WriteTestFile("orbdex.ini", "source_type=1\nlog_path=" + std::string(256, 'p') + "\n");
    EXPECT_NE(Read().error.find("log_path is longer than 255"), std::string::npos);
    WriteTestFile("orbdex.ini", "source_type=1\nschema=" + std::string(64, 's') + "\n");
    EXPECT_NE(Read().error.find("schema"), std::string::npos);
    WriteTestFile("orbdex.ini", "source_type=1\n" + std::string(70000, '#') + "\n");
    EXPECT_NE(Read().error.find("larger than 65536 bytes"), std::string::npos);
    // The explicit length 27 (14 for the first line, then 13 for "log_path=a", the NUL, "b" and
    // the line end) keeps the NUL, which building from a plain char pointer would cut off.
    WriteTestFile("orbdex.ini", std::string("source_type=1\nlog_path=a\0b\n", 27));
    EXPECT_NE(Read().error.find("line 2: holds a NUL byte"), std::string::npos);
}

// The variables override only the settings they name: log_path has no variable here and keeps the
// file's value.
TEST_F(OrbdexSettingsTest, EnvironmentOverridesTheFileAndNamesAnotherFile) {
    WriteTestFile("orbdex.ini", std::string("source_type=1\ndebug_level=2\nlog_path=file.log\nschema=FROMFILE\n"));
    SetTestEnvironment("QUARLOCK_DEBUG", "7");
    SetTestEnvironment("QUARLOCK_SCHEMA", "FROMENV");
    Seen seen = Read();
    EXPECT_EQ(seen.level, 7);
    EXPECT_EQ(seen.path, "file.log");
    EXPECT_EQ(seen.schema, "FROMENV");

    // A bad variable is ignored and reported; the file's value stays.
    SetTestEnvironment("QUARLOCK_SCHEMA", "bad name");
    // The refused variable is reported with its own name, which tells it apart from an error in
    // the file.
    seen = Read();
    EXPECT_EQ(seen.schema, "FROMFILE");
    EXPECT_NE(seen.error.find("QUARLOCK_SCHEMA: schema must be a plain identifier"), std::string::npos);

    // The named file replaces orbdex.ini wholly: the schema comes out empty although orbdex.ini
    // sets FROMFILE.
    WriteTestFile("other/settings.ini", std::string("source_type=3\nlog_path=other.log\n"));
    SetTestEnvironment("QUARLOCK_SETTINGS", "other/settings.ini");
    // Clearing the schema variable makes the schema come only from the named file.
    SetTestEnvironment("QUARLOCK_SCHEMA", nullptr);
    seen = Read();
    EXPECT_EQ(seen.path, "other.log");
    EXPECT_EQ(seen.sourceType, 3);
    EXPECT_EQ(seen.schema, "");
}

TEST_F(OrbdexSettingsTest, DefaultsWithoutAnySetting) {
    // Starting from -5 shows that ORBDEX_GetDebug writes the level rather than leaving it.
    int level = -5;
    char path[ORBDEX_PATH_SIZE];
    ORBDEX_GetDebug(&level, path);
    EXPECT_EQ(level, 0);
    EXPECT_STREQ(path, "quarlock.log");
    const char* schema = nullptr;
    ORBDEX_GetSchema(&schema, nullptr);
    EXPECT_STREQ(schema, "");
    EXPECT_EQ(LastError(nullptr), "");
}

// Accepted names are letters, digits after the first place and underscores, or empty; a leading
// digit or hyphen, spaces, dots, quotes, a semicolon and non-ASCII letters are refused.
TEST_F(OrbdexSettingsTest, SchemaMustBeAPlainIdentifier) {
    struct Case {
        const char* schema;
        bool accepted;
    } cases[] = {
        {"QLK", true}, {"_store_2", true}, {"s", true}, {"", true},
        {"x;DROP TABLE CRL", false}, {"1abc", false}, {"a b", false}, {"a.b", false}, {"a\"b", false},
        {"金鑰", false}, {"-x", false},
    };
    for (const Case& c : cases) {
        // Setting BEFORE each round makes a refused value show up as an unchanged schema.
        ASSERT_TRUE(ORBDEX_SetSchema(nullptr, "BEFORE"));
        EXPECT_EQ(ORBDEX_SetSchema(nullptr, c.schema) != 0, c.accepted) << c.schema;
        const char* schema = nullptr;
        ORBDEX_GetSchema(&schema, nullptr);
        EXPECT_STREQ(schema, c.accepted ? c.schema : "BEFORE") << c.schema;
    }
    // ORBDEX_MAX_SCHEMA characters are accepted and one more is refused; a null schema is refused
    // too.
    std::string longest(ORBDEX_MAX_SCHEMA, 'a');
    EXPECT_TRUE(ORBDEX_SetSchema(nullptr, longest.c_str()));
    EXPECT_FALSE(ORBDEX_SetSchema(nullptr, (longest + "a").c_str()));
    EXPECT_FALSE(ORBDEX_SetSchema(nullptr, nullptr));
}

TEST_F(OrbdexSettingsTest, DebugOverrideKeepsPathsWithinTheirSize) {
    // A path of 255 characters fits; one of 256 and a null path are refused.
    ASSERT_TRUE(ORBDEX_SetDebug(4, std::string(255, 'p').c_str()));
    EXPECT_FALSE(ORBDEX_SetDebug(5, std::string(256, 'p').c_str()));
    EXPECT_FALSE(ORBDEX_SetDebug(5, nullptr));
    int level = 0;
    char path[ORBDEX_PATH_SIZE];
    ORBDEX_GetDebug(&level, path);
    // Both refused calls left the level and path of the accepted call unchanged.
    EXPECT_EQ(level, 4);
    EXPECT_EQ(std::string(path), std::string(255, 'p'));
}

TEST_F(OrbdexTest, UnknownRecordsAndStatementsAreRefusedOrIgnored) {
    // A zeroed record that ORBDEX_Connect never returned: every call must refuse it, and the
    // output pointers, preset to non-null, must come back null.
    DB_CONN stranger{};
    void* stmt = &stranger;
    EXPECT_EQ(AllocNewStmt2(&stmt, &stranger), 0);
    EXPECT_EQ(stmt, nullptr);
    EXPECT_EQ(ORBDEX_GetStmt(&stmt, &stranger), 0);
    EXPECT_EQ(GetDbSourceType(&stranger), 0);
    void* data = &stranger;
    ORBDEX_SetData(&stranger, &stranger);
    ORBDEX_GetData(&stranger, &data);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(LastError(&stranger), "unknown connection record");
    void* env = &stranger;
    void* dbc = &stranger;
    EXPECT_EQ(ORBDEX_GetConnHandles(&stranger, &env, &dbc), 0);
    EXPECT_EQ(env, nullptr);
    EXPECT_EQ(dbc, nullptr);
    ORBDEX_FreeStmt(&stranger);  // not Orbdex's: ignored
    ORBDEX_FreeStmt(nullptr);
    ORBDEX_Disconnect(&stranger);
    ORBDEX_Disconnect(nullptr);
}

TEST_F(OrbdexTest, AFailedConnectionNeverRepeatsItsConnectionString) {
    DB_CONN unused{};
    // conn starts non-null so the test can see a failed connect write null into it.
    DB_CONN* conn = &unused;
    EXPECT_EQ(ORBDEX_Connect("DRIVER={No Such Driver};UID=store;PWD=hunter2secret", &conn), 0);
    EXPECT_EQ(conn, nullptr);
    std::string error = LastError(nullptr);
    // The error keeps the "connect: " prefix but must not contain the PWD value of the connection
    // string.
    EXPECT_EQ(error.compare(0, 9, "connect: "), 0) << error;
    EXPECT_EQ(error.find("hunter2secret"), std::string::npos) << error;
    // Empty, null and overlong connection strings are refused as well.
    EXPECT_EQ(ORBDEX_Connect("", &conn), 0);
    EXPECT_EQ(ORBDEX_Connect(nullptr, &conn), 0);
    EXPECT_EQ(ORBDEX_Connect(std::string(ORBDEX_MAX_CONNECTION + 1, 'x').c_str(), &conn), 0);
}

// --- Connections on the real databases ---

struct Backend {
    // The name picks the connection string and names the test; sourceType is the value
    // GetDbSourceType must report.
    const char* name;
    int sourceType;
};

class OrbdexDatabase : public OrbdexTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        OrbdexTest::SetUp();
        if (std::string(GetParam().name) == "SQLite") {
            // The SQLite file sits in the test's own folder, so each run starts from a new
            // database.
            connection_ = "DRIVER=SQLite3;Database=" + dir_.path() + "/orbdex.db";
        } else {
            // The PostgreSQL connection string comes from the services file; when it is empty the
            // test is skipped.
            connection_ = ServicesSetting("QUARLOCK_TEST_POSTGRESQL");
            if (connection_.empty())
                GTEST_SKIP() << "PostgreSQL is not running: start it with scripts/services.sh start";
        }
        if (!ORBDEX_Connect(connection_.c_str(), &conn_)) {
            std::string error = LastError(nullptr);
            // Only a missing driver skips the test; any other connect error fails it.
            if (NoDriverHere(error)) GTEST_SKIP() << "no ODBC driver for " << GetParam().name << " here: " << error;
            FAIL() << GetParam().name << ": " << error;
        }
    }
    void TearDown() override {
        // conn_ stays null when SetUp skipped or failed, and disconnecting null is ignored.
        ORBDEX_Disconnect(conn_);
        OrbdexTest::TearDown();
    }
    // A statement of conn_ for direct SQL; released by the test.
    void* Statement() {
        void* stmt = nullptr;
        // EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a
        // value; on failure the statement returned is null.
        EXPECT_TRUE(AllocNewStmt2(&stmt, conn_)) << LastError(conn_);
        return stmt;
    }
    std::string connection_;
    DB_CONN* conn_ = nullptr;
};

TEST_P(OrbdexDatabase, ConnectionsCarryTheirHandlesAndSourceType) {
    EXPECT_NE(conn_->Env, nullptr);
    EXPECT_NE(conn_->Dbc, nullptr);
    EXPECT_EQ(GetDbSourceType(conn_), GetParam().sourceType);
    // The source type can be overridden per connection.
    ORBDEX_SetSourceType(conn_, ORBDEX_SOURCE_ROWSETS);
    EXPECT_EQ(GetDbSourceType(conn_), ORBDEX_SOURCE_ROWSETS);

    DB_CONN* second = nullptr;
    ASSERT_TRUE(ORBDEX_Connect(connection_.c_str(), &second)) << LastError(nullptr);
    EXPECT_NE(second->Dbc, conn_->Dbc);
    // A second connection to the same string gets its own handle and the backend's source type,
    // not the override set on conn_.
    EXPECT_EQ(GetDbSourceType(second), GetParam().sourceType);
    int mark = 0;
    // Data is kept per connection: the second connection reads null.
    ORBDEX_SetData(conn_, &mark);
    void* data = nullptr;
    ORBDEX_GetData(conn_, &data);
    EXPECT_EQ(data, &mark);
    ORBDEX_GetData(second, &data);
    EXPECT_EQ(data, nullptr);
    void *env = nullptr, *dbc = nullptr;
    ASSERT_EQ(ORBDEX_GetConnHandles(second, &env, &dbc), 1);
    EXPECT_EQ(env, second->Env);
    EXPECT_EQ(dbc, second->Dbc);
    ORBDEX_Disconnect(second);
    // After the disconnect, the second connection's record is unknown, so allocation and the
    // handle query fail and write null.
    EXPECT_EQ(AllocNewStmt2(&data, second), 0);  // the record is gone
    EXPECT_EQ(ORBDEX_GetConnHandles(second, &env, &dbc), 0);
    EXPECT_EQ(dbc, nullptr);
}

TEST_P(OrbdexDatabase, TheCurrentStatementIsTheLastAllocatedUntilItIsReleased) {
    // none points at itself so the test can see it written to null.
    void* none = &none;
    EXPECT_EQ(ORBDEX_GetStmt(&none, conn_), 0);
    EXPECT_EQ(none, nullptr);

    // A newly allocated statement becomes the connection's current one.
    void* first = Statement();
    void* current = nullptr;
    ASSERT_TRUE(ORBDEX_GetStmt(&current, conn_));
    EXPECT_EQ(current, first);
    void* second = Statement();
    ASSERT_TRUE(ORBDEX_GetStmt(&current, conn_));
    EXPECT_EQ(current, second);

    // Releasing the current statement leaves none, never a released handle.
    ORBDEX_FreeStmt(second);
    EXPECT_EQ(ORBDEX_GetStmt(&current, conn_), 0);
    EXPECT_EQ(current, nullptr);
    // Freeing the same statement twice must not disturb the current one or fail.
    ORBDEX_FreeStmt(second);  // a second release is ignored
    // Releasing a statement that is not current leaves the current one.
    void* third = Statement();
    ORBDEX_FreeStmt(first);
    ASSERT_TRUE(ORBDEX_GetStmt(&current, conn_));
    EXPECT_EQ(current, third);
    ORBDEX_FreeStmt(third);
}

TEST_P(OrbdexDatabase, StatementsBindBig5TextAndFetchRowByRowOrInRowSets) {
    void* stmt = Statement();
    // The result is not checked, since the table may not exist yet.
    Exec(stmt, "DROP TABLE IF EXISTS orbdex_probe");
    ASSERT_TRUE(SQL_SUCCEEDED(Exec(stmt, "CREATE TABLE orbdex_probe (N INTEGER, NAME VARCHAR(64))")))
        << (ShowCaSQLError(stmt, conn_), LastError(conn_));
    const std::string name = "中華電信 金鑰";  // Big5 at run time, with trail bytes 0x5C and 0x7E nearby
    // Seven rows, N from 1 to 7, all with the same name.
    for (int n = 1; n <= 7; ++n) {
        SQLFreeStmt(stmt, SQL_CLOSE);
        SQLINTEGER number = n;
        SQLLEN nameLength = SQLLEN(name.size());
        // The driver reads number and nameLength when the statement runs, so both must stay alive
        // until Exec returns.
        SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &number, 0, nullptr);
        // The column size is the byte length of the text, and nameLength passes that length, so no
        // terminator is needed.
        SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, name.size(), 0,
                         const_cast<char*>(name.c_str()), SQLLEN(name.size() + 1), &nameLength);
        ASSERT_TRUE(SQL_SUCCEEDED(Exec(stmt, "INSERT INTO orbdex_probe (N, NAME) VALUES (?, ?)")))
            << (ShowCaSQLError(stmt, conn_), LastError(conn_));
        // Clearing the parameters means each round binds them afresh.
        SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    }

    // 65 bytes hold a VARCHAR(64) value plus its terminator.
    char text[65] = {};
    SQLLEN textLength = 0;
    SQLBindCol(stmt, 1, SQL_C_CHAR, text, sizeof text, &textLength);
    ASSERT_TRUE(SQL_SUCCEEDED(Exec(stmt, "SELECT NAME FROM orbdex_probe WHERE N = 3")));
    ASSERT_EQ(SQLFetch(stmt), SQL_SUCCESS);
    // Comparing textLength bytes checks that every byte of the name came back unchanged.
    EXPECT_EQ(std::string(text, size_t(textLength)), name);
    EXPECT_EQ(SQLFetch(stmt), SQL_NO_DATA);
    // Unbinding keeps the driver from writing into text after this point.
    SQLFreeStmt(stmt, SQL_UNBIND);
    ORBDEX_FreeStmt(stmt);

    // Row sets of three through SQLExtendedFetch, on a fresh statement.
    stmt = Statement();
    // A row set size of 3 makes each SQLExtendedFetch fill up to three entries of the bound
    // arrays.
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetStmtOption(stmt, SQL_ROWSET_SIZE, 3)));
    SQLINTEGER numbers[3] = {};
    SQLLEN indicators[3] = {};
    // Buffer length 0 is accepted for the fixed-size SLONG type; numbers and indicators each hold
    // one entry per row of the set.
    SQLBindCol(stmt, 1, SQL_C_SLONG, numbers, 0, indicators);
    ASSERT_TRUE(SQL_SUCCEEDED(Exec(stmt, "SELECT N FROM orbdex_probe ORDER BY N")));
    std::vector<int> seen, batches;
    for (;;) {
        SQLULEN fetched = 0;
        SQLUSMALLINT status[3] = {};
        SQLRETURN rc = SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &fetched, status);
        if (rc == SQL_NO_DATA) break;
        ASSERT_EQ(rc, SQL_SUCCESS);
        batches.push_back(int(fetched));
        // Only the first fetched entries are valid; the last set of seven rows gives 3, 3, then 1.
        for (SQLULEN i = 0; i < fetched; ++i) seen.push_back(numbers[i]);
    }
    EXPECT_EQ(batches, (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    Exec(stmt, "DROP TABLE orbdex_probe");
    ORBDEX_FreeStmt(stmt);
}

TEST_P(OrbdexDatabase, StatementErrorsBecomeTheConnectionsLastError) {
    void* stmt = Statement();
    ASSERT_FALSE(SQL_SUCCEEDED(Exec(stmt, "SELECT * FROM no_such_table")));
    // ShowCaSQLError copies the statement's diagnostics into the connection's last error, which
    // starts with '[' and names the missing table.
    ShowCaSQLError(stmt, conn_);
    std::string error = LastError(conn_);
    EXPECT_NE(Lowered(error).find("no_such_table"), std::string::npos) << error;
    EXPECT_EQ(error[0], '[') << error;
    ORBDEX_FreeStmt(stmt);
    // The freed statement is no longer known, so the call only records an error.
    ShowCaSQLError(stmt, conn_);  // released: not touched again
    EXPECT_EQ(LastError(conn_), "statement error: a statement Orbdex does not know");
}

TEST_P(OrbdexDatabase, SchemaPrefixedTableNamesResolve) {
    void* stmt = Statement();
    // SQLite gets a schema name by attaching an in-memory database under it; PostgreSQL creates
    // the schema.
    if (GetParam().sourceType == ORBDEX_SOURCE_SQLITE)
        ASSERT_TRUE(SQL_SUCCEEDED(Exec(stmt, "ATTACH DATABASE ':memory:' AS QLK")));
    else
        ASSERT_TRUE(SQL_SUCCEEDED(Exec(stmt, "CREATE SCHEMA IF NOT EXISTS QLK")));
    ASSERT_TRUE(ORBDEX_SetSchema(conn_, "QLK"));
    const char* schema = nullptr;
    ORBDEX_GetSchema(&schema, conn_);
    // The table name is built from the schema that ORBDEX_GetSchema reports for conn_.
    std::string table = std::string(schema) + ".CRL";
    Exec(stmt, "DROP TABLE IF EXISTS " + table);
    ASSERT_TRUE(SQL_SUCCEEDED(Exec(stmt, "CREATE TABLE " + table + " (CRL_SEQ VARCHAR(10))")));
    // Zero-padded sequence numbers of ten characters make MAX in text order equal numeric order.
    ASSERT_TRUE(SQL_SUCCEEDED(Exec(stmt, "INSERT INTO " + table + " VALUES ('0000000012')")));
    // Eleven bytes hold the ten characters plus the terminator.
    char seq[11] = {};
    SQLLEN length = 0;
    SQLBindCol(stmt, 1, SQL_C_CHAR, seq, sizeof seq, &length);
    ASSERT_TRUE(SQL_SUCCEEDED(Exec(stmt, "SELECT CRL_SEQ FROM " + table + " WHERE CRL_SEQ = (SELECT MAX(CRL_SEQ) FROM " +
                                             table + ")")));
    ASSERT_EQ(SQLFetch(stmt), SQL_SUCCESS);
    EXPECT_STREQ(seq, "0000000012");
    SQLFreeStmt(stmt, SQL_UNBIND);
    Exec(stmt, "DROP TABLE " + table);
    ORBDEX_FreeStmt(stmt);
}

TEST_P(OrbdexDatabase, TheDefaultConnectionComesFromTheSettings) {
    // The environment's connection string wins over the settings file's.
    std::string fileDatabase = "DRIVER=SQLite3;Database=" + dir_.path() + "/from_file.db";
    WriteTestFile("orbdex.ini", "connection=" + fileDatabase + "\n");
    // The variable points at the test's database while the file points at from_file.db.
    SetTestEnvironment("QUARLOCK_ODBC", connection_.c_str());
    // The reset makes the default connection read this file and this variable.
    ORBDEX_ResetDefault();

    void* env = nullptr;
    void* dbc = nullptr;
    // current starts non-null: before any statement the call must write null.
    void* current = &env;
    ASSERT_TRUE(ORBDEX_GetOdbcHandle(&env, &dbc, &current, 0)) << LastError(nullptr);
    EXPECT_NE(env, nullptr);
    EXPECT_NE(dbc, nullptr);
    EXPECT_EQ(current, nullptr);
    EXPECT_EQ(GetDbSourceType(nullptr), GetParam().sourceType);
    // The file's connection was never used, so its database was never created.
    EXPECT_FALSE(TestFileExists("from_file.db"));

    void* stmt = nullptr;
    // AllocNewStmt works on the default connection and makes the new statement its current one.
    ASSERT_TRUE(AllocNewStmt(&stmt));
    ASSERT_TRUE(ORBDEX_GetOdbcHandle(&env, &dbc, &current, 0));
    EXPECT_EQ(current, stmt);
    void* viaNull = nullptr;
    // A null connection reaches the same current statement.
    ASSERT_TRUE(ORBDEX_GetStmt(&viaNull, nullptr));
    EXPECT_EQ(viaNull, stmt);
    EXPECT_TRUE(SQL_SUCCEEDED(Exec(stmt, "SELECT 1")));
    ORBDEX_FreeStmt(stmt);
    EXPECT_EQ(ORBDEX_GetStmt(&viaNull, nullptr), 0);
    // Cleared here although SetUp clears it too, so the variable stays set no longer than this
    // test.
    SetTestEnvironment("QUARLOCK_ODBC", nullptr);
}

// Each OrbdexDatabase test runs once per backend, with the backend's name as the suffix of the
// test name.
INSTANTIATE_TEST_SUITE_P(Databases, OrbdexDatabase,
                         ::testing::Values(Backend{"SQLite", ORBDEX_SOURCE_SQLITE},
                                           Backend{"PostgreSQL", ORBDEX_SOURCE_POSTGRESQL}),
                         [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

// A settings file that exists but cannot be used refuses the default connection: no other
// database is opened in its place, and the error names the file.
TEST_F(OrbdexTest, ABadOrUnreadableSettingsFileRefusesTheDefaultConnection) {
    std::string named = "DRIVER=SQLite3;Database=" + dir_.path() + "/named.db";
    const char* why[] = {"line 2: unknown setting 'verbose'", "cannot be read"};
    // First round: a file with a bad line; second round: a directory under the settings file's
    // name, which exists but cannot be read.
    for (int unreadable = 0; unreadable < 2; ++unreadable) {
        SCOPED_TRACE(why[unreadable]);
        if (unreadable) {
            // The file from the first round must go before a directory can take its name.
            std::remove("orbdex.ini");
            ASSERT_TRUE(std::filesystem::create_directory("orbdex.ini"));
        } else {
            WriteTestFile("orbdex.ini", "connection=" + named + "\nverbose=1\n");
        }
        ORBDEX_ResetDefault();
        void* stmt = &stmt;
        // stmt starts non-null so the test can see the refusal write null.
        EXPECT_EQ(AllocNewStmt(&stmt), 0);
        EXPECT_EQ(stmt, nullptr);
        void* env = nullptr;
        void* dbc = nullptr;
        EXPECT_EQ(ORBDEX_GetOdbcHandle(&env, &dbc, nullptr, 0), 0);
        std::string error = LastError(nullptr);
        EXPECT_NE(error.find("default connection refused: orbdex.ini: "), std::string::npos) << error;
        EXPECT_NE(error.find(why[unreadable]), std::string::npos) << error;
        // Neither the built-in default database nor the one named in the bad file was created.
        EXPECT_FALSE(TestFileExists("quarlock.db"));
        EXPECT_FALSE(TestFileExists("named.db"));
    }
}

TEST_F(OrbdexTest, WithoutAnySettingTheDefaultIsTheSqliteFileInTheWorkingFolder) {
    void* stmt = nullptr;
    // With no settings, the first statement opens the default connection, an SQLite file in the
    // working folder.
    if (!AllocNewStmt(&stmt)) {
        std::string error = LastError(nullptr);
        if (NoDriverHere(error)) GTEST_SKIP() << "no SQLite ODBC driver here: " << error;
        FAIL() << error;
    }
    EXPECT_EQ(GetDbSourceType(nullptr), ORBDEX_SOURCE_SQLITE);
    EXPECT_TRUE(SQL_SUCCEEDED(Exec(stmt, "CREATE TABLE IF NOT EXISTS T (A INTEGER)")));
    ORBDEX_FreeStmt(stmt);
    // Creating the table leaves quarlock.db in the working folder.
    EXPECT_TRUE(TestFileExists("quarlock.db"));
}

}  // namespace
