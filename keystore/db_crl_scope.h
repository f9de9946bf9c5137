// The certificates a revocation list's entries are for. Where stored CAs of several keys bear the
// list issuer's name under anchors that do not act for each other, an entry is bound to the keys of
// the CAs whose certificates it revokes (CRLENTRY's ISS_PK_THUMB); an entry without that binding,
// as every entry of a store made before the column, counts for every CA of the name.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "keystore/orbdex/db_conn.h"
#include "odbc_headers.h"

// The CRLENTRY column of the binding: the hexadecimal PkHashes of the CAs' keys in text order,
// each after the one before and a space, at most kMostBoundKeys of them; NULL for none.
extern const char kEntryKeyColumn[];
// The column holds 6 x 40 + 5 characters (VARCHAR(245)); it is read into buffers of
// kBoundKeysReadSize, since a driver may take a buffer no wider than the declared column for a
// cut value.
enum { kMostBoundKeys = 6, kBoundKeysReadSize = 1024 };

// What one list's entries are for: every CA of the name (keys empty), or the CAs of keys (the
// column's text), in which case the stored certificates issued by otherIssuers (thumbs of stored
// certificates of the name with other keys) are not marked by it.
struct CrlEntryScope {
    std::string keys;
    std::vector<std::string> otherIssuers;
};

// *has: whether table (a bare name) has column; a store made before the column has not. DB_OK,
// DB_E_NO_STMT or DB_E_ODBC.
int DbTableHasColumn(DB_CONN* conn, const char* table, const char* column, bool* has);

// The 1-based position of column (compared without letter case) in the result set of the
// statement executed on h, or 0 when it has none.
int DbResultColumn(SQLHSTMT h, const char* column);

// Whether a stored entry whose binding is stored (an empty text for none) counts for a
// certificate issued by the key of hexadecimal PkHash key.
bool EntryCountsFor(const char* stored, const std::string& key);

// The binding of a set of hexadecimal PkHashes (the column's text).
std::string BoundKeys(const std::set<std::string>& keys);
