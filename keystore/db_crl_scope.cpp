// What revocation-list entries count for, and the column of their binding.
#include "keystore/db_crl_scope.h"

#include <cctype>

#include "keystore/db_layer.h"

const char kEntryKeyColumn[] = "ISS_PK_THUMB";
const char kAnchoredBinding[] = "";

// Sets *has to false first, so it stays false on any failure; WHERE 1 = 0 returns no rows, leaving
// only the result's column descriptions to search.
int DbTableHasColumn(DB_CONN* conn, const char* table, const char* column, bool* has) {
    *has = false;
    DbStatement stmt(conn, "DbTableHasColumn");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    int rc = stmt.Execute(DbStatementText("SELECT * FROM %s WHERE 1 = 0", {DbTableName(conn, table)}));
    if (rc != DB_OK) return rc;
    *has = DbResultColumn(stmt.handle(), column) > 0;
    return DB_OK;
}

int DbResultColumn(SQLHSTMT h, const char* column) {
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(h, &columns))) return 0;
    for (SQLSMALLINT i = 1; i <= columns; ++i) {
        SQLCHAR name[64] = {};
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        // A column whose description fails is skipped rather than ending the search.
        if (!SQL_SUCCEEDED(SQLDescribeCol(h, SQLUSMALLINT(i), name, SQLSMALLINT(sizeof name), &length, &type, &size,
                                          &digits, &nullable)))
            continue;
        const char* n = reinterpret_cast<const char*>(name);
        size_t k = 0;
        while (n[k] && column[k] && std::toupper(static_cast<unsigned char>(n[k])) == column[k]) ++k;
        if (!n[k] && !column[k]) return i;
    }
    return 0;
}

namespace {

// Whether the binding's text (keys one space apart) holds key.
bool HoldsKey(const std::string& keys, const std::string& key) {
    // Keys match whole, by length and text: "AB" is not held in "ABC DE", and an empty keys text
    // holds nothing.
    for (size_t at = 0; at < keys.size();) {
        size_t end = keys.find(' ', at);
        if (end == std::string::npos) end = keys.size();
        if (end - at == key.size() && keys.compare(at, end - at, key) == 0) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

void AddEntryBinding(EntryFacts& facts, const char* binding) {
    facts.found = true;
    // Several rows of one entry add up: a NULL row sets everyCa, an empty one sets anchored, and
    // each other binding's keys join facts.keys.
    if (!binding) {
        facts.everyCa = true;
    } else if (!binding[0]) {
        facts.anchored = true;
    } else {
        facts.keys += (facts.keys.empty() ? "" : " ") + std::string(binding);
    }
}

EntryReach EntryReachFor(const EntryFacts& facts, const std::string& issuerKey) {
    if (!facts.found) return EntryReach::kNo;
    if (facts.everyCa || HoldsKey(facts.keys, issuerKey)) return EntryReach::kYes;
    for (const EntrySigning& s : facts.signings)
        if (s.signerKey == issuerKey) return EntryReach::kYes;
    // An anchored entry whose rows are gone (removed by hand) says nothing of its anchors: it
    // counts for every CA of the name.
    if (facts.signings.empty()) return facts.anchored ? EntryReach::kYes : EntryReach::kNo;
    // Reached only when some signing exists and none was by issuerKey, so the anchors decide.
    return EntryReach::kByAnchor;
}

int EntryCountsAt(const EntryFacts& facts, const std::string& issuerKey, const std::string& anchor,
                  RootLineage& lineage, bool* counts) {
    const EntryReach reach = EntryReachFor(facts, issuerKey);
    *counts = reach == EntryReach::kYes || (reach == EntryReach::kByAnchor && anchor.empty());
    if (reach != EntryReach::kByAnchor) return DB_OK;
    for (size_t i = 0; !*counts && i < facts.signings.size(); ++i) {
        // Signings without an anchor were already settled by their key. The loop stops at the
        // first anchor that acts for anchor, and any error from ActsFor is returned at once.
        if (facts.signings[i].anchor.empty()) continue;
        if (int rc = lineage.ActsFor(facts.signings[i].anchor, anchor, counts)) return rc;
    }
    return DB_OK;
}
