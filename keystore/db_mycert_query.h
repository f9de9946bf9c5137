// The MYCERT lookups: valid CA certificates at a time (any CA, PCA type '7', UCA type '6'), one
// certificate's information and encoding by thumb, the thumb by issuer and serial, and the lists
// of certificate elements built from stored rows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "keystore/db_layer.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

// The hexadecimal thumbs, in thumb order, of the rows of CA certificates marked valid at t:
// IS_CA '1', IS_REVOKE '0', NOT_BEFORE < t < NOT_AFTER; of any CA, of PCA (CERT_TYPE '7') or of
// UCA (type '6') certificates. The chains above them are not looked at. DB_OK, DB_E_NO_STMT or
// DB_E_ODBC.
int DB_GetCaCertThumbsInMyCert(const char* time, std::vector<std::string>& thumbs, DB_CONN* conn);
int DB_GetPCACertThumbsInMyCert(const char* time, std::vector<std::string>& thumbs, DB_CONN* conn);
int DB_GetUCACertThumbsInMyCert(const char* time, std::vector<std::string>& thumbs, DB_CONN* conn);

// The longest encoding of a stored certificate the store reads. A stored ENCODE_CERT_LENGTH is
// never trusted for more: the buffer for a row's encoding is its stored length up to this, and
// a row whose encoding is longer than its buffer does not read.
constexpr int32_t kMostStoredCertificateLength = 1 << 20;
// The buffer size for a row of the stored length: 0 for none (not positive).
inline int32_t StoredReadSize(int32_t length) {
    return length <= 0 ? 0 : length < kMostStoredCertificateLength ? length : kMostStoredCertificateLength;
}

// What a MYCERT row says of its certificate besides the encoding: CERT_THUMB, ISS_CERT_THUMB,
// IS_REVOKE (the character), ENCODE_CERT_LENGTH (0 for NULL) and, where the store files it, its
// key's PkHash in hexadecimal (CERTKEY; empty when not filed).
struct StoredCertRow {
    std::string thumb;
    std::string issuerThumb;
    int revoked = 0;
    int32_t length = 0;
    std::string key;
};

// The lookup of stored certificates by issuer and serial: one statement, prepared at the first
// Find and run for each.
class DbCertsByIssuerAndSerial {
public:
    explicit DbCertsByIssuerAndSerial(DB_CONN* conn);
    DbCertsByIssuerAndSerial(const DbCertsByIssuerAndSerial&) = delete;
    DbCertsByIssuerAndSerial& operator=(const DbCertsByIssuerAndSerial&) = delete;
    // The rows (in thumb order) with the serial text whose issuer is the issuer to the store
    // (SameDName: a certificate's issuer name is read in any letter case and spacing), each with
    // its filed key. DB_OK (possibly none), DB_E_NO_STMT or DB_E_ODBC.
    int Find(const DNAME& issuer, const char* serial, std::vector<StoredCertRow>& rows);
    // Whether the store files keys (CERTKEY), as asked once when the lookup was made.
    bool keyed() const { return keyed_; }

private:
    int Prepare();

    bool keyed_;  // the statement reads CERTKEY
    DbStatement stmt_;
    bool prepared_ = false;
    char serial_[QLK_SERIAL_SIZE] = {};
    char common_[QLK_NAME_PART_SIZE + 1] = {};  // the issuer's common name, for the folded index
    char thumb_[QLK_HEX_THUMB_SIZE] = {};
    char issuerThumb_[QLK_HEX_THUMB_SIZE] = {};
    char revoked_[2] = {};
    int32_t length_ = 0;
    char key_[QLK_HEX_THUMB_SIZE] = {};
    DNAME stored_{};
};

// DbCertsByIssuerAndSerial::Find once.
int DB_GetCertThumbsByIssuerAndSer(const DNAME& issuer, const char* serial, std::vector<std::string>& thumbs,
                                   DB_CONN* conn);
// The first of them (40 characters and a NUL). DB_E_NO_ROW (no log line) when there is none.
int DB_GetCertThumbByIssuerAndSer(const DNAME& issuer, const char* serial, char* thumb, DB_CONN* conn);
// IS_REVOKE (the character), ISS_CERT_THUMB (41) and ENCODE_CERT_LENGTH of the row with the
// hexadecimal thumb. DB_E_NO_ROW (no log line) when there is none; QLK_E_BAD_LENGTH for a
// negative or missing length.
int DB_GetCertInfoByCertThumb(const char* thumb, int* isRevoked, char* issuerThumb, int32_t* length, DB_CONN* conn);
// The anchor of the stored certificate of the hexadecimal thumb: the thumb of the root its
// ISS_CERT_THUMB links end at, or of the first issuer up them that the store does not hold; empty
// when a certificate on the way, the first included, is marked revoked. DB_OK; DB_E_NO_ROW when
// the first is not stored; DB_E_NO_STMT or DB_E_ODBC.
int DB_GetAnchorThumb(const char* thumb, std::string* anchor, DB_CONN* conn);
// The hexadecimal thumbs of the stored roots (ISS_CERT_THUMB all zeros), in thumb order. DB_OK,
// DB_E_NO_STMT or DB_E_ODBC.
int DB_GetRootCertThumbs(std::vector<std::string>& thumbs, DB_CONN* conn);
// ENCODE_CERT of the row with the hexadecimal thumb into buffer (size bytes), its length into
// *length. DB_E_ODBC for no row, a buffer too small or any failure.
int DB_GetCertEncodingByCertThumb(const char* thumb, unsigned char* buffer, int32_t size, int32_t* length,
                                  DB_CONN* conn);

// The hexadecimal thumbs, in thumb order, of the rows whose NEXT_KEY_HASH is the hexadecimal
// hash (the stored certificates that announced that key). DB_OK (possibly none), DB_E_NO_STMT or
// DB_E_ODBC.
int DB_GetThumbsAnnouncingKey(const char* hash, std::vector<std::string>& thumbs, DB_CONN* conn);
// Rows whose CERT_THUMB is the hexadecimal thumb (the certificate is stored): DB_OK when there is
// one; DB_E_NO_ROW, logged "DB contains no data with the specified hash", when there is none;
// DB_E_NO_STMT or DB_E_ODBC.
int DB_CheckValidNextPkHashExistInMyCert(const char* thumb, DB_CONN* conn);

// One element with the stored encoding of the 20-byte thumb (of length bytes, or the stored
// length for 0). QLK_E_MEMORY, QLK_E_CERT_NOT_STORED (not stored), QLK_E_DB; *element null on failure.
int DB_GetOnePCACertInMyCert(const unsigned char* thumb, int32_t length, CERT_LIST_ELEMENT** element, DB_CONN* conn);
