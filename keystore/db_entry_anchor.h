// The signings of revocation-list entries (db_crl_scope.h): CRLSIGNING, one row for each signing
// of an issuer's lists (the issuer name, the anchor of the signer's path, the signer's key) under
// a number of its own, and CRLENTRYANCHOR, one row for each entry of each signing (the signing's
// number and the serial). A store made before the tables gets them at its first use; until it
// has both, lists are taken as a store without CRLENTRY's binding column takes them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "keystore/db_crl_scope.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

// The tables' bare names.
extern const char kSigningTable[];
extern const char kEntryAnchorTable[];
// ANCHOR of a signing whose signer's path had no known anchor (it counts by the signer's key).
extern const char kNoAnchor[];

// Their columns, "(...)", as keystore/sql/quarlock_tables.sql creates them: tables a store's
// first use makes where it lacks them (DbStoreTables).
extern const char kSigningColumns[];
extern const char kEntryAnchorColumns[];

// *has: whether the store has both tables, asked of the catalog (DbStoreHasTable). DB_OK,
// DB_E_NO_STMT or DB_E_ODBC.
int DbHasEntryAnchors(DB_CONN* conn, bool* has);

// The statement that reads the signings of one entry, an indexed probe for each signing of the
// name: its parameters the four name parts and the serial, its columns ANCHOR and SIGNER_KEY.
std::string DbEntrySigningsText(DB_CONN* conn);

// The numbers of the signings kept for the issuer name as spelled. DB_OK, DB_E_NO_STMT or
// DB_E_ODBC.
int DbSigningNumbers(DB_CONN* conn, const DNAME& issuer, std::vector<int32_t>& numbers);

// *number: the number of the issuer's signing, made when the store has none (inside the caller's
// writing transaction, whose lock keeps numbers apart); a new number's entry rows left by a signing
// removed by hand go first. DB_OK, DB_E_NO_STMT, DB_E_ODBC or DB_E_INSERT.
int DbSigningNumber(DB_CONN* conn, const DNAME& issuer, const EntrySigning& signing, int32_t* number);

// The statement that removes one signing's rows of the entries of a JSON object whose member
// names are serials (db_crl_entry_insert.h): its parameters the signing's number and the object.
std::string DbDropEntrySigningsText(DB_CONN* conn);

// The statement that adds one signing to each entry of such an object: to each that lacks it, or,
// fresh, to entries that have none of it (a row of its own added in the same batch is refused by
// the table's key). Its parameters the signing's number and the object.
std::string DbAddEntrySigningsText(DB_CONN* conn, bool fresh);
