// The insert of a revocation list's new CRLENTRY rows of one issuer, in batches that travel as one
// JSON text parameter of a statement whose text does not depend on the rows (prepared once): an
// object whose member names are the serials and whose values are the times.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "keystore/db_layer.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

class CrlEntryInsert {
public:
    static constexpr int kBatchRows = 1000;

    // Up to rows rows of issuer into table (a name from DbTableName), at most batchRows per run,
    // bound to the hexadecimal key given (db_crl_scope.h; none when empty).
    CrlEntryInsert(DB_CONN* conn, const DNAME& issuer, const std::string& table, int rows,
                   int batchRows = kBatchRows, const std::string& key = std::string());

    // Queues the entry's row; runs the statement once a batch is full. DB_OK, DB_E_NO_STMT,
    // DB_E_ODBC, or DB_E_INSERT for more rows than the constructor was told. A serial given twice
    // is inserted twice (the table's key refuses it): callers drop repeats first.
    int Add(const CRL_ENTRY_ELEMENT& entry);
    // Inserts the rows still queued. DB_OK, DB_E_NO_STMT or DB_E_ODBC.
    int Flush();

private:
    int Run();

    DbStatement stmt_;
    std::string table_;
    DbNameTexts issuer_;
    std::string key_;
    int rowsLeft_;
    int batchRows_;
    int queued_ = 0;
    bool prepared_ = false;
    std::vector<char> batch_;  // {"serial":"time",...} and a NUL; bound once, never reallocated
    size_t used_ = 0;
};

// The JSON string of text (at most length bytes, up to a NUL) at out: quotes, backslashes and
// control bytes escaped. Writes at most 2 + 6 x length bytes; returns the number written.
size_t WriteJsonString(char* out, const char* text, size_t length);
