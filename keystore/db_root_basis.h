// ROOTBASIS: how the store took each stored root, one row for each way: on the caller's own trust,
// or on the announcement of its key by a stored root. A store made before the table gets it at
// its first use; until it has it, no way is recorded and every stored root anchors as before.
#pragma once
#include <string>
#include <vector>

#include "keystore/orbdex/db_conn.h"

// The basis recorded for a root taken on the caller's own trust: forty '0's, as no thumb reads.
extern const char kCallersTrust[];

// From the first use of a connection and schema, outside any transaction: creates ROOTBASIS
// in the schema (none: empty) where the store lacks it. A failure (a user who may not create
// tables) is logged, and the store is then used without the table.
void DbEnsureRootBasisTable(DB_CONN* conn, const std::string& schema);

// *has: whether the store has ROOTBASIS. Asked of the database's catalog, never by a statement on
// the table itself, so that a missing table fails no statement of a transaction (PostgreSQL would
// abort the whole transaction); once it showed the table, not asked again on that connection.
// Only SQLite and PostgreSQL stores have it. DB_OK, DB_E_NO_STMT or DB_E_ODBC.
int DbHasRootBasis(DB_CONN* conn, bool* has);

// The bases recorded for the stored root of the hexadecimal thumb, in text order: kCallersTrust
// or announcers' thumbs; none in a store without the table. DB_OK, DB_E_NO_STMT or DB_E_ODBC.
int DbGetRootBasis(const char* thumb, std::vector<std::string>& bases, DB_CONN* conn);

// Records each of bases for the root of the hexadecimal thumb that is not recorded yet; in a
// store without the table, nothing. DB_OK, DB_E_NO_STMT, DB_E_ODBC or DB_E_INSERT.
int DbAddRootBasis(const char* thumb, const std::vector<std::string>& bases, DB_CONN* conn);
