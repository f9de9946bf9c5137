// Queries of the revocation-list tables and the CRL-entry iteration.
#include "keystore/db_crl.h"

#include <cstring>
#include <string>
#include <vector>

#include "keystore/asn1/log_format.h"
#include "keystore/db_crl_row.h"
#include "keystore/db_layer.h"
#include "keystore/dname_record.h"
#include "keystore/log_file.h"
#include "keystore/log_odbc_crypto.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/quarlock.h"
#include "odbc_headers.h"

namespace {

// One issuer's four name columns as placeholders. BindSpellings fills them with one DbBindName
// call per spelling, so the placeholders and the bound names stay in the same order.
const char* const kIssuer = "ISS_COUNTRY = ? AND ISS_ORG = ? AND ISS_OUNIT = ? AND ISS_COMMON = ?";

// The condition on the four name columns that meets any of count spellings, each bound in order
// by BindSpellings.
std::string AnySpelling(size_t count) {
    std::string condition = "(";
    // For count 2 this gives "((ISS_COUNTRY = ? ...) OR (ISS_COUNTRY = ? ...))". Callers pass the
    // size of CrlFiling::Spellings, which is never empty, so the group is never "()".
    for (size_t i = 0; i < count; ++i) condition += std::string(i ? " OR " : "") + "(" + kIssuer + ")";
    return condition + ")";
}

int BindSpellings(DbStatement& stmt, const std::vector<DNAME>& spellings) {
    int rc = DB_OK;
    // Stops at the first failing bind and returns its code; an empty list binds nothing and gives
    // DB_OK.
    for (size_t i = 0; i < spellings.size() && rc == DB_OK; ++i) rc = DbBindName(stmt, spellings[i]);
    return rc;
}

// "<head> WHERE <any spelling>" on table.
std::string SpelledText(const char* head, const char* table, size_t spellings, DB_CONN* conn) {
    // DbStatementText puts the table name from DbTableName in place of the head's %s.
    return DbStatementText((std::string(head) + " WHERE " + AnySpelling(spellings)).c_str(),
                           {DbTableName(conn, table)});
}

// The CRL-entry iteration: its statement (kept by Orbdex as the connection's current one when it
// runs on a DB_CONN) and the buffers its columns are fetched into.
struct CrlEntryIteration {
    bool open = false;
    DB_CONN* conn = nullptr;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    char serial[QLK_SERIAL_SIZE] = {};
    SQLLEN serialIndicator = 0;
    char date[QLK_TIME_SIZE] = {};
    SQLLEN dateIndicator = 0;
};
// The one process-wide iteration. Its buffers are bound with SQLBindCol, so every SQLFetch on the
// kept handle writes into them; they must outlive the DbStatement that made the handle, hence a
// global.
CrlEntryIteration g_entries;

// Frees the kept handle and resets the state, so DB_GetCrlEntryNext then answers DB_E_NO_STMT. It
// does nothing when no iteration is open, so it may be called repeatedly.
void CloseEntryIteration() {
    if (!g_entries.open) return;
    ORBDEX_FreeStmt(g_entries.stmt);
    g_entries.open = false;
    g_entries.stmt = SQL_NULL_HSTMT;
    g_entries.conn = nullptr;
}

}  // namespace

int CrlFiling::Read(DB_CONN* conn) {
    // Fills issuers_ from the ISS name columns of the CRL table; each call reads them fresh.
    return DbNameSpellings(conn, "DB_CrlIssuerSpelling", "CRL", "ISS", nullptr, nullptr, issuers_);
}

const DNAME& CrlFiling::FiledName(const DNAME& issuer) const {
    // The reference points either into issuers_ or at the caller's issuer, so it is valid only
    // while both live; DB_CrlIssuerSpelling copies it before its filing goes away.
    for (const DNAME& filed : issuers_)
        if (SameDName(filed, issuer)) return filed;
    return issuer;
}

std::vector<DNAME> CrlFiling::Spellings(const DNAME& issuer) const {
    std::vector<DNAME> spellings;
    for (const DNAME& filed : issuers_)
        if (SameDName(filed, issuer)) spellings.push_back(filed);
    // Keeps the list non-empty, so every query below has at least one spelling to match.
    if (spellings.empty()) spellings.push_back(issuer);
    return spellings;
}

int DB_CrlIssuerSpelling(const DNAME& issuer, DNAME* filed, DB_CONN* conn) {
    CrlFiling filing;
    if (int rc = filing.Read(conn)) return rc;
    *filed = filing.FiledName(issuer);
    return DB_OK;
}

int DB_CrlIssuerSpellings(const DNAME& issuer, std::vector<DNAME>* spellings, DB_CONN* conn) {
    CrlFiling filing;
    if (int rc = filing.Read(conn)) return rc;
    *spellings = filing.Spellings(issuer);
    return DB_OK;
}

int DB_GetNewestCrlRow(const DNAME& issuer, const char* label, CrlRowTexts* newest, DNAME* filedUnder,
                       DB_CONN* conn) {
    std::vector<DNAME> spellings;
    // Reads the spellings first: the statement text needs their count and the binds need their
    // values.
    if (int rc = DB_CrlIssuerSpellings(issuer, &spellings, conn)) return rc;
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    CrlRowTexts row{};
    DNAME name{};
    // Columns are bound in the SELECT's order before Execute, so each Fetch refills row and name.
    int rc = stmt.TextColumn(row.seq, sizeof row.seq);
    if (rc == DB_OK) rc = stmt.TextColumn(row.thumb, sizeof row.thumb);
    if (rc == DB_OK) rc = stmt.TextColumn(row.thisUpdate, sizeof row.thisUpdate);
    if (rc == DB_OK) rc = stmt.TextColumn(row.nextUpdate, sizeof row.nextUpdate);
    if (rc == DB_OK) rc = stmt.TextColumn(row.count, sizeof row.count);
    if (rc == DB_OK) rc = stmt.TextColumn(row.scerThumb, sizeof row.scerThumb);
    if (rc == DB_OK) rc = stmt.TextColumn(row.length, sizeof row.length);
    // Binds the four ISS columns into name, so the spelling of the winning row can be handed back
    // in filedUnder.
    if (rc == DB_OK) rc = DbNameColumns(stmt, name);
    if (rc == DB_OK) rc = BindSpellings(stmt, spellings);
    if (rc == DB_OK)
        rc = stmt.Execute(SpelledText("SELECT CRL_SEQ, THUMB, THIS_UPDATE, NEXT_UPDATE, CRL_COUNT, SCER_THUMB, "
                                      "ENCODE_CRL_LEN, ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON FROM %s",
                                      "CRL", spellings.size(), conn));
    bool found = false;
    while (rc == DB_OK && (rc = stmt.Fetch()) == DB_OK) {
        // *newest holds the best row so far. A row that is not strictly newer is skipped, so on
        // equal age the first fetched wins. For example, seq "0000000012" beats "0000000005"
        // because after the zeros are stripped its digits are longer.
        if (found && CompareCrlAge(row.seq, row.thisUpdate, newest->seq, newest->thisUpdate) <= 0) continue;
        *newest = row;
        *filedUnder = name;
        found = true;
    }
    // A normal end of rows arrives as DB_E_NO_ROW; any other code is a failure from binding,
    // Execute or Fetch.
    if (rc != DB_E_NO_ROW) return rc;
    return found ? DB_OK : DB_E_NO_ROW;
}

int DB_GetCrlInfo(const DNAME& issuer, CRL_INFO* info, DB_CONN* conn) {
    static const char* const label = "DB_GetCrlInfo";
    CrlRowTexts row{};
    DNAME filedUnder{};
    int rc = DB_GetNewestCrlRow(issuer, label, &row, &filedUnder, conn);
    // Only the absence of a row is logged here; other failures are returned as they are.
    if (rc == DB_E_NO_ROW) LogMessage(DebugLevel(), kNoDataWithName, label, LogPath());
    if (rc != DB_OK) return rc;
    CRL_INFO read{};
    if (!CrlInfoFromRow(row, &read)) {
        LogMessage(DebugLevel(), "CRL_COUNT or ENCODE_CRL_LEN is not a count", label, LogPath());
        return DB_E_ODBC;
    }
    // Issuer is the caller's spelling, not the spelling the row is filed under.
    read.Issuer = issuer;
    *info = read;
    return DB_OK;
}

int DB_GetEncodedCrl(const DNAME& issuer, unsigned char* buffer, int size, DB_CONN* conn) {
    static const char* const label = "DB_GetEncodedCrl";
    if (!buffer || size <= 0) return DB_E_ODBC;
    CrlRowTexts row{};
    DNAME filedUnder{};
    // Every failure of the lookup, including no row, becomes DB_E_ODBC.
    if (DB_GetNewestCrlRow(issuer, label, &row, &filedUnder, conn) != DB_OK) return DB_E_ODBC;
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int32_t length = 0;
    int rc = stmt.BinaryColumn(buffer, size, &length);
    // A second statement selects the exact row by its filed spelling and its CRL_SEQ text as
    // fetched, still padded. The name is bound before the sequence, matching kIssuer coming before
    // CRL_SEQ in the text.
    if (rc == DB_OK) rc = DbBindName(stmt, filedUnder);
    if (rc == DB_OK) rc = stmt.Text(row.seq);
    if (rc == DB_OK)
        rc = stmt.ExecuteAndFetchOne(
            DbStatementText((std::string("SELECT ENCODE_CRL FROM %s WHERE ") + kIssuer + " AND CRL_SEQ = ?").c_str(),
                            {DbTableName(conn, "CRL")}),
            false);
    return rc == DB_OK ? DB_OK : DB_E_ODBC;
}

int DB_CheckCrlEntryExist(const DNAME& issuer, const char* serial, DB_CONN* conn) {
    std::vector<DNAME> spellings;
    if (int rc = DB_CrlIssuerSpellings(issuer, &spellings, conn)) return rc;
    DbStatement stmt(conn, "DB_CheckCrlEntryExist");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = BindSpellings(stmt, spellings);
    // The spellings are bound first and the serial last, because CERT_SER = ? follows the OR group
    // in the text.
    if (rc == DB_OK) rc = stmt.Text(BoundedText(serial, QLK_SERIAL_SIZE));
    if (rc != DB_OK) return rc;
    int32_t count = 0;
    return DbCount(stmt,
                   SpelledText("SELECT COUNT(*) FROM %s", "CRLENTRY", spellings.size(), conn) + " AND CERT_SER = ?",
                   &count, kNoDataWithSerial);
}

int DB_CheckCRLExistByName(const DNAME& issuer, DB_CONN* conn) {
    std::vector<DNAME> spellings;
    if (int rc = DB_CrlIssuerSpellings(issuer, &spellings, conn)) return rc;
    DbStatement stmt(conn, "DB_CheckCRLExistByName");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = BindSpellings(stmt, spellings);
    if (rc != DB_OK) return rc;
    int32_t count = 0;
    return DbCount(stmt, SpelledText("SELECT COUNT(*) FROM %s", "CRL", spellings.size(), conn), &count,
                   kNoDataWithName);
}

int DB_GetCrlCount(int32_t* count, DB_CONN* conn) {
    DbStatement stmt(conn, "DB_GetCrlCount");
    // Counts the rows of every issuer; no name condition applies.
    return DbCount(stmt, DbStatementText("SELECT COUNT(*) FROM %s", {DbTableName(conn, "CRL")}), count);
}

int DB_GetCrlThumb(int n, unsigned char* buffer, DB_CONN* conn) {
    DbStatement stmt(conn, "DB_GetCrlThumb");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char thumb[QLK_HEX_THUMB_SIZE] = {};
    int rc = stmt.TextColumn(thumb, sizeof thumb);
    if (rc == DB_OK) rc = stmt.Execute(DbStatementText("SELECT THUMB FROM %s", {DbTableName(conn, "CRL")}));
    if (rc != DB_OK) return rc;
    // Read whole before the caller's buffer is written, so a failure leaves it as it was.
    std::vector<unsigned char> thumbs(size_t(n > 0 ? n : 0) * QLK_THUMB_LENGTH);
    for (int i = 0; i < n; ++i) {
        // Clears the previous row's text, so a shorter value does not keep its tail.
        std::memset(thumb, 0, sizeof thumb);
        if (stmt.Fetch() != DB_OK) {
            // i is the number of thumbs read before the failure.
            LogOdbcLoopError(DebugLevel(), i, stmt.env(), stmt.dbc(), stmt.handle(), nullptr, stmt.label(), LogPath());
            return DB_E_ODBC;
        }
        if (!StringToBinary(thumb, thumbs.data() + QLK_THUMB_LENGTH * i, 2 * QLK_THUMB_LENGTH)) {
            LogMessage(DebugLevel(), "A stored THUMB is not 40 hexadecimal digits", stmt.label(), LogPath());
            return DB_E_ODBC;
        }
    }
    if (!thumbs.empty()) std::memcpy(buffer, thumbs.data(), thumbs.size());
    return DB_OK;
}

int DB_GetCrlEntryInit(const DNAME& issuer, int32_t* count, DB_CONN* conn) {
    static const char* const label = "DB_GetCrlEntryInit";
    // Closes first, so a failure further down leaves no iteration open.
    CloseEntryIteration();
    std::vector<DNAME> spellings;
    if (int rc = DB_CrlIssuerSpellings(issuer, &spellings, conn)) return rc;
    {
        DbStatement counting(conn, label);
        if (!counting.allocated()) return DB_E_NO_STMT;
        int rc = BindSpellings(counting, spellings);
        // Under one spelling the key keeps one row per serial; a store whose lists an earlier
        // version filed under several spellings may hold a serial under more than one.
        const bool one = spellings.size() == 1;
        if (rc == DB_OK)
            rc = DbCount(counting,
                         SpelledText(one ? "SELECT COUNT(*) FROM %s" : "SELECT COUNT(DISTINCT CERT_SER) FROM %s",
                                     "CRLENTRY", spellings.size(), conn),
                         count);
        // A count of zero returns DB_OK without opening an iteration, so DB_GetCrlEntryNext then
        // answers DB_E_NO_STMT. The counting statement is released at the end of this block,
        // before the iteration's statement is made.
        if (rc != DB_OK || *count == 0) return rc;
    }
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    // Binds to g_entries rather than to locals, because the handle goes on fetching after this
    // function returns.
    int rc = CheckOdbcReturn(SQLBindCol(stmt.handle(), 1, SQL_C_CHAR, g_entries.serial, sizeof g_entries.serial,
                                        &g_entries.serialIndicator),
                             stmt.env(), stmt.dbc(), stmt.handle(), "SQLBindCol", label);
    if (rc == DB_OK)
        rc = CheckOdbcReturn(SQLBindCol(stmt.handle(), 2, SQL_C_CHAR, g_entries.date, sizeof g_entries.date,
                                        &g_entries.dateIndicator),
                             stmt.env(), stmt.dbc(), stmt.handle(), "SQLBindCol", label);
    if (rc == DB_OK) rc = BindSpellings(stmt, spellings);
    if (rc != DB_OK) return rc;
    // GROUP BY with MIN(REV_DATE) gives one row per serial, carrying its earliest time, which
    // matches the DISTINCT count above.
    rc = stmt.Execute(spellings.size() == 1
                          ? SpelledText("SELECT CERT_SER, REV_DATE FROM %s", "CRLENTRY", 1, conn)
                          : SpelledText("SELECT CERT_SER, MIN(REV_DATE) FROM %s", "CRLENTRY", spellings.size(), conn) +
                                " GROUP BY CERT_SER");
    if (rc != DB_OK) {
        ShowCaSQLError(stmt.handle(), conn);
        return rc;
    }
    SQLFreeStmt(stmt.handle(), SQL_RESET_PARAMS);  // the parameter copies go with stmt
    g_entries.conn = conn;
    // Keep takes the handle out of stmt so that its destructor does not free it; from here
    // CloseEntryIteration owns it.
    g_entries.stmt = stmt.Keep();
    g_entries.open = true;
    return DB_OK;
}

int DB_GetCrlEntryNext(CRL_ENTRY_ELEMENT* entry, DB_CONN* conn) {
    static const char* const label = "DB_GetCrlEntryNext";
    // Only the connection the iteration was opened on may fetch from it.
    if (!g_entries.open || g_entries.conn != conn) return DB_E_NO_STMT;
    void* current = nullptr;
    // If another statement has become Orbdex's current one, this returns without closing the
    // iteration.
    if (conn && (!ORBDEX_GetStmt(&current, conn) || current != g_entries.stmt)) return DB_E_NO_STMT;
    void* env = nullptr;
    void* dbc = nullptr;
    ORBDEX_GetConnHandles(conn, &env, &dbc);
    // Zeroed before each fetch, so a shorter value leaves no bytes of the previous row.
    std::memset(g_entries.serial, 0, sizeof g_entries.serial);
    std::memset(g_entries.date, 0, sizeof g_entries.date);
    SQLRETURN rc = SQLFetch(g_entries.stmt);
    if (rc == SQL_NO_DATA) {
        LogMessage(DebugLevel(), "No more rows", label, LogPath());
        CloseEntryIteration();
        return DB_E_NO_ROW;
    }
    if (rc != SQL_SUCCESS) {
        LogOdbcError(DebugLevel(), env, dbc, g_entries.stmt, "SQLFetch", label, LogPath());
        CloseEntryIteration();
        return DB_E_ODBC;
    }
    // A NULL column reads as an empty text.
    if (g_entries.serialIndicator == SQL_NULL_DATA) g_entries.serial[0] = 0;
    if (g_entries.dateIndicator == SQL_NULL_DATA) g_entries.date[0] = 0;
    // Copies the whole fixed-width field, including its zero padding.
    std::memcpy(entry->SerialNumber, g_entries.serial, sizeof entry->SerialNumber);
    std::memcpy(entry->RevocationTime, g_entries.date, sizeof entry->RevocationTime);
    return DB_OK;
}

// conn is ignored: whatever iteration is open is closed.
void DB_GetCrlEntryEnd(DB_CONN* /*conn*/) { CloseEntryIteration(); }
