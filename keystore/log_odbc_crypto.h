// The store's log formatters for crypto32 and ODBC failures (the codec's own are in
// keystore/asn1/log_format.h).
#pragma once
#include "keystore/crypto32/crypto32.h"
#include "odbc_headers.h"

// Level > 0: "%s >> %s, Error Code is %d\n", or with " and Crypto Error is %d" appended above
// level 1 when crypto32 reports a last error other than 0.
void LogCryptoError(int level, int code, CRYPTO_CONTEXT* context, const char* what, const char* where,
                    const char* path);

// Level > 0: "%s >> %sODBC Error\n%s\n" (where, "<label> >> " or nothing, the ODBC error text).
void LogOdbcError(int level, SQLHENV environment, SQLHDBC connection, SQLHSTMT statement, const char* label,
                  const char* where, const char* path);

// Level > 0: "%s >> %sODBC Error in loop count %d\n%s\n".
void LogOdbcLoopError(int level, int count, SQLHENV environment, SQLHDBC connection, SQLHSTMT statement,
                      const char* label, const char* where, const char* path);

// Level > 0: "%s >> SQLExecdirect error with string :\n%s\n%s\n" (where, statement text, error text).
void LogExecDirectError(int level, SQLHENV environment, SQLHDBC connection, SQLHSTMT statement,
                        const char* statementText, const char* where, const char* path);

// The first pending ODBC error message of the three handles, at most 255 characters; empty when
// none is pending. out must hold 256 bytes.
void GetOdbcErrorText(SQLHENV environment, SQLHDBC connection, SQLHSTMT statement, char* out);
