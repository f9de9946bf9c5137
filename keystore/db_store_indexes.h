// What a store made by an earlier version's script lacks and gets at its first use: the tables
// added since (each one more row of DbStoreTables) and the indexes the store's lookups go through
// (DbStoreIndexes), so that it reads as before until then and through them after.
#pragma once
#include <vector>

#include "keystore/orbdex/db_conn.h"

struct DbStoreIndex {
    const char* name;
    const char* table;
    const char* columns;  // the key, as in CREATE INDEX (folded names as DbFoldedCommon forms them)
};

// Every index the store expects, in the order keystore/sql/quarlock_tables.sql creates them.
const std::vector<DbStoreIndex>& DbStoreIndexes();

struct DbStoreTable {
    const char* name;
    const char* columns;  // "(...)", as keystore/sql/quarlock_tables.sql creates the table
};

// The tables a store may lack because an earlier script did not create them.
const std::vector<DbStoreTable>& DbStoreTables();

// *has: whether the store of conn's schema has table (one of DbStoreTables). Asked of the
// database's catalog, never by a statement on the table itself, so that a missing table fails no
// statement of a transaction (PostgreSQL would abort the whole transaction); once the catalog
// showed it, not asked again on that connection unless askCatalog. Only SQLite and PostgreSQL
// stores have them. DB_OK, DB_E_NO_STMT or DB_E_ODBC.
int DbStoreHasTable(DB_CONN* conn, const char* table, bool* has, bool askCatalog = false);

// Before the first statement of a use of conn (null: the default connection) outside any
// transaction: makes each table of DbStoreTables and each index of DbStoreIndexes that the store
// lacks. The use counts as done on that connection only once the catalog shows them all; until
// then (another program held the write lock, a user who may only read, tables not there yet) the
// store is read as it is, the failure is logged, and each later export call tries again once.
void DbEnsureStoreIndexes(DB_CONN* conn);

// Forgets which connections were checked, so that the next use of each checks again (after a
// store's indexes were dropped by hand on a connection that stays open).
void DbForgetStoreIndexChecks();
