// The revocation-list tables CRL and CRLENTRY: queries, the CRL-entry iteration and the writers of
// a revocation list's row and entries. Results are the database layer's DB_ codes; conn null
// selects Orbdex's default connection.
#pragma once
#include <cstdint>
#include <vector>

#include "keystore/db_crl_row.h"
#include "keystore/db_crl_scope.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

// The names the stored lists are filed under, read at once: every issuer of a CRL row.
class CrlFiling {
public:
    // Reads them. DB_OK, DB_E_NO_STMT or DB_E_ODBC.
    int Read(DB_CONN* conn);
    // The name an issuer's new rows are filed under: the first issuer read that is the same name
    // to the store (SameDName), else issuer itself (no list of it yet).
    const DNAME& FiledName(const DNAME& issuer) const;
    // Every issuer read that is the same name to the store, in text order, else issuer itself. A
    // store written before names were folded may hold an issuer's lists and entries under several
    // spellings; every lookup reads all of them.
    std::vector<DNAME> Spellings(const DNAME& issuer) const;

private:
    std::vector<DNAME> issuers_;
};

// The name an issuer's new list and entries are filed under (CrlFiling::FiledName), so that an
// issuer's rows keep the spelling of its first list. DB_OK, DB_E_NO_STMT or DB_E_ODBC.
int DB_CrlIssuerSpelling(const DNAME& issuer, DNAME* filed, DB_CONN* conn);

// Every spelling the issuer's stored lists and entries are found under (CrlFiling::Spellings):
// each query of the two tables below reads the issuer's rows under all of them. DB_OK,
// DB_E_NO_STMT or DB_E_ODBC.
int DB_CrlIssuerSpellings(const DNAME& issuer, std::vector<DNAME>* spellings, DB_CONN* conn);

// --- Queries ---

// The issuer's newest CRL row (CompareCrlAge) under any of its spellings, as fetched, with the
// spelling it is filed under; label names the statement in the log. DB_OK; DB_E_NO_ROW without a
// row; DB_E_NO_STMT or DB_E_ODBC.
int DB_GetNewestCrlRow(const DNAME& issuer, const char* label, CrlRowTexts* newest, DNAME* filedUnder,
                       DB_CONN* conn);

// The issuer's newest CRL row (CompareCrlAge), under any of its spellings, into *info: Issuer
// copied from issuer,
// CrlNumber without its leading '0' characters, counts converted from their decimal texts.
// DB_OK; DB_E_NO_ROW (logged) without a row; DB_E_ODBC for a failure or a stored count that is
// not a 32-bit decimal number.
int DB_GetCrlInfo(const DNAME& issuer, CRL_INFO* info, DB_CONN* conn);

// The DER of the issuer's newest CRL (the row of DB_GetCrlInfo) into buffer (size bytes). DB_OK,
// or DB_E_ODBC for no row, a buffer too small for the stored value or any failure.
int DB_GetEncodedCrl(const DNAME& issuer, unsigned char* buffer, int size, DB_CONN* conn);

// DB_OK when CRLENTRY lists serial for the issuer; DB_E_NO_ROW (logged) when not; DB_E_ODBC.
int DB_CheckCrlEntryExist(const DNAME& issuer, const char* serial, DB_CONN* conn);

// DB_OK when the issuer has a CRL row; DB_E_NO_ROW (logged) when not; DB_E_ODBC.
int DB_CheckCRLExistByName(const DNAME& issuer, DB_CONN* conn);

// The number of CRL rows. DB_OK or DB_E_NO_STMT / DB_E_ODBC.
int DB_GetCrlCount(int32_t* count, DB_CONN* conn);

// The first n CRL thumbs (no order) as 20-byte values at buffer + 20 i. Fewer than n rows is a
// failure (DB_E_ODBC, logged with the number read).
int DB_GetCrlThumb(int n, unsigned char* buffer, DB_CONN* conn);

// --- The CRL-entry iteration (one at a time in the process) ---

// Counts the issuer's revoked serials into *count (a serial stored under two spellings counts
// once); when there are any, opens the query of their serials and times (the earliest time of a
// serial stored twice; an iteration still open is closed first). DB_OK, DB_E_NO_STMT, DB_E_ODBC.
int DB_GetCrlEntryInit(const DNAME& issuer, int32_t* count, DB_CONN* conn);

// The next entry: SerialNumber and RevocationTime of *entry. DB_OK; DB_E_NO_STMT when no
// iteration is open on conn (or another statement replaced its own); DB_E_NO_ROW when no row is
// left (logged as the iteration's end) and DB_E_ODBC, logged as an error, when the fetch failed:
// both close the iteration.
int DB_GetCrlEntryNext(CRL_ENTRY_ELEMENT* entry, DB_CONN* conn);

// Closes the iteration if it is still open.
void DB_GetCrlEntryEnd(DB_CONN* conn);

// --- Writers ---

// out (65 bytes) = number right-aligned in ten '0' characters; a number of more than ten
// characters is copied from its start (up to 64).
void PadCrlSeq(char out[QLK_SERIAL_SIZE], const char* number);

// Writes the issuer's CRL row: replaces the issuer's row when there is one (method 0), else
// inserts one (method 2); a list older than the issuer's newest stored one (CompareCrlAge)
// leaves the stored row as it is (logged). DB_OK, DB_E_NO_STMT, DB_E_ODBC, DB_E_INSERT,
// DB_E_UPDATE.
int DB_WriteCRL(char scerType, const CRL_INFO& info, const unsigned char* der, int32_t length, DB_CONN* conn);

// The action bytes of DB_WriteCrlEntries.
enum {
    CRL_ACTION_UPDATE = 1,   // update the stored revocation time
    CRL_ACTION_INSERT = 2,   // insert a new CRLENTRY row
    CRL_ACTION_REVOKE = 4,   // mark the stored certificate revoked
    CRL_ACTION_STOP_KEY = 8, // stop the keys in use bound to the certificate (on request)
    CRL_ACTION_UNBIND = 16,  // bind the stored entry to no key (a list taken for every CA of the name)
    CRL_ACTION_SIGN = 32,    // add the list's signings to the entry (CRLENTRYANCHOR)
    CRL_ACTION_REBIND = 64   // bind a stored entry bound to keys by its signings, those keys among them
};

// Sets the action byte of each of the count entries (each 2 on entry) from what is stored: an
// entry whose serial CRLENTRY holds gets 1 (other time) or 0 (same time); a later entry repeating
// an earlier entry's serial gets 0; an entry whose serial MYCERT holds for the issuer (in any of
// the spellings of its name that stored certificates carry as their issuer), not yet revoked,
// gets 4 added. DB_OK, DB_E_NO_STMT, DB_E_ODBC.
int ProcessTheArrayWithEntryInDb(const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, DB_CONN* conn,
                                 unsigned char* actions, int count);

// Writes the first count entries of the list (fewer when the list is shorter) for the issuer and
// marks the certificates they revoke, whatever their spelling of the issuer's name, and with
// markKeys stops every key in use (KCERTMAP STATUS '2', found by the certificate's own spelling)
// bound to a certificate they revoke, marked before or not, as one
// transaction: on any failure nothing of it stays. DB_OK; DB_E_NO_STMT; DB_E_ODBC; DB_E_NO_ROW
// when memory is short; DB_E_INSERT; DB_E_UPDATE.
// The entries are for the certificates of scope (db_crl_scope.h): anchored, each entry gets the
// list's signings, a new row is bound by them and a stored row bound to keys keeps those keys as
// signings; unbound, a stored row's binding is dropped. Only the certificates (and the keys bound
// to them) that scope.reaches are marked; anchored entries in a store without the column give
// DB_E_ODBC (logged).
int DB_WriteCrlEntries(int count, const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, int markKeys,
                       DB_CONN* conn, const CrlEntryScope& scope = CrlEntryScope());
