// Writers of the revocation-list tables: the CRL row, the entries of a list and the marks they put
// on revoked certificates and keys.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "keystore/asn1/log_format.h"
#include "keystore/db_crl.h"
#include "keystore/db_crl_row.h"
#include "keystore/db_crl_entry_insert.h"
#include "keystore/db_crl_scope.h"
#include "keystore/db_layer.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/qlk_records.h"
#include "odbc_headers.h"

namespace {

const char* const kIssuer = "ISS_COUNTRY = ? AND ISS_ORG = ? AND ISS_OUNIT = ? AND ISS_COMMON = ?";
constexpr int kRowSet = 1000;

// The tables the entry writers run on, named once for the whole list, and the list's scope.
struct EntryTables {
    std::string crlEntry, myCert, kCertMap;
    const CrlEntryScope* scope;
};

// The placeholders of the scope's other issuers: "(?, ?, ...)".
std::string OtherIssuerList(const CrlEntryScope& scope) {
    std::string text = "(";
    for (size_t i = 0; i < scope.otherIssuers.size(); ++i) text += i ? ", ?" : "?";
    return text + ")";
}

// The issuer of a MYCERT row: the certificate it was stored under, or a root itself.
std::string RowIssuer() {
    return "(CASE WHEN ISS_CERT_THUMB = '" + std::string(QLK_THUMB_LENGTH * 2, '0') +
           "' THEN CERT_THUMB ELSE ISS_CERT_THUMB END)";
}

// The condition on MYCERT rows that leaves out the certificates of other keys' CAs, a root of
// another key (its own issuer) among them (a text that begins with " AND", or none), and the
// binding of its thumbs.
std::string OtherIssuersCondition(const CrlEntryScope& scope) {
    if (scope.otherIssuers.empty()) return "";
    return " AND " + RowIssuer() + " NOT IN " + OtherIssuerList(scope);
}

// The same on KCERTMAP rows: a key bound to a stored certificate of another key's CA is left out.
std::string OtherIssuersKeyCondition(const std::string& myCert, const CrlEntryScope& scope) {
    if (scope.otherIssuers.empty()) return "";
    return " AND CERT_THUMB NOT IN (SELECT CERT_THUMB FROM " + myCert + " WHERE CERT_THUMB IS NOT NULL AND " +
           RowIssuer() + " IN " + OtherIssuerList(scope) + ")";
}
int BindOtherIssuers(DbStatement& stmt, const CrlEntryScope& scope) {
    int rc = DB_OK;
    for (size_t i = 0; rc == DB_OK && i < scope.otherIssuers.size(); ++i) rc = stmt.Text(scope.otherIssuers[i]);
    return rc;
}

// --- The four writers on a shared statement ---

int UpdateCrlEntryLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, DbStatement& stmt,
                        const EntryTables& tables) {
    stmt.Reset();
    stmt.SetLabel("DB_UpdateCrlEntryLight");
    int rc = stmt.Text(BoundedText(entry.RevocationTime, sizeof entry.RevocationTime));
    if (rc == DB_OK) rc = DbBindName(stmt, issuer);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(entry.SerialNumber, sizeof entry.SerialNumber));
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText((std::string("UPDATE %s SET REV_DATE = ? WHERE ") + kIssuer +
                                           " AND CERT_SER = ?").c_str(),
                                          {tables.crlEntry}));
    return rc == DB_OK ? DB_OK : DB_E_ODBC;
}

// When a row of table with the entry's serial and the issuer meets condition, sets the columns of
// assignment (its one parameter the revocation time) on every row with that serial and issuer
// that meets scoped (with the thumbs of scope bound; MYCERT's rows only).
int MarkRevokedLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, const char* time, DbStatement& stmt,
                     const std::string& table, const char* condition, const char* assignment,
                     const CrlEntryScope* scope, const std::string& scoped) {
    std::string serial = BoundedText(entry.SerialNumber, sizeof entry.SerialNumber);
    stmt.Reset();
    int rc = stmt.Text(serial);
    if (rc == DB_OK) rc = DbBindName(stmt, issuer);
    if (rc == DB_OK && !scoped.empty()) rc = BindOtherIssuers(stmt, *scope);
    int32_t count = 0;
    if (rc == DB_OK)
        rc = DbCount(stmt,
                     DbStatementText((std::string("SELECT COUNT(*) FROM %s WHERE CERT_SER = ? AND ") + kIssuer +
                                      scoped + condition).c_str(),
                                     {table}),
                     &count);
    if (rc != DB_OK) return DB_E_ODBC;
    if (count == 0) return DB_OK;
    stmt.Reset();
    rc = stmt.Text(BoundedText(time, QLK_TIME_SIZE));
    if (rc == DB_OK) rc = stmt.Text(serial);
    if (rc == DB_OK) rc = DbBindName(stmt, issuer);
    if (rc == DB_OK && !scoped.empty()) rc = BindOtherIssuers(stmt, *scope);
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText((std::string("UPDATE %s SET ") + assignment +
                                           " WHERE CERT_SER = ? AND " + kIssuer + scoped).c_str(),
                                          {table}));
    return rc == DB_OK ? DB_OK : DB_E_ODBC;
}

int UpdateMyCertForRevokeLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, const char* time,
                               DbStatement& stmt, const EntryTables& tables) {
    stmt.SetLabel("DB_UpdateMyCertForRevokeLight");
    return MarkRevokedLight(issuer, entry, time, stmt, tables.myCert, " AND IS_REVOKE = '0'",
                            "IS_REVOKE = '1', REVOKE_TIME = ?", tables.scope, OtherIssuersCondition(*tables.scope));
}

int UpdateKCertMapForRevokeLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, const char* time,
                                 DbStatement& stmt, const EntryTables& tables) {
    stmt.SetLabel("DB_UpdateKCertMapForRevokeLight");
    return MarkRevokedLight(issuer, entry, time, stmt, tables.kCertMap, " AND STATUS = '2'",
                            "STATUS = '3', REV_TIME = ?", tables.scope,
                            OtherIssuersKeyCondition(tables.myCert, *tables.scope));
}

// Drops the key binding of the issuer's entry: a serial that lists bound to other keys revoke, or
// one of them and a list for every CA of the name, is revoked for every CA of the name.
int UnbindCrlEntryLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, DbStatement& stmt,
                        const EntryTables& tables) {
    stmt.Reset();
    stmt.SetLabel("DB_UpdateCrlEntryLight");
    int rc = DbBindName(stmt, issuer);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(entry.SerialNumber, sizeof entry.SerialNumber));
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText((std::string("UPDATE %s SET ") + kEntryKeyColumn + " = NULL WHERE " +
                                           kIssuer + " AND CERT_SER = ?").c_str(),
                                          {tables.crlEntry}));
    return rc == DB_OK ? DB_OK : DB_E_ODBC;
}

// The positions of a list's entries ordered by serial text, equal serials in list order: the
// lookup of a stored serial among the list's entries.
class SerialIndex {
public:
    explicit SerialIndex(const std::vector<const CRL_ENTRY_ELEMENT*>& list) : list_(list), order_(list.size()) {
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        std::stable_sort(order_.begin(), order_.end(),
                         [&](size_t a, size_t b) { return Compare(Serial(a), Serial(b)) < 0; });
    }
    size_t size() const { return order_.size(); }
    // The list position of the k-th entry in serial order.
    size_t at(size_t k) const { return order_[k]; }
    bool SameSerial(size_t j, size_t k) const { return Compare(Serial(order_[j]), Serial(order_[k])) == 0; }
    // Calls visit with the list position of every entry whose serial is serial, in list order.
    template <typename Visit>
    void ForEach(const char* serial, Visit&& visit) const {
        auto first = std::lower_bound(order_.begin(), order_.end(), serial,
                                      [&](size_t i, const char* s) { return Compare(Serial(i), s) < 0; });
        for (auto k = first; k != order_.end() && Compare(Serial(*k), serial) == 0; ++k) visit(*k);
    }

private:
    const char* Serial(size_t i) const { return list_[i]->SerialNumber; }
    static int Compare(const char* a, const char* b) { return std::strncmp(a, b, QLK_SERIAL_SIZE); }
    const std::vector<const CRL_ENTRY_ELEMENT*>& list_;
    std::vector<size_t> order_;
};

// Where a list's rows go and which stored certificates and keys it reaches: the name its
// issuer's lists are filed under, the spellings of the issuer's name in the issuer names of the
// stored certificates not yet revoked and, when its keys are to be stopped, of the keys in use.
struct IssuerFiling {
    DNAME filed{};
    std::vector<DNAME> certIssuers;
    std::vector<DNAME> keyIssuers;
};

int FindFiling(const DNAME& issuer, bool markKeys, IssuerFiling& out, DB_CONN* conn) {
    static const char* const label = "ProcessTheArrayWithEntryInDb";
    int rc = DB_CrlIssuerSpelling(issuer, &out.filed, conn);
    if (rc == DB_OK) rc = DbNameSpellings(conn, label, "MYCERT", "ISS", "IS_REVOKE = '0'", &issuer, out.certIssuers);
    if (rc == DB_OK && markKeys)
        rc = DbNameSpellings(conn, label, "KCERTMAP", "ISS", "STATUS = '2'", &issuer, out.keyIssuers);
    return rc;
}

// --- Reading what is stored ---

// Runs text (its parameters bound in stmt) and hands each row's CERT_SER, REV_DATE and key binding
// (kEntryKeyColumn) to onRow, each column found by its name and read as empty text where the
// result has none (*keyColumn: whether it has the binding): row by row with SQLFetch, or with
// rowSets in sets of kRowSet rows through SQLExtendedFetch. DB_OK when the rows ran out;
// DB_E_ODBC, logged, for any failure.
template <typename OnRow>
int ScanSerials(DbStatement& stmt, const std::string& text, bool rowSets, OnRow&& onRow, bool* keyColumn = nullptr) {
    const size_t rows = rowSets ? kRowSet : 1;
    struct Column {
        const char* name;
        int size;
        std::vector<char> values;
        std::vector<SQLLEN> lengths;
        bool bound;
    } columns[] = {{"CERT_SER", QLK_SERIAL_SIZE, {}, {}, false},
                   {"REV_DATE", QLK_TIME_SIZE, {}, {}, false},
                   {kEntryKeyColumn, kBoundKeysReadSize, {}, {}, false}};
    std::vector<SQLUSMALLINT> status(rows);
    SQLHSTMT h = stmt.handle();
    int rc = DB_OK;
    if (rowSets)
        rc = CheckOdbcReturn(SQLSetStmtOption(h, SQL_ROWSET_SIZE, SQLULEN(kRowSet)), stmt.env(), stmt.dbc(), h,
                             "SQLSetStmtOption", stmt.label());
    if (rc == DB_OK) rc = stmt.Execute(text);
    for (Column& c : columns) {
        const int at = rc == DB_OK ? DbResultColumn(h, c.name) : 0;
        c.values.assign(at > 0 ? rows * size_t(c.size) : 1, 0);
        c.lengths.assign(rows, SQL_NULL_DATA);
        if (at <= 0) continue;
        c.bound = true;
        rc = CheckOdbcReturn(SQLBindCol(h, SQLUSMALLINT(at), SQL_C_CHAR, c.values.data(), c.size, c.lengths.data()),
                             stmt.env(), stmt.dbc(), h, "SQLBindCol", stmt.label());
    }
    if (keyColumn) *keyColumn = columns[2].bound;
    if (rc != DB_OK) return DB_E_ODBC;
    auto value = [&](const Column& c, SQLULEN i) {
        return c.bound && c.lengths[i] != SQL_NULL_DATA ? &c.values[i * size_t(c.size)] : "";
    };
    for (;;) {
        SQLULEN fetched = 0;
        SQLRETURN fetch;
        if (rowSets) {
            fetch = SQLExtendedFetch(h, SQL_FETCH_NEXT, 0, &fetched, status.data());
        } else {
            fetch = SQLFetch(h);
            fetched = 1;
            status[0] = SQL_ROW_SUCCESS;
        }
        if (fetch == SQL_NO_DATA) return DB_OK;
        if (fetch != SQL_SUCCESS || fetched > SQLULEN(rows)) {
            stmt.LogFetchFailure();
            return DB_E_ODBC;
        }
        for (SQLULEN i = 0; i < fetched; ++i)
            if (status[i] == SQL_ROW_SUCCESS) onRow(value(columns[0], i), value(columns[1], i), value(columns[2], i));
        if (rowSets && fetched < SQLULEN(kRowSet)) return DB_OK;
    }
}

// Runs text (a CERT_SER select bound to one issuer spelling and then to the scope's other
// issuers) and hands each serial to onSerial. DB_OK, DB_E_NO_STMT or DB_E_ODBC.
template <typename OnSerial>
int ScanSpellingSerials(DB_CONN* conn, const char* label, const DNAME& spelling, const CrlEntryScope& scope,
                        const std::string& text, bool rowSets, OnSerial&& onSerial) {
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = DbBindName(stmt, spelling);
    if (rc == DB_OK) rc = BindOtherIssuers(stmt, scope);
    if (rc == DB_OK)
        rc = ScanSerials(stmt, text, rowSets, [&](const char* serial, const char*, const char*) { onSerial(serial); });
    return rc == DB_OK ? int(DB_OK) : int(DB_E_ODBC);
}

}  // namespace

void PadCrlSeq(char out[QLK_SERIAL_SIZE], const char* number) {
    std::memset(out, 0, QLK_SERIAL_SIZE);
    std::memset(out, '0', 10);
    size_t n = strnlen(number, QLK_SERIAL_SIZE - 1);
    if (n <= 10)
        std::memcpy(out + 10 - n, number, n);
    else
        std::memcpy(out, number, n);
}

int DB_WriteCRL(char scerType, const CRL_INFO& info, const unsigned char* der, int32_t length, DB_CONN* conn) {
    static const char* const label = "DB_WriteCRL";
    DNAME filed{};
    if (DB_CrlIssuerSpelling(info.Issuer, &filed, conn) != DB_OK) return DB_E_ODBC;
    int exists = DB_CheckCRLExistByName(filed, conn);
    if (exists != DB_OK && exists != DB_E_NO_ROW) return DB_E_ODBC;
    const bool insert = exists == DB_E_NO_ROW;
    char seq[QLK_SERIAL_SIZE];
    PadCrlSeq(seq, BoundedText(info.CrlNumber, sizeof info.CrlNumber).c_str());
    if (!insert) {
        CrlRowTexts newest{};
        DNAME newestUnder{};
        if (DB_GetNewestCrlRow(info.Issuer, label, &newest, &newestUnder, conn) != DB_OK) return DB_E_ODBC;
        const std::string thisUpdate = BoundedText(info.ThisUpdate, sizeof info.ThisUpdate);
        if (CompareCrlAge(seq, thisUpdate.c_str(), newest.seq, newest.thisUpdate) < 0) {
            LogMessage(DebugLevel(), "The list is older than the stored one, whose row stays", label, LogPath());
            return DB_OK;
        }
    }
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char count[24], size[24];
    std::snprintf(count, sizeof count, "%ld", long(info.CrlCount));
    std::snprintf(size, sizeof size, "%ld", long(length));
    LogMessage(DebugLevel(), insert ? "The method for DB_WriteCRL is method 2" : "The method for DB_WriteCRL is method 0",
               label, LogPath());

    int rc = insert ? DbBindName(stmt, filed) : DB_OK;
    if (rc == DB_OK && insert) rc = stmt.Char(scerType);
    if (rc == DB_OK) rc = stmt.Text(seq);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(info.Thumb, sizeof info.Thumb));
    if (rc == DB_OK) rc = stmt.Text(BoundedText(info.ThisUpdate, sizeof info.ThisUpdate));
    if (rc == DB_OK) rc = stmt.Text(BoundedText(info.NextUpdate, sizeof info.NextUpdate));
    if (rc == DB_OK) rc = stmt.Text(count);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(info.ScerThumb, sizeof info.ScerThumb));
    if (rc == DB_OK) rc = stmt.Text(size);
    if (rc == DB_OK) rc = stmt.Binary(der, length);
    if (rc == DB_OK && !insert) rc = DbBindName(stmt, filed);
    if (rc != DB_OK) return rc;
    std::string crl = DbTableName(conn, "CRL");
    std::string text =
        insert ? DbStatementText("INSERT INTO %s VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", {crl})
               : DbStatementText((std::string("UPDATE %s SET CRL_SEQ = ?, THUMB = ?, THIS_UPDATE = ?, NEXT_UPDATE = ?, "
                                              "CRL_COUNT = ?, SCER_THUMB = ?, ENCODE_CRL_LEN = ?, ENCODE_CRL = ? WHERE ") +
                                  kIssuer).c_str(),
                                 {crl});
    LogValue(DebugLevel(), "The SQL String is", text.c_str(), label, LogPath());
    LogHex(DebugLevel(), "the crl data is", der, length, label, LogPath());
    rc = stmt.Execute(text, insert ? DB_E_INSERT : DB_E_UPDATE);
    if (rc != DB_OK) return rc;
    LogValue(DebugLevel(), "Result is", "OK", label, LogPath());
    return DB_OK;
}

namespace {

// Adds the mark action to every entry whose serial a stored certificate of the spelling, not yet
// revoked, bears (none issued by the scope's other issuers): one lookup by issuer and serial for
// each serial of the list.
int MarkListedSerials(const DNAME& spelling, const std::vector<const CRL_ENTRY_ELEMENT*>& list,
                      const SerialIndex& bySerial, const CrlEntryScope& scope, unsigned char* actions,
                      DB_CONN* conn) {
    DbStatement stmt(conn, "ProcessTheArrayWithEntryInDb",
                     DbStatementText((std::string("SELECT COUNT(*) FROM %s WHERE ") + kIssuer +
                                      " AND CERT_SER = ?" + OtherIssuersCondition(scope) + " AND IS_REVOKE = '0'")
                                         .c_str(),
                                     {DbTableName(conn, "MYCERT")}));
    if (!stmt.allocated()) return DB_E_NO_STMT;
    DbNameTexts name;
    name.Set(spelling);
    char serial[QLK_SERIAL_SIZE + 1] = {};
    int32_t count = 0;
    int rc = DbBindNameBuffers(stmt, name);
    if (rc == DB_OK) rc = stmt.TextBuffer(serial, sizeof serial);
    if (rc == DB_OK) rc = BindOtherIssuers(stmt, scope);
    if (rc == DB_OK) rc = stmt.IntColumn(&count);
    for (size_t k = 0; rc == DB_OK && k < bySerial.size(); ++k) {
        if (k > 0 && bySerial.SameSerial(k - 1, k)) continue;
        CopyFieldText(serial, sizeof serial, list[bySerial.at(k)]->SerialNumber, QLK_SERIAL_SIZE);
        rc = stmt.RunAndFetchOne(false);
        if (rc == DB_OK && count > 0) bySerial.ForEach(serial, [&](size_t i) { actions[i] |= CRL_ACTION_REVOKE; });
    }
    stmt.CloseCursor();
    return rc;
}

// The action bytes for a list of scope; *keyColumn: whether CRLENTRY binds entries to keys.
int SetActions(const IssuerFiling& filing, const CRL_ENTRY_ELEMENT* entries, DB_CONN* conn, unsigned char* actions,
               int count, const CrlEntryScope& scope, bool* keyColumn) {
    static const char* const label = "ProcessTheArrayWithEntryInDb";
    // The entries sorted by serial (equal serials in list order); a serial repeated later in the
    // list is written once.
    std::vector<const CRL_ENTRY_ELEMENT*> list;
    for (const CRL_ENTRY_ELEMENT* e = entries; e && int(list.size()) < count; e = e->Next) list.push_back(e);
    const SerialIndex bySerial(list);
    for (size_t k = 1; k < bySerial.size(); ++k)
        if (bySerial.SameSerial(k - 1, k)) actions[bySerial.at(k)] = 0;
    const bool rowSets = GetDbSourceType(conn) <= 0;
    {
        DbStatement stmt(conn, label);
        if (!stmt.allocated()) return DB_E_NO_STMT;
        int rc = DbBindName(stmt, filing.filed);
        if (rc == DB_OK)
            rc = ScanSerials(
                stmt, DbStatementText((std::string("SELECT * FROM %s WHERE ") + kIssuer).c_str(),
                                      {DbTableName(conn, "CRLENTRY")}),
                rowSets,
                [&](const char* serial, const char* date, const char* key) {
                    bySerial.ForEach(serial, [&](size_t i) {
                        if (actions[i] == 0) return;
                        bool same = std::strncmp(list[i]->RevocationTime, date, QLK_TIME_SIZE) == 0;
                        actions[i] = same ? 0 : CRL_ACTION_UPDATE;
                        if (key[0] && scope.keys != key) actions[i] |= CRL_ACTION_UNBIND;
                    });
                },
                keyColumn);
        if (rc != DB_OK) return DB_E_ODBC;
    }
    for (const DNAME& spelling : filing.certIssuers) {
        // The fewer of the issuer's stored certificates and the list's serials are read: the
        // stored ones are counted only up to one more than the list holds.
        int32_t stored = 0;
        {
            DbStatement counting(conn, label,
                                 DbStatementText((std::string("SELECT COUNT(*) FROM (SELECT 1 FROM %s WHERE ") + kIssuer +
                                                  " LIMIT ?) BOUNDED").c_str(),
                                                 {DbTableName(conn, "MYCERT")}));
            int rc = DbBindName(counting, spelling);
            if (rc == DB_OK) rc = counting.Int(int32_t(bySerial.size()) + 1);
            if (rc == DB_OK) rc = DbCountPrepared(counting, &stored);
            if (rc != DB_OK) return DB_E_ODBC;
        }
        if (size_t(stored) > bySerial.size()) {
            if (MarkListedSerials(spelling, list, bySerial, scope, actions, conn) != DB_OK) return DB_E_ODBC;
            continue;
        }
        const std::string text = DbStatementText((std::string("SELECT CERT_SER FROM %s WHERE ") + kIssuer +
                                                   OtherIssuersCondition(scope) + " AND IS_REVOKE = '0'").c_str(),
                                                  {DbTableName(conn, "MYCERT")});
        if (int rc = ScanSpellingSerials(conn, label, spelling, scope, text, rowSets, [&](const char* serial) {
                bySerial.ForEach(serial, [&](size_t i) { actions[i] |= CRL_ACTION_REVOKE; });
            }))
            return rc;
    }
    // A key in use is stopped whether or not its certificate was marked by an earlier list.
    for (const DNAME& spelling : filing.keyIssuers) {
        const std::string text =
            DbStatementText((std::string("SELECT CERT_SER FROM %s WHERE ") + kIssuer +
                             OtherIssuersKeyCondition(DbTableName(conn, "MYCERT"), scope) + " AND STATUS = '2'").c_str(),
                            {DbTableName(conn, "KCERTMAP")});
        if (int rc = ScanSpellingSerials(conn, label, spelling, scope, text, rowSets, [&](const char* serial) {
                bySerial.ForEach(serial, [&](size_t i) { actions[i] |= CRL_ACTION_STOP_KEY; });
            }))
            return rc;
    }
    return DB_OK;
}

}  // namespace

int ProcessTheArrayWithEntryInDb(const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, DB_CONN* conn,
                                 unsigned char* actions, int count) {
    IssuerFiling filing;
    if (FindFiling(issuer, false, filing, conn) != DB_OK) return DB_E_ODBC;
    bool keyColumn = false;
    return SetActions(filing, entries, conn, actions, count, CrlEntryScope(), &keyColumn);
}

int DB_WriteCrlEntries(int count, const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, int markKeys,
                       DB_CONN* conn, const CrlEntryScope& scope) {
    static const char* const label = "DB_WriteCrlEntries";
    if (count <= 0 || !entries) return DB_OK;
    std::vector<unsigned char> actions;
    try {
        actions.assign(size_t(count), CRL_ACTION_INSERT);
    } catch (const std::bad_alloc&) {
        LogAllocFailure(DebugLevel(), "action bytes", count, label, LogPath());
        return DB_E_NO_ROW;
    }
    IssuerFiling filing;
    if (FindFiling(issuer, markKeys != 0, filing, conn) != DB_OK) return DB_E_ODBC;
    bool keyColumn = false;
    int rc = SetActions(filing, entries, conn, actions.data(), count, scope, &keyColumn);
    if (rc != DB_OK) return rc;
    if (!scope.keys.empty() && !keyColumn) {
        LogMessage(DebugLevel(), "Entries bound to a key need the column ISS_PK_THUMB of CRLENTRY", label, LogPath());
        return DB_E_ODBC;
    }

    DbTransaction transaction(conn, label);
    if (!transaction.started()) return DB_E_ODBC;
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    EntryTables tables{DbTableName(conn, "CRLENTRY"), DbTableName(conn, "MYCERT"), DbTableName(conn, "KCERTMAP"),
                       &scope};
    const int inserts = int(std::count_if(actions.begin(), actions.end(),
                                          [](unsigned char a) { return (a & CRL_ACTION_INSERT) != 0; }));
    CrlEntryInsert insert(conn, filing.filed, tables.crlEntry, inserts, CrlEntryInsert::kBatchRows, scope.keys);
    int i = 0;
    for (const CRL_ENTRY_ELEMENT* e = entries; e && i < count; e = e->Next, ++i) {
        unsigned char action = actions[size_t(i)];
        if ((action & CRL_ACTION_UPDATE) && UpdateCrlEntryLight(filing.filed, *e, stmt, tables) != DB_OK)
            return DB_E_UPDATE;
        if ((action & CRL_ACTION_UNBIND) && UnbindCrlEntryLight(filing.filed, *e, stmt, tables) != DB_OK)
            return DB_E_UPDATE;
        if ((action & CRL_ACTION_INSERT) && insert.Add(*e) != DB_OK) return DB_E_INSERT;
        // A certificate and its key rows carry the certificate's own spelling of the issuer.
        if (action & CRL_ACTION_REVOKE)
            for (const DNAME& spelling : filing.certIssuers)
                if (UpdateMyCertForRevokeLight(spelling, *e, e->RevocationTime, stmt, tables) != DB_OK)
                    return DB_E_ODBC;
        if (action & CRL_ACTION_STOP_KEY)
            for (const DNAME& spelling : filing.keyIssuers)
                if (UpdateKCertMapForRevokeLight(spelling, *e, e->RevocationTime, stmt, tables) != DB_OK)
                    return DB_E_ODBC;
    }
    if (insert.Flush() != DB_OK) return DB_E_INSERT;
    stmt.Reset();
    return transaction.Commit();
}
