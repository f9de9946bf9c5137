// The key store's database layer: statements, bindings, execution, fetching and transactions.
#include "keystore/db_layer.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "keystore/asn1/log_format.h"
#include "keystore/db_store_indexes.h"
#include "keystore/dname_record.h"
#include "keystore/log_file.h"
#include "keystore/log_odbc_crypto.h"
#include "keystore/orbdex/orbdex.h"

const char* const kNoDataWithName = "DB contains no data with the specified name";
const char* const kNoDataWithNameAndSerial = "DB contains no data with the specified name and serial";
const char* const kNoDataWithSerial = "DB contains no data with the specified serial no.";
const char* const kNoDataWithHash = "DB contains no data with the specified hash";

namespace {

// True only for a non-empty text whose first character is a letter or underscore and whose later
// characters are letters, digits or underscores: "ks_2" passes, while "2ks" and "a.b" fail.
bool IsIdentifier(const char* text) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(p != text && c >= '0' && c <= '9')) return false;
    }
    return true;
}

// SQLSetConnectAttr takes an integer attribute value in its pointer argument, so the autocommit
// constants travel as a pointer-sized integer.
SQLPOINTER AsPointer(SQLULEN value) { return reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(value)); }

// The environment and connection handles of conn, or of the default connection for null; null
// handles for a record Orbdex does not know (a released one is never read).
void ConnectionHandles(DB_CONN* conn, SQLHENV* env, SQLHDBC* dbc) {
    void* foundEnv = nullptr;
    void* foundDbc = nullptr;
    ORBDEX_GetConnHandles(conn, &foundEnv, &foundDbc);
    *env = foundEnv;
    *dbc = foundDbc;
}

}  // namespace

// A schema from Orbdex qualifies the table ("S" and "KCERTMAP" give "S.KCERTMAP"); an absent or
// empty schema leaves the bare table name.
std::string DbTableName(DB_CONN* conn, const char* table) {
    const char* schema = nullptr;
    ORBDEX_GetSchema(&schema, conn);
    if (!schema || !*schema) return table;
    // A schema that is not a plain identifier gives an empty name instead of being spliced into
    // the statement text.
    if (!IsIdentifier(schema)) return "";
    return std::string(schema) + "." + table;
}

namespace {

// The product name is read into a zeroed 64-byte buffer and only its leading characters are
// compared. A null handle or a failed SQLGetInfo answers false.
bool DbmsNameBegins(SQLHDBC dbc, const char* prefix) {
    char product[64] = {};
    SQLSMALLINT length = 0;
    return dbc && SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, product, sizeof product, &length)) &&
           std::strncmp(product, prefix, std::strlen(prefix)) == 0;
}

bool DbmsNameBegins(DB_CONN* conn, const char* prefix) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    ConnectionHandles(conn, &env, &dbc);
    return DbmsNameBegins(dbc, prefix);
}

// The connections inside a transaction begun with BEGIN IMMEDIATE, whose autocommit attribute
// stays on: an enclosed DbTransaction becomes a savepoint in it.
std::mutex g_lockedMutex;
// Each handle is entered by a DbTransaction that issued BEGIN IMMEDIATE and removed when it
// commits or rolls back. Autocommit stays on there, so this set is how such a connection is known
// to be inside a transaction.
std::set<SQLHDBC> g_locked;

bool IsLocked(SQLHDBC dbc) {
    std::lock_guard<std::mutex> hold(g_lockedMutex);
    return g_locked.count(dbc) != 0;
}

void SetLocked(SQLHDBC dbc, bool locked) {
    std::lock_guard<std::mutex> hold(g_lockedMutex);
    if (locked)
        g_locked.insert(dbc);
    else
        g_locked.erase(dbc);
}

}  // namespace

bool DbIsPostgreSql(DB_CONN* conn) { return DbmsNameBegins(conn, "PostgreSQL"); }

// A connection counts as inside a transaction when it holds a BEGIN IMMEDIATE or its autocommit
// attribute reads off. A connection whose handles are unknown counts as outside.
bool DbInTransaction(DB_CONN* conn) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    ConnectionHandles(conn, &env, &dbc);
    SQLULEN mode = SQL_AUTOCOMMIT_ON;
    return dbc && (IsLocked(dbc) || (SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, &mode, 0, nullptr)) &&
                                     mode == SQL_AUTOCOMMIT_OFF));
}
bool DbIsSqlite(DB_CONN* conn) { return DbmsNameBegins(conn, "SQLite"); }

// Each "%s" takes the next table in order and any other character is copied: "SELECT * FROM %s"
// with {"S.T"} gives "SELECT * FROM S.T". A "%s" past the last table stays in the text unchanged.
std::string DbStatementText(const char* fixed, const std::vector<std::string>& tables) {
    std::string text;
    size_t next = 0;
    for (const char* p = fixed; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && next < tables.size()) {
            text += tables[next++];
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

// SQL_SUCCESS_WITH_INFO is logged like an error but still answers DB_OK; every other code except
// SQL_SUCCESS is logged and answers DB_E_ODBC.
int CheckOdbcReturn(SQLRETURN rc, SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt, const char* step, const char* label) {
    if (rc == SQL_SUCCESS) return DB_OK;
    LogOdbcError(DebugLevel(), env, dbc, stmt, step, label, LogPath());
    LogFailureCode(DebugLevel(), "ODBC Function Return Error Code is", rc, label, LogPath());
    return rc == SQL_SUCCESS_WITH_INFO ? DB_OK : DB_E_ODBC;
}

// --- DbStatement ---

DbStatement::DbStatement(DB_CONN* conn, const char* label) : conn_(conn), label_(label) {
    // Before this statement is allocated, so that it is the connection's current one.
    DbEnsureStoreIndexes(conn);
    ConnectionHandles(conn, &env_, &dbc_);
    void* stmt = nullptr;
    // A null conn takes a statement on the default connection (AllocNewStmt), any other one on
    // conn (AllocNewStmt2); a failed allocation leaves stmt_ null and allocated() false.
    if (!(conn ? AllocNewStmt2(&stmt, conn) : AllocNewStmt(&stmt))) stmt = nullptr;
    stmt_ = stmt;
    if (stmt_) return;
    LogFailure(DebugLevel(), conn ? "AllocNewStmt2" : "AllocNewStmt", label_, LogPath());
    // Orbdex's own reason: the connection that did not open, or the settings file's line.
    char reason[1024] = "";
    // Only a positive length from Orbdex means it has a reason to add to the log.
    if (ORBDEX_GetLastError(conn, reason, int(sizeof reason)) > 0)
        LogMessage(DebugLevel(), (std::string("Orbdex: ") + reason).c_str(), label_, LogPath());
}

DbStatement::DbStatement(DB_CONN* conn, const char* label, const std::string& keptText) : conn_(conn), label_(label) {
    DbEnsureStoreIndexes(conn);
    ConnectionHandles(conn, &env_, &dbc_);
    void* stmt = nullptr;
    int fresh = 0;
    // Orbdex keeps one statement per text on the connection. fresh says it was just created and
    // must be prepared; otherwise it was prepared by an earlier use.
    if (!ORBDEX_GetKeptStmt(conn, keptText.c_str(), &stmt, &fresh)) {
        LogFailure(DebugLevel(), "ORBDEX_GetKeptStmt", label_, LogPath());
        return;
    }
    stmt_ = stmt;
    kept_ = true;
    prepared_ = keptText;
    if (!fresh) return;
    // prepared_ holds the text for the whole life of this object, so Run can prepare it again and
    // log it.
    SQLRETURN rc = SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(&prepared_[0]), SQL_NTS);
    if (rc == SQL_SUCCESS) return;
    LogExecDirectError(DebugLevel(), env_, dbc_, stmt_, prepared_.c_str(), label_, LogPath());
    // Not kept unprepared; a statement of its own takes the bindings of this failed one.
    ORBDEX_FreeStmt(stmt_);
    kept_ = false;
    unprepared_ = true;
    stmt_ = nullptr;
    // This statement is owned rather than kept, so the destructor frees it. Because unprepared_ is
    // set, Run answers its failure code without executing it.
    if (!(conn ? AllocNewStmt2(&stmt, conn) : AllocNewStmt(&stmt))) stmt = nullptr;
    stmt_ = stmt;
}

DbStatement::~DbStatement() {
    if (!stmt_) return;
    // An owned statement is freed. A kept one stays with Orbdex, with its cursor closed and its
    // bindings dropped, because they point into this object's buffers.
    if (!kept_) {
        ORBDEX_FreeStmt(stmt_);
        return;
    }
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeStmt(stmt_, SQL_UNBIND);
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
}

// After Keep the destructor finds stmt_ null and leaves the handle alone, so the caller now owns
// it.
SQLHSTMT DbStatement::Keep() {
    SQLHSTMT kept = stmt_;
    stmt_ = SQL_NULL_HSTMT;
    return kept;
}

// The handle keeps its allocation while its cursor, bindings and copies are dropped, and parameter
// and column numbers start again at 1, so it can be bound afresh.
void DbStatement::Reset() {
    if (!stmt_) return;
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeStmt(stmt_, SQL_UNBIND);
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    nextParam_ = 1;
    nextColumn_ = 1;
    texts_.clear();
    ints_.clear();
    blobs_.clear();
    paramIndicators_.clear();
    textOut_.clear();
    intOut_.clear();
    binaryOut_.clear();
    prepared_.clear();
}

int DbStatement::FixedText(const char* text, int columnSize) {
    // The text is copied into texts_ so the bound address outlives the caller's pointer until
    // execution; a null text binds "".
    texts_.emplace_back(text ? text : "");
    std::string& copy = texts_.back();
    paramIndicators_.push_back(SQL_NTS);
    // The column size is at least 1 and the buffer length counts the NUL: "AB" bound with size 2
    // passes column size 2 and buffer length 3.
    SQLRETURN rc = SQLBindParameter(stmt_, nextParam_++, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                    SQLULEN(columnSize < 1 ? 1 : columnSize), 0, &copy[0], SQLLEN(copy.size() + 1),
                                    &paramIndicators_.back());
    return CheckOdbcReturn(rc, env_, dbc_, stmt_, "SQLBindParameter", label_);
}

// The column size is the text's own length, so a null or empty text binds with column size 1.
int DbStatement::Text(const char* text) { return FixedText(text, int(std::strlen(text ? text : ""))); }

int DbStatement::Char(char c) {
    char text[2] = {c, 0};
    return FixedText(text, 1);
}

int DbStatement::Int(int32_t value) {
    ints_.push_back(value);
    paramIndicators_.push_back(0);
    SQLRETURN rc = SQLBindParameter(stmt_, nextParam_++, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                    &ints_.back(), 0, &paramIndicators_.back());
    return CheckOdbcReturn(rc, env_, dbc_, stmt_, "SQLBindParameter", label_);
}

int DbStatement::Binary(const void* data, int32_t length) {
    // A negative length counts as zero, and null data binds an empty value whatever the length.
    if (length < 0) length = 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    blobs_.emplace_back(bytes, bytes + (bytes ? length : 0));
    std::vector<unsigned char>& copy = blobs_.back();
    // An empty value still gets one byte of storage while its indicator stays 0. With length 0,
    // copy holds one byte, the indicator is 0 and the column size is 1.
    if (copy.empty()) copy.push_back(0);  // a valid address for an empty value
    paramIndicators_.push_back(SQLLEN(bytes ? length : 0));
    SQLRETURN rc = SQLBindParameter(stmt_, nextParam_++, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                    SQLULEN(length < 1 ? 1 : length), 0, copy.data(), SQLLEN(copy.size()),
                                    &paramIndicators_.back());
    return CheckOdbcReturn(rc, env_, dbc_, stmt_, "SQLBindParameter", label_);
}

int DbStatement::TextBuffer(char* buffer, int size) {
    // The caller's buffer itself is bound, not a copy, so its contents are read at each execution.
    // It must stay alive and NUL-terminated, and it may change between Runs; size 3 gives column
    // size 2.
    paramIndicators_.push_back(SQL_NTS);
    SQLRETURN rc = SQLBindParameter(stmt_, nextParam_++, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                    SQLULEN(size > 1 ? size - 1 : 1), 0, buffer, SQLLEN(size), &paramIndicators_.back());
    return CheckOdbcReturn(rc, env_, dbc_, stmt_, "SQLBindParameter", label_);
}

int DbStatement::TextColumn(char* buffer, int size) {
    // The buffer and size are recorded so FixNullColumns can empty it after a NULL; it starts
    // empty in case no row arrives.
    textOut_.push_back(TextOut{buffer, size, 0});
    if (size > 0) buffer[0] = 0;
    SQLRETURN rc = SQLBindCol(stmt_, nextColumn_++, SQL_C_CHAR, buffer, SQLLEN(size), &textOut_.back().indicator);
    return CheckOdbcReturn(rc, env_, dbc_, stmt_, "SQLBindCol", label_);
}

int DbStatement::IntColumn(int32_t* value) {
    // The value starts at 0, and the indicator kept in intOut_ lets FixNullColumns reset it after
    // a NULL.
    intOut_.push_back(IntOut{value, 0});
    *value = 0;
    SQLRETURN rc = SQLBindCol(stmt_, nextColumn_++, SQL_C_SLONG, value, 0, &intOut_.back().indicator);
    return CheckOdbcReturn(rc, env_, dbc_, stmt_, "SQLBindCol", label_);
}

int DbStatement::BinaryColumn(void* buffer, int size, int32_t* length) {
    // The length starts at 0 and is set from the indicator after each fetch; the size lets Fetch
    // reject a value wider than the buffer.
    binaryOut_.push_back(BinaryOut{size, length, 0});
    *length = 0;
    SQLRETURN rc = SQLBindCol(stmt_, nextColumn_++, SQL_C_BINARY, buffer, SQLLEN(size), &binaryOut_.back().indicator);
    return CheckOdbcReturn(rc, env_, dbc_, stmt_, "SQLBindCol", label_);
}

int DbStatement::Execute(const std::string& text, int failureCode) {
    SQLRETURN rc = SQLExecDirect(stmt_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS);
    // SQL_NO_DATA, the result of an update or delete that touched no row, counts as success.
    // Anything else, SQL_SUCCESS_WITH_INFO included, is logged and gives failureCode.
    if (rc == SQL_SUCCESS || rc == SQL_NO_DATA) return DB_OK;
    LogExecDirectError(DebugLevel(), env_, dbc_, stmt_, text.c_str(), label_, LogPath());
    return failureCode;
}

int DbStatement::Prepare(const std::string& text) {
    // The text is kept for Run's second prepare and for the log line of a failed run.
    prepared_ = text;
    SQLRETURN rc = SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(&prepared_[0]), SQL_NTS);
    if (rc == SQL_SUCCESS) return DB_OK;
    LogExecDirectError(DebugLevel(), env_, dbc_, stmt_, prepared_.c_str(), label_, LogPath());
    return DB_E_ODBC;
}

void DbStatement::CloseCursor() {
    if (stmt_) SQLFreeStmt(stmt_, SQL_CLOSE);
}

int DbStatement::Run(int failureCode) {
    // A kept statement whose prepare failed was replaced by an unprepared one, so it never
    // executes.
    if (unprepared_) return failureCode;
    // Closing first lets a statement that was fetched from before run again.
    CloseCursor();
    SQLRETURN rc = SQLExecute(stmt_);
    if (rc == SQL_SUCCESS || rc == SQL_NO_DATA) return DB_OK;
    // A statement kept from an earlier use of the connection was prepared for the tables as
    // they were then; one whose table has changed since (a column added) runs again prepared anew.
    if (kept_ && SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(&prepared_[0]), SQL_NTS) == SQL_SUCCESS) {
        rc = SQLExecute(stmt_);
        if (rc == SQL_SUCCESS || rc == SQL_NO_DATA) return DB_OK;
    }
    LogExecDirectError(DebugLevel(), env_, dbc_, stmt_, prepared_.c_str(), label_, LogPath());
    return failureCode;
}

// A NULL text column reads as an empty string and a NULL integer as 0. A binary length takes the
// indicator, or 0 for NULL or any negative indicator.
void DbStatement::FixNullColumns() {
    for (TextOut& t : textOut_)
        if (t.indicator == SQL_NULL_DATA && t.size > 0) t.buffer[0] = 0;
    for (IntOut& i : intOut_)
        if (i.indicator == SQL_NULL_DATA) *i.value = 0;
    for (BinaryOut& b : binaryOut_)
        *b.length = (b.indicator == SQL_NULL_DATA || b.indicator < 0) ? 0 : int32_t(b.indicator);
}

void DbStatement::LogFetchFailure() { LogOdbcError(DebugLevel(), env_, dbc_, stmt_, "SQLFetch", label_, LogPath()); }

int DbStatement::Fetch() {
    SQLRETURN rc = SQLFetch(stmt_);
    // The end of the rows is DB_E_NO_ROW with no log line, so callers can loop until it appears.
    if (rc == SQL_NO_DATA) return DB_E_NO_ROW;
    if (rc != SQL_SUCCESS) {
        LogFetchFailure();
        return DB_E_ODBC;
    }
    // A driver that reports success for a value wider than its buffer still gives its length.
    for (const BinaryOut& b : binaryOut_)
        if (b.indicator > SQLLEN(b.size)) {
            LogFetchFailure();
            return DB_E_ODBC;
        }
    FixNullColumns();
    return DB_OK;
}

// Exactly one row is fetched; any further rows stay until the cursor is closed. With
// noRowIsMissing false an empty result is logged and becomes DB_E_ODBC, and an earlier failure rc
// passes through untouched.
int DbStatement::FetchOneAfter(int rc, bool noRowIsMissing) {
    if (rc != DB_OK) return rc;
    rc = Fetch();
    if (rc == DB_E_NO_ROW) {
        if (noRowIsMissing) return DB_E_NO_ROW;
        LogFetchFailure();
        return DB_E_ODBC;
    }
    return rc;
}

int DbStatement::ExecuteAndFetchOne(const std::string& text, bool noRowIsMissing) {
    return FetchOneAfter(Execute(text), noRowIsMissing);
}

int DbStatement::RunAndFetchOne(bool noRowIsMissing) { return FetchOneAfter(Run(), noRowIsMissing); }

// A field filled to its full size has no NUL, so the length stops at size.
std::string BoundedText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

int DbBindName(DbStatement& stmt, const DNAME& name) {
    // The four parts bind in the order country, organization, unit and common name, the order of
    // the name columns, and binding stops at the first failure.
    int rc = stmt.Text(BoundedText(name.Country, sizeof name.Country));
    if (rc == DB_OK) rc = stmt.Text(BoundedText(name.Org, sizeof name.Org));
    if (rc == DB_OK) rc = stmt.Text(BoundedText(name.OrgUnit, sizeof name.OrgUnit));
    if (rc == DB_OK) rc = stmt.Text(BoundedText(name.Common, sizeof name.Common));
    return rc;
}

int DbNameColumns(DbStatement& stmt, DNAME& name) {
    int rc = stmt.TextColumn(name.Country, sizeof name.Country);
    if (rc == DB_OK) rc = stmt.TextColumn(name.Org, sizeof name.Org);
    if (rc == DB_OK) rc = stmt.TextColumn(name.OrgUnit, sizeof name.OrgUnit);
    if (rc == DB_OK) rc = stmt.TextColumn(name.Common, sizeof name.Common);
    return rc;
}

// With prefix "X" this gives "UPPER(REPLACE(X_COMMON, ' ', ''))", so "Ab c" and "ABC" fold alike.
std::string DbFoldedCommon(const char* prefix) { return std::string("UPPER(REPLACE(") + prefix + "_COMMON, ' ', ''))"; }

std::string DbFoldedCommonIs(const char* prefix) { return DbFoldedCommon(prefix) + " = UPPER(REPLACE(?, ' ', ''))"; }

namespace {

// The rows a loose scan reads: every part of the name there, condition (or none) and, folded,
// the folded common name bound as one text (the rows of a name's spellings).
std::string ScanWhere(const char* prefix, const char* condition, bool folded) {
    const std::string p = prefix;
    // With folded the folded common-name parameter comes first, so it must be bound before the
    // other parameters of each seek.
    std::string where = " WHERE " + (folded ? DbFoldedCommonIs(prefix) + " AND " : std::string()) + p +
                        "_COUNTRY IS NOT NULL AND " + p + "_ORG IS NOT NULL AND " + p + "_OUNIT IS NOT NULL AND " + p +
                        "_COMMON IS NOT NULL";
    if (condition) where += std::string(" AND ") + condition;
    return where;
}

std::string SpellingParts(const char* prefix) {
    const std::string p = prefix;
    return p + "_COUNTRY, " + p + "_ORG, " + p + "_OUNIT, " + p + "_COMMON";
}

// "SELECT <parts> FROM %s<where> ORDER BY <parts> LIMIT 1": the first row of a loose scan.
std::string FirstOfText(const char* prefix, const std::string& where) {
    const std::string parts = SpellingParts(prefix);
    return "SELECT " + parts + " FROM %s" + where + " ORDER BY " + parts + " LIMIT 1";
}

// The loose scan's statements on table: its first name, and the next name past the one before,
// as the first names of four seeks in the index's order, each marked with the parts of the name
// before that it keeps (three, two, one, none) and passing the next one (a row value comparison
// is not a seek to every database). No statement sorts: the next name is the one that keeps the
// most.
std::vector<std::string> LooseScanTexts(DB_CONN* conn, const char* table, const char* prefix, const char* condition,
                                        bool folded) {
    const std::string p = prefix;
    const std::string parts = SpellingParts(prefix);
    const std::string where = ScanWhere(prefix, condition, folded);
    const std::string tables = DbTableName(conn, table);
    const char* const columns[] = {"_COUNTRY", "_ORG", "_OUNIT", "_COMMON"};
    std::string next;
    // kept 3 down to 0 builds four branches. With kept 1 the seek is " AND X_COUNTRY = ? AND X_ORG
    // > ?". Each branch is its own LIMIT 1 subquery tagged with kept, so each needs its own
    // bindings: 4+3+2+1 = 10 parts, plus one folded common name per branch.
    for (int kept = 3; kept >= 0; --kept) {
        std::string seek;
        for (int k = 0; k < kept; ++k) seek += " AND " + p + columns[k] + " = ?";
        seek += " AND " + p + columns[kept] + " > ?";
        next += std::string(kept < 3 ? " UNION ALL " : "") + "SELECT " + parts + ", " + std::to_string(kept) +
                " FROM (" + FirstOfText(prefix, where + seek) + ") S" + std::to_string(kept);
    }
    // The first text has one %s and the second has four, one per branch, and each becomes the
    // qualified table name.
    return {DbStatementText(FirstOfText(prefix, where).c_str(), {tables}),
            DbStatementText(next.c_str(), std::vector<std::string>(4, tables))};
}

// A loose scan of the index that leads with the four name columns of prefix (the folded common
// name first when common is given, bound before each seek): each step one statement
// (LooseScanTexts). Each name, in text order, goes to onName. DB_OK, DB_E_NO_STMT or DB_E_ODBC.
template <typename OnName>
int LooseScan(DB_CONN* conn, const char* label, const std::vector<std::string>& texts, const std::string* common,
              OnName&& onName) {
    // row receives each fetched name, last is the name the previous step produced, and next is the
    // one chosen in this step.
    DNAME row{}, last{}, next{};
    for (bool first = true;; first = false) {
        DbStatement stmt(conn, label, texts[first ? 0 : 1]);
        if (!stmt.allocated()) return DB_E_NO_STMT;
        // A branch keeping more parts of last gives a name nearer to it. Starting most at -1 makes
        // any row beat "no row", and the first statement's single row, with kept left at 0, always
        // wins.
        int32_t kept = 0, most = -1;  // the first statement's one row keeps nothing
        int rc = DbNameColumns(stmt, row);
        if (rc == DB_OK && !first) rc = stmt.IntColumn(&kept);
        const std::string parts4[] = {BoundedText(last.Country, sizeof last.Country),
                                      BoundedText(last.Org, sizeof last.Org),
                                      BoundedText(last.OrgUnit, sizeof last.OrgUnit),
                                      BoundedText(last.Common, sizeof last.Common)};
        if (first && common && rc == DB_OK) rc = stmt.Text(*common);
        // The binding order matches LooseScanTexts: seek 3 binds four parts of last, seek 0 one,
        // each after the common name when folding.
        for (int seek = 3; !first && rc == DB_OK && seek >= 0; --seek) {
            if (common) rc = stmt.Text(*common);
            for (int k = 0; rc == DB_OK && k <= seek; ++k) rc = stmt.Text(parts4[k]);
        }
        if (rc == DB_OK) rc = stmt.Run();
        while (rc == DB_OK) {
            if ((rc = stmt.Fetch()) != DB_OK) break;
            // Suppose last is (C, O, U, N). Branch 3 finds (C, O, U, N2) if one exists; otherwise
            // branch 2 finds (C, O, U2, …), and so on. The row with the largest kept is the next
            // name in order.
            if (kept > most) {
                most = kept;
                next = row;
            }
        }
        // A completed loop ends in DB_E_NO_ROW, so any other code is a real failure and ends the
        // scan.
        if (rc != DB_E_NO_ROW) return rc;
        // No row from any branch means every name has been passed to onName.
        if (most < 0) return DB_OK;
        onName(next);
        last = next;
    }
}

}  // namespace

std::vector<std::string> DbLooseScanTexts(DB_CONN* conn, const char* table, const char* prefix, const char* condition,
                                          bool folded) {
    return LooseScanTexts(conn, table, prefix, condition, folded);
}

int DbNameSpellings(DB_CONN* conn, const char* label, const char* table, const char* prefix, const char* condition,
                    const DNAME* name, std::vector<DNAME>& out) {
    // out is emptied first, so a failure still leaves only the names found before it.
    out.clear();
    if (!name) {
        DNAME row{};
        // Without a name every distinct name is read in one sorted statement, optionally narrowed
        // by condition.
        std::string text = "SELECT DISTINCT " + SpellingParts(prefix) + " FROM %s";
        if (condition) text += std::string(" WHERE ") + condition;
        DbStatement stmt(conn, label, DbStatementText((text + " ORDER BY 1, 2, 3, 4").c_str(), {DbTableName(conn, table)}));
        if (!stmt.allocated()) return DB_E_NO_STMT;
        int rc = DbNameColumns(stmt, row);
        if (rc == DB_OK) rc = stmt.Run();
        while (rc == DB_OK)
            if ((rc = stmt.Fetch()) == DB_OK) out.push_back(row);
        return rc == DB_E_NO_ROW ? DB_OK : rc;
    }
    const std::string common = BoundedText(name->Common, sizeof name->Common);
    // The folded scan visits only the rows whose folded common name matches the name's. Each
    // candidate is then kept only where SameDName accepts it.
    return LooseScan(conn, label, LooseScanTexts(conn, table, prefix, condition, true), &common,
                     [&](const DNAME& row) {
                         if (SameDName(row, *name)) out.push_back(row);
                     });
}

int DbDistinctNames(DB_CONN* conn, const char* label, const char* table, const char* prefix, std::vector<DNAME>& out) {
    out.clear();
    // No folding and no condition: every distinct name in the table, in index order, one step per
    // name.
    return LooseScan(conn, label, LooseScanTexts(conn, table, prefix, nullptr, false), nullptr,
                     [&](const DNAME& row) { out.push_back(row); });
}

void CopyFieldText(char* out, size_t size, const char* field, size_t fieldSize) {
    // Copies at most the smaller of fieldSize and size - 1 characters, stopping at a NUL, and
    // always terminates. A 64-byte field into a 65-byte buffer copies up to 64 characters, so size
    // must be at least 1.
    size_t n = strnlen(field, fieldSize < size - 1 ? fieldSize : size - 1);
    std::memcpy(out, field, n);
    out[n] = 0;
}

// Each part becomes a NUL-terminated text in its own buffer, as TextBuffer needs.
void DbNameTexts::Set(const DNAME& name) {
    CopyFieldText(country, sizeof country, name.Country, sizeof name.Country);
    CopyFieldText(org, sizeof org, name.Org, sizeof name.Org);
    CopyFieldText(orgUnit, sizeof orgUnit, name.OrgUnit, sizeof name.OrgUnit);
    CopyFieldText(common, sizeof common, name.Common, sizeof name.Common);
}

int DbBindNameBuffers(DbStatement& stmt, DbNameTexts& name) {
    // The buffers themselves are bound, so calling Set between Runs of a prepared statement
    // changes the values without binding again.
    int rc = stmt.TextBuffer(name.country, sizeof name.country);
    if (rc == DB_OK) rc = stmt.TextBuffer(name.org, sizeof name.org);
    if (rc == DB_OK) rc = stmt.TextBuffer(name.orgUnit, sizeof name.orgUnit);
    if (rc == DB_OK) rc = stmt.TextBuffer(name.common, sizeof name.common);
    return rc;
}

namespace {

// The count bound in stmt, run by execute: DbCount's checks.
template <typename Execute>
int CountRows(DbStatement& stmt, int32_t* count, const char* noRowMessage, Execute&& execute) {
    *count = 0;
    // count is zeroed before anything else, so any failure leaves it 0.
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = stmt.IntColumn(count);
    if (rc == DB_OK) rc = execute();
    if (rc != DB_OK) return rc;
    // With a message, a zero count is logged and becomes DB_E_NO_ROW; without one, zero is a valid
    // DB_OK count.
    if (*count == 0 && noRowMessage) {
        LogMessage(DebugLevel(), noRowMessage, stmt.label(), LogPath());
        return DB_E_NO_ROW;
    }
    return DB_OK;
}

}  // namespace

int DbCount(DbStatement& stmt, const std::string& text, int32_t* count, const char* noRowMessage) {
    // The statement must select a single count; an empty result set is a DB_E_ODBC failure, not a
    // zero.
    return CountRows(stmt, count, noRowMessage, [&] { return stmt.ExecuteAndFetchOne(text, false); });
}

int DbCountPrepared(DbStatement& stmt, int32_t* count, const char* noRowMessage) {
    return CountRows(stmt, count, noRowMessage, [&] { return stmt.RunAndFetchOne(false); });
}

// --- DbTransaction ---

DbTransaction::DbTransaction(DB_CONN* conn, const char* label, Kind kind) : conn_(conn), label_(label) {
    ConnectionHandles(conn, &env_, &dbc_);
    // Without a connection handle, started_ stays false and the destructor does nothing.
    if (!dbc_) return;
    SQLULEN mode = SQL_AUTOCOMMIT_ON;
    // Inside an enclosing transaction, whether from BEGIN IMMEDIATE or autocommit off, this object
    // opens a savepoint and never ends the outer transaction.
    if (IsLocked(dbc_) || (SQL_SUCCEEDED(SQLGetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, &mode, 0, nullptr)) &&
                           mode == SQL_AUTOCOMMIT_OFF)) {
        // Savepoints nest (a list import opens one inside another), so each gets a name of its own.
        static std::atomic<unsigned long> taken{0};
        // The counter is shared by all connections and threads, so no two open savepoints share a
        // name.
        savepoint_ = "QLK_SAVEPOINT_" + std::to_string(++taken);
        started_ = OnSavepoint("SAVEPOINT") == DB_OK;
        // A failed SAVEPOINT clears the name, so neither Commit nor the destructor refers to it.
        if (!started_) savepoint_.clear();
        return;
    }
    // Every statement from here on runs inside this transaction, where the store's first use
    // makes nothing.
    DbEnsureStoreIndexes(conn_);
    if (kind == WRITES && DbmsNameBegins(dbc_, "SQLite")) {
        // The driver's own transaction would begin deferred, taking the write lock only at the
        // first write, after the reads that lead to it.
        if (OnConnection("BEGIN IMMEDIATE") != DB_OK) return;
        // Autocommit stays on with BEGIN IMMEDIATE, so recording the handle is what makes nested
        // transactions and DbInTransaction see it.
        SetLocked(dbc_, true);
        started_ = owner_ = locked_ = true;
        return;
    }
    // Switching autocommit off begins the transaction; owner_ then obliges Commit or the
    // destructor to end it and switch autocommit back on.
    SQLRETURN rc = SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, AsPointer(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
    if (CheckOdbcReturn(rc, env_, dbc_, SQL_NULL_HSTMT, "SQLSetConnectAttr", label_) != DB_OK) return;
    started_ = owner_ = true;
    if (kind == WRITES && DbmsNameBegins(dbc_, "PostgreSQL") && LockStoreForWriting() != DB_OK) {
        // Without the store's lock the transaction is rolled back at once, and started_ stays
        // false for the caller to see.
        Finish(SQL_ROLLBACK);
        started_ = false;
    }
}

int DbTransaction::LockStoreForWriting() {
    // Two writers of one store's rows (the same list, the same certificate) would otherwise both
    // find them missing and one fail on the other's key; the lock is the store's (its schema),
    // held until the transaction ends.
    DbStatement stmt(conn_, label_);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    const char* schema = nullptr;
    ORBDEX_GetSchema(&schema, conn_);
    // An empty schema becomes NULL through NULLIF, so the lock is named after current_schema().
    // pg_advisory_xact_lock holds it until the transaction ends, and hashtext turns the text into
    // its key.
    int rc = stmt.Text(schema ? schema : "");
    if (rc == DB_OK)
        rc = stmt.Execute("SELECT pg_advisory_xact_lock(hashtext('quarlock ' || COALESCE(NULLIF(?, ''), "
                          "current_schema())))");
    return rc;
}

DbTransaction::~DbTransaction() {
    // A transaction still owned has not committed, so it rolls back; a savepoint still named rolls
    // back to itself and is released.
    if (owner_) Finish(SQL_ROLLBACK);
    if (!savepoint_.empty()) RollBackToSavepoint();
}

int DbTransaction::OnConnection(const std::string& text) {
    // Each text runs on a statement of its own that is freed on return.
    DbStatement stmt(conn_, label_);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    return stmt.Execute(text);
}

int DbTransaction::OnSavepoint(const char* verb) { return OnConnection(std::string(verb) + " " + savepoint_); }

void DbTransaction::RollBackToSavepoint() {
    // Also what lets PostgreSQL go on with a transaction in which a statement failed.
    OnSavepoint("ROLLBACK TO SAVEPOINT");
    OnSavepoint("RELEASE SAVEPOINT");
    savepoint_.clear();
}

void DbTransaction::Finish(SQLSMALLINT completion) {
    // A BEGIN IMMEDIATE transaction ends by statement text and leaves the locked set. The results
    // of both paths are not checked.
    if (locked_) {
        OnConnection(completion == SQL_COMMIT ? "COMMIT" : "ROLLBACK");
        SetLocked(dbc_, false);
        owner_ = locked_ = false;
        return;
    }
    // With autocommit off, SQLEndTran ends the transaction and autocommit is switched on again for
    // the connection's later statements.
    SQLEndTran(SQL_HANDLE_DBC, dbc_, completion);
    SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, AsPointer(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    owner_ = false;
}

int DbTransaction::Commit() {
    if (!savepoint_.empty()) {
        // A savepoint commits by its release; when that fails its work is undone and the enclosing
        // transaction goes on.
        if (OnSavepoint("RELEASE SAVEPOINT") != DB_OK) {
            RollBackToSavepoint();
            return DB_E_ODBC;
        }
        savepoint_.clear();
        return DB_OK;
    }
    // Commit on a transaction that never started, or has already ended, fails; a second Commit
    // therefore answers DB_E_ODBC.
    if (!owner_) return DB_E_ODBC;
    if (locked_) {
        // A failed COMMIT is followed by ROLLBACK, so the connection never stays inside the
        // transaction.
        if (OnConnection("COMMIT") != DB_OK) {
            Finish(SQL_ROLLBACK);
            return DB_E_ODBC;
        }
        SetLocked(dbc_, false);
        owner_ = locked_ = false;
        return DB_OK;
    }
    // SQL_SUCCESS_WITH_INFO counts as committed here (CheckOdbcReturn), and any other failure
    // rolls back.
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT);
    if (CheckOdbcReturn(rc, env_, dbc_, SQL_NULL_HSTMT, "SQLEndTran", label_) != DB_OK) {
        Finish(SQL_ROLLBACK);
        return DB_E_ODBC;
    }
    SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, AsPointer(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    owner_ = false;
    return DB_OK;
}
