// Writers of the revocation-list tables: the CRL row, the entries of a list and the marks they put
// on revoked certificates and keys.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "keystore/asn1/log_format.h"
#include "keystore/db_crl.h"
#include "keystore/db_layer.h"
#include "keystore/log_file.h"
#include "keystore/log_odbc_crypto.h"
#include "keystore/orbdex/orbdex.h"

namespace {

const char* const kIssuer = "ISS_COUNTRY = ? AND ISS_ORG = ? AND ISS_OUNIT = ? AND ISS_COMMON = ?";
constexpr int kRowSet = 1000;

// The tables the entry writers run on, named once for the whole list.
struct EntryTables {
    std::string crlEntry, myCert, kCertMap;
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

// The insert of CRLENTRY rows, prepared once for a list: each row binds the issuer and the entry's
// serial and time through the same buffers.
class CrlEntryInsert {
public:
    CrlEntryInsert(DB_CONN* conn, const DNAME& issuer, const EntryTables& tables)
        : stmt_(conn, "DB_InsertCrlEntryLight"),
          text_(DbStatementText("INSERT INTO %s VALUES (?, ?, ?, ?, ?, ?)", {tables.crlEntry})),
          issuer_{BoundedText(issuer.Country, sizeof issuer.Country), BoundedText(issuer.Org, sizeof issuer.Org),
                  BoundedText(issuer.OrgUnit, sizeof issuer.OrgUnit), BoundedText(issuer.Common, sizeof issuer.Common)} {}

    // Prepares the statement on first use, then inserts the entry's row. DB_OK or DB_E_ODBC.
    int Run(const CRL_ENTRY_ELEMENT& entry) {
        if (!stmt_.allocated()) return DB_E_NO_STMT;
        if (!prepared_ && Prepare() != DB_OK) return DB_E_ODBC;
        std::string serial = BoundedText(entry.SerialNumber, sizeof entry.SerialNumber);
        std::string time = BoundedText(entry.RevocationTime, sizeof entry.RevocationTime);
        std::memcpy(serial_, serial.c_str(), serial.size() + 1);
        std::memcpy(time_, time.c_str(), time.size() + 1);
        SQLRETURN rc = SQLExecute(stmt_.handle());
        if (rc == SQL_SUCCESS) return DB_OK;
        LogExecDirectError(DebugLevel(), stmt_.env(), stmt_.dbc(), stmt_.handle(), text_.c_str(), stmt_.label(),
                           LogPath());
        return DB_E_ODBC;
    }

private:
    int Bind(SQLUSMALLINT number, char* buffer, int size, SQLULEN columnSize) {
        indicators_[number - 1] = SQL_NTS;
        SQLRETURN rc = SQLBindParameter(stmt_.handle(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                        columnSize < 1 ? 1 : columnSize, 0, buffer, SQLLEN(size),
                                        &indicators_[number - 1]);
        return CheckOdbcReturn(rc, stmt_.env(), stmt_.dbc(), stmt_.handle(), "SQLBindParameter", stmt_.label());
    }
    int Prepare() {
        SQLRETURN rc = SQLPrepare(stmt_.handle(), reinterpret_cast<SQLCHAR*>(&text_[0]), SQL_NTS);
        if (rc != SQL_SUCCESS) {
            LogExecDirectError(DebugLevel(), stmt_.env(), stmt_.dbc(), stmt_.handle(), text_.c_str(), stmt_.label(),
                               LogPath());
            return DB_E_ODBC;
        }
        for (SQLUSMALLINT i = 0; i < 4; ++i) {
            std::string& part = issuer_[i];
            if (Bind(SQLUSMALLINT(i + 1), &part[0], int(part.size() + 1), part.size()) != DB_OK) return DB_E_ODBC;
        }
        if (Bind(5, serial_, sizeof serial_, sizeof serial_ - 1) != DB_OK) return DB_E_ODBC;
        if (Bind(6, time_, sizeof time_, sizeof time_ - 1) != DB_OK) return DB_E_ODBC;
        prepared_ = true;
        return DB_OK;
    }

    DbStatement stmt_;
    std::string text_;
    std::string issuer_[4];
    char serial_[QLK_SERIAL_SIZE] = {};
    char time_[QLK_TIME_SIZE] = {};
    SQLLEN indicators_[6] = {};
    bool prepared_ = false;
};

// When a row of table with the entry's serial and the issuer meets condition, sets the columns of
// assignment (its one parameter the revocation time) on every row with that serial and issuer.
int MarkRevokedLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, const char* time, DbStatement& stmt,
                     const std::string& table, const char* condition, const char* assignment) {
    std::string serial = BoundedText(entry.SerialNumber, sizeof entry.SerialNumber);
    stmt.Reset();
    int rc = stmt.Text(serial);
    if (rc == DB_OK) rc = DbBindName(stmt, issuer);
    int32_t count = 0;
    if (rc == DB_OK)
        rc = DbCount(stmt,
                     DbStatementText((std::string("SELECT COUNT(*) FROM %s WHERE CERT_SER = ? AND ") + kIssuer +
                                      condition).c_str(),
                                     {table}),
                     &count);
    if (rc != DB_OK) return DB_E_ODBC;
    if (count == 0) return DB_OK;
    stmt.Reset();
    rc = stmt.Text(BoundedText(time, QLK_TIME_SIZE));
    if (rc == DB_OK) rc = stmt.Text(serial);
    if (rc == DB_OK) rc = DbBindName(stmt, issuer);
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText((std::string("UPDATE %s SET ") + assignment +
                                           " WHERE CERT_SER = ? AND " + kIssuer).c_str(),
                                          {table}));
    return rc == DB_OK ? DB_OK : DB_E_ODBC;
}

int UpdateMyCertForRevokeLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, const char* time,
                               DbStatement& stmt, const EntryTables& tables) {
    stmt.SetLabel("DB_UpdateMyCertForRevokeLight");
    return MarkRevokedLight(issuer, entry, time, stmt, tables.myCert, " AND IS_REVOKE = '0'",
                            "IS_REVOKE = '1', REVOKE_TIME = ?");
}

int UpdateKCertMapForRevokeLight(const DNAME& issuer, const CRL_ENTRY_ELEMENT& entry, const char* time,
                                 DbStatement& stmt, const EntryTables& tables) {
    stmt.SetLabel("DB_UpdateKCertMapForRevokeLight");
    return MarkRevokedLight(issuer, entry, time, stmt, tables.kCertMap, " AND STATUS = '2'",
                            "STATUS = '3', REV_TIME = ?");
}

// --- Reading what is stored ---

// Runs text (its parameters bound in stmt) and hands each row's serial, and with withDate its
// time, to onRow: row by row with SQLFetch, or with rowSets in sets of kRowSet rows through
// SQLExtendedFetch. DB_OK when the rows ran out; DB_E_ODBC, logged, for any failure.
template <typename OnRow>
int ScanSerials(DbStatement& stmt, const std::string& text, bool rowSets, bool withDate, OnRow&& onRow) {
    const size_t rows = rowSets ? kRowSet : 1;
    std::vector<char> serials(rows * QLK_SERIAL_SIZE), dates(rows * QLK_TIME_SIZE);
    std::vector<SQLLEN> serialLengths(rows), dateLengths(rows);
    std::vector<SQLUSMALLINT> status(rows);
    SQLHSTMT h = stmt.handle();
    int rc = DB_OK;
    if (rowSets)
        rc = CheckOdbcReturn(SQLSetStmtOption(h, SQL_ROWSET_SIZE, SQLULEN(kRowSet)), stmt.env(), stmt.dbc(), h,
                             "SQLSetStmtOption", stmt.label());
    if (rc == DB_OK)
        rc = CheckOdbcReturn(SQLBindCol(h, 1, SQL_C_CHAR, serials.data(), QLK_SERIAL_SIZE, serialLengths.data()),
                             stmt.env(), stmt.dbc(), h, "SQLBindCol", stmt.label());
    if (rc == DB_OK && withDate)
        rc = CheckOdbcReturn(SQLBindCol(h, 2, SQL_C_CHAR, dates.data(), QLK_TIME_SIZE, dateLengths.data()),
                             stmt.env(), stmt.dbc(), h, "SQLBindCol", stmt.label());
    if (rc == DB_OK) rc = stmt.Execute(text);
    if (rc != DB_OK) return DB_E_ODBC;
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
        for (SQLULEN i = 0; i < fetched; ++i) {
            if (status[i] != SQL_ROW_SUCCESS) continue;
            const char* serial = &serials[i * QLK_SERIAL_SIZE];
            const char* date = &dates[i * QLK_TIME_SIZE];
            onRow(serialLengths[i] == SQL_NULL_DATA ? "" : serial,
                  withDate && dateLengths[i] != SQL_NULL_DATA ? date : "");
        }
        if (rowSets && fetched < SQLULEN(kRowSet)) return DB_OK;
    }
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
    int exists = DB_CheckCRLExistByName(info.Issuer, conn);
    if (exists != DB_OK && exists != DB_E_NO_ROW) return DB_E_ODBC;
    const bool insert = exists == DB_E_NO_ROW;
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char seq[QLK_SERIAL_SIZE];
    PadCrlSeq(seq, BoundedText(info.CrlNumber, sizeof info.CrlNumber).c_str());
    char count[24], size[24];
    std::snprintf(count, sizeof count, "%ld", long(info.CrlCount));
    std::snprintf(size, sizeof size, "%ld", long(length));
    LogMessage(DebugLevel(), insert ? "The method for DB_WriteCRL is method 2" : "The method for DB_WriteCRL is method 0",
               label, LogPath());

    int rc = insert ? DbBindName(stmt, info.Issuer) : DB_OK;
    if (rc == DB_OK && insert) rc = stmt.Char(scerType);
    if (rc == DB_OK) rc = stmt.Text(seq);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(info.Thumb, sizeof info.Thumb));
    if (rc == DB_OK) rc = stmt.Text(BoundedText(info.ThisUpdate, sizeof info.ThisUpdate));
    if (rc == DB_OK) rc = stmt.Text(BoundedText(info.NextUpdate, sizeof info.NextUpdate));
    if (rc == DB_OK) rc = stmt.Text(count);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(info.ScerThumb, sizeof info.ScerThumb));
    if (rc == DB_OK) rc = stmt.Text(size);
    if (rc == DB_OK) rc = stmt.Binary(der, length);
    if (rc == DB_OK && !insert) rc = DbBindName(stmt, info.Issuer);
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

int ProcessTheArrayWithEntryInDb(const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, DB_CONN* conn,
                                 unsigned char* actions, int count) {
    static const char* const label = "ProcessTheArrayWithEntryInDb";
    // The entries by serial; a serial repeated later in the list is written once.
    std::vector<const CRL_ENTRY_ELEMENT*> list;
    std::unordered_map<std::string, std::vector<int>> bySerial;
    for (const CRL_ENTRY_ELEMENT* e = entries; e && int(list.size()) < count; e = e->Next) {
        std::vector<int>& same = bySerial[BoundedText(e->SerialNumber, sizeof e->SerialNumber)];
        if (!same.empty()) actions[list.size()] = 0;
        same.push_back(int(list.size()));
        list.push_back(e);
    }
    const bool rowSets = GetDbSourceType(conn) <= 0;
    {
        DbStatement stmt(conn, label);
        if (!stmt.allocated()) return DB_E_NO_STMT;
        int rc = DbBindName(stmt, issuer);
        if (rc == DB_OK)
            rc = ScanSerials(stmt,
                             DbStatementText((std::string("SELECT CERT_SER, REV_DATE FROM %s WHERE ") + kIssuer).c_str(),
                                             {DbTableName(conn, "CRLENTRY")}),
                             rowSets, true, [&](const char* serial, const char* date) {
                                 auto found = bySerial.find(serial);
                                 if (found == bySerial.end()) return;
                                 for (int i : found->second) {
                                     if (actions[i] == 0) continue;
                                     bool same = std::strncmp(list[size_t(i)]->RevocationTime, date, QLK_TIME_SIZE) == 0;
                                     actions[i] = same ? 0 : CRL_ACTION_UPDATE;
                                 }
                             });
        if (rc != DB_OK) return DB_E_ODBC;
    }
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = DbBindName(stmt, issuer);
    if (rc == DB_OK)
        rc = ScanSerials(stmt,
                         DbStatementText((std::string("SELECT CERT_SER FROM %s WHERE ") + kIssuer +
                                          " AND IS_REVOKE = '0'").c_str(),
                                         {DbTableName(conn, "MYCERT")}),
                         rowSets, false, [&](const char* serial, const char*) {
                             auto found = bySerial.find(serial);
                             if (found == bySerial.end()) return;
                             for (int i : found->second) actions[i] |= CRL_ACTION_REVOKE;
                         });
    return rc == DB_OK ? DB_OK : DB_E_ODBC;
}

int DB_WriteCrlEntries(int count, const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, int markKeys,
                       DB_CONN* conn) {
    static const char* const label = "DB_WriteCrlEntries";
    if (count <= 0 || !entries) return DB_OK;
    std::vector<unsigned char> actions;
    try {
        actions.assign(size_t(count), CRL_ACTION_INSERT);
    } catch (const std::bad_alloc&) {
        LogAllocFailure(DebugLevel(), "action bytes", count, label, LogPath());
        return DB_E_NO_ROW;
    }
    int rc = ProcessTheArrayWithEntryInDb(issuer, entries, conn, actions.data(), count);
    if (rc != DB_OK) return rc;

    DbTransaction transaction(conn, label);
    if (!transaction.started()) return DB_E_ODBC;
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    EntryTables tables{DbTableName(conn, "CRLENTRY"), DbTableName(conn, "MYCERT"), DbTableName(conn, "KCERTMAP")};
    CrlEntryInsert insert(conn, issuer, tables);
    int i = 0;
    for (const CRL_ENTRY_ELEMENT* e = entries; e && i < count; e = e->Next, ++i) {
        unsigned char action = actions[size_t(i)];
        if ((action & CRL_ACTION_UPDATE) && UpdateCrlEntryLight(issuer, *e, stmt, tables) != DB_OK) return DB_E_UPDATE;
        if ((action & CRL_ACTION_INSERT) && insert.Run(*e) != DB_OK) return DB_E_INSERT;
        if (action & CRL_ACTION_REVOKE) {
            if (UpdateMyCertForRevokeLight(issuer, *e, e->RevocationTime, stmt, tables) != DB_OK) return DB_E_ODBC;
            if (markKeys && UpdateKCertMapForRevokeLight(issuer, *e, e->RevocationTime, stmt, tables) != DB_OK)
                return DB_E_ODBC;
        }
    }
    stmt.Reset();
    return transaction.Commit();
}
