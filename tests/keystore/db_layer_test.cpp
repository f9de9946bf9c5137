// The database layer on both databases: NULL and cut columns, updates that match nothing, failed
// statements and their log lines, missing statements, transactions, the MYCERT row writer, a
// connection record Orbdex released, the indexes of the lookups and the revoked rows holding a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keystore/db_chain_lookup.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert.h"
#include "keystore/db_store_indexes.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "odbc_headers.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/keystore/store_database.h"
#include "tests/support/test_files.h"

namespace {

class DbLayer : public StoreDatabase {
protected:
    void SetUp() override {
        StoreDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        InitDebugLevel();
        ASSERT_TRUE(Exec("CREATE TABLE " + Table("PROBE") + " (N INTEGER, NAME VARCHAR(20))"));
        ASSERT_TRUE(Exec("INSERT INTO " + Table("PROBE") + " VALUES (1, 'abc'), (2, NULL), (3, 'abcdefghij')"));
    }
    std::string Probe() { return DbTableName(conn(), "PROBE"); }
};

TEST_P(DbLayer, NullColumnsReadEmptyAndCutValuesFail) {
    DbStatement stmt(conn(), "DbLayerTest");
    ASSERT_TRUE(stmt.allocated());
    char name[6];
    int32_t n = -1;
    ASSERT_EQ(stmt.IntColumn(&n), DB_OK);
    ASSERT_EQ(stmt.TextColumn(name, sizeof name), DB_OK);
    ASSERT_EQ(stmt.Execute(DbStatementText("SELECT N, NAME FROM %s ORDER BY N", {Probe()})), DB_OK);
    ASSERT_EQ(stmt.Fetch(), DB_OK);
    EXPECT_EQ(n, 1);
    EXPECT_STREQ(name, "abc");
    ASSERT_EQ(stmt.Fetch(), DB_OK);
    EXPECT_EQ(n, 2);
    EXPECT_STREQ(name, "");  // not the earlier row's value
    EXPECT_EQ(stmt.Fetch(), DB_E_ODBC);  // ten characters into a buffer of five
    EXPECT_NE(WithoutCarriageReturns(ReadTestText("store.log")).find("DbLayerTest >> SQLFetch >> ODBC Error"), std::string::npos);

    stmt.Reset();  // the handle runs another statement
    ASSERT_EQ(stmt.Int(3), DB_OK);
    ASSERT_EQ(stmt.TextColumn(name, sizeof name), DB_OK);
    EXPECT_EQ(stmt.ExecuteAndFetchOne(DbStatementText("SELECT NAME FROM %s WHERE N = ?", {Probe()}), true), DB_E_ODBC);
    stmt.Reset();
    ASSERT_EQ(stmt.Int(99), DB_OK);
    ASSERT_EQ(stmt.TextColumn(name, sizeof name), DB_OK);
    EXPECT_EQ(stmt.ExecuteAndFetchOne(DbStatementText("SELECT NAME FROM %s WHERE N = ?", {Probe()}), true), DB_E_NO_ROW);
}

TEST_P(DbLayer, UpdatesAndDeletesThatMatchNoRowSucceed) {
    DbStatement stmt(conn(), "DbLayerTest");
    ASSERT_EQ(stmt.Text("x"), DB_OK);
    ASSERT_EQ(stmt.Int(99), DB_OK);
    EXPECT_EQ(stmt.Execute(DbStatementText("UPDATE %s SET NAME = ? WHERE N = ?", {Probe()})), DB_OK);
    stmt.Reset();
    ASSERT_EQ(stmt.Int(99), DB_OK);
    EXPECT_EQ(stmt.Execute(DbStatementText("DELETE FROM %s WHERE N = ?", {Probe()})), DB_OK);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("PROBE")), "3");
}

TEST_P(DbLayer, AFailedStatementIsLoggedWithItsTextAndAMissingStatementReported) {
    DbStatement stmt(conn(), "DbLayerTest");
    std::string text = DbStatementText("SELECT N FROM %s", {DbTableName(conn(), "NO_SUCH_TABLE")});
    EXPECT_EQ(stmt.Execute(text), DB_E_ODBC);
    EXPECT_NE(WithoutCarriageReturns(ReadTestText("store.log")).find("DbLayerTest >> SQLExecdirect error with string :\n" + text + "\n"),
              std::string::npos);

    DB_CONN stranger{};  // not Orbdex's: no statement
    DbStatement none(&stranger, "DbLayerTest");
    EXPECT_FALSE(none.allocated());
    int32_t count = -1;
    EXPECT_EQ(DbCount(none, "SELECT COUNT(*) FROM CRL", &count), DB_E_NO_STMT);
}

TEST_P(DbLayer, TransactionsCommitRollBackAndJoinAnOpenOne) {
    auto insert = [&](int n) {
        DbStatement stmt(conn(), "DbLayerTest");
        EXPECT_EQ(stmt.Int(n), DB_OK);
        EXPECT_EQ(stmt.Execute(DbStatementText("INSERT INTO %s (N) VALUES (?)", {Probe()})), DB_OK);
    };
    auto stored = [&](int n) { return Value("SELECT COUNT(*) FROM " + Table("PROBE") + " WHERE N = " + std::to_string(n)); };
    {
        DbTransaction t(conn(), "DbLayerTest");
        ASSERT_TRUE(t.started());
        insert(10);
    }
    EXPECT_EQ(stored(10), "0");
    {
        DbTransaction t(conn(), "DbLayerTest");
        insert(11);
        EXPECT_EQ(t.Commit(), DB_OK);
    }
    EXPECT_EQ(stored(11), "1");
    {
        DbTransaction outer(conn(), "DbLayerTest");
        {
            DbTransaction inner(conn(), "DbLayerTest");
            ASSERT_TRUE(inner.started());
            insert(12);
            EXPECT_EQ(inner.Commit(), DB_OK);  // the outer one decides
        }
    }
    EXPECT_EQ(stored(12), "0");
    insert(13);  // back in autocommit
    EXPECT_EQ(stored(13), "1");
}

// Inside a transaction of the caller's (manual commit) one that ends without a commit undoes
// exactly its own writes, at any depth; a committed one leaves them to the enclosing one.
TEST_P(DbLayer, ATransactionJoiningAnOpenOneUndoesOnlyItsOwnWrites) {
    auto insert = [&](int n) {
        DbStatement stmt(conn(), "DbLayerTest");
        EXPECT_EQ(stmt.Int(n), DB_OK);
        EXPECT_EQ(stmt.Execute(DbStatementText("INSERT INTO %s (N) VALUES (?)", {Probe()})), DB_OK);
    };
    BeginCallersTransaction(true);
    insert(20);
    {
        DbTransaction outer(conn(), "DbLayerTest");
        ASSERT_TRUE(outer.started());
        insert(21);
        {
            DbTransaction inner(conn(), "DbLayerTest");
            ASSERT_TRUE(inner.started());
            insert(22);
        }
        {
            DbTransaction inner(conn(), "DbLayerTest");
            insert(23);
            EXPECT_EQ(inner.Commit(), DB_OK);
        }
        EXPECT_EQ(outer.Commit(), DB_OK);
    }
    {
        DbTransaction undone(conn(), "DbLayerTest");
        insert(24);
        {
            DbTransaction inner(conn(), "DbLayerTest");
            insert(25);
            EXPECT_EQ(inner.Commit(), DB_OK);
        }
    }
    EXPECT_TRUE(InCallersTransaction());
    ASSERT_TRUE(EndCallersTransaction(SQL_COMMIT));
    EXPECT_EQ(CallersRows(), "1");
    auto rows = Query("SELECT N FROM " + Table("PROBE") + " WHERE N >= 20 ORDER BY N");
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"20"}, {"21"}, {"23"}}));
}

TEST_P(DbLayer, MyCertRowsAreWrittenInColumnOrder) {
    DNAME issuer{"TW", "Gov't", "", "Root CA"};
    DNAME subject{"TW", "中華電信", "功品", "User"};
    unsigned char thumb[20], issuerThumb[20] = {}, rootKey[20] = {};
    for (int i = 0; i < 20; ++i) thumb[i] = (unsigned char)(0xA0 + i);
    rootKey[19] = 0x01;
    char serial[65] = "-1234";
    char notBefore[15] = "20260101000000", notAfter[15] = "20310101000000";
    MyCertRow row{&issuer, serial, '7', 1, thumb, issuerThumb, &subject, notBefore, notAfter, rootKey};
    std::vector<unsigned char> der(1500);
    for (size_t i = 0; i < der.size(); ++i) der[i] = (unsigned char)(i * 7);
    ASSERT_EQ(DB_InsertMyCert(row, der.data(), int32_t(der.size()), conn()), DB_OK);

    auto rows = Query("SELECT ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, CERT_TYPE, IS_CA, CERT_THUMB, "
                      "ISS_CERT_THUMB, SUB_COUNTRY, SUB_ORG, SUB_OUNIT, SUB_COMMON, NOT_BEFORE, NOT_AFTER, IS_REVOKE, "
                      "REVOKE_TIME, NEXT_KEY_HASH, ENCODE_CERT_LENGTH FROM " + Table("MYCERT"));
    ASSERT_EQ(rows.size(), 1u);
    std::vector<std::string> expected = {"TW", "Gov't", "", "Root CA", "-1234", "7", "1",
                                         "A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3", std::string(40, '0'), "TW",
                                         "中華電信", "功品", "User", "20260101000000", "20310101000000", "0", "NULL",
                                         std::string(38, '0') + "01", "1500"};
    EXPECT_EQ(rows[0], expected);

    // The encoding comes back whole, through the layer's binary column.
    DbStatement stmt(conn(), "DbLayerTest");
    std::vector<unsigned char> back(2000);
    int32_t length = 0;
    ASSERT_EQ(stmt.BinaryColumn(back.data(), int(back.size()), &length), DB_OK);
    ASSERT_EQ(stmt.ExecuteAndFetchOne(DbStatementText("SELECT ENCODE_CERT FROM %s", {DbTableName(conn(), "MYCERT")}),
                                      false),
              DB_OK);
    ASSERT_EQ(length, 1500);
    EXPECT_TRUE(std::equal(der.begin(), der.end(), back.begin()));

    // The same thumb again is refused by the table.
    EXPECT_EQ(DB_InsertMyCert(row, der.data(), int32_t(der.size()), conn()), DB_E_INSERT);
}

// A record released by ORBDEX_Disconnect is refused like any record Orbdex did not make: the layer
// asks Orbdex for its handles and never reads the freed record.
TEST_P(DbLayer, AConnectionReleasedByOrbdexIsRefusedWithoutBeingRead) {
    DB_CONN* released = nullptr;
    ASSERT_TRUE(ORBDEX_Connect(connection_.c_str(), &released)) << OrbdexError(nullptr);
    ORBDEX_Disconnect(released);
    DbStatement stmt(released, "Released");
    EXPECT_FALSE(stmt.allocated());
    EXPECT_EQ(stmt.env(), nullptr);
    EXPECT_EQ(stmt.dbc(), nullptr);
    DbTransaction transaction(released, "Released");
    EXPECT_FALSE(transaction.started());
    EXPECT_FALSE(DbIsPostgreSql(released));
    int count = -1;
    EXPECT_EQ(Qlk_GetCrlCount(&count, released), QLK_E_DB);
    EXPECT_EQ(Qlk_GetCACertCount("20260101000000", &count, released), QLK_E_DB);
    DNAME issuer{"TW", "Velmora", "CAS", "CA1"};
    EXPECT_EQ(Qlk_IsCertRevoked(&issuer, "17", released), QLK_E_DB);
    EXPECT_EQ(Qlk_GetCrlEntryInit(&issuer, &count, released), QLK_E_DB);
    ORBDEX_Disconnect(released);  // a second release is ignored
}

TEST(DbLayerReturns, BindResultsPassWithInformationAndFailOtherwise) {
    ScopedWorkDir dir;
    ORBDEX_SetDebug(1, "check.log");
    ForgetDebugLevel();
    InitDebugLevel();
    EXPECT_EQ(CheckOdbcReturn(SQL_SUCCESS, nullptr, nullptr, nullptr, "SQLBindCol", "Op"), DB_OK);
    EXPECT_FALSE(TestFileExists("check.log"));
    EXPECT_EQ(CheckOdbcReturn(SQL_SUCCESS_WITH_INFO, nullptr, nullptr, nullptr, "SQLBindCol", "Op"), DB_OK);
    EXPECT_EQ(CheckOdbcReturn(SQL_ERROR, nullptr, nullptr, nullptr, "SQLBindCol", "Op"), DB_E_ODBC);
    std::string log = WithoutCarriageReturns(ReadTestText("check.log"));
    EXPECT_NE(log.find("Op >> SQLBindCol >> ODBC Error"), std::string::npos);
    EXPECT_NE(log.find("Op >> ODBC Function Return Error Code is failed, Error code is 1\n"), std::string::npos);
    EXPECT_NE(log.find("Error code is -1\n"), std::string::npos);
    ORBDEX_ResetDefault();
    ForgetDebugLevel();
}

TEST(DbLayerReturns, StatementTextsTakeTheirTablesInOrder) {
    EXPECT_EQ(DbStatementText("SELECT A FROM %s WHERE X = (SELECT MAX(X) FROM %s) AND Y = '%d'", {"S.CRL", "S.CRL"}),
              "SELECT A FROM S.CRL WHERE X = (SELECT MAX(X) FROM S.CRL) AND Y = '%d'");
    EXPECT_EQ(DbStatementText("SELECT %s, %s", {"T"}), "SELECT T, %s");
}


// A store made by the first table script lacks the indexes of the folded names and the lookups'
// keys: the first use of a connection makes them, as the script now writes them, and the store
// reads the same before and after.
TEST_P(DbLayer, AStoreWithoutTheLookupIndexesGetsThemAtItsFirstUse) {
    const std::string script = ReadTestText(std::string(QUARLOCK_SQL_DIR) + "/quarlock_tables.sql");
    for (const DbStoreIndex& index : DbStoreIndexes()) {
        const std::string made = std::string("CREATE INDEX ") + index.name + " ON " + index.table + " (" +
                                 index.columns + ");";
        EXPECT_NE(script.find(made), std::string::npos) << made;
    }
    auto indexes = [&] {
        std::vector<std::vector<std::string>> rows =
            GetParam().postgres ? Query("SELECT UPPER(indexname) FROM pg_indexes WHERE schemaname = '" + schema_ +
                                        "' ORDER BY 1")
                                : Query("SELECT UPPER(name) FROM " + std::string(GetParam().schema ? schema_ + "." : "") +
                                        "sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY 1");
        std::vector<std::string> names;
        for (const auto& r : rows)
            if (r[0].rfind("CERTKEY", 0) != 0) names.push_back(r[0]);  // made with its table at the first use
        return names;
    };
    const std::vector<std::string> all = indexes();
    for (const DbStoreIndex& index : DbStoreIndexes()) {
        EXPECT_NE(std::find(all.begin(), all.end(), index.name), all.end()) << index.name;
        ASSERT_TRUE(Exec("DROP INDEX " + (GetParam().schema ? schema_ + "." : std::string()) + index.name));
    }
    ASSERT_NE(indexes(), all);
    DNAME issuer{};
    std::snprintf(issuer.Country, sizeof issuer.Country, "TW");
    std::snprintf(issuer.Common, sizeof issuer.Common, "ca1");
    std::vector<DNAME> spellings;
    ASSERT_TRUE(Exec("INSERT INTO " + Table("MYCERT") + " (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, "
                     "CERT_THUMB) VALUES ('tw', '', '', ' CA1', '1', 'A1'), ('TW', '', '', 'c a1', '2', 'A2')"));
    DbForgetStoreIndexChecks();
    ASSERT_TRUE(ORBDEX_SetDebug(1, "indexes.log"));  // the level at which the log names them
    ForgetDebugLevel();
    InitDebugLevel();
    ASSERT_EQ(DbNameSpellings(conn(), "DbLayerTest", "MYCERT", "ISS", nullptr, &issuer, spellings), DB_OK);
    ASSERT_EQ(spellings.size(), 1u);  // " CA1" in "tw"; "c a1" is another name
    EXPECT_STREQ(spellings[0].Common, " CA1");
    EXPECT_EQ(indexes(), all);
    const std::string log = WithoutCarriageReturns(ReadTestText("indexes.log"));
    for (const DbStoreIndex& index : DbStoreIndexes())
        EXPECT_NE(log.find(std::string("DbEnsureStoreIndexes >> Index made on the store: ") + index.name + "\n"),
                  std::string::npos)
            << index.name << "\n" << log;
    ASSERT_EQ(DbNameSpellings(conn(), "DbLayerTest", "MYCERT", "ISS", nullptr, &issuer, spellings), DB_OK);
    ASSERT_EQ(spellings.size(), 1u);
    EXPECT_STREQ(spellings[0].Common, " CA1");
}

// Each connection checks its store anew, also one whose handles take the addresses of a connection
// closed before it: an index dropped between the two is made again by the second.
TEST_P(DbLayer, EachNewConnectionChecksItsStoreAnew) {
    if (GetParam().byDefault) GTEST_SKIP() << "connections of the test's own";
    const std::string index = (GetParam().schema ? schema_ + "." : std::string()) + "MYCERT_REVOKED";
    const std::string count =
        GetParam().postgres
            ? "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = '" + schema_ + "' AND indexname = 'mycert_revoked'"
            : "SELECT COUNT(*) FROM sqlite_master WHERE name = 'MYCERT_REVOKED'";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Exec("DROP INDEX " + index));
        DB_CONN* store = nullptr;
        ASSERT_TRUE(ORBDEX_Connect(connection_.c_str(), &store)) << OrbdexError(nullptr);
        if (GetParam().schema) {
            ASSERT_TRUE(ORBDEX_SetSchema(store, schema_.c_str()));
        }
        EXPECT_TRUE(DbStatement(store, "DbLayerTest").allocated());
        EXPECT_EQ(Value(count), "1");
        ORBDEX_Disconnect(store);
    }
}

// The lookups of a name's spellings (the list import's signers, the marks of certificates and of
// keys) and of the revoked rows holding a key seek their indexes in MYCERT and KCERTMAP, so that
// they cost as much in a large store as in a small one. SQLite's plans; PostgreSQL plans by the
// rows a table holds.
TEST_P(DbLayer, TheSpellingAndRevokedKeyLookupsSeekTheirIndexes) {
    if (GetParam().postgres) GTEST_SKIP() << "the plans of a small table";
    auto plan = [&](std::string text) {
        for (size_t at = text.find('?'); at != std::string::npos; at = text.find('?', at)) text.replace(at, 1, "''");
        std::string lines;
        for (const auto& row : Query("EXPLAIN QUERY PLAN " + text)) lines += row.back() + "\n";
        return lines;
    };
    const struct {
        const char* table;
        const char* prefix;
        const char* condition;
        const char* index;
    } spellings[] = {
        {"MYCERT", "SUB", "IS_REVOKE = '0'", "MYCERT_SUBJECT_FOLDED_MARK (<expr>=? AND IS_REVOKE=?"},
        {"MYCERT", "ISS", "IS_REVOKE = '0'", "MYCERT_ISSUER_FOLDED_MARK (<expr>=? AND IS_REVOKE=?"},
        {"KCERTMAP", "ISS", "STATUS = '2'", "KCERTMAP_ISSUER_FOLDED (<expr>=?"},
    };
    // Each step of a loose scan is one statement of seeks that the index orders: none sorts.
    auto seeksWithoutSorting = [&](const std::vector<std::string>& texts, const std::string& seek) {
        ASSERT_EQ(texts.size(), 2u);
        for (const std::string& text : texts) {
            const std::string lines = plan(text);
            EXPECT_NE(lines.find(seek), std::string::npos) << text << "\n" << lines;
            EXPECT_EQ(lines.find("TEMP B-TREE"), std::string::npos) << text << "\n" << lines;
        }
    };
    for (const auto& s : spellings) {
        SCOPED_TRACE(s.table);
        seeksWithoutSorting(DbLooseScanTexts(conn(), s.table, s.prefix, s.condition, true), s.index);
    }
    seeksWithoutSorting(DbLooseScanTexts(conn(), "CRLENTRY", "ISS", nullptr, false),
                        "INDEX sqlite_autoindex_" + std::string("CRLENTRY") + "_1");
    const DbChainLookup::RevokedTexts revoked = DbChainLookup::RevokedThumbsTexts(conn());
    EXPECT_NE(plan(revoked.marked).find("INDEX MYCERT_REVOKED (IS_REVOKE=?)"), std::string::npos) << plan(revoked.marked);
    for (const std::string& text : {revoked.marked, revoked.fromEntries, revoked.fromStored}) {
        const std::string lines = plan(text);
        for (const char* scan : {"SCAN M\n", "SCAN E\n", "SCAN M USING", "SCAN E USING"})
            EXPECT_EQ(lines.find(scan), std::string::npos) << text << "\n" << lines;
    }
    // Where the store files keys, the rows of a key and those not filed yet are sought by the key's
    // index, each row's mark and entry by theirs.
    DbEnsureStoreIndexes(conn());
    const std::string keyed = plan(DbChainLookup::RevokedThumbsTexts(conn(), 2).keyed);
    const std::string byKey = "SEARCH K USING INDEX CERTKEY_KEY (KEY_HASH=?)";
    const size_t first = keyed.find(byKey);
    EXPECT_NE(first, std::string::npos) << keyed;
    EXPECT_NE(keyed.rfind(byKey), first) << "the rows not filed yet by the index too\n" << keyed;
    EXPECT_NE(keyed.find("SEARCH M USING INDEX sqlite_autoindex_MYCERT_1 (CERT_THUMB=?)"), std::string::npos) << keyed;
    for (const char* scan : {"SCAN M", "SCAN E", "SCAN K"}) EXPECT_EQ(keyed.find(scan), std::string::npos) << keyed;
    // The few entries of a small store are read all, each one certificate sought.
    const std::string all = plan(revoked.fromAll);
    EXPECT_NE(all.find("SEARCH M USING INDEX"), std::string::npos) << all;
    EXPECT_EQ(all.find("SCAN M"), std::string::npos) << all;
}

// The revoked rows holding a key: the marked ones, and the ones a list's entry names by their
// issuer and serial, whichever side of a list issuer is the smaller (its entries or its stored
// certificates) and whether the store holds few entries in all or more than
// DbChainLookup::kFewEntries. Rows that do not hold the key, or are neither marked nor listed,
// are not found.
TEST_P(DbLayer, TheRevokedRowsHoldingAKeyAreFoundFromEitherSideOfTheEntries) {
    const std::string keyHex = "5AA5C33C0F1E2D4B6978A1B2C3D4E5F6";
    std::vector<unsigned char> key;
    for (size_t i = 0; i < keyHex.size(); i += 2) key.push_back(std::stoi(keyHex.substr(i, 2), nullptr, 16));
    auto encoding = [&](bool holds) {
        const std::string hex = "3082" + (holds ? keyHex : std::string("00112233445566778899AABBCCDDEEFF")) + "0203";
        return GetParam().postgres ? "DECODE('" + hex + "', 'hex')" : "X'" + hex + "'";
    };
    // issuer "few": 2 entries, 50 stored; "many": kFewEntries + 40 entries, 3 stored; "marks": 2
    // stored, none listed.
    std::string certs;
    auto cert = [&](const char* issuer, int serial, bool holds, bool marked) {
        certs += std::string(certs.empty() ? "" : ", ") + "('TW', '', '', '" + issuer + "', '" + std::to_string(serial) +
                 "', '" + issuer + std::to_string(serial) + "', '" + (marked ? "1" : "0") + "', " + encoding(holds) + ")";
    };
    for (int serial = 1; serial <= 50; ++serial) cert("few", serial, serial == 1 || serial == 30, false);
    cert("many", 5, true, false);
    cert("many", 6, false, false);
    cert("many", 100000, true, false);
    cert("marks", 9, true, true);
    cert("marks", 10, false, true);
    ASSERT_TRUE(Exec("INSERT INTO " + Table("MYCERT") + " (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, " +
                     "CERT_THUMB, IS_REVOKE, ENCODE_CERT) VALUES " + certs));
    auto entries = [&](const char* issuer, int from, int to) {
        std::string rows;
        for (int serial = from; serial <= to; ++serial)
            rows += std::string(rows.empty() ? "" : ", ") + "('TW', '', '', '" + issuer + "', '" +
                    std::to_string(serial) + "')";
        return Exec("INSERT INTO " + Table("CRLENTRY") + " (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER) " +
                    "VALUES " + rows);
    };
    auto found = [&] {
        DbChainLookup lookup(conn());
        std::vector<std::string> thumbs;
        EXPECT_EQ(lookup.RevokedThumbsHolding(key.data(), int32_t(key.size()), thumbs), DB_OK);
        std::string all;
        for (const std::string& t : thumbs) all += t + " ";
        return all;
    };
    ASSERT_TRUE(entries("few", 1, 2));
    EXPECT_EQ(found(), "few1 marks9 ");
    ASSERT_TRUE(entries("many", 1, DbChainLookup::kFewEntries + 40));
    EXPECT_EQ(found(), "few1 many5 marks9 ");
}

INSTANTIATE_TEST_SUITE_P(Backends, DbLayer, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

}  // namespace
