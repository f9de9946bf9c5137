// The CERTKEY table: its making, the filing of keys, and the keys of pending rows.
#include "keystore/db_cert_keys.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/cert_info.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert_query.h"
#include "keystore/db_store_indexes.h"
#include "keystore/log_file.h"
#include "keystore/qlk_records.h"
#include "keystore/thumb_text.h"
#include "keystore/x509/x509_signed.h"

const char kCertKeyTable[] = "CERTKEY";

namespace {

const char kLabel[] = "DbEnsureCertKeys";

// The statements that make the table, its index and its trigger, for table names qualified by
// prefix ("S." or none).
std::vector<std::string> MakingTexts(bool postgres, const std::string& prefix) {
    const std::string table = prefix + kCertKeyTable;
    std::vector<std::string> texts{
        "CREATE TABLE " + table + " (CERT_THUMB VARCHAR(40) NOT NULL PRIMARY KEY, KEY_HASH VARCHAR(40))",
        // SQLite names the index in the schema, PostgreSQL puts it beside its table.
        postgres ? "CREATE INDEX CERTKEY_KEY ON " + table + " (KEY_HASH)"
                 : "CREATE INDEX " + prefix + "CERTKEY_KEY ON CERTKEY (KEY_HASH)",
    };
    if (postgres) {
        texts.push_back("CREATE OR REPLACE FUNCTION " + prefix +
                        "CERTKEY_PENDING() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN INSERT INTO " + table +
                        " (CERT_THUMB) VALUES (NEW.CERT_THUMB) ON CONFLICT DO NOTHING; RETURN NEW; END $$");
        texts.push_back("CREATE TRIGGER MYCERT_CERTKEY AFTER INSERT ON " + prefix +
                        "MYCERT FOR EACH ROW EXECUTE PROCEDURE " + prefix + "CERTKEY_PENDING()");
    } else {
        // The body of a trigger names the tables of its own schema.
        texts.push_back("CREATE TRIGGER " + prefix +
                        "MYCERT_CERTKEY AFTER INSERT ON MYCERT BEGIN INSERT OR IGNORE INTO CERTKEY (CERT_THUMB) "
                        "VALUES (NEW.CERT_THUMB); END");
    }
    // After the trigger, which waits for the writers under way: every row stored before is here.
    texts.push_back("INSERT INTO " + table + " (CERT_THUMB) SELECT CERT_THUMB FROM " + prefix + "MYCERT");
    return texts;
}

int MakeTable(DB_CONN* conn, const std::string& schema) {
    DbTransaction transaction(conn, kLabel);
    if (!transaction.started()) return DB_E_ODBC;
    const std::string prefix = schema.empty() ? "" : schema + ".";
    for (const std::string& text : MakingTexts(DbIsPostgreSql(conn), prefix)) {
        DbStatement stmt(conn, kLabel);
        if (!stmt.allocated()) return DB_E_NO_STMT;
        if (int rc = stmt.Execute(text)) return rc;
    }
    if (int rc = transaction.Commit()) return rc;
    LogValue(DebugLevel(), "Table made on the store", kCertKeyTable, kLabel, LogPath());
    return DB_OK;
}

// The keys of up to kBatch pending rows whose thumbs sort after after, read in one statement, into
// keys (thumb, key); *last: the last thumb read, empty when none was. A row whose encoding cannot
// be read or decoded gets the empty key: no key filed, searched as before.
constexpr int kBatch = 500;
int ReadPendingKeys(CRYPTO_CONTEXT* ctx, const std::string& after, std::vector<std::pair<std::string, std::string>>& keys,
                    std::string* last, DB_CONN* conn) {
    last->clear();
    DbStatement stmt(conn, kLabel,
                     DbStatementText(("SELECT K.CERT_THUMB, M.ENCODE_CERT FROM %s K CROSS JOIN %s M WHERE K.KEY_HASH IS "
                                      "NULL AND K.CERT_THUMB > ? AND M.CERT_THUMB = K.CERT_THUMB ORDER BY K.CERT_THUMB "
                                      "LIMIT " + std::to_string(kBatch)).c_str(),
                                     {DbTableName(conn, kCertKeyTable), DbTableName(conn, "MYCERT")}));
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char thumb[QLK_HEX_THUMB_SIZE] = {};
    std::unique_ptr<uint8_t[]> encoding(new (std::nothrow) uint8_t[size_t(kMostStoredCertificateLength)]);
    if (!encoding) return DB_E_ODBC;
    int32_t length = 0;
    int rc = stmt.TextColumn(thumb, sizeof thumb);
    if (rc == DB_OK) rc = stmt.BinaryColumn(encoding.get(), kMostStoredCertificateLength, &length);
    if (rc == DB_OK) rc = stmt.Text(after);
    if (rc == DB_OK) rc = stmt.Run();
    while (rc == DB_OK) {
        if ((rc = stmt.Fetch()) != DB_OK) break;
        *last = thumb;
        Certificate cert(-1, 0);
        EXCEPTION_HANDLE failure;
        unsigned char key[QLK_THUMB_LENGTH];
        const bool decoded = length > 0 && length <= kMostStoredCertificateLength &&
                             DecodeDer(cert, encoding.get(), length, failure) && SubjectKeyHash(ctx, cert.tbs, key) == 0;
        keys.emplace_back(thumb, decoded ? ThumbText(key) : std::string());
    }
    return rc == DB_E_NO_ROW ? DB_OK : rc;
}

}  // namespace

int DbFilePendingCertKeys(DB_CONN* conn) {
    if (DbInTransaction(conn)) return DB_OK;
    bool has = false;
    if (int rc = DbHasCertKeys(conn, &has)) return rc;
    if (!has) return DB_OK;
    CRYPTO_CONTEXT* ctx = nullptr;
    if (CRYPTO_CreateContext(&ctx) != 0) return DB_E_ODBC;
    std::unique_ptr<CRYPTO_CONTEXT, void (*)(CRYPTO_CONTEXT*)> context(ctx, [](CRYPTO_CONTEXT* c) { CRYPTO_FreeContext(c); });
    for (std::string after;;) {
        std::vector<std::pair<std::string, std::string>> keys;
        if (int rc = ReadPendingKeys(ctx, after, keys, &after, conn)) return rc;
        if (after.empty()) return DB_OK;
        DbTransaction transaction(conn, kLabel);
        if (!transaction.started()) return DB_E_ODBC;
        for (const auto& [thumb, key] : keys) {
            DbStatement stmt(conn, kLabel,
                             DbStatementText("UPDATE %s SET KEY_HASH = ? WHERE CERT_THUMB = ?",
                                             {DbTableName(conn, kCertKeyTable)}));
            int rc = stmt.Text(key);
            if (rc == DB_OK) rc = stmt.Text(thumb);
            if (rc == DB_OK) rc = stmt.Run();
            if (rc != DB_OK) return rc;
        }
        if (int rc = transaction.Commit()) return rc;
    }
}

int DbHasCertKeys(DB_CONN* conn, bool* has) { return DbStoreHasTable(conn, kCertKeyTable, has); }

bool DbEnsureCertKeys(DB_CONN* conn, const std::string& schema) {
    bool has = false;
    if (DbHasCertKeys(conn, &has) != DB_OK) return false;
    if (!has && MakeTable(conn, schema) != DB_OK) return false;
    if (DbFilePendingCertKeys(conn) != DB_OK)
        LogFailure(DebugLevel(), "Filing the keys of stored certificates", kLabel, LogPath());
    return true;
}

int DbFileCertKey(const unsigned char* thumb, const unsigned char* key, DB_CONN* conn) {
    bool has = false;
    if (int rc = DbHasCertKeys(conn, &has)) return rc;
    if (!has) return DB_OK;
    const std::string table = DbTableName(conn, kCertKeyTable), hexThumb = ThumbText(thumb);
    {
        // The trigger may have filed the row as pending.
        DbStatement stmt(conn, "DbFileCertKey", DbStatementText("DELETE FROM %s WHERE CERT_THUMB = ?", {table}));
        int rc = stmt.Text(hexThumb);
        if (rc == DB_OK) rc = stmt.Run();
        if (rc != DB_OK) return rc;
    }
    DbStatement stmt(conn, "DbFileCertKey",
                     DbStatementText(key ? "INSERT INTO %s (CERT_THUMB, KEY_HASH) VALUES (?, ?)"
                                         : "INSERT INTO %s (CERT_THUMB) VALUES (?)",
                                     {table}));
    int rc = stmt.Text(hexThumb);
    if (rc == DB_OK && key) rc = stmt.Text(ThumbText(key));
    if (rc == DB_OK) rc = stmt.Run(DB_E_INSERT);
    return rc;
}
