// MYCERT lookups over the database layer.
#include "keystore/db_mycert_query.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "keystore/asn1/log_format.h"
#include "keystore/cert_list.h"
#include "keystore/db_cert_keys.h"
#include "keystore/db_layer.h"
#include "keystore/dname_record.h"
#include "keystore/log_file.h"
#include "keystore/log_odbc_crypto.h"
#include "keystore/quarlock.h"

namespace {

// The CA condition of each kind: every CA, PCA or UCA certificate; its time binds twice.
const char kValidCa[] = "IS_CA = '1' AND IS_REVOKE = '0' AND NOT_BEFORE < ? AND NOT_AFTER > ?";
// Indexed by CaKind, so the entries must follow the enum's order: ANY_CA adds nothing, PCA
// requires type '7' and UCA requires type '6'.
const char* const kTypeCondition[] = {"", " AND CERT_TYPE = '7'", " AND CERT_TYPE = '6'"};
enum CaKind { ANY_CA, PCA, UCA };

// The result holds two placeholders, both meant for the same time: a certificate qualifies when
// NOT_BEFORE is before it and NOT_AFTER after it.
std::string ValidCaWhere(CaKind kind) { return std::string(kValidCa) + kTypeCondition[kind]; }

// The thumbs, in thumb order, of the MYCERT rows where condition holds, its placeholders bound to
// values in order.
int ThumbsWhere(const std::string& condition, const std::vector<std::string>& values, std::vector<std::string>& thumbs,
                DB_CONN* conn, const char* label) {
    // thumbs is cleared first. A failure in the middle of the fetch leaves the rows fetched before
    // it in thumbs.
    thumbs.clear();
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    // Columns and parameters are numbered separately, so binding the output column first does not
    // shift the placeholders. Each fetch overwrites thumb, which is copied into a new string for
    // each row.
    char thumb[QLK_HEX_THUMB_SIZE] = {};
    int rc = stmt.TextColumn(thumb, sizeof thumb);
    // Values bind in order to condition's placeholders. The first failing bind skips the remaining
    // binds and the execution.
    for (const std::string& value : values)
        if (rc == DB_OK) rc = stmt.Text(value);
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText(("SELECT CERT_THUMB FROM %s WHERE " + condition + " ORDER BY CERT_THUMB").c_str(),
                                          {DbTableName(conn, "MYCERT")}));
    // Rows are read until Fetch stops. DB_E_NO_ROW is the normal end and becomes DB_OK below, so
    // an empty result is DB_OK with no thumbs.
    while (rc == DB_OK) {
        rc = stmt.Fetch();
        if (rc == DB_OK) thumbs.push_back(thumb);
    }
    return rc == DB_E_NO_ROW ? DB_OK : rc;
}

int CaThumbs(CaKind kind, const char* time, std::vector<std::string>& thumbs, DB_CONN* conn, const char* label) {
    // A null time binds as empty text. A time is read up to its first NUL, at most QLK_TIME_SIZE
    // bytes.
    const std::string t = BoundedText(time ? time : "", QLK_TIME_SIZE);
    return ThumbsWhere(ValidCaWhere(kind), {t, t}, thumbs, conn, label);
}

std::string HexThumb(const unsigned char* thumb) {
    char text[QLK_HEX_THUMB_SIZE] = {};
    BinaryToString(thumb, text, QLK_THUMB_LENGTH);
    return text;
}

// An element's Encoded filled from the stored certificate of its thumb, length bytes.
int FetchEncoding(CERT_LIST_ELEMENT& element, int32_t length, DB_CONN* conn, const char* label) {
    // The length first passes through StoredReadSize. malloc is asked for at least 1 byte, so a
    // length of 0 or less never requests zero bytes.
    length = StoredReadSize(length);
    element.Encoded = static_cast<unsigned char*>(std::malloc(size_t(length > 0 ? length : 1)));
    // On allocation failure Encoded stays null and QLK_E_MEMORY is returned, which
    // DB_GetOnePCACertInMyCert passes on unchanged.
    if (!element.Encoded) {
        LogAllocFailure(DebugLevel(), "Encoded Cert", length, label, LogPath());
        return QLK_E_MEMORY;
    }
    int32_t stored = 0;
    // The element's binary thumb is turned into hex to find the row. EncodedLength is set only
    // after a successful read; on failure Encoded stays allocated and EncodedLength is left as it
    // was.
    int rc = DB_GetCertEncodingByCertThumb(HexThumb(element.CertThumb).c_str(), element.Encoded, length, &stored, conn);
    if (rc != DB_OK) return rc;
    element.EncodedLength = stored;
    return DB_OK;
}

}  // namespace

int DB_GetCaCertThumbsInMyCert(const char* time, std::vector<std::string>& thumbs, DB_CONN* conn) {
    return CaThumbs(ANY_CA, time, thumbs, conn, "DB_GetCaCertThumbInMyCert");
}
int DB_GetPCACertThumbsInMyCert(const char* time, std::vector<std::string>& thumbs, DB_CONN* conn) {
    return CaThumbs(PCA, time, thumbs, conn, "DB_GetPCACertThumbInMyCert");
}
int DB_GetUCACertThumbsInMyCert(const char* time, std::vector<std::string>& thumbs, DB_CONN* conn) {
    return CaThumbs(UCA, time, thumbs, conn, "DB_GetUCACertThumbInMyCert");
}

namespace {

// A failed check counts as no key table, so the lookups then read rows without the filed key.
bool HasCertKeys(DB_CONN* conn) {
    bool has = false;
    return DbHasCertKeys(conn, &has) == DB_OK && has;
}

// With keyed, each row's filed key too.
std::string CertsByIssuerAndSerialText(DB_CONN* conn, bool keyed) {
    // With keyed, the first %s becomes MYCERT and the second the key table; without it the text
    // has one %s and only MYCERT is filled in. CERT_THUMB is qualified with M. because both tables
    // have that column. The folded common name narrows the rows, and Find compares the full issuer
    // afterwards.
    const std::string text = "SELECT M.CERT_THUMB, ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, ISS_CERT_THUMB, "
                             "IS_REVOKE, ENCODE_CERT_LENGTH" +
                             std::string(keyed ? ", K.KEY_HASH FROM %s M LEFT JOIN %s K ON K.CERT_THUMB = M.CERT_THUMB"
                                               : " FROM %s M") +
                             " WHERE CERT_SER = ? AND " + DbFoldedCommonIs("ISS") + " ORDER BY M.CERT_THUMB";
    return DbStatementText(text.c_str(), {DbTableName(conn, "MYCERT"), DbTableName(conn, kCertKeyTable)});
}

}  // namespace

// stmt_'s text is built from keyed_, which the initializer list sets first. Orbdex keeps a
// statement under each text, so the keyed and unkeyed forms are separate kept statements.
DbCertsByIssuerAndSerial::DbCertsByIssuerAndSerial(DB_CONN* conn)
    : keyed_(HasCertKeys(conn)), stmt_(conn, "DB_GetCertThumbByIssuerAndSer", CertsByIssuerAndSerialText(conn, keyed_)) {}

// Binds once, in the statement's order: serial and common name as buffers read at each run, then
// the thumb, the four stored name parts, the issuer thumb, the revocation flag, the length and,
// when keyed, the key. prepared_ is set only when every bind succeeds, so Find calls Prepare again
// while it is false.
int DbCertsByIssuerAndSerial::Prepare() {
    int rc = stmt_.TextBuffer(serial_, sizeof serial_);
    if (rc == DB_OK) rc = stmt_.TextBuffer(common_, sizeof common_);
    if (rc == DB_OK) rc = stmt_.TextColumn(thumb_, sizeof thumb_);
    if (rc == DB_OK) rc = DbNameColumns(stmt_, stored_);
    if (rc == DB_OK) rc = stmt_.TextColumn(issuerThumb_, sizeof issuerThumb_);
    if (rc == DB_OK) rc = stmt_.TextColumn(revoked_, sizeof revoked_);
    if (rc == DB_OK) rc = stmt_.IntColumn(&length_);
    if (rc == DB_OK && keyed_) rc = stmt_.TextColumn(key_, sizeof key_);
    prepared_ = rc == DB_OK;
    return rc;
}

// Each call copies serial and the issuer's common name into the buffers the statement reads, then
// runs it. Only fetched rows whose four stored name parts SameDName takes for issuer are kept;
// rows that merely share the folded common name are dropped.
int DbCertsByIssuerAndSerial::Find(const DNAME& issuer, const char* serial, std::vector<StoredCertRow>& rows) {
    rows.clear();
    if (!stmt_.allocated()) return DB_E_NO_STMT;
    if (!prepared_ && Prepare() != DB_OK) return DB_E_ODBC;
    // A null serial binds as empty text. Both values are cut to their buffer's size minus one.
    CopyFieldText(serial_, sizeof serial_, serial ? serial : "", QLK_SERIAL_SIZE);
    CopyFieldText(common_, sizeof common_, issuer.Common, sizeof issuer.Common);
    int rc = stmt_.Run();
    while (rc == DB_OK) {
        rc = stmt_.Fetch();
        if (rc == DB_OK && SameDName(stored_, issuer))
            rows.push_back({thumb_, issuerThumb_, static_cast<unsigned char>(revoked_[0]), length_, key_});
    }
    // The cursor is closed whatever ended the loop, so the kept statement leaves no read open on
    // the connection before the next Find.
    stmt_.CloseCursor();
    return rc == DB_E_NO_ROW ? DB_OK : rc;
}

int DB_GetCertThumbsByIssuerAndSer(const DNAME& issuer, const char* serial, std::vector<std::string>& thumbs,
                                   DB_CONN* conn) {
    thumbs.clear();
    // This lookup lives for one call, so its bindings are made again on every call. Keeping one
    // DbCertsByIssuerAndSerial across calls binds only once.
    DbCertsByIssuerAndSerial lookup(conn);
    std::vector<StoredCertRow> rows;
    if (int rc = lookup.Find(issuer, serial, rows)) return rc;
    for (const StoredCertRow& row : rows) thumbs.push_back(row.thumb);
    return DB_OK;
}

int DB_GetCertThumbByIssuerAndSer(const DNAME& issuer, const char* serial, char* thumb, DB_CONN* conn) {
    // thumb is emptied before the lookup so that every failing path leaves empty text. It must
    // hold QLK_HEX_THUMB_SIZE bytes.
    thumb[0] = 0;
    std::vector<std::string> thumbs;
    if (int rc = DB_GetCertThumbsByIssuerAndSer(issuer, serial, thumbs, conn)) return rc;
    if (thumbs.empty()) return DB_E_NO_ROW;
    // When several rows match, the first in thumb order is returned, following the query's ORDER
    // BY.
    CopyFieldText(thumb, QLK_HEX_THUMB_SIZE, thumbs.front().c_str(), thumbs.front().size());
    return DB_OK;
}

// Runs Orbdex's kept statement for this text. *length is set to -1 before binding, so a failure
// before the fetch leaves a value no certificate has.
int DB_GetCertInfoByCertThumb(const char* thumb, int* isRevoked, char* issuerThumb, int32_t* length, DB_CONN* conn) {
    DbStatement stmt(conn, "DB_GetCertInfoByCertThumb",
                     DbStatementText("SELECT ISS_CERT_THUMB, ENCODE_CERT_LENGTH, IS_REVOKE FROM %s WHERE CERT_THUMB = ?",
                                     {DbTableName(conn, "MYCERT")}));
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char revoked[2] = "";
    *length = -1;
    int rc = stmt.TextColumn(issuerThumb, QLK_HEX_THUMB_SIZE);
    if (rc == DB_OK) rc = stmt.IntColumn(length);
    if (rc == DB_OK) rc = stmt.TextColumn(revoked, sizeof revoked);
    if (rc == DB_OK) rc = stmt.Text(thumb);
    // With true, a missing thumb gives DB_E_NO_ROW without a log line, which DB_GetAnchorThumb and
    // DB_GetOnePCACertInMyCert treat differently from failures.
    if (rc == DB_OK) rc = stmt.RunAndFetchOne(true);
    if (rc != DB_OK) return rc;
    *isRevoked = static_cast<unsigned char>(revoked[0]);
    // A NULL length reads as 0, which no certificate has.
    return *length > 0 ? int(DB_OK) : int(QLK_E_BAD_LENGTH);
}

// Follows ISS_CERT_THUMB links upward from thumb. The anchor is the first stored certificate whose
// issuer thumb is all '0', or the thumb of an issuer that is not stored. A revoked certificate on
// the way, or more than kMostLinks links, ends with DB_OK and an empty anchor.
int DB_GetAnchorThumb(const char* thumb, std::string* anchor, DB_CONN* conn) {
    anchor->clear();
    // The store links a certificate only to its verified issuer, so its chains end; the bound
    // only stops a damaged store's cycle.
    constexpr int kMostLinks = 64;
    std::string current = thumb;
    for (int n = 0; n < kMostLinks; ++n) {
        int revoked = 0;
        int32_t length = 0;
        char issuerThumb[QLK_HEX_THUMB_SIZE] = "";
        int rc = DB_GetCertInfoByCertThumb(current.c_str(), &revoked, issuerThumb, &length, conn);
        // A missing row is accepted only past the first link. For example, with A issued by B and
        // B not stored: n=0 reads A, and at n=1 reading B gives DB_E_NO_ROW, so the anchor becomes
        // B.
        const bool notStored = rc == DB_E_NO_ROW && n > 0;
        // QLK_E_BAD_LENGTH from the lookup is reported as DB_E_ODBC; other codes pass through
        // unchanged.
        if (rc != DB_OK && !notStored) return rc == QLK_E_BAD_LENGTH ? int(DB_E_ODBC) : rc;
        if (revoked == '1') return DB_OK;
        // strspn equals strlen when issuerThumb holds only '0' characters, and also when it is
        // empty, which is how a NULL column reads.
        if (notStored || std::strspn(issuerThumb, "0") == std::strlen(issuerThumb)) {
            *anchor = current;
            return DB_OK;
        }
        current = issuerThumb;
    }
    return DB_OK;
}

// Roots are the rows whose issuer thumb text is exactly QLK_HEX_THUMB_SIZE - 1 '0' characters.
int DB_GetRootCertThumbs(std::vector<std::string>& thumbs, DB_CONN* conn) {
    return ThumbsWhere("ISS_CERT_THUMB = ?", {std::string(QLK_HEX_THUMB_SIZE - 1, '0')}, thumbs, conn,
                       "DB_GetRootCertThumbs");
}

// Reads the encoding into the caller's buffer of size bytes. A missing row is logged
// (noRowIsMissing is false), and like every failure here it returns DB_E_ODBC.
int DB_GetCertEncodingByCertThumb(const char* thumb, unsigned char* buffer, int32_t size, int32_t* length,
                                  DB_CONN* conn) {
    DbStatement stmt(conn, "DB_GetCertEncodingByCertThumb",
                     DbStatementText("SELECT ENCODE_CERT FROM %s WHERE CERT_THUMB = ?", {DbTableName(conn, "MYCERT")}));
    if (!stmt.allocated()) return DB_E_NO_STMT;
    *length = 0;
    int rc = stmt.BinaryColumn(buffer, size, length);
    if (rc == DB_OK) rc = stmt.Text(thumb);
    if (rc == DB_OK) rc = stmt.RunAndFetchOne(false);
    // A length of 0 or less, or one larger than the buffer, is rejected. Fetch already fails on a
    // value cut to its buffer.
    if (rc == DB_OK && (*length <= 0 || *length > size)) rc = DB_E_ODBC;
    return rc == DB_OK ? DB_OK : DB_E_ODBC;
}

namespace {

// column is written into the statement text, while value binds as text of at most
// QLK_HEX_THUMB_SIZE bytes. A count of 0 gives DB_E_NO_ROW and logs kNoDataWithHash. The count
// itself is discarded, so the result only tells whether a row exists.
int CountWith(const char* column, const char* value, DB_CONN* conn, const char* label) {
    DbStatement stmt(conn, label,
                     DbStatementText(("SELECT COUNT(*) FROM %s WHERE " + std::string(column) + " = ?").c_str(),
                                     {DbTableName(conn, "MYCERT")}));
    if (!stmt.allocated()) return DB_E_NO_STMT;
    if (int rc = stmt.Text(BoundedText(value ? value : "", QLK_HEX_THUMB_SIZE))) return rc;
    int32_t count = 0;
    return DbCountPrepared(stmt, &count, kNoDataWithHash);
}

}  // namespace

// Matches rows whose NEXT_KEY_HASH equals hash as text; a null hash matches as empty text.
int DB_GetThumbsAnnouncingKey(const char* hash, std::vector<std::string>& thumbs, DB_CONN* conn) {
    return ThumbsWhere("NEXT_KEY_HASH = ?", {BoundedText(hash ? hash : "", QLK_HEX_THUMB_SIZE)}, thumbs, conn,
                       "DB_GetThumbsAnnouncingKey");
}

// DB_OK when a MYCERT row has this CERT_THUMB; DB_E_NO_ROW, logged with kNoDataWithHash, when none
// does.
int DB_CheckValidNextPkHashExistInMyCert(const char* thumb, DB_CONN* conn) {
    return CountWith("CERT_THUMB", thumb, conn, "DB_CheckValidNextPkHashExistInMyCert");
}

// With a length of 0 or less, the stored length is looked up first: a missing row maps to
// QLK_E_CERT_NOT_STORED and other failures to QLK_E_DB, while QLK_E_MEMORY passes through. On any
// failure the element is freed and *element stays null.
int DB_GetOnePCACertInMyCert(const unsigned char* thumb, int32_t length, CERT_LIST_ELEMENT** element, DB_CONN* conn) {
    static const char kLabel[] = "DB_GetOnePCACertInMyCert";
    *element = nullptr;
    CERT_LIST_ELEMENT* e = NewCertListElement("Cert List One element", kLabel);
    if (!e) return QLK_E_MEMORY;
    // thumb must hold QLK_THUMB_LENGTH bytes; FetchEncoding finds the row through this copy.
    std::memcpy(e->CertThumb, thumb, QLK_THUMB_LENGTH);
    int rc = DB_OK;
    if (length <= 0) {
        int revoked = 0;
        char issuerThumb[QLK_HEX_THUMB_SIZE];
        rc = DB_GetCertInfoByCertThumb(HexThumb(thumb).c_str(), &revoked, issuerThumb, &length, conn);
        if (rc == DB_E_NO_ROW) rc = QLK_E_CERT_NOT_STORED;
        else if (rc != DB_OK) rc = QLK_E_DB;
    }
    if (rc == DB_OK) {
        rc = FetchEncoding(*e, length, conn, kLabel);
        if (rc != DB_OK && rc != QLK_E_MEMORY) rc = QLK_E_DB;
    }
    if (rc != DB_OK) {
        Qlk_FreeCertList(e);
        return rc;
    }
    *element = e;
    return DB_OK;
}
