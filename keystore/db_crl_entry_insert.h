// Statements run on a revocation list's entries of one issuer in batches that travel as one JSON
// text parameter of a statement whose text does not depend on the rows (prepared once): an object
// whose member names are the serials and whose values are the times. The insert of new CRLENTRY
// rows is one of them.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "keystore/db_layer.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

class CrlEntryBatch {
public:
    static constexpr int kBatchRows = 1000;
    // Binds the statement's parameters before the batch's (once, when it is prepared).
    using Bind = std::function<int(DbStatement&)>;
    // Reads what a run of the statement gave.
    using AfterRun = std::function<int(DbStatement&)>;

    // Up to rows entries, at most batchRows per run of text, whose last parameter is the batch.
    CrlEntryBatch(DB_CONN* conn, const char* label, std::string text, Bind bind, int rows, int batchRows = kBatchRows,
                  AfterRun afterRun = AfterRun());

    // Queues the entry; runs the statement once a batch is full. DB_OK, DB_E_NO_STMT, DB_E_ODBC,
    // or DB_E_INSERT for more entries than the constructor was told. A serial given twice is in
    // the batch twice: callers drop repeats first.
    int Add(const CRL_ENTRY_ELEMENT& entry);
    // Runs the statement on the entries still queued. DB_OK, DB_E_NO_STMT or DB_E_ODBC.
    int Flush();

private:
    int Run();

    DbStatement stmt_;
    std::string text_;
    Bind bind_;
    AfterRun afterRun_;
    int rowsLeft_;
    int batchRows_;
    int queued_ = 0;
    bool prepared_ = false;
    std::vector<char> batch_;  // {"serial":"time",...} and a NUL; bound once, never reallocated
    size_t used_ = 0;
};

class CrlEntryInsert {
public:
    static constexpr int kBatchRows = CrlEntryBatch::kBatchRows;

    // Up to rows rows of issuer into table (a name from DbTableName), at most batchRows per run,
    // bound by their anchor rows when anchored (db_crl_scope.h), else bound to no key.
    CrlEntryInsert(DB_CONN* conn, const DNAME& issuer, const std::string& table, int rows,
                   int batchRows = kBatchRows, bool anchored = false);

    // Queues the entry's row (CrlEntryBatch::Add); a serial given twice is inserted twice, which
    // the table's key refuses.
    int Add(const CRL_ENTRY_ELEMENT& entry) { return batch_.Add(entry); }
    // Inserts the rows still queued.
    int Flush() { return batch_.Flush(); }

private:
    DbNameTexts issuer_;
    CrlEntryBatch batch_;
};

// The rows (key, value) of a batch's JSON object, the statement's parameter, as a table source.
const char* DbEntryBatchRows(DB_CONN* conn);

// The JSON string of text (at most length bytes, up to a NUL) at out: quotes, backslashes and
// control bytes escaped. Writes at most 2 + 6 x length bytes; returns the number written.
size_t WriteJsonString(char* out, const char* text, size_t length);
