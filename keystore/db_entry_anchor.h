// CRLENTRYANCHOR: for each revocation-list entry, the anchors of the paths its lists' signers were
// verified on and the signers' keys (db_crl_scope.h), one row for each. A store made before the
// table gets it at its first use; until it has it, lists are taken as a store without CRLENTRY's
// binding column takes them.
#pragma once
#include <string>
#include <vector>

#include "keystore/db_crl_scope.h"
#include "keystore/orbdex/db_conn.h"

// The table's bare name.
extern const char kEntryAnchorTable[];
// ANCHOR of a signing whose signer's path had no known anchor (it counts by the signer's key).
extern const char kNoAnchor[];

// Its columns, "(...)", as keystore/sql/quarlock_tables.sql creates it: one of the tables a store's
// first use makes where it lacks them (DbStoreTables).
extern const char kEntryAnchorColumns[];

// *has: whether the store has the table (DbStoreHasTable). DB_OK, DB_E_NO_STMT or DB_E_ODBC.
int DbHasEntryAnchors(DB_CONN* conn, bool* has);

// The statement that reads the signings of one entry: its parameters the four name parts and the
// serial, its columns ANCHOR and SIGNER_KEY.
std::string DbEntrySigningsText(DB_CONN* conn);

// The statement that removes the signings of each entry of such a JSON object: its parameters
// the four name parts and the object.
std::string DbDropEntrySigningsText(DB_CONN* conn);

// The statement that adds one signing to each entry of a JSON object whose member names are
// serials (db_crl_entry_insert.h): to each that lacks it, or, fresh, to entries that have no
// signings (rows of their own added in the same batch are refused by the table's key). Its
// parameters the four name parts, the anchor, the signer's key and the object.
std::string DbAddEntrySigningsText(DB_CONN* conn, bool fresh);
