// Orbdex's exported operations over its connections: the default connection from the settings and
// the connections that hosts open themselves.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "keystore/orbdex/connection.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/orbdex/orbdex_settings.h"

namespace {

// One lock guards all the state below. Every exported function takes it through Locked or
// LockedVoid, so calls from several threads run one at a time.
std::mutex g_lock;
// Settings load on first need. ORBDEX_ResetDefault clears this flag to force a fresh load.
bool g_settingsLoaded = false;
OrbdexSettings g_settings;
// Kept so that EnsureDefaultOpen can repeat why the settings file was refused.
std::string g_settingsProblems;
OrbdexConnection g_default;                       // the default connection, open or not
// Owns the records made by ORBDEX_Connect, which ORBDEX_Disconnect deletes. Resolve only compares
// addresses against this list, so a foreign or released DB_CONN pointer is recognised without
// being read.
std::vector<OrbdexConnection*> g_connections;    // the connections of ORBDEX_Connect

// Runs body under the lock; any failure inside (memory included) gives onFailure, so nothing
// escapes a C entry point.
template <typename Result, typename Body>
Result Locked(Result onFailure, Body&& body) noexcept {
    try {
        // The lock is taken inside try, so even a failure to lock gives onFailure.
        std::lock_guard<std::mutex> hold(g_lock);
        return body();
    } catch (...) {
        return onFailure;
    }
}

template <typename Body>
void LockedVoid(Body&& body) noexcept {
    try {
        std::lock_guard<std::mutex> hold(g_lock);
        body();
    } catch (...) {
    }
}

// Runs once per load. It copies the schema and any fixed source type into the default connection,
// and stores load problems as that connection's last error, which ORBDEX_GetLastError(null)
// reports.
void EnsureSettings() {
    if (g_settingsLoaded) return;
    std::string& problems = g_settingsProblems;
    g_settings = LoadOrbdexSettings(problems);
    g_default.schema = g_settings.schema;
    g_default.sourceTypeFixed = g_settings.hasSourceType;
    if (g_settings.hasSourceType) g_default.sourceType = g_settings.sourceType;
    if (!problems.empty()) g_default.lastError = "settings: " + problems;
    g_settingsLoaded = true;
}

bool EnsureDefaultOpen() {
    EnsureSettings();
    // An open connection is reused. A failed open is not remembered, so every later call tries
    // again.
    if (g_default.isOpen()) return true;
    if (g_settings.fileRefused) {
        // Never another database than the one the settings file names.
        g_default.lastError = "default connection refused: " + g_settingsProblems;
        return false;
    }
    const std::string& configured = g_settings.connection;
    std::string error;
    // An empty connection setting falls back to kDefaultOrbdexConnection.
    if (!OpenOdbcConnection(configured.empty() ? kDefaultOrbdexConnection : configured, g_default, error)) {
        g_default.lastError = "default connection: " + error;
        return false;
    }
    return true;
}

// The connection a record stands for: the default one for null, else one of ORBDEX_Connect's;
// null for a record Orbdex did not make.
OrbdexConnection* Resolve(DB_CONN* conn) {
    // Null resolves without opening anything, so setters such as ORBDEX_SetSchema work on the
    // default connection before it is open.
    if (!conn) {
        EnsureSettings();
        return &g_default;
    }
    for (OrbdexConnection* c : g_connections)
        if (&c->handles == conn) return c;
    return nullptr;
}

// Searches the default connection first, then each ORBDEX_Connect connection. A statement is
// recorded only on the connection that allocated it.
OrbdexConnection* OwnerOf(const void* stmt) {
    if (OwnsStatement(g_default, stmt)) return &g_default;
    for (OrbdexConnection* c : g_connections)
        if (OwnsStatement(*c, stmt)) return c;
    return nullptr;
}

// Allocates on target, opening the default connection first when target is that one.
int AllocateOn(OrbdexConnection* target, void** stmt) {
    // *stmt is cleared before the other checks, so every later failure leaves a null statement.
    if (!stmt) return 0;
    *stmt = nullptr;
    if (!target) return 0;
    // Connections from ORBDEX_Connect are open by construction, because only successful opens are
    // registered.
    if (target == &g_default && !EnsureDefaultOpen()) return 0;
    std::string error;
    *stmt = AllocateStatement(*target, error);
    if (!*stmt) target->lastError = "statement: " + error;
    return *stmt != nullptr;
}

}  // namespace

extern "C" {

int ORBDEX_GetOdbcHandle(void** env, void** dbc, void** stmt, int /*reserved*/) {
    return Locked(0, [&] {
        bool open = EnsureDefaultOpen();
        if (env) *env = open ? g_default.handles.Env : nullptr;
        if (dbc) *dbc = open ? g_default.handles.Dbc : nullptr;
        // The call returns 1 even when this is null, for example when no statement was allocated
        // yet or the current one was released.
        if (stmt) *stmt = open ? g_default.current : nullptr;
        return open ? 1 : 0;
    });
}

int ORBDEX_GetConnHandles(DB_CONN* conn, void** env, void** dbc) {
    // The outputs are cleared outside the lock, so they are null even when Locked fails.
    if (env) *env = nullptr;
    if (dbc) *dbc = nullptr;
    return Locked(0, [&] {
        OrbdexConnection* target = Resolve(conn);
        if (!target || (target == &g_default && !EnsureDefaultOpen())) return 0;
        if (env) *env = target->handles.Env;
        if (dbc) *dbc = target->handles.Dbc;
        return 1;
    });
}

int AllocNewStmt(void** stmt) {
    return Locked(0, [&] { return AllocateOn(Resolve(nullptr), stmt); });
}

int AllocNewStmt2(void** stmt, DB_CONN* conn) {
    return Locked(0, [&] { return AllocateOn(Resolve(conn), stmt); });
}

int ORBDEX_GetKeptStmt(DB_CONN* conn, const char* key, void** stmt, int* fresh) {
    return Locked(0, [&] {
        if (!stmt || !fresh || !key) return 0;
        *stmt = nullptr;
        *fresh = 0;
        OrbdexConnection* target = Resolve(conn);
        if (!target || (target == &g_default && !EnsureDefaultOpen())) return 0;
        std::string error;
        bool made = false;
        *stmt = KeptStatement(*target, key, &made, error);
        if (!*stmt) target->lastError = "statement: " + error;
        *fresh = made ? 1 : 0;
        return *stmt != nullptr ? 1 : 0;
    });
}

int ORBDEX_GetStmt(void** stmt, DB_CONN* conn) {
    return Locked(0, [&] {
        if (!stmt) return 0;
        OrbdexConnection* target = Resolve(conn);
        *stmt = target ? target->current : nullptr;
        return *stmt != nullptr ? 1 : 0;
    });
}

void ORBDEX_FreeStmt(void* stmt) {
    LockedVoid([&] {
        // OwnerOf searches every connection, so callers need not say which one owns stmt. Null and
        // unknown handles find no owner, and nothing is freed.
        if (OrbdexConnection* owner = OwnerOf(stmt)) ReleaseStatement(*owner, stmt);
    });
}

void ORBDEX_GetSchema(const char** schema, DB_CONN* conn) {
    if (!schema) return;
    *schema = "";
    LockedVoid([&] {
        if (OrbdexConnection* target = Resolve(conn)) *schema = target->schema.c_str();
    });
}

void ORBDEX_SetData(DB_CONN* conn, void* data) {
    LockedVoid([&] {
        if (OrbdexConnection* target = Resolve(conn)) target->data = data;
    });
}

void ORBDEX_GetData(DB_CONN* conn, void** data) {
    if (!data) return;
    *data = nullptr;
    LockedVoid([&] {
        if (OrbdexConnection* target = Resolve(conn)) *data = target->data;
    });
}

int GetDbSourceType(DB_CONN* conn) {
    return Locked(0, [&] {
        OrbdexConnection* target = Resolve(conn);
        if (!target) return 0;
        // A fixed source type is answered without opening the default connection. A detected one
        // exists only after OpenOdbcConnection has run.
        if (target == &g_default && !target->sourceTypeFixed && !EnsureDefaultOpen()) return 0;
        return target->sourceType;
    });
}

void ShowCaSQLError(void* stmt, DB_CONN* conn) {
    LockedVoid([&] {
        OrbdexConnection* target = Resolve(conn);
        if (!target) return;
        if (!stmt)
            target->lastError = "statement error: no statement";
        else if (!OwnerOf(stmt))
            target->lastError = "statement error: a statement Orbdex does not know";
        else
            target->lastError = StatementDiagnostics(stmt);
    });
}

void ORBDEX_GetDebug(int* level, char path[ORBDEX_PATH_SIZE]) {
    if (level) *level = 0;
    if (path) path[0] = 0;
    LockedVoid([&] {
        EnsureSettings();
        if (level) *level = g_settings.debugLevel;
        if (path) {
            // strncpy copies at most 255 characters. The explicit NUL terminates a path of exactly
            // 255, which strncpy leaves unterminated.
            std::strncpy(path, g_settings.logPath.c_str(), ORBDEX_PATH_SIZE - 1);
            path[ORBDEX_PATH_SIZE - 1] = 0;
        }
    });
}

int ORBDEX_Connect(const char* connection, DB_CONN** conn) {
    if (conn) *conn = nullptr;
    return Locked(0, [&] {
        EnsureSettings();
        // Errors of the set-up calls go to the default connection's last error, which
        // ORBDEX_GetLastError(null) reads.
        if (!conn || !connection || !*connection) {
            g_default.lastError = "connect: no connection string";
            return 0;
        }
        if (std::strlen(connection) > ORBDEX_MAX_CONNECTION) {
            g_default.lastError = "connect: the connection string is too long";
            return 0;
        }
        auto opened = std::make_unique<OrbdexConnection>();
        // Reserving first means push_back below cannot throw once the connection is open, which
        // would otherwise destroy the record with its ODBC handles still held.
        g_connections.reserve(g_connections.size() + 1);
        std::string error;
        // On failure the unique_ptr deletes the record, and OpenOdbcConnection has already freed
        // its handles.
        if (!OpenOdbcConnection(connection, *opened, error)) {
            g_default.lastError = "connect: " + error;
            return 0;
        }
        g_connections.push_back(opened.get());
        *conn = &opened.release()->handles;
        return 1;
    });
}

void ORBDEX_Disconnect(DB_CONN* conn) {
    LockedVoid([&] {
        // A null conn fails the loop test at once, so nothing happens.
        for (size_t i = 0; conn && i < g_connections.size(); ++i) {
            if (&g_connections[i]->handles != conn) continue;
            OrbdexConnection* closing = g_connections[i];
            // Removed from the list before it is deleted, so Resolve and OwnerOf no longer reach
            // it.
            g_connections.erase(g_connections.begin() + long(i));
            CloseOdbcConnection(*closing);
            delete closing;
            return;
        }
    });
}

int ORBDEX_SetSchema(DB_CONN* conn, const char* schema) {
    return Locked(0, [&] {
        OrbdexConnection* target = Resolve(conn);
        if (!target || !schema) return 0;
        // An empty text is accepted as no schema. When a schema is rejected, the old one stays.
        if (*schema && !IsPlainSqlIdentifier(schema, ORBDEX_MAX_SCHEMA)) {
            target->lastError = "schema: not a plain identifier";
            return 0;
        }
        target->schema = schema;
        return 1;
    });
}

void ORBDEX_SetSourceType(DB_CONN* conn, int sourceType) {
    LockedVoid([&] {
        if (OrbdexConnection* target = Resolve(conn)) {
            target->sourceType = sourceType;
            // Marked as fixed so that a later open of the default connection does not replace it
            // with the detected type.
            target->sourceTypeFixed = true;
        }
    });
}

int ORBDEX_SetDebug(int level, const char* path) {
    return Locked(0, [&] {
        // Checked before anything changes. A path of 255 characters is accepted, and one of 256
        // returns 0.
        if (!path || std::strlen(path) > ORBDEX_PATH_SIZE - 1) return 0;
        // Loading the settings first keeps the next EnsureSettings from overwriting these values
        // with the loaded ones.
        EnsureSettings();
        g_settings.debugLevel = level;
        g_settings.logPath = path;
        return 1;
    });
}

void ORBDEX_ResetDefault(void) {
    LockedVoid([&] {
        // Frees the default connection's statements and handles before its record is replaced.
        // Connections from ORBDEX_Connect are not touched.
        CloseOdbcConnection(g_default);
        // The fresh record drops the schema, the fixed source type, the data pointer and the last
        // error. The next LoadOrbdexSettings clears g_settingsProblems.
        g_default = OrbdexConnection{};
        g_settings = OrbdexSettings{};
        g_settingsLoaded = false;
    });
}

int ORBDEX_GetLastError(DB_CONN* conn, char* out, int cap) {
    if (out && cap > 0) out[0] = 0;
    return Locked(0, [&] {
        OrbdexConnection* target = Resolve(conn);
        std::string text = target ? target->lastError : std::string("unknown connection record");
        if (out && cap > 0) {
            // With cap 5 and the 12-character text "statement: x", 4 characters and a NUL are
            // copied and 12 is returned, so a caller can retry with a 13-byte buffer.
            size_t n = std::min(text.size(), size_t(cap - 1));
            std::memcpy(out, text.data(), n);
            out[n] = 0;
        }
        return int(text.size());
    });
}

}  // extern "C"
