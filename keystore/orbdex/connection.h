// One Orbdex connection: its ODBC handles and statements, the current statement, the data pointer,
// the schema, the source type and the last error text.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"

struct OrbdexConnection {
    DB_CONN handles{};                // first member: callers receive &handles as their DB_CONN
    std::string schema;               // empty or a plain identifier
    int sourceType = ORBDEX_SOURCE_OTHER;
    bool sourceTypeFixed = false;     // set by a setting or ORBDEX_SetSourceType: not detected
    void* current = nullptr;          // the statement last allocated, until it is released
    void* data = nullptr;             // the caller's pointer, never looked at
    std::string lastError;
    std::vector<void*> statements;    // every statement allocated here and not yet released
    std::map<std::string, void*> kept;  // of those, the ones kept for reuse, by their key

    bool isOpen() const { return handles.Dbc != nullptr; }
};

// Opens an ODBC environment (ODBC 3 behaviour) and connects it with connection, without prompts.
// On success fills the handles of conn and, unless it is fixed, its source type from the database
// product's name. On failure conn keeps no handle and error holds the driver's diagnostics.
[[nodiscard]] bool OpenOdbcConnection(const std::string& connection, OrbdexConnection& conn, std::string& error);

// Releases every statement of conn, disconnects and releases its handles. The other fields stay.
void CloseOdbcConnection(OrbdexConnection& conn);

// Allocates a statement on the open connection conn and makes it the current one. Returns null,
// with the diagnostics in error, when ODBC refuses.
[[nodiscard]] void* AllocateStatement(OrbdexConnection& conn, std::string& error);

// The statement of conn kept under key, allocated (*fresh true) when there is none yet; it does
// not become the current statement. Null, with the diagnostics in error, when ODBC refuses.
[[nodiscard]] void* KeptStatement(OrbdexConnection& conn, const std::string& key, bool* fresh, std::string& error);

// True when stmt was allocated on conn and is not yet released.
bool OwnsStatement(const OrbdexConnection& conn, const void* stmt);

// Releases stmt, which conn owns; conn has no current statement afterwards when it was that one.
void ReleaseStatement(OrbdexConnection& conn, void* stmt);

// Every diagnostic record of an ODBC handle of the given SQL_HANDLE_* type, one
// "[state] (native code) message" line each, or "no diagnostics".
std::string OdbcDiagnostics(int handleType, void* handle);

// The text of a statement's diagnostics for its owner's last error.
std::string StatementDiagnostics(void* stmt);
