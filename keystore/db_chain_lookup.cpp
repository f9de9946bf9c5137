// The chain walk's revocation lookups.
#include "keystore/db_chain_lookup.h"

#include <string>

#include "keystore/db_crl_scope.h"
#include "keystore/thumb_text.h"

DbChainLookup::DbChainLookup(DB_CONN* conn) : stmt_(conn, "DbChainLookup"), stored_(conn) {}

int DbChainLookup::Prepare() {
    DB_CONN* conn = stmt_.conn();
    // Every column, so that a store made before the entries' key binding reads the same way.
    std::string text = DbStatementText("SELECT * FROM %s WHERE ISS_COUNTRY = ? AND ISS_ORG = ? AND "
                                       "ISS_OUNIT = ? AND ISS_COMMON = ? AND CERT_SER = ?",
                                       {DbTableName(conn, "CRLENTRY")});
    int rc = stmt_.Prepare(text);
    if (rc == DB_OK) rc = DbBindNameBuffers(stmt_, issuer_);
    if (rc == DB_OK) rc = stmt_.TextBuffer(serial_, sizeof serial_);
    prepared_ = rc == DB_OK;
    return rc;
}

int DbChainLookup::Listed(const DNAME& issuer, const unsigned char* issuerKey, const char* serial, bool* listed) {
    *listed = false;
    if (!stmt_.allocated()) return DB_E_NO_STMT;
    if (!prepared_) {
        if (int rc = filing_.Read(stmt_.conn())) return rc;
        if (Prepare() != DB_OK) return DB_E_ODBC;
    }
    CopyFieldText(serial_, sizeof serial_, serial ? serial : "", QLK_SERIAL_SIZE);
    const std::string key = ThumbText(issuerKey);
    for (const DNAME& spelling : filing_.Spellings(issuer)) {
        issuer_.Set(spelling);
        int rc = stmt_.Run();
        if (rc == DB_OK && keyColumn_ < 0) {
            keyColumn_ = DbResultColumn(stmt_.handle(), kEntryKeyColumn);
            if (keyColumn_ > 0)
                rc = CheckOdbcReturn(SQLBindCol(stmt_.handle(), SQLUSMALLINT(keyColumn_), SQL_C_CHAR, entryKey_,
                                                sizeof entryKey_, &entryKeyIndicator_),
                                     stmt_.env(), stmt_.dbc(), stmt_.handle(), "SQLBindCol", stmt_.label());
        }
        while (rc == DB_OK && !*listed) {
            entryKey_[0] = 0;
            rc = stmt_.Fetch();
            if (rc != DB_OK) break;
            if (keyColumn_ <= 0 || entryKeyIndicator_ == SQL_NULL_DATA) entryKey_[0] = 0;
            *listed = EntryCountsFor(entryKey_, key);
        }
        stmt_.CloseCursor();
        if (rc != DB_OK && rc != DB_E_NO_ROW) return rc;
        if (*listed) return DB_OK;
    }
    return DB_OK;
}

int DbChainLookup::RevokedThumbsHolding(const std::vector<KeyOctets>& keys, std::vector<std::string>& thumbs) {
    thumbs.clear();
    if (keys.empty()) return DB_OK;
    DB_CONN* conn = stmt_.conn();
    // The entry's key is the certificate's issuer spelling and serial, so the probe is by index;
    // the octets are searched for only in the revoked rows.
    const char* holds = DbIsPostgreSql(conn) ? "POSITION(CAST(? AS BYTEA) IN ENCODE_CERT) > 0" : "INSTR(ENCODE_CERT, ?) > 0";
    std::string anyKey;
    for (size_t i = 0; i < keys.size(); ++i) anyKey += std::string(i ? " OR " : "") + holds;
    DbStatement stmt(conn, "DbChainLookup",
                     DbStatementText((std::string("SELECT CERT_THUMB FROM %s M WHERE (IS_REVOKE = '1' OR EXISTS "
                                                  "(SELECT 1 FROM %s E WHERE E.ISS_COUNTRY = M.ISS_COUNTRY AND "
                                                  "E.ISS_ORG = M.ISS_ORG AND E.ISS_OUNIT = M.ISS_OUNIT AND "
                                                  "E.ISS_COMMON = M.ISS_COMMON AND E.CERT_SER = M.CERT_SER)) AND (") +
                                      anyKey + ")")
                                         .c_str(),
                                     {DbTableName(conn, "MYCERT"), DbTableName(conn, "CRLENTRY")}));
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char thumb[QLK_HEX_THUMB_SIZE] = {};
    int rc = stmt.TextColumn(thumb, sizeof thumb);
    for (size_t i = 0; rc == DB_OK && i < keys.size(); ++i) rc = stmt.Binary(keys[i].octets, keys[i].length);
    if (rc == DB_OK) rc = stmt.Run();
    while (rc == DB_OK) {
        rc = stmt.Fetch();
        if (rc == DB_OK) thumbs.push_back(thumb);
    }
    if (rc == DB_E_NO_ROW) return DB_OK;
    thumbs.clear();
    return rc;
}
