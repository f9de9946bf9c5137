// Writers of the revocation-list tables: the CRL row, the entries of a list and the marks they put
// on revoked certificates and keys.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "keystore/asn1/log_format.h"
#include "keystore/db_crl.h"
#include "keystore/db_crl_row.h"
#include "keystore/db_crl_entry_insert.h"
#include "keystore/db_crl_scope.h"
#include "keystore/db_entry_anchor.h"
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

// The thumbs (CERT_THUMB, empty for NULL) of the rows of table with the entry's serial and the
// issuer that meet condition.
int RowThumbs(const DNAME& issuer, const std::string& serial, DbStatement& stmt, const std::string& table,
              const char* condition, std::vector<std::string>& thumbs) {
    thumbs.clear();
    stmt.Reset();
    char thumb[QLK_HEX_THUMB_SIZE] = {};
    int rc = stmt.TextColumn(thumb, sizeof thumb);
    if (rc == DB_OK) rc = stmt.Text(serial);
    if (rc == DB_OK) rc = DbBindName(stmt, issuer);
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText(
            (std::string("SELECT CERT_THUMB FROM %s WHERE CERT_SER = ? AND ") + kIssuer + condition).c_str(), {table}));
    while (rc == DB_OK) {
        thumb[0] = 0;
        if ((rc = stmt.Fetch()) == DB_OK) thumbs.push_back(thumb);
    }
    stmt.Reset();
    return rc == DB_E_NO_ROW ? int(DB_OK) : int(DB_E_ODBC);
}

// When a row of table with the entry's serial and the issuer meets condition, sets the columns of
// assignment (its one parameter the revocation time) on every row with that serial and issuer
// that the list reaches: with scope.reaches, those whose CERT_THUMB's certificate it reaches (a row
// without one is reached); without, all of them.
int MarkRevokedLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, const char* time, DbStatement& stmt,
                     const std::string& table, const char* condition, const char* assignment,
                     const CrlEntryScope& scope) {
    const std::string serial = BoundedText(entry.SerialNumber, sizeof entry.SerialNumber);
    std::vector<std::string> thumbs;
    if (RowThumbs(issuer, serial, stmt, table, condition, thumbs) != DB_OK) return DB_E_ODBC;
    if (thumbs.empty()) return DB_OK;
    // The assignment on the rows of the serial and issuer; of one CERT_THUMB (empty: NULL) when
    // thumb is given.
    auto update = [&](const std::string* thumb) {
        const char* which = !thumb ? "" : thumb->empty() ? " AND CERT_THUMB IS NULL" : " AND CERT_THUMB = ?";
        stmt.Reset();
        int rc = stmt.Text(BoundedText(time, QLK_TIME_SIZE));
        if (rc == DB_OK) rc = stmt.Text(serial);
        if (rc == DB_OK) rc = DbBindName(stmt, issuer);
        if (rc == DB_OK && thumb && !thumb->empty()) rc = stmt.Text(*thumb);
        if (rc == DB_OK)
            rc = stmt.Execute(DbStatementText(
                (std::string("UPDATE %s SET ") + assignment + " WHERE CERT_SER = ? AND " + kIssuer + which).c_str(),
                {table}));
        return rc == DB_OK ? int(DB_OK) : int(DB_E_ODBC);
    };
    if (!scope.reaches) return update(nullptr);
    if (RowThumbs(issuer, serial, stmt, table, "", thumbs) != DB_OK) return DB_E_ODBC;
    std::sort(thumbs.begin(), thumbs.end());
    thumbs.erase(std::unique(thumbs.begin(), thumbs.end()), thumbs.end());
    for (const std::string& thumb : thumbs) {
        bool reached = true;
        if (!thumb.empty() && scope.reaches(thumb, &reached) != DB_OK) return DB_E_ODBC;
        if (reached && update(&thumb) != DB_OK) return DB_E_ODBC;
    }
    return DB_OK;
}

int UpdateMyCertForRevokeLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, const char* time,
                               DbStatement& stmt, const EntryTables& tables) {
    stmt.SetLabel("DB_UpdateMyCertForRevokeLight");
    return MarkRevokedLight(issuer, entry, time, stmt, tables.myCert, " AND IS_REVOKE = '0'",
                            "IS_REVOKE = '1', REVOKE_TIME = ?", *tables.scope);
}

int UpdateKCertMapForRevokeLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, const char* time,
                                 DbStatement& stmt, const EntryTables& tables) {
    stmt.SetLabel("DB_UpdateKCertMapForRevokeLight");
    return MarkRevokedLight(issuer, entry, time, stmt, tables.kCertMap, " AND STATUS = '2'",
                            "STATUS = '3', REV_TIME = ?", *tables.scope);
}

// Sets the binding of the issuer's entry: to binding, or to NULL (every CA of the name) when null.
int BindCrlEntryLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, const char* binding, DbStatement& stmt,
                      const EntryTables& tables) {
    stmt.Reset();
    stmt.SetLabel("DB_UpdateCrlEntryLight");
    int rc = DbBindName(stmt, issuer);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(entry.SerialNumber, sizeof entry.SerialNumber));
    const std::string value = binding ? "'" + std::string(binding) + "'" : "NULL";
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText((std::string("UPDATE %s SET ") + kEntryKeyColumn + " = " + value +
                                           " WHERE " + kIssuer + " AND CERT_SER = ?").c_str(),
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

// Hands each row of the statement executed on stmt (with rowSets, with SQL_ROWSET_SIZE set to
// kRowSet before) to onRow: its CERT_SER, REV_DATE and key binding (kEntryKeyColumn), each column
// found by its name; the first two read as empty text where the result has none, the binding as
// null where it is NULL or the result has none (*keyColumn: whether it has the binding). Row by
// row with SQLFetch, or with rowSets in sets of kRowSet rows through SQLExtendedFetch. DB_OK when
// the rows ran out; DB_E_ODBC, logged, for any failure.
template <typename OnRow>
int ReadSerialRows(DbStatement& stmt, int rc, bool rowSets, OnRow&& onRow, bool* keyColumn) {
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
    auto value = [&](const Column& c, SQLULEN i) -> const char* {
        return c.bound && c.lengths[i] != SQL_NULL_DATA ? &c.values[i * size_t(c.size)] : nullptr;
    };
    auto text = [&](const Column& c, SQLULEN i) {
        const char* v = value(c, i);
        return v ? v : "";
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
            if (status[i] == SQL_ROW_SUCCESS) onRow(text(columns[0], i), text(columns[1], i), value(columns[2], i));
        if (rowSets && fetched < SQLULEN(kRowSet)) return DB_OK;
    }
}

// Runs text (its parameters bound in stmt) and reads its rows (ReadSerialRows).
template <typename OnRow>
int ScanSerials(DbStatement& stmt, const std::string& text, bool rowSets, OnRow&& onRow, bool* keyColumn = nullptr) {
    int rc = DB_OK;
    if (rowSets)
        rc = CheckOdbcReturn(SQLSetStmtOption(stmt.handle(), SQL_ROWSET_SIZE, SQLULEN(kRowSet)), stmt.env(),
                             stmt.dbc(), stmt.handle(), "SQLSetStmtOption", stmt.label());
    if (rc == DB_OK) rc = stmt.Execute(text);
    return ReadSerialRows(stmt, rc, rowSets, onRow, keyColumn);
}

// Runs text (a CERT_SER select bound to one issuer spelling) and hands each serial to onSerial.
// DB_OK, DB_E_NO_STMT or DB_E_ODBC.
template <typename OnSerial>
int ScanSpellingSerials(DB_CONN* conn, const char* label, const DNAME& spelling, const std::string& text, bool rowSets,
                        OnSerial&& onSerial) {
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = DbBindName(stmt, spelling);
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

// The rows of table (a bare name) under the issuer name as spelled, counted up to bound.
int CountRowsOf(DB_CONN* conn, const char* table, const DNAME& issuer, int32_t bound, int32_t* count) {
    DbStatement counting(conn, "ProcessTheArrayWithEntryInDb",
                         DbStatementText((std::string("SELECT COUNT(*) FROM (SELECT 1 FROM %s WHERE ") + kIssuer +
                                          " LIMIT ?) BOUNDED").c_str(),
                                         {DbTableName(conn, table)}));
    int rc = DbBindName(counting, issuer);
    if (rc == DB_OK) rc = counting.Int(bound);
    if (rc == DB_OK) rc = DbCountPrepared(counting, count);
    return rc;
}

// Adds the mark action to every entry whose serial a stored certificate of the spelling, not yet
// revoked, bears: one lookup by issuer and serial for each serial of the list.
int MarkListedSerials(const DNAME& spelling, const std::vector<const CRL_ENTRY_ELEMENT*>& list,
                      const SerialIndex& bySerial, unsigned char* actions, DB_CONN* conn) {
    DbStatement stmt(conn, "ProcessTheArrayWithEntryInDb",
                     DbStatementText((std::string("SELECT COUNT(*) FROM %s WHERE ") + kIssuer +
                                      " AND CERT_SER = ? AND IS_REVOKE = '0'").c_str(),
                                     {DbTableName(conn, "MYCERT")}));
    if (!stmt.allocated()) return DB_E_NO_STMT;
    DbNameTexts name;
    name.Set(spelling);
    char serial[QLK_SERIAL_SIZE + 1] = {};
    int32_t count = 0;
    int rc = DbBindNameBuffers(stmt, name);
    if (rc == DB_OK) rc = stmt.TextBuffer(serial, sizeof serial);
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

// What the list's import does to the entries of its serials that the store holds already.
struct StoredEntries {
    bool keyColumn = false;                   // CRLENTRY binds entries
    std::vector<std::pair<size_t, std::string>> rebound;  // list positions and the keys their entries were bound to
};

// Sets the actions of the list's entries whose serials the store holds under the filed name: the
// stored time kept (0) or updated; an entry bound otherwise than the list's entries bound anew, so
// that no binding already stored stops counting. The fewer of the issuer's stored entries and the
// list's serials are read: the stored ones, counted only up to one more than the list holds, when
// they are no more, else the list's serials looked up by the key in batches.
int ReadStoredEntries(const IssuerFiling& filing, const std::vector<const CRL_ENTRY_ELEMENT*>& list,
                      const SerialIndex& bySerial, unsigned char* actions, const CrlEntryScope& scope,
                      StoredEntries& stored, DB_CONN* conn) {
    static const char* const label = "ProcessTheArrayWithEntryInDb";
    auto onRow = [&](const char* serial, const char* date, const char* binding) {
        bySerial.ForEach(serial, [&](size_t i) {
            if (!(actions[i] & CRL_ACTION_INSERT)) return;
            const bool same = std::strncmp(list[i]->RevocationTime, date, QLK_TIME_SIZE) == 0;
            actions[i] = same ? 0 : CRL_ACTION_UPDATE;
            if (!scope.anchored) {
                if (binding) actions[i] |= CRL_ACTION_UNBIND;
            } else if (binding && !binding[0]) {
                actions[i] |= CRL_ACTION_SIGN;
            } else if (binding) {
                actions[i] |= CRL_ACTION_REBIND | CRL_ACTION_SIGN;
                stored.rebound.emplace_back(i, binding);
            }
        });
    };
    const std::string crlEntry = DbTableName(conn, "CRLENTRY");
    int distinct = 0;
    for (size_t k = 0; k < bySerial.size(); ++k)
        if (k == 0 || !bySerial.SameSerial(k - 1, k)) ++distinct;
    int32_t storedEntries = 0;
    if (CountRowsOf(conn, "CRLENTRY", filing.filed, distinct + 1, &storedEntries) != DB_OK) return DB_E_ODBC;
    if (storedEntries <= distinct) {
        DbStatement stmt(conn, label);
        if (!stmt.allocated()) return DB_E_NO_STMT;
        int rc = DbBindName(stmt, filing.filed);
        if (rc == DB_OK)
            rc = ScanSerials(stmt, DbStatementText((std::string("SELECT * FROM %s WHERE ") + kIssuer).c_str(), {crlEntry}),
                             GetDbSourceType(conn) <= 0, onRow, &stored.keyColumn);
        return rc == DB_OK ? DB_OK : DB_E_ODBC;
    }
    // Each serial by the key: PostgreSQL joins each to its own probe, which it cannot turn into a
    // read of the issuer's entries.
    const std::string text =
        DbIsPostgreSql(conn)
            ? DbStatementText((std::string("SELECT E.* FROM (SELECT CAST(? AS VARCHAR(3)) AS C, CAST(? AS VARCHAR(64)) "
                                           "AS O, CAST(? AS VARCHAR(64)) AS U, CAST(? AS VARCHAR(64)) AS N) P CROSS "
                                           "JOIN ") +
                                   DbEntryBatchRows(conn) +
                                   " J CROSS JOIN LATERAL (SELECT * FROM %s R WHERE R.ISS_COUNTRY = P.C AND "
                                   "R.ISS_ORG = P.O AND R.ISS_OUNIT = P.U AND R.ISS_COMMON = P.N AND R.CERT_SER = "
                                   "J.key LIMIT 1) E")
                                  .c_str(),
                              {crlEntry})
            : DbStatementText((std::string("SELECT * FROM %s WHERE ") + kIssuer + " AND CERT_SER IN (SELECT key FROM " +
                               DbEntryBatchRows(conn) + ")")
                                  .c_str(),
                              {crlEntry});
    DbNameTexts name;
    name.Set(filing.filed);
    CrlEntryBatch lookup(
        conn, label, text, [&](DbStatement& stmt) { return DbBindNameBuffers(stmt, name); }, distinct,
        CrlEntryBatch::kBatchRows,
        [&](DbStatement& stmt) { return ReadSerialRows(stmt, DB_OK, false, onRow, &stored.keyColumn); });
    for (size_t k = 0; k < bySerial.size(); ++k) {
        if (k > 0 && bySerial.SameSerial(k - 1, k)) continue;
        if (lookup.Add(*list[bySerial.at(k)]) != DB_OK) return DB_E_ODBC;
    }
    return lookup.Flush() == DB_OK ? DB_OK : DB_E_ODBC;
}

// The action bytes for a list of scope and what it meets of the stored entries.
int SetActions(const IssuerFiling& filing, const CRL_ENTRY_ELEMENT* entries, DB_CONN* conn, unsigned char* actions,
               int count, const CrlEntryScope& scope, StoredEntries& stored) {
    static const char* const label = "ProcessTheArrayWithEntryInDb";
    // The entries sorted by serial (equal serials in list order); a serial repeated later in the
    // list is written once.
    std::vector<const CRL_ENTRY_ELEMENT*> list;
    for (const CRL_ENTRY_ELEMENT* e = entries; e && int(list.size()) < count; e = e->Next) list.push_back(e);
    const SerialIndex bySerial(list);
    for (size_t k = 1; k < bySerial.size(); ++k)
        if (bySerial.SameSerial(k - 1, k)) actions[bySerial.at(k)] = 0;
    if (scope.anchored)
        for (size_t i = 0; i < list.size(); ++i)
            if (actions[i]) actions[i] |= CRL_ACTION_SIGN;
    if (int rc = ReadStoredEntries(filing, list, bySerial, actions, scope, stored, conn)) return rc;
    const bool rowSets = GetDbSourceType(conn) <= 0;
    for (const DNAME& spelling : filing.certIssuers) {
        // The fewer of the issuer's stored certificates and the list's serials are read: the
        // stored ones are counted only up to one more than the list holds.
        int32_t storedCerts = 0;
        if (CountRowsOf(conn, "MYCERT", spelling, int32_t(bySerial.size()) + 1, &storedCerts) != DB_OK)
            return DB_E_ODBC;
        if (size_t(storedCerts) > bySerial.size()) {
            if (MarkListedSerials(spelling, list, bySerial, actions, conn) != DB_OK) return DB_E_ODBC;
            continue;
        }
        const std::string text = DbStatementText(
            (std::string("SELECT CERT_SER FROM %s WHERE ") + kIssuer + " AND IS_REVOKE = '0'").c_str(),
            {DbTableName(conn, "MYCERT")});
        if (int rc = ScanSpellingSerials(conn, label, spelling, text, rowSets, [&](const char* serial) {
                bySerial.ForEach(serial, [&](size_t i) { actions[i] |= CRL_ACTION_REVOKE; });
            }))
            return rc;
    }
    // A key in use is stopped whether or not its certificate was marked by an earlier list.
    for (const DNAME& spelling : filing.keyIssuers) {
        const std::string text = DbStatementText(
            (std::string("SELECT CERT_SER FROM %s WHERE ") + kIssuer + " AND STATUS = '2'").c_str(),
            {DbTableName(conn, "KCERTMAP")});
        if (int rc = ScanSpellingSerials(conn, label, spelling, text, rowSets, [&](const char* serial) {
                bySerial.ForEach(serial, [&](size_t i) { actions[i] |= CRL_ACTION_STOP_KEY; });
            }))
            return rc;
    }
    return DB_OK;
}

// Adds the list's signings to every entry of the list whose action says so (CRL_ACTION_SIGN), and
// to a stored entry bound to keys, those keys as signings of no known anchor, which count as the
// binding did.
int WriteSignings(const IssuerFiling& filing, const CRL_ENTRY_ELEMENT* entries, int count,
                  const unsigned char* actions, const CrlEntryScope& scope, const StoredEntries& stored,
                  DB_CONN* conn) {
    if (!scope.anchored) return DB_OK;
    std::vector<const CRL_ENTRY_ELEMENT*> list;
    for (const CRL_ENTRY_ELEMENT* e = entries; e && int(list.size()) < count; e = e->Next) list.push_back(e);
    // The new rows and the stored ones the list names: a new row's signings are its list's alone,
    // so the rows an entry removed by hand left go first and the new ones need no lookup.
    std::vector<const CRL_ENTRY_ELEMENT*> inserted, named;
    for (size_t i = 0; i < list.size(); ++i) {
        if (actions[i] & CRL_ACTION_INSERT)
            inserted.push_back(list[i]);
        else if (actions[i] & CRL_ACTION_SIGN)
            named.push_back(list[i]);
    }
    struct Write {
        EntrySigning signing;
        std::vector<const CRL_ENTRY_ELEMENT*> entries;
        bool fresh;
    };
    std::vector<Write> writes;
    for (const EntrySigning& s : scope.signings) {
        writes.push_back({s, inserted, true});
        writes.push_back({s, named, false});
    }
    for (const auto& rebound : stored.rebound)
        for (size_t at = 0; at < rebound.second.size();) {
            size_t end = rebound.second.find(' ', at);
            if (end == std::string::npos) end = rebound.second.size();
            if (end > at) writes.push_back({{"", rebound.second.substr(at, end - at)}, {list[rebound.first]}, false});
            at = end + 1;
        }
    // The signings kept before this list, whose rows an entry removed by hand may have left, and
    // the numbers of the list's own (made where new, with no rows).
    std::vector<int32_t> kept;
    if (!inserted.empty() && DbSigningNumbers(conn, filing.filed, kept) != DB_OK) return DB_E_ODBC;
    std::vector<int32_t> numbers(writes.size());
    for (size_t i = 0; i < writes.size(); ++i)
        if (!writes[i].entries.empty())
            if (int rc = DbSigningNumber(conn, filing.filed, writes[i].signing, &numbers[i])) return rc;
    // Runs text with the signing's number on each of entries.
    auto onEntries = [&](const std::string& text, int32_t number, const std::vector<const CRL_ENTRY_ELEMENT*>& entries) {
        CrlEntryBatch batch(conn, "DB_WriteCrlEntries", text, [&](DbStatement& stmt) { return stmt.Int(number); },
                            int(entries.size()));
        for (const CRL_ENTRY_ELEMENT* e : entries)
            if (batch.Add(*e) != DB_OK) return false;
        return batch.Flush() == DB_OK;
    };
    for (int32_t number : kept)
        if (!onEntries(DbDropEntrySigningsText(conn), number, inserted)) return DB_E_ODBC;
    for (size_t i = 0; i < writes.size(); ++i)
        if (!writes[i].entries.empty() &&
            !onEntries(DbAddEntrySigningsText(conn, writes[i].fresh), numbers[i], writes[i].entries))
            return DB_E_INSERT;
    return DB_OK;
}

}  // namespace

int ProcessTheArrayWithEntryInDb(const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, DB_CONN* conn,
                                 unsigned char* actions, int count) {
    IssuerFiling filing;
    if (FindFiling(issuer, false, filing, conn) != DB_OK) return DB_E_ODBC;
    StoredEntries stored;
    return SetActions(filing, entries, conn, actions, count, CrlEntryScope(), stored);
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
    StoredEntries stored;
    int rc = SetActions(filing, entries, conn, actions.data(), count, scope, stored);
    if (rc != DB_OK) return rc;
    if (scope.anchored && !stored.keyColumn) {
        LogMessage(DebugLevel(), "Entries bound by their anchors need the column ISS_PK_THUMB of CRLENTRY", label,
                   LogPath());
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
    CrlEntryInsert insert(conn, filing.filed, tables.crlEntry, inserts, CrlEntryInsert::kBatchRows, scope.anchored);
    int i = 0;
    for (const CRL_ENTRY_ELEMENT* e = entries; e && i < count; e = e->Next, ++i) {
        unsigned char action = actions[size_t(i)];
        if ((action & CRL_ACTION_UPDATE) && UpdateCrlEntryLight(filing.filed, *e, stmt, tables) != DB_OK)
            return DB_E_UPDATE;
        if ((action & CRL_ACTION_UNBIND) && BindCrlEntryLight(filing.filed, *e, nullptr, stmt, tables) != DB_OK)
            return DB_E_UPDATE;
        if ((action & CRL_ACTION_REBIND) && BindCrlEntryLight(filing.filed, *e, kAnchoredBinding, stmt, tables) != DB_OK)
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
    if (WriteSignings(filing, entries, count, actions.data(), scope, stored, conn) != DB_OK) return DB_E_INSERT;
    return transaction.Commit();
}
