// Orbdex, the database manager under the key store: it owns the ODBC connections and their
// statements, keeps a current statement and one data pointer per connection between the calls of
// an iteration, reports statement errors, tells the kind of data source and supplies the schema
// prefix, the debug level and the log path.
//
// The default connection opens on first use from the settings: the environment variables
// QUARLOCK_ODBC (an ODBC connection string), QUARLOCK_SCHEMA, QUARLOCK_SOURCE_TYPE,
// QUARLOCK_DEBUG and QUARLOCK_LOG, over the settings file named by QUARLOCK_SETTINGS (default
// "orbdex.ini" in the working folder, lines "connection=...", "schema=...", "source_type=...",
// "debug_level=...", "log_path=..."). Without a connection string it is the SQLite 3 file
// "quarlock.db" in the working folder ("DRIVER=SQLite3;Database=quarlock.db").
//
// Handles are ODBC handles (SQLHENV, SQLHDBC, SQLHSTMT) passed as void*. Functions that return
// int return nonzero on success; ORBDEX_GetLastError tells why one failed.
#ifndef ORBDEX_ORBDEX_H
#define ORBDEX_ORBDEX_H

#include "keystore/orbdex/db_conn.h"

#ifdef __cplusplus
extern "C" {
#endif

// Kinds of data source that GetDbSourceType reports. Positive kinds are fetched row by row; a
// source type of 0 or below (set with ORBDEX_SetSourceType or the source_type setting) asks for
// row sets.
enum {
    ORBDEX_SOURCE_ROWSETS = 0,
    ORBDEX_SOURCE_SQLITE = 1,
    ORBDEX_SOURCE_POSTGRESQL = 2,
    ORBDEX_SOURCE_OTHER = 3
};

enum {
    ORBDEX_PATH_SIZE = 256,          // the log path of ORBDEX_GetDebug, NUL included
    ORBDEX_MAX_SCHEMA = 63,          // longest schema name
    ORBDEX_MAX_CONNECTION = 1023     // longest connection string
};

// --- What the key store calls ---

// The environment, connection and current statement handles of the default connection, which
// opens here when it is not open yet. reserved is 0. Returns 0, with null handles, when the
// default connection cannot be opened.
int ORBDEX_GetOdbcHandle(void** env, void** dbc, void** stmt, int reserved);

// The environment and connection handles of conn (null: the default connection, which opens here
// when it is not open yet). Returns 0, with null handles, for a record Orbdex did not make or has
// released (ORBDEX_Disconnect), or when the default connection cannot be opened; the record itself
// is never read then.
int ORBDEX_GetConnHandles(DB_CONN* conn, void** env, void** dbc);

// Allocates a new statement on the default connection (opening it when needed); it becomes that
// connection's current statement. The caller releases it with ORBDEX_FreeStmt. Returns 0, with
// *stmt null, on failure.
int AllocNewStmt(void** stmt);

// Allocates a new statement on conn (null: the default connection); it becomes conn's current
// statement until the next allocation on conn or its release. Returns 0, with *stmt null, for a
// record Orbdex did not make or when ODBC refuses.
int AllocNewStmt2(void** stmt, DB_CONN* conn);

// A statement of conn (null: the default connection) kept for reuse under key (the text the
// caller prepares on it): the same statement for the same key for as long as the connection
// lasts, allocated (*fresh 1) at the first call, when the caller prepares it. It never becomes
// the current statement; the caller closes its cursor and bindings after each use and may
// release it with ORBDEX_FreeStmt (a statement that failed to prepare), which forgets the key.
// Returns 0, with *stmt null, for a record Orbdex did not make or when ODBC refuses.
int ORBDEX_GetKeptStmt(DB_CONN* conn, const char* key, void** stmt, int* fresh);

// The current statement of conn (null: the default connection). Returns 0, with *stmt null, when
// there is none: never allocated, or already released.
int ORBDEX_GetStmt(void** stmt, DB_CONN* conn);

// Releases a statement that Orbdex allocated; when it is a connection's current statement the
// connection has none afterwards. Null and handles Orbdex does not know are ignored.
void ORBDEX_FreeStmt(void* stmt);

// The schema of conn (null: the default connection) for table names: a plain SQL identifier, or
// an empty text for none. Never null; the text stays valid until the schema changes.
void ORBDEX_GetSchema(const char** schema, DB_CONN* conn);

// The one data pointer kept per connection (null: the default connection). Orbdex never looks at
// or releases it. An unknown record stores nothing and reads null.
void ORBDEX_SetData(DB_CONN* conn, void* data);
void ORBDEX_GetData(DB_CONN* conn, void** data);

// The kind of data source of conn (null: the default connection), one of ORBDEX_SOURCE_*, or the
// value set for it. Positive: fetch row by row; otherwise fetch in row sets. 0 when the default
// connection cannot be opened or the record is unknown.
int GetDbSourceType(DB_CONN* conn);

// Reports the diagnostics of a failed statement: every diagnostic record of stmt becomes the last
// error of conn (null: the default connection), one "[state] (native code) message" line each.
void ShowCaSQLError(void* stmt, DB_CONN* conn);

// The debug level (0 writes nothing, higher values more) and the log-file path (NUL-terminated,
// at most 255 characters) from the settings, or the values given to ORBDEX_SetDebug.
void ORBDEX_GetDebug(int* level, char path[ORBDEX_PATH_SIZE]);

// --- Set-up for the programs that host the key store ---

// Opens a connection from an ODBC connection string. On success *conn is a new record, released
// with ORBDEX_Disconnect; on failure *conn is null and ORBDEX_GetLastError(null) tells why (the
// connection string itself is never repeated there, since it may hold a password).
int ORBDEX_Connect(const char* connection, DB_CONN** conn);

// Releases the statements still open on conn, closes it and releases the record. Null and unknown
// records are ignored. A released record is one Orbdex did not make: every call refuses it, as the
// key store's exports do (they ask Orbdex for a record's handles before they use it).
void ORBDEX_Disconnect(DB_CONN* conn);

// Sets the schema of conn (null: the default connection, open or not). Accepts an empty text (no
// schema) or a plain identifier: a letter or '_' followed by letters, digits and '_', at most
// ORBDEX_MAX_SCHEMA characters. Returns 0, changing nothing, for anything else.
int ORBDEX_SetSchema(DB_CONN* conn, const char* schema);

// Overrides the source type of conn (null: the default connection, open or not).
void ORBDEX_SetSourceType(DB_CONN* conn, int sourceType);

// Overrides the debug level and log path that ORBDEX_GetDebug reports. Returns 0, changing
// nothing, for a null path or one longer than 255 characters.
int ORBDEX_SetDebug(int level, const char* path);

// Closes the default connection and forgets the settings and every override, so that the next
// use reads the settings again.
void ORBDEX_ResetDefault(void);

// Copies the last error text of conn (null: the default connection and the set-up calls) into
// out (cap bytes, NUL-terminated, cut to fit). Returns the length of the whole text, 0 for none.
int ORBDEX_GetLastError(DB_CONN* conn, char* out, int cap);

#ifdef __cplusplus
}
#endif

#endif
