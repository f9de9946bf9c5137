// ROOTBASIS: how the store took each stored root, one row for each way: on the caller's own trust,
// or on the announcement of its key by a stored root. The rows go with the root's MYCERT row: a
// root stored anew keeps only the ways of the acceptance that stored it. A store made before the
// table gets it at its first use (DbStoreTables); until it has it, no way is recorded and every
// stored root anchors as before.
#pragma once
#include <string>
#include <vector>

#include "keystore/orbdex/db_conn.h"

// The basis recorded for a root taken on the caller's own trust: forty '0's, as no thumb reads.
extern const char kCallersTrust[];

// The table's name and columns, as keystore/sql/quarlock_tables.sql creates it.
extern const char kRootBasisTable[];
extern const char kRootBasisColumns[];

// *has: whether the store has ROOTBASIS (DbStoreHasTable). DB_OK, DB_E_NO_STMT or DB_E_ODBC.
int DbHasRootBasis(DB_CONN* conn, bool* has);

// The bases recorded for the stored root of the hexadecimal thumb, in text order: kCallersTrust
// or announcers' thumbs; none in a store without the table. DB_OK, DB_E_NO_STMT or DB_E_ODBC.
int DbGetRootBasis(const char* thumb, std::vector<std::string>& bases, DB_CONN* conn);

// Records each of bases for the root of the hexadecimal thumb that is not recorded yet; with
// storedAnew (its MYCERT row was just inserted) every row recorded before for the thumb is dropped
// first, so that none outlives the row it spoke for. In a store without the table, nothing.
// DB_OK, DB_E_NO_STMT, DB_E_ODBC, DB_E_INSERT or DB_E_UPDATE.
int DbAddRootBasis(const char* thumb, const std::vector<std::string>& bases, bool storedAnew, DB_CONN* conn);
