// The store's log formatters for crypto32 and ODBC failures.
#include "keystore/log_odbc_crypto.h"

#include <cstring>

#include "keystore/log_file.h"

void LogCryptoError(int level, int code, CRYPTO_CONTEXT* context, const char* what, const char* where,
                    const char* path) {
    // At level 0 or below nothing is written, and crypto32 is not asked for its last error.
    if (level <= 0) return;
    int error = 0;
    CRYPTO_GetLastError(context, &error);
    // The short form is used at level 1, or whenever crypto32's last error is 0.
    if (level == 1 || error == 0)
        WriteLog(path, "%s >> %s, Error Code is %d\n", where, what, code);
    else
        WriteLog(path, "%s >> %s, Error Code is %d and Crypto Error is %d\n", where, what, code, error);
}

void GetOdbcErrorText(SQLHENV environment, SQLHDBC connection, SQLHSTMT statement, char* out) {
    out[0] = 0;
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // 256 is the message buffer length given to SQLError, which is why out must hold 256 bytes.
    SQLRETURN rc = SQLError(environment, connection, statement, state, &native, reinterpret_cast<SQLCHAR*>(out),
                            256, &length);
    // With no pending error, or a failed call, out is empty; the last byte is forced to a
    // terminator either way.
    if (!SQL_SUCCEEDED(rc)) out[0] = 0;
    out[255] = 0;
}

namespace {
// "<label> >> ", or nothing without a label.
void LabelPart(char* out, size_t cap, const char* label) {
    out[0] = 0;
    if (label) {
        // At most cap - 8 label characters are kept, leaving room for " >> " and the terminator.
        // With cap 280, 272 + 4 + 1 is 277 bytes.
        std::strncpy(out, label, cap - 8);
        out[cap - 8] = 0;
        std::strcat(out, " >> ");
    }
}
}  // namespace

void LogOdbcError(int level, SQLHENV environment, SQLHDBC connection, SQLHSTMT statement, const char* label,
                  const char* where, const char* path) {
    if (level <= 0) return;
    char text[256];
    GetOdbcErrorText(environment, connection, statement, text);
    char labelPart[280];
    LabelPart(labelPart, sizeof labelPart, label);
    // Where comes first and the label second, as in "where >> label >> ODBC Error".
    WriteLog(path, "%s >> %sODBC Error\n%s\n", where, labelPart, text);
}

void LogOdbcLoopError(int level, int count, SQLHENV environment, SQLHDBC connection, SQLHSTMT statement,
                      const char* label, const char* where, const char* path) {
    if (level <= 0) return;
    char text[256];
    GetOdbcErrorText(environment, connection, statement, text);
    char labelPart[280];
    LabelPart(labelPart, sizeof labelPart, label);
    // Same as LogOdbcError, with the loop count added to the line.
    WriteLog(path, "%s >> %sODBC Error in loop count %d\n%s\n", where, labelPart, count, text);
}

void LogExecDirectError(int level, SQLHENV environment, SQLHDBC connection, SQLHSTMT statement,
                        const char* statementText, const char* where, const char* path) {
    if (level <= 0) return;
    char text[256];
    GetOdbcErrorText(environment, connection, statement, text);
    // The statement text is written as given, with no label part.
    WriteLog(path, "%s >> SQLExecdirect error with string :\n%s\n%s\n", where, statementText, text);
}
