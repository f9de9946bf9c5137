// The binding of revocation-list entries to the key of their CA.
#include "keystore/db_crl_scope.h"

#include <cctype>
#include <cstring>

#include "keystore/db_layer.h"

const char kEntryKeyColumn[] = "ISS_PK_THUMB";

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

bool EntryCountsFor(const char* stored, const std::string& key) {
    if (!stored[0]) return true;
    for (const char* p = stored; *p;) {
        const char* end = std::strchr(p, ' ');
        const size_t n = end ? size_t(end - p) : std::strlen(p);
        if (n == key.size() && key.compare(0, n, p, n) == 0) return true;
        p += end ? n + 1 : n;
    }
    return false;
}

std::string BoundKeys(const std::set<std::string>& keys) {
    std::string text;
    for (const std::string& k : keys) text += (text.empty() ? "" : " ") + k;
    return text;
}
