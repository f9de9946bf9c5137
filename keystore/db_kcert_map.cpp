// KCERTMAP statements: existence checks, the inserts and updates of the key life cycle, the
// by-usage iteration and the current-key queries.
#include "keystore/db_kcert_map.h"

#include <cstring>
#include <vector>

#include "keystore/asn1/log_format.h"
#include "keystore/db_layer.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/quarlock.h"

namespace {

const char kUsageCondition[] = "IS_FOR_DIG_SIG = ? AND IS_FOR_ENCRYPT = ? AND IS_FOR_CERT_SIGN = ? AND IS_FOR_CRL_SIGN = ?";

// Builds a KCERTMAP statement from the store's table name for "KCERTMAP" followed by the tail.
// Callers put the verb in front ("SELECT ... FROM ", "UPDATE ", "DELETE FROM ", "INSERT INTO "),
// so the tail must begin just after the table name.
std::string Kcert(DB_CONN* conn, const std::string& tail) {
    return DbStatementText(("%s" + tail).c_str(), {DbTableName(conn, "KCERTMAP")});
}

// Binds the four characters of a usage text, in the order of the four IS_FOR_ flag columns, and
// stops at the first failed bind. It expects the four-character form that KCertUsageText makes.
int BindUsage(DbStatement& stmt, const std::string& usage) {
    int rc = DB_OK;
    for (size_t i = 0; i < 4 && rc == DB_OK; ++i) rc = stmt.Char(usage[i]);
    return rc;
}

// Binds the owner and one text as the first two parameters. This suits every "OWN_ID = ? AND
// <column> = ?" condition.
int BindOwnerAnd(DbStatement& stmt, const char* owner, const char* text) {
    int rc = stmt.Text(owner);
    return rc == DB_OK ? stmt.Text(text) : rc;
}

// A statement of owner, a text and a status character that changes rows.
int RunChange(const char* label, const std::string& text, const std::vector<std::string>& values, int failure,
              DB_CONN* conn) {
    // Each value is bound as text in vector order, so the order must match the statement's
    // placeholders. Any failure to bind returns the caller's failure code, not the bind's own
    // code, and that same code is passed to Execute.
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = DB_OK;
    for (size_t i = 0; i < values.size() && rc == DB_OK; ++i) rc = stmt.Text(values[i]);
    if (rc != DB_OK) return failure;
    return stmt.Execute(text, failure);
}

// A null pointer gives an empty string. Any other text goes through BoundedText with the column's
// size.
std::string Str(const char* text, size_t size) { return text ? BoundedText(text, size) : std::string(); }

// The status condition of the by-usage select: fixed pieces chosen by the set's bits.
std::string StatusCondition(int statusSet) {
    // The condition opens with the always-false "1=2" so that every chosen piece can begin with
    // OR. For example, statusSet 5 (bits 0 and 2) gives "(1=2 OR STATUS='0' OR STATUS='2')". With
    // no bits set, the result is "(1=2)", which matches no row; bits above 3 are ignored.
    static const char* const pieces[4] = {" OR STATUS='0'", " OR STATUS='1'", " OR STATUS='2'", " OR STATUS='3'"};
    std::string text = "(1=2";
    for (int bit = 0; bit < 4; ++bit)
        if (statusSet & (1 << bit)) text += pieces[bit];
    return text + ")";
}

// The rows of the by-usage iteration, read at Init.
struct UsageIteration {
    // Holds one iteration for the whole process. Each new Init replaces it. It is open only after
    // Init has fetched every row, conn is the connection it was opened on, and next indexes the
    // next row to hand out.
    bool open = false;
    DB_CONN* conn = nullptr;
    std::vector<KCertRow> rows;
    size_t next = 0;
} g_usage;

void CloseUsageIteration() {
    g_usage.open = false;
    g_usage.conn = nullptr;
    g_usage.rows.clear();
    // shrink_to_fit also gives back the rows' memory, not just their count.
    g_usage.rows.shrink_to_fit();
    g_usage.next = 0;
}

}  // namespace

// strnlen reads at most width+1 characters, so a long or unterminated text stops counting there
// and fails. With width 3, "abc" gives 3 and fits, while "abcd" gives 4 and does not.
bool FitsColumn(const char* text, size_t width) { return strnlen(text, width + 1) <= width; }

// A null owner never fits.
bool OwnerIdFits(const char* owner) { return owner && FitsColumn(owner, OWNER_ID_WIDTH); }

// Bit i of usage sets character i to '1', and BindUsage binds character i to the i-th flag column.
// For example, usage 5 gives "1010": digital signature and certificate signing.
std::string KCertUsageText(int usage) {
    std::string text(4, '0');
    for (int bit = 0; bit < 4; ++bit)
        if (usage & (1 << bit)) text[size_t(bit)] = '1';
    return text;
}

// Returns DB_OK when at least one row matches owner, thumb and status, and DB_E_NO_ROW when none
// does. A bind or count error is returned as it is.
int DB_CheckKCertRecordExist(const char* owner, const char* pkThumb, char status, DB_CONN* conn) {
    DbStatement stmt(conn, "DB_CheckKCertRecordExist");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = BindOwnerAnd(stmt, owner, pkThumb);
    if (rc == DB_OK) rc = stmt.Char(status);
    if (rc != DB_OK) return rc;
    int32_t count = 0;
    rc = DbCount(stmt, "SELECT COUNT(*) FROM " + Kcert(conn, " WHERE OWN_ID = ? AND PK_THUMB = ? AND STATUS = ?"), &count);
    if (rc != DB_OK) return rc;
    return count > 0 ? DB_OK : DB_E_NO_ROW;
}

int DB_CheckKCertExistByKeyName(const char* owner, const char* keyName, char status, DB_CONN* conn) {
    DbStatement stmt(conn, "DB_CheckKCertExistByKeyName");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = BindOwnerAnd(stmt, owner, Str(keyName, KEY_NAME_WIDTH).c_str());
    if (rc == DB_OK) rc = stmt.Char(status);
    if (rc != DB_OK) return rc;
    int32_t count = 0;
    // The result is DbCount's own, given kNoDataWithName; the count itself is not tested here.
    return DbCount(stmt, "SELECT COUNT(*) FROM " + Kcert(conn, " WHERE OWN_ID = ? AND KEY_NAME = ? AND STATUS = ?"), &count, kNoDataWithName);
}

// A new row starts at STATUS '0'. The codes used elsewhere in this file then move it to '1'
// (certificate asked for), '2' (certificate issued) and '3' (stopped). A missing statement or any
// failed bind gives DB_E_INSERT.
int DB_InsertNewKCertRecord(const char* owner, const std::string& usage, const char* pkThumb, const char* keyName,
                            DB_CONN* conn) {
    DbStatement stmt(conn, "DB_InsertNewKCertRecord");
    if (!stmt.allocated()) return DB_E_INSERT;
    int rc = stmt.Text(owner);
    if (rc == DB_OK) rc = BindUsage(stmt, usage);
    if (rc == DB_OK) rc = stmt.Text(pkThumb);
    if (rc == DB_OK) rc = stmt.Text(Str(keyName, KEY_NAME_WIDTH));
    if (rc != DB_OK) return DB_E_INSERT;
    // Kcert yields "<table> (...) VALUES ...", and the insert at position 0 puts the verb in front
    // of it.
    return stmt.Execute(Kcert(conn, " (OWN_ID, IS_FOR_DIG_SIG, IS_FOR_ENCRYPT, IS_FOR_CERT_SIGN, IS_FOR_CRL_SIGN, "
                                    "PK_THUMB, KEY_NAME, STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, '0')")
                            .insert(0, "INSERT INTO "),
                        DB_E_INSERT);
}

int DB_UpdateKCertForNewCertReq(const char* owner, const char* pkThumb, const char* periodStart,
                                const char* periodEnd, DB_CONN* conn) {
    // Moves the owner's row for the thumb from status '0' or '1' to '1' and stores the validity
    // period. The values follow the placeholders: start, end, owner, thumb.
    return RunChange("DB_UpdateKCertForNewCertReq",
                     "UPDATE " + Kcert(conn, " SET STATUS = '1', KP_NBEFORE = ?, KP_NAFTER = ? WHERE OWN_ID = ? AND "
                                             "PK_THUMB = ? AND (STATUS = '0' OR STATUS = '1')"),
                     {Str(periodStart, KCERT_TIME_WIDTH), Str(periodEnd, KCERT_TIME_WIDTH), owner, pkThumb},
                     DB_E_UPDATE, conn);
}

// Copies the owner's status-'2' row for the thumb into a new status-'1' row with the new period.
// It keeps the flags, key name and issuer and leaves the certificate columns empty. Each usage
// slot holds one flag character and its terminator.
int DB_AddKCertRecordForExtCertReq(const char* owner, const char* pkThumb, const char* periodStart,
                                   const char* periodEnd, DB_CONN* conn) {
    static const char* const label = "DB_AddKCertRecordForExtCertReq";
    char usage[4][2] = {};
    char keyName[QLK_KEY_NAME_SIZE] = {};
    char issuer[4][QLK_NAME_PART_SIZE] = {};
    {
        // The reading statement lives only in this block, so it is released before the inserting
        // one is made.
        DbStatement read(conn, label);
        if (!read.allocated()) return DB_E_NO_STMT;
        int rc = DB_OK;
        for (auto& u : usage)
            if (rc == DB_OK) rc = read.TextColumn(u, sizeof u);
        if (rc == DB_OK) rc = read.TextColumn(keyName, sizeof keyName);
        for (auto& part : issuer)
            if (rc == DB_OK) rc = read.TextColumn(part, sizeof part);
        if (rc == DB_OK) rc = BindOwnerAnd(read, owner, pkThumb);
        if (rc != DB_OK) return rc;
        rc = read.ExecuteAndFetchOne(
            "SELECT IS_FOR_DIG_SIG, IS_FOR_ENCRYPT, IS_FOR_CERT_SIGN, IS_FOR_CRL_SIGN, KEY_NAME, ISS_COUNTRY, ISS_ORG, "
            "ISS_OUNIT, ISS_COMMON FROM " + Kcert(conn, " WHERE OWN_ID = ? AND PK_THUMB = ? AND STATUS = '2'"),
            false);
        // Any failure of the read, including no matching row, becomes DB_E_ODBC.
        if (rc != DB_OK) return DB_E_ODBC;
    }
    DbStatement insert(conn, label);
    if (!insert.allocated()) return DB_E_NO_STMT;
    int rc = insert.Text(owner);
    for (auto& u : usage)
        if (rc == DB_OK) rc = insert.Text(u);
    if (rc == DB_OK) rc = insert.Text(pkThumb);
    if (rc == DB_OK) rc = insert.Text(Str(periodStart, KCERT_TIME_WIDTH));
    if (rc == DB_OK) rc = insert.Text(Str(periodEnd, KCERT_TIME_WIDTH));
    if (rc == DB_OK) rc = insert.Text(keyName);
    for (auto& part : issuer)
        if (rc == DB_OK) rc = insert.Text(part);
    if (rc != DB_OK) return DB_E_UPDATE;
    return insert.Execute("INSERT INTO " +
                              Kcert(conn, " (OWN_ID, IS_FOR_DIG_SIG, IS_FOR_ENCRYPT, IS_FOR_CERT_SIGN, IS_FOR_CRL_SIGN, "
                                          "PK_THUMB, KP_NBEFORE, KP_NAFTER, KEY_NAME, ISS_COUNTRY, ISS_ORG, ISS_OUNIT, "
                                          "ISS_COMMON, STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"),
                          DB_E_UPDATE);
}

int DB_UpdateKCertForNewCert(const char* owner, const char* pkThumb, const char* certThumb, const DNAME& issuer,
                             const char* serial, DB_CONN* conn) {
    // Moves a status-'1' row to '2'. It records the certificate thumb, the issuer's four name
    // parts (each bounded by its DNAME field size) and the serial.
    return RunChange("DB_UpdateKCertForNewCert",
                     "UPDATE " + Kcert(conn, " SET STATUS = '2', CERT_THUMB = ?, ISS_COUNTRY = ?, ISS_ORG = ?, "
                                             "ISS_OUNIT = ?, ISS_COMMON = ?, CERT_SER = ? WHERE OWN_ID = ? AND "
                                             "PK_THUMB = ? AND STATUS = '1'"),
                     {certThumb, Str(issuer.Country, sizeof issuer.Country), Str(issuer.Org, sizeof issuer.Org),
                      Str(issuer.OrgUnit, sizeof issuer.OrgUnit), Str(issuer.Common, sizeof issuer.Common),
                      Str(serial, QLK_SERIAL_SIZE), owner, pkThumb},
                     DB_E_UPDATE, conn);
}

int DB_UpdateKCertForUcaNewCert(const char* owner, const char* pkThumb, const char* certThumb, const DNAME& issuer,
                                const char* serial, DB_CONN* conn) {
    // Writes the same certificate columns as DB_UpdateKCertForNewCert, but with no status test and
    // no status change. It therefore touches the owner's rows for the thumb in any status.
    return RunChange("DB_UpdateKCertForUcaNewCert",
                     "UPDATE " + Kcert(conn, " SET CERT_THUMB = ?, ISS_COUNTRY = ?, ISS_ORG = ?, ISS_OUNIT = ?, "
                                             "ISS_COMMON = ?, CERT_SER = ? WHERE OWN_ID = ? AND PK_THUMB = ?"),
                     {certThumb, Str(issuer.Country, sizeof issuer.Country), Str(issuer.Org, sizeof issuer.Org),
                      Str(issuer.OrgUnit, sizeof issuer.OrgUnit), Str(issuer.Common, sizeof issuer.Common),
                      Str(serial, QLK_SERIAL_SIZE), owner, pkThumb},
                     DB_E_UPDATE, conn);
}

int DB_DeleteKCertNewByKeyName(const char* owner, const char* keyName, DB_CONN* conn) {
    // Removes only rows not yet certified, those with status '0' or '1'.
    return RunChange("DB_DeleteKCertNewByKeyName",
                     "DELETE FROM " + Kcert(conn, " WHERE OWN_ID = ? AND KEY_NAME = ? AND (STATUS = '0' OR STATUS = '1')"),
                     {owner, Str(keyName, KEY_NAME_WIDTH)}, DB_E_ODBC, conn);
}

int DB_DeleteKCertByKeyNameAndStatus(const char* owner, const char* keyName, char status, DB_CONN* conn) {
    return RunChange("DB_DeleteKCertByKeyNameAndStatus",
                     "DELETE FROM " + Kcert(conn, " WHERE OWN_ID = ? AND KEY_NAME = ? AND STATUS = ?"),
                     {owner, Str(keyName, KEY_NAME_WIDTH), std::string(1, status)}, DB_E_ODBC, conn);
}

int DB_StopKCertInUseByKeyName(const char* owner, const char* keyName, const char* revocationTime, DB_CONN* conn) {
    // Stops a certified key: moves its status-'2' rows to '3' and records the revocation time.
    return RunChange("DB_StopKCertInUseByKeyName",
                     "UPDATE " + Kcert(conn, " SET REV_TIME = ?, STATUS = '3' WHERE OWN_ID = ? AND KEY_NAME = ? AND "
                                             "STATUS = '2'"),
                     {Str(revocationTime, KCERT_TIME_WIDTH), owner, Str(keyName, KEY_NAME_WIDTH)}, DB_E_ODBC, conn);
}

int DB_UpdateNextKeyName(const char* owner, const char* keyName, const char* nextKeyName, DB_CONN* conn) {
    // Sets NEXT_KEYNAME on the owner's rows for the key name, whatever their status.
    return RunChange("DB_UpdateNextKeyName",
                     "UPDATE " + Kcert(conn, " SET NEXT_KEYNAME = ? WHERE OWN_ID = ? AND KEY_NAME = ?"),
                     {Str(nextKeyName, KEY_NAME_WIDTH), owner, Str(keyName, KEY_NAME_WIDTH)}, DB_E_ODBC, conn);
}

// Reads into a local buffer and copies all QLK_KEY_NAME_SIZE bytes to out only on success, so out
// needs that much room. On failure out is left as it was.
int DB_GetKCertNextKeyName(const char* owner, const char* keyName, char* out, DB_CONN* conn) {
    DbStatement stmt(conn, "DB_GetKCertNextKeyName");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char next[QLK_KEY_NAME_SIZE] = {};
    int rc = stmt.TextColumn(next, sizeof next);
    if (rc == DB_OK) rc = BindOwnerAnd(stmt, owner, Str(keyName, KEY_NAME_WIDTH).c_str());
    if (rc == DB_OK) rc = stmt.ExecuteAndFetchOne("SELECT NEXT_KEYNAME FROM " + Kcert(conn, " WHERE OWN_ID = ? AND KEY_NAME = ?"), true);
    if (rc == DB_OK) std::memcpy(out, next, sizeof next);
    return rc;
}

// First closes any earlier iteration, then counts the matching rows. Both statements use the same
// condition and bind order. A count of zero returns DB_OK with the iteration still closed, so
// DB_GetKCertInfoByUsageNext then answers DB_E_NO_STMT.
int DB_GetKCertInfoByUsageInit(const char* owner, const std::string& usage, int statusSet, int32_t* count,
                               DB_CONN* conn) {
    static const char* const label = "DB_GetKCertInfoByUsageInit";
    CloseUsageIteration();
    std::string condition = std::string(" WHERE OWN_ID = ? AND ") + kUsageCondition + " AND " + StatusCondition(statusSet);
    {
        DbStatement counting(conn, label);
        if (!counting.allocated()) return DB_E_NO_STMT;
        int rc = counting.Text(owner);
        if (rc == DB_OK) rc = BindUsage(counting, usage);
        if (rc == DB_OK) rc = DbCount(counting, "SELECT COUNT(*) FROM " + Kcert(conn, condition), count);
        if (rc != DB_OK || *count == 0) return rc;
    }
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    // The columns are bound into row. Each Fetch overwrites it, and push_back keeps a copy of that
    // fetch.
    KCertRow row{};
    int rc = stmt.TextColumn(row.keyName, sizeof row.keyName);
    if (rc == DB_OK) rc = stmt.TextColumn(row.periodStart, sizeof row.periodStart);
    if (rc == DB_OK) rc = stmt.TextColumn(row.periodEnd, sizeof row.periodEnd);
    if (rc == DB_OK) rc = stmt.TextColumn(row.status, sizeof row.status);
    if (rc == DB_OK) rc = stmt.TextColumn(row.revocationTime, sizeof row.revocationTime);
    if (rc == DB_OK) rc = stmt.TextColumn(row.pkThumb, sizeof row.pkThumb);
    if (rc == DB_OK) rc = stmt.TextColumn(row.certThumb, sizeof row.certThumb);
    if (rc == DB_OK) rc = stmt.TextColumn(row.serial, sizeof row.serial);
    if (rc == DB_OK) rc = stmt.Text(owner);
    if (rc == DB_OK) rc = BindUsage(stmt, usage);
    if (rc != DB_OK) return rc;
    rc = stmt.Execute("SELECT KEY_NAME, KP_NBEFORE, KP_NAFTER, STATUS, REV_TIME, PK_THUMB, CERT_THUMB, CERT_SER FROM " +
                      Kcert(conn, condition));
    if (rc != DB_OK) {
        // Reports the statement's error before returning its code.
        ShowCaSQLError(stmt.handle(), conn);
        return rc;
    }
    while ((rc = stmt.Fetch()) == DB_OK) g_usage.rows.push_back(row);
    // A fetch that ends with anything but DB_E_NO_ROW drops the rows gathered so far and leaves
    // the iteration closed.
    if (rc != DB_E_NO_ROW) {
        CloseUsageIteration();
        return rc;
    }
    g_usage.open = true;
    g_usage.conn = conn;
    return DB_OK;
}

int DB_GetKCertInfoByUsageNext(KCertRow* row, DB_CONN* conn) {
    // Refuses to serve a connection other than the one Init opened on, and refuses when no
    // iteration is open.
    if (!g_usage.open || g_usage.conn != conn) return DB_E_NO_STMT;
    // After the last row, the next call logs, closes the iteration and returns DB_E_ODBC rather
    // than DB_E_NO_ROW.
    if (g_usage.next >= g_usage.rows.size()) {
        LogMessage(DebugLevel(), "No more rows", "DB_GetKCertInfoByUsageNext", LogPath());
        CloseUsageIteration();
        return DB_E_ODBC;
    }
    *row = g_usage.rows[g_usage.next++];
    return DB_OK;
}

// The connection is ignored: whatever iteration is open gets closed.
void DB_GetKCertInfoByUsageEnd(DB_CONN* /*conn*/) { CloseUsageIteration(); }

namespace {

// Matches only certified rows (status '2') whose key period strictly contains the given time. The
// time fills the last two placeholders.
const char kValidCondition[] = " WHERE OWN_ID = ? AND IS_FOR_DIG_SIG = ? AND IS_FOR_ENCRYPT = ? AND "
                               "IS_FOR_CERT_SIGN = ? AND IS_FOR_CRL_SIGN = ? AND STATUS = '2' AND KP_NAFTER > ? AND "
                               "KP_NBEFORE < ?";

// The time is bound twice: first for KP_NAFTER > ?, then for KP_NBEFORE < ?.
int BindValid(DbStatement& stmt, const char* owner, const std::string& usage, const char* time) {
    int rc = stmt.Text(owner);
    if (rc == DB_OK) rc = BindUsage(stmt, usage);
    if (rc == DB_OK) rc = stmt.Text(Str(time, QLK_TIME_SIZE));
    if (rc == DB_OK) rc = stmt.Text(Str(time, QLK_TIME_SIZE));
    return rc;
}

}  // namespace

int DB_GetValidKCertCountByUsage(const char* owner, const std::string& usage, const char* time, int32_t* count,
                                 DB_CONN* conn) {
    DbStatement stmt(conn, "DB_GetValidKCertCountByUsage");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = BindValid(stmt, owner, usage, time);
    if (rc != DB_OK) return rc;
    return DbCount(stmt, "SELECT COUNT(*) FROM " + Kcert(conn, kValidCondition), count);
}

// Fills n slots: keyNames gets QLK_KEY_NAME_SIZE bytes per slot, and thumbs gets QLK_THUMB_LENGTH
// bytes per slot, decoded from each 40-character hex CERT_THUMB. Rows beyond n are not read.
int DB_GetValidKCertThumbAndKeyNameByUsage(const char* owner, const std::string& usage, const char* time, int32_t n,
                                           unsigned char* thumbs, char* keyNames, DB_CONN* conn) {
    static const char* const label = "DB_GetValidKCertThumbAndKeyNameByUsage";
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char keyName[QLK_KEY_NAME_SIZE] = {};
    char thumb[QLK_HEX_THUMB_SIZE] = {};
    int rc = stmt.TextColumn(keyName, sizeof keyName);
    if (rc == DB_OK) rc = stmt.TextColumn(thumb, sizeof thumb);
    if (rc == DB_OK) rc = BindValid(stmt, owner, usage, time);
    if (rc == DB_OK) rc = stmt.Execute("SELECT KEY_NAME, CERT_THUMB FROM " + Kcert(conn, kValidCondition));
    if (rc != DB_OK) return rc;
    int32_t i = 0;
    for (; i < n; ++i) {
        rc = stmt.Fetch();
        if (rc != DB_OK) break;
        std::memcpy(keyNames + size_t(i) * QLK_KEY_NAME_SIZE, keyName, sizeof keyName);
        // A stored thumb that is not exactly 40 characters, or that will not convert, ends the
        // call with DB_E_ODBC. Any earlier slots stay written.
        if (std::strlen(thumb) != 40 || !StringToBinary(thumb, thumbs + size_t(i) * QLK_THUMB_LENGTH, 40)) {
            LogMessage(DebugLevel(), "A stored CERT_THUMB is not a thumb", label, LogPath());
            return DB_E_ODBC;
        }
    }
    // Fewer matching rows than n is an error. For example, n 3 with two rows logs counts 2 and 3
    // and returns DB_E_ODBC.
    if (i < n) {
        LogCompare(DebugLevel(), "Fewer rows than asked for", "Loop count", int(i), "Asked", int(n), label, LogPath());
        return DB_E_ODBC;
    }
    return DB_OK;
}

// Joins the owner's current certified KCERTMAP row to its MYCERT row by certificate thumb and
// reads the issuer thumb, encoded length and dates from MYCERT. Both time placeholders take the
// same value, so their order does not matter here.
int DB_GetCurrentKeyCertInfo(const char* owner, const char* time, const std::string& usage, CurrentKeyCert* out,
                             DB_CONN* conn) {
    DbStatement stmt(conn, "DB_GetCurrentKeyCertInfo");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    CurrentKeyCert row{};
    int rc = stmt.TextColumn(row.certThumb, sizeof row.certThumb);
    if (rc == DB_OK) rc = stmt.TextColumn(row.issuerCertThumb, sizeof row.issuerCertThumb);
    if (rc == DB_OK) rc = stmt.TextColumn(row.serial, sizeof row.serial);
    if (rc == DB_OK) rc = stmt.TextColumn(row.keyName, sizeof row.keyName);
    if (rc == DB_OK) rc = stmt.IntColumn(&row.encodedLength);
    if (rc == DB_OK) rc = stmt.TextColumn(row.notBefore, sizeof row.notBefore);
    if (rc == DB_OK) rc = stmt.TextColumn(row.notAfter, sizeof row.notAfter);
    if (rc == DB_OK) rc = stmt.Text(owner);
    if (rc == DB_OK) rc = BindUsage(stmt, usage);
    if (rc == DB_OK) rc = stmt.Text(Str(time, QLK_TIME_SIZE));
    if (rc == DB_OK) rc = stmt.Text(Str(time, QLK_TIME_SIZE));
    if (rc != DB_OK) return rc;
    rc = stmt.ExecuteAndFetchOne(
        DbStatementText("SELECT a.CERT_THUMB, b.ISS_CERT_THUMB, a.CERT_SER, a.KEY_NAME, b.ENCODE_CERT_LENGTH, "
                        "b.NOT_BEFORE, b.NOT_AFTER FROM %s a, %s b WHERE b.CERT_THUMB = a.CERT_THUMB AND a.OWN_ID = ? "
                        "AND a.IS_FOR_DIG_SIG = ? AND a.IS_FOR_ENCRYPT = ? AND a.IS_FOR_CERT_SIGN = ? AND "
                        "a.IS_FOR_CRL_SIGN = ? AND a.KP_NBEFORE < ? AND a.KP_NAFTER > ? AND a.STATUS = '2'",
                        {DbTableName(conn, "KCERTMAP"), DbTableName(conn, "MYCERT")}),
        true);
    // out is written only when a row was fetched.
    if (rc == DB_OK) *out = row;
    return rc;
}
