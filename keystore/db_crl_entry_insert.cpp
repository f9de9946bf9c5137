// The batched insert of CRLENTRY rows.
#include "keystore/db_crl_entry_insert.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "keystore/db_crl_scope.h"

namespace {

// The longest row text: a separator and "serial":"time", with every byte escaped.
constexpr size_t kMaxRowText = 1 + (2 + 6 * (QLK_SERIAL_SIZE - 1)) + 1 + (2 + 6 * (QLK_TIME_SIZE - 1));

// The statement for the database behind conn: both take the issuer once, then each member of the
// JSON object as a row, its name the serial and its value the time (members are taken in order,
// a repeated name as often as it comes). The columns are named, so that a table made before the
// key binding takes the rows too.
std::string InsertText(DB_CONN* conn, const std::string& table, bool anchored) {
    const char* rows = DbEntryBatchRows(conn);
    std::string text = "INSERT INTO %s (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, REV_DATE";
    text += anchored ? std::string(", ") + kEntryKeyColumn + ") SELECT ?, ?, ?, ?, key, value, '" + kAnchoredBinding +
                           "' FROM "
                     : ") SELECT ?, ?, ?, ?, key, value FROM ";
    return DbStatementText((text + rows).c_str(), {table});
}

}  // namespace

const char* DbEntryBatchRows(DB_CONN* conn) {
    return DbIsPostgreSql(conn) ? "json_each_text(CAST(? AS json))" : "json_each(?)";
}

size_t WriteJsonString(char* out, const char* text, size_t length) {
    char* p = out;
    *p++ = '"';
    for (size_t i = 0; i < length && text[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\' || c < 0x20) {
            std::snprintf(p, 7, "\\u%04X", c);
            p += 6;
        } else {
            *p++ = char(c);
        }
    }
    *p++ = '"';
    return size_t(p - out);
}

CrlEntryBatch::CrlEntryBatch(DB_CONN* conn, const char* label, std::string text, Bind bind, int rows, int batchRows,
                             AfterRun afterRun)
    : stmt_(conn, label),
      text_(std::move(text)),
      bind_(std::move(bind)),
      afterRun_(std::move(afterRun)),
      rowsLeft_(std::max(rows, 0)),
      batchRows_(std::max(1, std::min(batchRows, std::max(rows, 1)))) {
    batch_.resize(size_t(batchRows_) * kMaxRowText + 3);
}

int CrlEntryBatch::Add(const CRL_ENTRY_ELEMENT& entry) {
    if (rowsLeft_ == 0) return DB_E_INSERT;
    --rowsLeft_;
    char* p = &batch_[used_];
    *p++ = queued_ == 0 ? '{' : ',';
    // Each field's text as CopyFieldText takes it: up to its NUL, at most its size less one.
    p += WriteJsonString(p, entry.SerialNumber, sizeof entry.SerialNumber - 1);
    *p++ = ':';
    p += WriteJsonString(p, entry.RevocationTime, sizeof entry.RevocationTime - 1);
    used_ = size_t(p - batch_.data());
    return ++queued_ < batchRows_ ? DB_OK : Run();
}

int CrlEntryBatch::Flush() { return queued_ == 0 ? DB_OK : Run(); }

int CrlEntryBatch::Run() {
    if (!stmt_.allocated()) return DB_E_NO_STMT;
    batch_[used_] = '}';
    batch_[used_ + 1] = 0;
    queued_ = 0;
    used_ = 0;
    if (!prepared_) {
        int rc = stmt_.Prepare(text_);
        if (rc == DB_OK && bind_) rc = bind_(stmt_);
        if (rc == DB_OK) rc = stmt_.TextBuffer(batch_.data(), int(batch_.size()));
        if (rc != DB_OK) return DB_E_ODBC;
        prepared_ = true;
    }
    int rc = stmt_.Run();
    if (rc == DB_OK && afterRun_) rc = afterRun_(stmt_);
    return rc;
}

CrlEntryInsert::CrlEntryInsert(DB_CONN* conn, const DNAME& issuer, const std::string& table, int rows, int batchRows,
                               bool anchored)
    : batch_(conn, "DB_InsertCrlEntryLight", InsertText(conn, table, anchored),
             [this](DbStatement& stmt) { return DbBindNameBuffers(stmt, issuer_); }, rows, batchRows) {
    issuer_.Set(issuer);
}
