// Whether a store has a table that the store makes at its first use (ROOTBASIS, CERTKEY).
#pragma once
#include "keystore/orbdex/db_conn.h"

// *has: whether the store has the table (an upper-case name). Asked of the database's catalog,
// never by a statement on the table itself, so that a missing table fails no statement of a
// transaction (PostgreSQL would abort the whole transaction); once it showed the table, not asked
// again on that connection. Only SQLite and PostgreSQL stores have such tables. DB_OK,
// DB_E_NO_STMT or DB_E_ODBC.
int DbStoreHasTable(DB_CONN* conn, const char* table, bool* has);
