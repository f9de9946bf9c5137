// The store's crypto32 and ODBC log formatters: levels, texts and the crypto error rule.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "keystore/crypto32/crypto32.h"
#include "keystore/log_odbc_crypto.h"
#include "keystore/qlk_records.h"
#include "odbc_headers.h"
#include "tests/support/test_files.h"

namespace {
// The log text without its "Quarlock at ..." title lines.
std::string Messages(const std::string& path) {
    std::string text = ReadTestText(path), out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos + 1);
        if (line.rfind("Quarlock at ", 0) != 0) out += line;
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    std::string clean;
    for (char c : out)
        if (c != '\r') clean += c;
    return clean;
}
}  // namespace

TEST(StoreLog, CryptoErrorIsAddedOnlyAboveLevelOne) {
    ScopedWorkDir dir;
    CRYPTO_CONTEXT* context = nullptr;
    ASSERT_EQ(CRYPTO_CreateContext(&context), CRYPTO_OK);
    LogCryptoError(1, -5, context, "CRYPTO_RSAEncrypt", "Qlk_VerifyCert", "a.log");
    EXPECT_EQ(Messages("a.log"), "Qlk_VerifyCert >> CRYPTO_RSAEncrypt, Error Code is -5\n");

    // a refused call leaves a last error in the context
    PUBLIC_KEY_INFO key{};  // modulus length 0: refused
    unsigned char in = 1, out[16];
    int outLength = 0;
    EXPECT_NE(CRYPTO_RSAEncrypt(context, &key, &in, 1, out, &outLength), CRYPTO_OK);
    int error = 0;
    CRYPTO_GetLastError(context, &error);
    ASSERT_NE(error, 0);

    LogCryptoError(1, -5, context, "x", "w", "b.log");
    EXPECT_EQ(Messages("b.log"), "w >> x, Error Code is -5\n");
    LogCryptoError(2, -5, context, "x", "w", "c.log");
    EXPECT_EQ(Messages("c.log"), "w >> x, Error Code is -5 and Crypto Error is " + std::to_string(error) + "\n");
    LogCryptoError(0, -5, context, "x", "w", "d.log");
    EXPECT_FALSE(TestFileExists("d.log"));
    CRYPTO_FreeContext(context);
}

TEST(StoreLog, OdbcFormattersWriteTheirLinesWithTheErrorText) {
    ScopedWorkDir dir;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
#ifdef QUARLOCK_TEST_ODBC_DRIVERS_OPTIONAL
        GTEST_SKIP() << "no ODBC driver manager under Wine";
#else
        FAIL() << "no ODBC environment";
#endif
    }
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    // no error pending: the text is empty
    LogOdbcError(1, env, SQL_NULL_HDBC, SQL_NULL_HSTMT, "DB_GetCrlInfo", "Qlk_GetCrlInfo", "o.log");
    LogOdbcError(0, env, SQL_NULL_HDBC, SQL_NULL_HSTMT, "never", "never", "o.log");
    EXPECT_EQ(Messages("o.log"), "Qlk_GetCrlInfo >> DB_GetCrlInfo >> ODBC Error\n\n");

    // A connection to a driver that does not exist leaves an error on the connection handle; the
    // formatters fetch it (each consumes it, so each gets a failure of its own).
    SQLHDBC dbc = SQL_NULL_HDBC;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)));
    auto failConnect = [&] {
        SQLCHAR text[] = "DRIVER={Velmora No Such Driver};Database=x";
        SQLCHAR out[16];
        SQLSMALLINT outLength = 0;
        EXPECT_FALSE(SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, text, SQL_NTS, out, sizeof out, &outLength,
                                                    SQL_DRIVER_NOPROMPT)));
    };
    failConnect();
    char expected[256];
    GetOdbcErrorText(env, dbc, SQL_NULL_HSTMT, expected);
    ASSERT_NE(std::string(expected), "");
    failConnect();
    LogOdbcError(1, env, dbc, SQL_NULL_HSTMT, nullptr, "Qlk_GetCrlInfo", "e.log");
    failConnect();
    LogOdbcLoopError(1, 3, env, dbc, SQL_NULL_HSTMT, "L", "W", "e.log");
    failConnect();
    LogExecDirectError(1, env, dbc, SQL_NULL_HSTMT, "SELECT 1", "W", "e.log");
    std::string text = expected;
    EXPECT_EQ(Messages("e.log"),
              "Qlk_GetCrlInfo >> ODBC Error\n" + text + "\n"
              "W >> L >> ODBC Error in loop count 3\n" + text + "\n"
              "W >> SQLExecdirect error with string :\nSELECT 1\n" + text + "\n");
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}
