// DB_CONN, Orbdex's connection record. Outside code reads only its first two members, the ODBC
// environment and connection handles (for error texts), and hands the record back to Orbdex as
// it is; Orbdex alone creates and releases it (ORBDEX_Connect, ORBDEX_Disconnect).
#ifndef ORBDEX_DB_CONN_H
#define ORBDEX_DB_CONN_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DB_CONN {
    void* Env;   // SQLHENV of the connection
    void* Dbc;   // SQLHDBC of the connection
} DB_CONN;

#ifdef __cplusplus
}
#endif

#endif
