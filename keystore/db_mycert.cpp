// The MYCERT row writer.
#include "keystore/db_mycert.h"

#include <string>

#include "keystore/db_cert_keys.h"
#include "keystore/db_layer.h"
#include "keystore/quarlock.h"

namespace {

// Writes the QLK_THUMB_LENGTH bytes at bytes as text into a zeroed buffer of QLK_HEX_THUMB_SIZE
// bytes. The thumbs and hashes bound below are stored in this text form.
std::string Hex(const unsigned char* bytes) {
    char text[QLK_HEX_THUMB_SIZE] = {};
    BinaryToString(bytes, text, QLK_THUMB_LENGTH);
    return text;
}

}  // namespace

// Binds 18 parameters in the table's column order: the issuer parts, serial, type, CA flag, the
// two hex thumbs, the subject parts, the two times, the next-key hash, then the encoding's length
// and bytes. IS_REVOKE and REVOKE_TIME are literals in the text, which makes 20 columns.
int DB_InsertMyCert(const MyCertRow& row, const unsigned char* encoding, int32_t length, DB_CONN* conn) {
    static const char* const label = "DB_InsertMyCert";
    DbStatement stmt(conn, label);
    if (!stmt.allocated()) return DB_E_NO_STMT;
    const DNAME& issuer = *row.issuer;
    const DNAME& subject = *row.subject;
    // Column sizes are one less than the field sizes, since the field's NUL is not sent.
    // BoundedText stops at the first NUL or at the field's end, so an unterminated field is read
    // only to its width.
    const int kPart = QLK_NAME_PART_SIZE - 1;
    const int kTime = QLK_TIME_SIZE - 1;
    int rc = stmt.FixedText(BoundedText(issuer.Country, sizeof issuer.Country).c_str(), QLK_COUNTRY_SIZE - 1);
    if (rc == DB_OK) rc = stmt.FixedText(BoundedText(issuer.Org, sizeof issuer.Org).c_str(), kPart);
    if (rc == DB_OK) rc = stmt.FixedText(BoundedText(issuer.OrgUnit, sizeof issuer.OrgUnit).c_str(), kPart);
    if (rc == DB_OK) rc = stmt.FixedText(BoundedText(issuer.Common, sizeof issuer.Common).c_str(), kPart);
    if (rc == DB_OK) rc = stmt.Text(BoundedText(row.serialNumber, QLK_SERIAL_SIZE));
    if (rc == DB_OK) rc = stmt.Char(row.certType);
    // isCA can be any int: every nonzero value stores '1'.
    if (rc == DB_OK) rc = stmt.Char(row.isCA ? '1' : '0');
    if (rc == DB_OK) rc = stmt.Text(Hex(row.certThumb));
    if (rc == DB_OK) rc = stmt.Text(Hex(row.issuerCertThumb));
    if (rc == DB_OK) rc = stmt.FixedText(BoundedText(subject.Country, sizeof subject.Country).c_str(), QLK_COUNTRY_SIZE - 1);
    if (rc == DB_OK) rc = stmt.FixedText(BoundedText(subject.Org, sizeof subject.Org).c_str(), kPart);
    if (rc == DB_OK) rc = stmt.FixedText(BoundedText(subject.OrgUnit, sizeof subject.OrgUnit).c_str(), kPart);
    if (rc == DB_OK) rc = stmt.FixedText(BoundedText(subject.Common, sizeof subject.Common).c_str(), kPart);
    if (rc == DB_OK) rc = stmt.FixedText(BoundedText(row.notBefore, QLK_TIME_SIZE).c_str(), kTime);
    if (rc == DB_OK) rc = stmt.FixedText(BoundedText(row.notAfter, QLK_TIME_SIZE).c_str(), kTime);
    if (rc == DB_OK) rc = stmt.Text(Hex(row.rootKeyHash));
    if (rc == DB_OK) rc = stmt.Int(length);
    if (rc == DB_OK) rc = stmt.Binary(encoding, length);
    // Any bind failure, whatever its code, is reported as DB_E_INSERT, and nothing is executed.
    if (rc != DB_OK) return DB_E_INSERT;
    std::string text = DbStatementText(
        "INSERT INTO %s VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', NULL, ?, ?, ?)",
        {DbTableName(conn, "MYCERT")});
    // Execute reports its own failure as DB_E_INSERT as well. This rc shadows the one that held
    // the bind results.
    if (int rc = stmt.Execute(text, DB_E_INSERT)) return rc;
    // The key is filed only after the row is inserted, and its failure also gives DB_E_INSERT. The
    // inserted row then stands or falls with the caller's transaction.
    return DbFileCertKey(row.certThumb, row.keyHash, conn) == DB_OK ? int(DB_OK) : int(DB_E_INSERT);
}
