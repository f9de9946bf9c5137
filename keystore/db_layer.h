// The key store's database layer: statements obtained from and released to Orbdex, bound
// parameters and columns, execution and fetching with the layer's result codes and log lines,
// table names with the connection's schema, and a transaction over one connection.
//
// Every value an operation passes to the database is a bound parameter; the only text formed into
// a statement is a table name, whose schema Orbdex keeps to a plain identifier (checked here too).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"
#include "odbc_headers.h"

// Result codes of the database layer; the exports map them to their own.
enum {
    DB_OK = 0,
    DB_E_NO_STMT = -3,   // no statement could be allocated, or none is kept for the iteration
    DB_E_ODBC = -4,      // binding, execution or fetching failed
    DB_E_NO_ROW = -5,    // a count was 0, or a lookup found no row
    DB_E_INSERT = -6,    // an INSERT failed
    DB_E_UPDATE = -7     // an UPDATE failed
};

// The messages of the count checks.
extern const char* const kNoDataWithName;
extern const char* const kNoDataWithNameAndSerial;
extern const char* const kNoDataWithSerial;
extern const char* const kNoDataWithHash;

// The table name for a statement on conn (null: the default connection): "<schema>.<table>" when
// Orbdex gives a schema, else the bare name. Empty when the schema is not a plain identifier,
// which makes the statement fail to execute rather than run with foreign text.
std::string DbTableName(DB_CONN* conn, const char* table);

// Whether conn (null: the default connection) reaches a PostgreSQL server, or an SQLite database,
// by the DBMS name its driver reports; the few statements whose form differs between the
// databases ask this.
bool DbIsPostgreSql(DB_CONN* conn);
bool DbIsSqlite(DB_CONN* conn);

// Whether conn (null: the default connection) is inside a transaction: the caller's (manual
// commit) or one a DbTransaction began.
bool DbInTransaction(DB_CONN* conn);

// The statement text: fixed with each "%s" replaced by the next of tables, in order.
std::string DbStatementText(const char* fixed, const std::vector<std::string>& tables);

// Checks an ODBC return code of a bind or attribute step: 0 passes silently; any other code is
// logged with the ODBC error text and the code; then success with information passes (0) and
// every other code gives DB_E_ODBC.
int CheckOdbcReturn(SQLRETURN rc, SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt, const char* step, const char* label);

// One ODBC statement of an operation, allocated through Orbdex on conn (null: the default
// connection) and released on destruction unless the operation keeps it (Keep). Parameters are
// numbered in the order they are bound; the texts and values bound are copied and live as long as
// the statement. Output columns bound with the Column functions are numbered in their order too;
// after each successful fetch a NULL column reads as empty text, 0 or length 0.
class DbStatement {
public:
    DbStatement(DB_CONN* conn, const char* label);
    // The statement Orbdex keeps for conn under text, prepared with it at its first use on the
    // connection and only run after (Run, RunAndFetchOne); at destruction its cursor and bindings
    // are cleared and it stays kept. A text that does not prepare is logged, and every Run of
    // this statement gives DB_E_ODBC.
    DbStatement(DB_CONN* conn, const char* label, const std::string& keptText);
    ~DbStatement();
    DbStatement(const DbStatement&) = delete;
    DbStatement& operator=(const DbStatement&) = delete;

    // Whether a statement was allocated; when not, the operation returns DB_E_NO_STMT.
    bool allocated() const { return stmt_ != nullptr; }
    SQLHSTMT handle() const { return stmt_; }
    SQLHENV env() const { return env_; }
    SQLHDBC dbc() const { return dbc_; }
    DB_CONN* conn() const { return conn_; }
    const char* label() const { return label_; }
    // The operation named in the log lines of the statements run from now on.
    void SetLabel(const char* label) { label_ = label; }

    // Hands the statement to the caller, who releases it with ORBDEX_FreeStmt; the bound column
    // buffers must then be the caller's own (module-level) ones.
    SQLHSTMT Keep();

    // Closes the cursor, unbinds every column and parameter and forgets their copies, so that the
    // handle can run another statement.
    void Reset();

    // Input parameters. A text binds with column size max(1, length); FixedText with the given
    // column size; Char as a text of length 1.
    int Text(const char* text);
    int Text(const std::string& text) { return Text(text.c_str()); }
    int FixedText(const char* text, int columnSize);
    int Char(char c);
    int Int(int32_t value);
    int Binary(const void* data, int32_t length);
    // A text parameter read from the caller's buffer of size bytes (NUL-terminated, so at most
    // size - 1 characters) at every run of a prepared statement; the buffer must outlive it.
    int TextBuffer(char* buffer, int size);

    // Output columns. A text column of size bytes (NUL included); an integer; a binary column of
    // size bytes whose fetched length lands in *length.
    int TextColumn(char* buffer, int size);
    int IntColumn(int32_t* value);
    int BinaryColumn(void* buffer, int size, int32_t* length);

    // Executes text; success and, for a searched UPDATE or DELETE that matches no row, no data
    // give DB_OK. Any other result is logged with the statement text and gives failureCode.
    int Execute(const std::string& text, int failureCode = DB_E_ODBC);

    // A statement run many times: Prepare compiles text once (a failure is logged with it and
    // gives DB_E_ODBC); each Run closes the cursor of the run before and executes it with the
    // values the parameter buffers hold then, with the results of Execute.
    int Prepare(const std::string& text);
    int Run(int failureCode = DB_E_ODBC);
    // Closes the cursor of the last run, so that no read stays open on the connection.
    void CloseCursor();

    // Fetches the next row. DB_OK for a row; DB_E_NO_ROW when none is left (nothing logged);
    // DB_E_ODBC, logged, for a failure or a value cut to its buffer (success with information).
    int Fetch();

    // Execute, then one row that must exist: no row or a failed fetch is logged and gives
    // DB_E_ODBC, unless noRowIsMissing, which gives DB_E_NO_ROW without a log line for no row.
    int ExecuteAndFetchOne(const std::string& text, bool noRowIsMissing);
    // The same for the prepared text.
    int RunAndFetchOne(bool noRowIsMissing);

    // Logs a fetch failure ("SQLFetch") with the statement's ODBC error text.
    void LogFetchFailure();

private:
    struct TextOut {
        char* buffer;
        int size;
        SQLLEN indicator;
    };
    struct IntOut {
        int32_t* value;
        SQLLEN indicator;
    };
    struct BinaryOut {
        int size;
        int32_t* length;
        SQLLEN indicator;
    };
    void FixNullColumns();
    // After an execution that gave rc: one row that must exist (ExecuteAndFetchOne).
    int FetchOneAfter(int rc, bool noRowIsMissing);

    DB_CONN* conn_;
    const char* label_;
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
    SQLUSMALLINT nextParam_ = 1;
    SQLUSMALLINT nextColumn_ = 1;
    std::string prepared_;               // the text of Prepare, for the log
    bool kept_ = false;                  // Orbdex's kept statement: cleared, not released
    bool unprepared_ = false;            // the text did not prepare: Run fails
    std::deque<std::string> texts_;      // parameter copies: stable addresses
    std::deque<int32_t> ints_;
    std::deque<std::vector<unsigned char>> blobs_;
    std::deque<SQLLEN> paramIndicators_;
    std::deque<TextOut> textOut_;
    std::deque<IntOut> intOut_;
    std::deque<BinaryOut> binaryOut_;
};

// The text of a fixed-width field of size bytes: up to its first NUL or its end.
std::string BoundedText(const char* field, size_t size);

// Binds the four parts of name as texts, in the order of the ISS_ or SUB_ columns. A part is read
// up to its field's width, so an unterminated field is not read past.
int DbBindName(DbStatement& stmt, const DNAME& name);

// Binds the four parts of name as output columns, in the order of the ISS_ or SUB_ columns.
int DbNameColumns(DbStatement& stmt, DNAME& name);

// The folded common name of the name columns of prefix ("ISS" or "SUB"), as the store's indexes
// key it: upper case, without spaces. Names SameDName takes for one have equal keys (the key is
// coarser: the names it gathers are then compared whole).
std::string DbFoldedCommon(const char* prefix);
// The condition that a row's folded common name is that of one bound text parameter.
std::string DbFoldedCommonIs(const char* prefix);

// The spellings of name in table's four name columns of prefix ("ISS" or "SUB"), on the rows
// that meet condition (an SQL condition, or null for every row): each distinct four parts that
// SameDName takes for name (every one for a null name), in text order, into out. DB_OK (possibly
// none), DB_E_NO_STMT or DB_E_ODBC. For a name, each spelling is one seek in the index of the
// folded common name (DbStoreIndexes), so the cost grows with the spellings, not the rows; the
// statements that then bind a spelling find the rows by their index.
int DbNameSpellings(DB_CONN* conn, const char* label, const char* table, const char* prefix, const char* condition,
                    const DNAME* name, std::vector<DNAME>& out);

// The distinct names in table's four name columns of prefix, none of them NULL, in text order,
// into out: each one seek in an index that leads with the four columns (CRLENTRY's key), so the
// cost grows with the names, not the rows. DB_OK (possibly none), DB_E_NO_STMT or DB_E_ODBC.
int DbDistinctNames(DB_CONN* conn, const char* label, const char* table, const char* prefix, std::vector<DNAME>& out);

// The statements of the loose scan of DbNameSpellings (folded: the folded common name bound first
// in each seek) or of DbDistinctNames, for the plans they run by: the first name, and the next
// one past a name.
std::vector<std::string> DbLooseScanTexts(DB_CONN* conn, const char* table, const char* prefix, const char* condition,
                                          bool folded);

// The four parts of a name as NUL-terminated texts, for parameters bound once with
// DbBindNameBuffers and read at every run: Set copies each part up to its field's width.
struct DbNameTexts {
    char country[QLK_COUNTRY_SIZE + 1] = {};
    char org[QLK_NAME_PART_SIZE + 1] = {};
    char orgUnit[QLK_NAME_PART_SIZE + 1] = {};
    char common[QLK_NAME_PART_SIZE + 1] = {};
    void Set(const DNAME& name);
};
int DbBindNameBuffers(DbStatement& stmt, DbNameTexts& name);

// out (size bytes) = the fixed-width field's text up to its first NUL, cut to size - 1 characters.
void CopyFieldText(char* out, size_t size, const char* field, size_t fieldSize);

// Counts rows of stmt's prepared SELECT COUNT(*), as DbCount.
int DbCountPrepared(DbStatement& stmt, int32_t* count, const char* noRowMessage = nullptr);

// Counts rows: executes text (a SELECT COUNT(*) whose parameters stmt already holds) and reads
// the count. DB_OK with *count, or DB_E_NO_STMT / DB_E_ODBC. With noRowMessage, a count of 0 gives
// DB_E_NO_ROW and the message "<label> >> <message>" in the log.
int DbCount(DbStatement& stmt, const std::string& text, int32_t* count, const char* noRowMessage = nullptr);

// A transaction over one connection (null: the default connection): writes made through it are
// committed together by Commit, or rolled back when it ends without one. When the connection is
// already inside a transaction (manual commit, the caller's or an enclosing DbTransaction), this
// one is a savepoint of its own in it: ending without Commit rolls back exactly the writes made
// since it began, and Commit releases the savepoint, leaving the outcome to the transaction's owner.
//
// A writing transaction of its own on SQLite takes the database's write lock as it begins (BEGIN
// IMMEDIATE): another process that writes waits there, up to the driver's busy timeout, for this
// one to end, instead of both holding a read lock and waiting for each other to give it up. When
// the lock cannot be had in that time, the transaction does not start. On PostgreSQL a writing
// transaction of its own takes a lock of the store's (an advisory lock of its schema) as it
// begins, so the store's writers of one store follow each other there too. A reading one (reads
// kept consistent, nothing written) takes neither. One of its own makes what the store's first use
// makes (DbEnsureStoreIndexes) before it begins.
class DbTransaction {
public:
    enum Kind { WRITES, READS };
    DbTransaction(DB_CONN* conn, const char* label, Kind kind = WRITES);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    // Whether manual commit could be switched on, or the savepoint taken in the open transaction.
    bool started() const { return started_; }
    // Commits when this transaction owns it, else releases its savepoint; DB_OK or DB_E_ODBC
    // (logged; then rolled back).
    int Commit();

private:
    void Finish(SQLSMALLINT completion);
    // Runs "<verb> <savepoint>" on the connection; DB_OK, DB_E_NO_STMT or DB_E_ODBC (logged).
    int OnSavepoint(const char* verb);
    void RollBackToSavepoint();
    // Runs text on the connection; DB_OK, DB_E_NO_STMT or DB_E_ODBC (logged).
    int OnConnection(const std::string& text);
    // PostgreSQL: the store's lock for writers, taken in the transaction just begun.
    int LockStoreForWriting();
    DB_CONN* conn_;
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    const char* label_;
    std::string savepoint_;  // while joined: the savepoint's name, unique in the process
    bool started_ = false;
    bool owner_ = false;
    bool locked_ = false;    // begun with BEGIN IMMEDIATE: ended by COMMIT or ROLLBACK statements
};
