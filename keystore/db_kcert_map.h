// The KCERTMAP operations: the owner's key rows from generation to retirement. Results are the
// database layer's DB_ codes; every condition also requires OWN_ID = owner; thumbs are the
// 40-character hexadecimal texts; usage is the four '0'/'1' characters of the IS_FOR_ columns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

// The widths of the KCERTMAP columns that take callers' texts: OWN_ID, KEY_NAME and
// NEXT_KEYNAME, and the times KP_NBEFORE, KP_NAFTER and REV_TIME. The exports refuse longer
// texts, so that neither database stores or compares more than a column holds.
enum : size_t { OWNER_ID_WIDTH = 128, KEY_NAME_WIDTH = QLK_KEY_NAME_SIZE - 1, KCERT_TIME_WIDTH = QLK_TIME_SIZE - 1 };

// Whether text (NUL-terminated) has at most width characters.
bool FitsColumn(const char* text, size_t width);
// An owner id that OWN_ID can hold (false for null).
bool OwnerIdFits(const char* owner);

// The four IS_FOR_ characters of usage flags.
std::string KCertUsageText(int usage);

// Rows with the PK_THUMB and STATUS: DB_OK found; DB_E_NO_ROW (no log line); DB_E_ODBC.
int DB_CheckKCertRecordExist(const char* owner, const char* pkThumb, char status, DB_CONN* conn);
// Rows with the KEY_NAME and STATUS: DB_OK; DB_E_NO_ROW (logged); DB_E_ODBC.
int DB_CheckKCertExistByKeyName(const char* owner, const char* keyName, char status, DB_CONN* conn);

int DB_InsertNewKCertRecord(const char* owner, const std::string& usage, const char* pkThumb, const char* keyName,
                            DB_CONN* conn);
// STATUS '1' and the key period on the rows of PK_THUMB in status '0' or '1'.
int DB_UpdateKCertForNewCertReq(const char* owner, const char* pkThumb, const char* periodStart,
                                const char* periodEnd, DB_CONN* conn);
// A '1' row copied from the key's '2' row (usage, key name, issuer) with the new period.
int DB_AddKCertRecordForExtCertReq(const char* owner, const char* pkThumb, const char* periodStart,
                                   const char* periodEnd, DB_CONN* conn);
// Binds a new certificate (hexadecimal thumb, its issuer and serial) to the key: STATUS '2' with
// the certificate columns on the rows of PK_THUMB in status '1' (NewCert), or the certificate
// columns alone, status kept, on every row of PK_THUMB (UcaNewCert). DB_OK or DB_E_UPDATE.
int DB_UpdateKCertForNewCert(const char* owner, const char* pkThumb, const char* certThumb, const DNAME& issuer,
                             const char* serial, DB_CONN* conn);
int DB_UpdateKCertForUcaNewCert(const char* owner, const char* pkThumb, const char* certThumb, const DNAME& issuer,
                                const char* serial, DB_CONN* conn);
int DB_DeleteKCertNewByKeyName(const char* owner, const char* keyName, DB_CONN* conn);
int DB_DeleteKCertByKeyNameAndStatus(const char* owner, const char* keyName, char status, DB_CONN* conn);
int DB_StopKCertInUseByKeyName(const char* owner, const char* keyName, const char* revocationTime, DB_CONN* conn);
int DB_UpdateNextKeyName(const char* owner, const char* keyName, const char* nextKeyName, DB_CONN* conn);
// NEXT_KEYNAME of the first row of the key into out (char[33]); DB_E_NO_ROW (no log line).
int DB_GetKCertNextKeyName(const char* owner, const char* keyName, char* out, DB_CONN* conn);

// One row of the by-usage iteration, as stored.
struct KCertRow {
    char keyName[QLK_KEY_NAME_SIZE];
    char periodStart[QLK_TIME_SIZE];
    char periodEnd[QLK_TIME_SIZE];
    char status[2];
    char revocationTime[QLK_TIME_SIZE];
    char pkThumb[QLK_HEX_THUMB_SIZE];
    char certThumb[QLK_HEX_THUMB_SIZE];
    char serial[QLK_SERIAL_SIZE];
};

// Counts the rows with exactly the usage and a status among the set's bits (1 '0', 2 '1', 4 '2',
// 8 '3'); when there are any, reads them for DB_GetKCertInfoByUsageNext (an iteration still open
// is dropped first). DB_OK, DB_E_NO_STMT, DB_E_ODBC.
int DB_GetKCertInfoByUsageInit(const char* owner, const std::string& usage, int statusSet, int32_t* count,
                               DB_CONN* conn);
// The next row; DB_E_ODBC (logged) when none is left, which ends the iteration; DB_E_NO_STMT
// when none is open on conn.
int DB_GetKCertInfoByUsageNext(KCertRow* row, DB_CONN* conn);
void DB_GetKCertInfoByUsageEnd(DB_CONN* conn);

// The current keys at time: STATUS '2', KP_NBEFORE < time < KP_NAFTER, exactly the usage.
int DB_GetValidKCertCountByUsage(const char* owner, const std::string& usage, const char* time, int32_t* count,
                                 DB_CONN* conn);
// Key names (at keyNames + 33 i) and certificate thumbs (20 bytes at thumbs + 20 i) of the first
// n current keys; fewer rows is a failure (DB_E_ODBC, logged with the rows read).
int DB_GetValidKCertThumbAndKeyNameByUsage(const char* owner, const std::string& usage, const char* time, int32_t n,
                                           unsigned char* thumbs, char* keyNames, DB_CONN* conn);

// The owner's current key with its stored certificate.
struct CurrentKeyCert {
    char certThumb[QLK_HEX_THUMB_SIZE];
    char issuerCertThumb[QLK_HEX_THUMB_SIZE];
    char serial[QLK_SERIAL_SIZE];
    char keyName[QLK_KEY_NAME_SIZE];
    int32_t encodedLength;
    char notBefore[QLK_TIME_SIZE];
    char notAfter[QLK_TIME_SIZE];
};
// DB_OK; DB_E_NO_ROW (no log line) when there is none; DB_E_ODBC.
int DB_GetCurrentKeyCertInfo(const char* owner, const char* time, const std::string& usage, CurrentKeyCert* out,
                             DB_CONN* conn);
