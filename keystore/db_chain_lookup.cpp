// The chain walk's revocation lookups.
#include "keystore/db_chain_lookup.h"

#include <string>

#include "keystore/db_crl_scope.h"
#include "keystore/thumb_text.h"

namespace {

// Every column, so that a store made before the entries' key binding reads the same way.
std::string ListedText(DB_CONN* conn) {
    return DbStatementText("SELECT * FROM %s WHERE ISS_COUNTRY = ? AND ISS_ORG = ? AND ISS_OUNIT = ? AND "
                           "ISS_COMMON = ? AND CERT_SER = ?",
                           {DbTableName(conn, "CRLENTRY")});
}

}  // namespace

DbChainLookup::DbChainLookup(DB_CONN* conn) : stmt_(conn, "DbChainLookup", ListedText(conn)), stored_(conn) {}

int DbChainLookup::Prepare() {
    int rc = DbBindNameBuffers(stmt_, issuer_);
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

std::string DbChainLookup::RevokedThumbsText(DB_CONN* conn) {
    // The marked rows come by their index; the listed ones by the entries' key, each entry's
    // certificate found by its issuer and serial. The octets are searched for only in those rows.
    const bool postgres = DbIsPostgreSql(conn);
    auto holds = [&](const char* row) {
        return postgres ? std::string("POSITION(CAST(? AS BYTEA) IN ") + row + "ENCODE_CERT) > 0"
                        : std::string("INSTR(") + row + "ENCODE_CERT, ?) > 0";
    };
    return DbStatementText(("SELECT CERT_THUMB FROM %s WHERE IS_REVOKE = '1' AND " + holds("") +
                            " UNION SELECT M.CERT_THUMB FROM %s E CROSS JOIN %s M WHERE M.ISS_COUNTRY = E.ISS_COUNTRY "
                            "AND M.ISS_ORG = E.ISS_ORG AND M.ISS_OUNIT = E.ISS_OUNIT AND M.ISS_COMMON = E.ISS_COMMON "
                            "AND M.CERT_SER = E.CERT_SER AND " +
                            holds("M."))
                               .c_str(),
                           {DbTableName(conn, "MYCERT"), DbTableName(conn, "CRLENTRY"), DbTableName(conn, "MYCERT")});
}

int DbChainLookup::RevokedThumbsHolding(const unsigned char* key, int32_t n, std::vector<std::string>& thumbs) {
    thumbs.clear();
    DbStatement stmt(stmt_.conn(), "DbChainLookup", RevokedThumbsText(stmt_.conn()));
    if (!stmt.allocated()) return DB_E_NO_STMT;
    char thumb[QLK_HEX_THUMB_SIZE] = {};
    int rc = stmt.TextColumn(thumb, sizeof thumb);
    if (rc == DB_OK) rc = stmt.Binary(key, n);
    if (rc == DB_OK) rc = stmt.Binary(key, n);
    if (rc == DB_OK) rc = stmt.Run();
    while (rc == DB_OK) {
        rc = stmt.Fetch();
        if (rc == DB_OK) thumbs.push_back(thumb);
    }
    if (rc == DB_E_NO_ROW) return DB_OK;
    thumbs.clear();
    return rc;
}
