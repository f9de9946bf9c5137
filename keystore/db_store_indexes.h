// The indexes the store's lookups go through, beyond those of the tables' first script: made on
// a store that lacks them (one written by an earlier version) the first time a connection uses
// it, so that it reads as before until then and through the indexes after.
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

// Once per connection and schema, outside any transaction: makes each index of DbStoreIndexes
// that the store lacks. A store where that fails (a user who may only read, tables not there
// yet) is read as it is, without them; the failure is logged.
void DbEnsureStoreIndexes(DB_CONN* conn);

// Forgets which connections were checked, so that the next use of each checks again (after a
// store's indexes were dropped by hand on a connection that stays open).
void DbForgetStoreIndexChecks();
