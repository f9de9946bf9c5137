// The chain walk's revocation lookups.
#include "keystore/db_chain_lookup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "keystore/db_cert_keys.h"
#include "keystore/db_crl_scope.h"
#include "keystore/db_entry_anchor.h"
#include "keystore/log_file.h"
#include "keystore/thumb_text.h"

namespace {

// Every column, so that a store made before the entries' key binding reads the same way.
std::string ListedText(DB_CONN* conn) {
    return DbStatementText("SELECT * FROM %s WHERE ISS_COUNTRY = ? AND ISS_ORG = ? AND ISS_OUNIT = ? AND "
                           "ISS_COMMON = ? AND CERT_SER = ?",
                           {DbTableName(conn, "CRLENTRY")});
}

}  // namespace

DbChainLookup::DbChainLookup(DB_CONN* conn)
    : stmt_(conn, "DbChainLookup", ListedText(conn)), stored_(conn) {}

int DbChainLookup::Prepare() {
    int rc = DbBindNameBuffers(stmt_, issuer_);
    if (rc == DB_OK) rc = stmt_.TextBuffer(serial_, sizeof serial_);
    prepared_ = rc == DB_OK;
    return rc;
}

int DbChainLookup::ReadSignings(EntryFacts* facts) {
    if (!signings_) {
        DB_CONN* conn = stmt_.conn();
        signings_ = std::make_unique<DbStatement>(conn, "DbChainLookup", DbEntrySigningsText(conn));
        if (!signings_->allocated()) return DB_E_NO_STMT;
        int rc = DbBindNameBuffers(*signings_, issuer_);
        if (rc == DB_OK) rc = signings_->TextBuffer(serial_, sizeof serial_);
        if (rc == DB_OK) rc = signings_->TextColumn(anchor_, sizeof anchor_);
        if (rc == DB_OK) rc = signings_->TextColumn(signerKey_, sizeof signerKey_);
        if (rc != DB_OK) return DB_E_ODBC;
    }
    if (!signings_->allocated()) return DB_E_NO_STMT;
    int rc = signings_->Run();
    while (rc == DB_OK) {
        anchor_[0] = signerKey_[0] = 0;
        if ((rc = signings_->Fetch()) != DB_OK) break;
        facts->signings.push_back({std::strcmp(anchor_, kNoAnchor) == 0 ? std::string() : anchor_, signerKey_});
    }
    signings_->CloseCursor();
    return rc == DB_E_NO_ROW ? int(DB_OK) : rc;
}

int DbChainLookup::Entry(const DNAME& issuer, const char* serial, EntryFacts* facts) {
    *facts = EntryFacts();
    if (!stmt_.allocated()) return DB_E_NO_STMT;
    if (!prepared_) {
        if (int rc = filing_.Read(stmt_.conn())) return rc;
        if (Prepare() != DB_OK) return DB_E_ODBC;
    }
    CopyFieldText(serial_, sizeof serial_, serial ? serial : "", QLK_SERIAL_SIZE);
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
        bool anchored = false;
        while (rc == DB_OK) {
            entryKey_[0] = 0;
            rc = stmt_.Fetch();
            if (rc != DB_OK) break;
            const bool unbound = keyColumn_ <= 0 || entryKeyIndicator_ == SQL_NULL_DATA;
            AddEntryBinding(*facts, unbound ? nullptr : entryKey_);
            anchored = anchored || (!unbound && !entryKey_[0]);
        }
        stmt_.CloseCursor();
        if (rc != DB_OK && rc != DB_E_NO_ROW) return rc;
        // Only an entry bound by its anchors has signings to read (and only a store with the
        // table has such entries).
        if (anchored)
            if (int failed = ReadSignings(facts)) return failed;
    }
    return DB_OK;
}

namespace {

// thumbs in order, once each, after rc DB_OK; else none. rc.
int Sorted(int rc, std::vector<std::string>& thumbs) {
    if (rc != DB_OK) {
        thumbs.clear();
        return rc;
    }
    std::sort(thumbs.begin(), thumbs.end());
    thumbs.erase(std::unique(thumbs.begin(), thumbs.end()), thumbs.end());
    return DB_OK;
}

// The rows of table, counted up to bound.
int CountRows(DB_CONN* conn, const char* table, int32_t bound, int32_t* count) {
    DbStatement stmt(conn, "DbChainLookup",
                     DbStatementText("SELECT COUNT(*) FROM (SELECT 1 FROM %s LIMIT ?) BOUNDED", {DbTableName(conn, table)}));
    int rc = stmt.Int(bound);
    if (rc == DB_OK) rc = DbCountPrepared(stmt, count);
    return rc;
}

// The rows of table under the issuer name as spelled, counted up to bound.
int CountIssuersRows(DB_CONN* conn, const char* table, const DNAME& issuer, int32_t bound, int32_t* count) {
    DbStatement stmt(conn, "DbChainLookup",
                     DbStatementText("SELECT COUNT(*) FROM (SELECT 1 FROM %s WHERE ISS_COUNTRY = ? AND ISS_ORG = ? AND "
                                     "ISS_OUNIT = ? AND ISS_COMMON = ? LIMIT ?) BOUNDED",
                                     {DbTableName(conn, table)}));
    int rc = DbBindName(stmt, issuer);
    if (rc == DB_OK) rc = stmt.Int(bound);
    if (rc == DB_OK) rc = DbCountPrepared(stmt, count);
    return rc;
}

}  // namespace

namespace {

// A stored certificate M named by an entry E: its issuer name as spelled and its serial.
const std::string kEntryOfRow = "M.ISS_COUNTRY = E.ISS_COUNTRY AND M.ISS_ORG = E.ISS_ORG AND M.ISS_OUNIT = "
                                "E.ISS_OUNIT AND M.ISS_COMMON = E.ISS_COMMON AND M.CERT_SER = E.CERT_SER";

// Whether M's encoding holds any of keyCount octet strings (bound in order).
std::string HoldsText(DB_CONN* conn, size_t keyCount) {
    const std::string holdsOne =
        DbIsPostgreSql(conn) ? "POSITION(CAST(? AS BYTEA) IN M.ENCODE_CERT) > 0" : "INSTR(M.ENCODE_CERT, ?) > 0";
    std::string holds = "(";
    for (size_t i = 0; i < keyCount; ++i) holds += (i ? " OR " : "") + holdsOne;
    return holds + ")";
}

// The revoked rows of keyCount keys where the store files keys: a filed key's rows by the key
// (the hashes bound), the rows without a filed key, few, searched as before (the octets bound).
std::string KeyedText(DB_CONN* conn, size_t keyCount) {
    std::string hashes = "(";
    for (size_t i = 0; i < keyCount; ++i) hashes += i ? ", ?" : "?";
    hashes += ")";
    const std::string revoked = "M.CERT_THUMB = K.CERT_THUMB AND (M.IS_REVOKE = '1' OR EXISTS (SELECT 1 FROM %s E WHERE " +
                                kEntryOfRow + "))";
    const std::string certkey = DbTableName(conn, kCertKeyTable), mycert = DbTableName(conn, "MYCERT"),
                      crlentry = DbTableName(conn, "CRLENTRY");
    return DbStatementText(("SELECT M.CERT_THUMB FROM %s K CROSS JOIN %s M WHERE K.KEY_HASH IN " + hashes + " AND " +
                            revoked + " UNION ALL SELECT M.CERT_THUMB FROM %s K CROSS JOIN %s M WHERE "
                            "(K.KEY_HASH IS NULL OR K.KEY_HASH = '') AND " + revoked + " AND " + HoldsText(conn, keyCount))
                               .c_str(),
                           {certkey, mycert, crlentry, certkey, mycert, crlentry});
}

// *any: whether a stored certificate's key is not filed (pending, or an encoding that does not
// decode), found by the key's index.
int AnyUnfiledRow(DB_CONN* conn, bool* any) {
    *any = false;
    DbStatement stmt(conn, "DbChainLookup",
                     DbStatementText("SELECT COUNT(*) FROM (SELECT 1 FROM %s K CROSS JOIN %s M WHERE (K.KEY_HASH IS NULL "
                                     "OR K.KEY_HASH = '') AND M.CERT_THUMB = K.CERT_THUMB LIMIT 1) UNFILED",
                                     {DbTableName(conn, kCertKeyTable), DbTableName(conn, "MYCERT")}));
    int32_t count = 0;
    if (int rc = DbCountPrepared(stmt, &count)) return rc;
    *any = count > 0;
    return DB_OK;
}

}  // namespace

DbChainLookup::RevokedTexts DbChainLookup::RevokedThumbsTexts(DB_CONN* conn, size_t keyCount) {
    const std::string holds = HoldsText(conn, keyCount);
    auto issuerIs = [](const std::string& row) {
        return row + "ISS_COUNTRY = ? AND " + row + "ISS_ORG = ? AND " + row + "ISS_OUNIT = ? AND " + row +
               "ISS_COMMON = ?";
    };
    const std::string& entryOfRow = kEntryOfRow;
    const std::string mycert = DbTableName(conn, "MYCERT"), crlentry = DbTableName(conn, "CRLENTRY");
    RevokedTexts texts;
    texts.keyed = KeyedText(conn, keyCount);
    texts.marked = DbStatementText(("SELECT CERT_THUMB FROM %s M WHERE IS_REVOKE = '1' AND " + holds).c_str(), {mycert});
    texts.fromAll = DbStatementText(
        ("SELECT M.CERT_THUMB FROM %s E CROSS JOIN %s M WHERE " + entryOfRow + " AND " + holds).c_str(),
        {crlentry, mycert});
    texts.fromEntries = DbStatementText(("SELECT M.CERT_THUMB FROM %s E CROSS JOIN %s M WHERE " + issuerIs("E.") +
                                         " AND " + entryOfRow + " AND " + holds)
                                            .c_str(),
                                        {crlentry, mycert});
    texts.fromStored = DbStatementText(("SELECT M.CERT_THUMB FROM %s M WHERE " + issuerIs("M.") + " AND " + holds +
                                        " AND EXISTS (SELECT 1 FROM %s E WHERE " + entryOfRow + ")")
                                           .c_str(),
                                       {mycert, crlentry});
    return texts;
}

int DbChainLookup::RevokedThumbsHolding(const std::vector<KeyOctets>& keys, std::vector<std::string>& thumbs) {
    thumbs.clear();
    if (keys.empty()) return DB_OK;
    // Above level 2 each lookup is logged, as each signature check is.
    if (DebugLevel() > 2) WriteLog(LogPath(), "DbChainLookup >> Revoked rows of %d keys looked up\n", int(keys.size()));
    DB_CONN* conn = stmt_.conn();
    char thumb[QLK_HEX_THUMB_SIZE] = {};
    // Runs text with the issuer (when given) and the keys bound, adding the thumbs it finds.
    auto collect = [&](const std::string& text, const DNAME* issuer) {
        DbStatement stmt(conn, "DbChainLookup", text);
        if (!stmt.allocated()) return int(DB_E_NO_STMT);
        int rc = stmt.TextColumn(thumb, sizeof thumb);
        if (rc == DB_OK && issuer) rc = DbBindName(stmt, *issuer);
        for (size_t k = 0; rc == DB_OK && k < keys.size(); ++k) rc = stmt.Binary(keys[k].octets, keys[k].length);
        if (rc == DB_OK) rc = stmt.Run();
        while (rc == DB_OK)
            if ((rc = stmt.Fetch()) == DB_OK) thumbs.push_back(thumb);
        return rc == DB_E_NO_ROW ? int(DB_OK) : rc;
    };
    int rc = DB_OK;
    bool unfiled = false;
    if (stored_.keyed()) rc = AnyUnfiledRow(conn, &unfiled);
    // With rows whose keys are not filed, their encodings are searched as a store without the
    // table searches them, from the few revoked rows, not from every unfiled row.
    if (rc == DB_OK && stored_.keyed() && !unfiled) {
        DbStatement stmt(conn, "DbChainLookup", KeyedText(conn, keys.size()));
        if (!stmt.allocated()) return DB_E_NO_STMT;
        rc = stmt.TextColumn(thumb, sizeof thumb);
        // A key without its hash matches no filed key ("-" is no hexadecimal text).
        for (size_t k = 0; rc == DB_OK && k < keys.size(); ++k) rc = stmt.Text(keys[k].hash ? ThumbText(keys[k].hash) : "-");
        for (size_t k = 0; rc == DB_OK && k < keys.size(); ++k) rc = stmt.Binary(keys[k].octets, keys[k].length);
        if (rc == DB_OK) rc = stmt.Run();
        while (rc == DB_OK)
            if ((rc = stmt.Fetch()) == DB_OK) thumbs.push_back(thumb);
        return Sorted(rc == DB_E_NO_ROW ? int(DB_OK) : rc, thumbs);
    }
    const RevokedTexts texts = RevokedThumbsTexts(conn, keys.size());
    // The marked rows by their index; the listed ones from every entry when they are few, else
    // issuer by issuer of the entries, from the fewer of its entries and its stored certificates.
    // The octets are searched for only there.
    if (rc == DB_OK) rc = collect(texts.marked, nullptr);
    int32_t all = 0;
    if (rc == DB_OK) rc = CountRows(conn, "CRLENTRY", kFewEntries + 1, &all);
    std::vector<DNAME> issuers;
    if (rc == DB_OK && all <= kFewEntries)
        rc = collect(texts.fromAll, nullptr);
    else if (rc == DB_OK)
        rc = DbDistinctNames(conn, "DbChainLookup", "CRLENTRY", "ISS", issuers);
    for (size_t i = 0; rc == DB_OK && i < issuers.size(); ++i) {
        // Both counted up to a bound that grows until one side falls short of it: the counting
        // costs a few times the smaller side, and the smaller is found however large.
        int32_t entries = 0, stored = 0;
        for (int64_t bound = 8; rc == DB_OK; bound *= 8) {
            const int32_t b = int32_t(std::min<int64_t>(bound, INT32_MAX));
            rc = CountIssuersRows(conn, "MYCERT", issuers[i], b, &stored);
            if (rc == DB_OK && stored > 0) rc = CountIssuersRows(conn, "CRLENTRY", issuers[i], b, &entries);
            if (stored < b || entries < b || b == INT32_MAX) break;
        }
        if (rc == DB_OK && stored > 0)
            rc = collect(entries <= stored ? texts.fromEntries : texts.fromStored, &issuers[i]);
    }
    return Sorted(rc, thumbs);
}
