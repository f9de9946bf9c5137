// Quarlock's export surface: the debug level is fetched by exactly the exports that fetch it, the
// second name of one export is the same function, and caller buffers are released by Qlk_FreeData.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "keystore/asn1/exception_handle.h"
#include "keystore/caller_data.h"
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/quarlock.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/support/test_files.h"

namespace {

// Pairs each call with whether it should fetch the debug level and the code it should return.
struct LevelCase {
    const char* name;
    bool fetchesDebugLevel;
    std::function<int()> call;
    int expected;
};

// Calls that need no database: a chain export without a list has nothing to verify.
std::vector<LevelCase> ChainExportsWithoutAList() {
    // With null lists, the four verifying exports fetch the level and report QLK_E_NOT_FOUND. The
    // root-only import and the trust check return 0 without fetching it.
    return {
        {"Qlk_VerifyAndAddCertChain", true,
         [] { return Qlk_VerifyAndAddCertChain(nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr); }, QLK_E_NOT_FOUND},
        {"Qlk_VerifyAndAddIssuerCertChain", true,
         [] { return Qlk_VerifyAndAddIssuerCertChain(nullptr, nullptr, nullptr, nullptr, 0, nullptr); },
         QLK_E_NOT_FOUND},
        {"Qlk_VerifyCertChain", true, [] { return Qlk_VerifyCertChain(nullptr, nullptr, nullptr, 0, nullptr); },
         QLK_E_NOT_FOUND},
        {"Qlk_VerifyAndAddRootCertificate", true,
         [] { return Qlk_VerifyAndAddRootCertificate(nullptr, nullptr, nullptr); }, QLK_E_NOT_FOUND},
        {"Qlk_VerifyAndAddOnlyRootCertificate", false,
         [] { return Qlk_VerifyAndAddOnlyRootCertificate(nullptr, nullptr, 1, nullptr); }, 0},
        {"Qlk_IsRootCertNotTrust", false, [] { return Qlk_IsRootCertNotTrust(nullptr); }, 0},
    };
}

class QuarlockExports : public ::testing::Test {
protected:
    // Each test starts from a level of -1, meaning not yet fetched, and from Orbdex defaults
    // without environment settings.
    void SetUp() override {
        ClearOrbdexEnvironment();
        ORBDEX_ResetDefault();
        ForgetDebugLevel();
    }
    void TearDown() override {
        ORBDEX_ResetDefault();
        ForgetDebugLevel();
    }
    ScopedWorkDir dir_;
};

}  // namespace

TEST_F(QuarlockExports, ChainExportsFetchTheLevelExceptTheRootOnlyImportAndTheTrustCheck) {
    for (const LevelCase& e : ChainExportsWithoutAList()) {
        SCOPED_TRACE(e.name);
        // The level is cleared before every case, so a level fetched by an earlier case cannot
        // satisfy this one.
        ForgetDebugLevel();
        ASSERT_TRUE(ORBDEX_SetDebug(1, "store.log"));
        EXPECT_EQ(e.call(), e.expected);
        EXPECT_EQ(DebugLevel(), e.fetchesDebugLevel ? 1 : -1);
    }
    // None of these calls may reach the store's database file.
    EXPECT_FALSE(TestFileExists("quarlock.db")) << "no call reached a database";
}

TEST_F(QuarlockExports, FunctionsThatReturnNothingNeitherFetchTheLevelNorFail) {
    ASSERT_TRUE(ORBDEX_SetDebug(1, "store.log"));
    Qlk_GetCrlEntryEnd(nullptr);
    Qlk_GetKCertInfoByUsageEnd(nullptr);
    Qlk_FreeCertList(nullptr);
    Qlk_FreeData(nullptr);
    // The level is set, but none of the void exports fetched it.
    EXPECT_EQ(DebugLevel(), -1);
}

TEST_F(QuarlockExports, TheRenewalExportHasTwoNamesForOneFunction) {
    EXPECT_EQ(reinterpret_cast<void*>(&Qlk_UpdateKCertForReGenCertReq),
              reinterpret_cast<void*>(&Qlk_AddKCertMapForReExtCertReq));
}

TEST_F(QuarlockExports, CallerBuffersAreReleasedByFreeData) {
    // The count is taken relative to its value at the start, so allocations outside this test do
    // not matter.
    long before = OutstandingCallerData();
    unsigned char* data = AllocateCallerData(100);
    ASSERT_NE(data, nullptr);
    data[99] = 1;
    // A zero-size request still yields a pointer, and that pointer is counted as outstanding.
    unsigned char* empty = AllocateCallerData(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(OutstandingCallerData(), before + 2);
    Qlk_FreeData(data);
    EXPECT_EQ(OutstandingCallerData(), before + 1);
    Qlk_FreeData(empty);
    // Null leaves the count unchanged.
    Qlk_FreeData(nullptr);  // nothing to release
    EXPECT_EQ(OutstandingCallerData(), before);
}

// A codec failure thrown as an allocated object through an export's guard is logged with its
// message and object and released (LeakSanitizer fails the run otherwise); one thrown as a value
// is logged the same way.
TEST_F(QuarlockExports, TheExportGuardLogsAndReleasesCodecFailures) {
    ForgetDebugLevel();
    ASSERT_TRUE(ORBDEX_SetDebug(1, "guard.log"));
    // The level is fetched before the guard runs, so its failures are logged to guard.log.
    InitDebugLevel();
    // The guard catches the exception, logs it under the given name and returns the given failure
    // code.
    int result = RunExport("Qlk_Allocated", QLK_E_CERT_DECODE, []() -> int {
        ThrowNewException("Decode error : Length field incorrect", ASN_E_LENGTH_FIELD);
    });
    EXPECT_EQ(result, QLK_E_CERT_DECODE);
    // An object path set on the exception appears in the log line; the allocated exception above
    // logs an empty path.
    result = RunExport("Qlk_Value", QLK_E_CRL_DECODE, []() -> int {
        EXCEPTION_HANDLE failure("Value Range incorrect", ASN_E_RANGE);
        failure.SetObject("seq1.int2");
        throw failure;
    });
    EXPECT_EQ(result, QLK_E_CRL_DECODE);
    RunVoidExport("Qlk_Void", [] { ThrowNewException("Memory allocation error", ASN_E_MEMORY); });
    std::string log;
    // Carriage returns are stripped so the checks can match plain newlines.
    for (char c : ReadTestText("guard.log"))
        if (c != '\r') log += c;  // text-mode line ends on Windows
    EXPECT_NE(log.find("Qlk_Allocated >> a decoding or encoding step failed, Error Message is Decode error : "
                       "Length field incorrect\nObject is \n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Qlk_Value >> a decoding or encoding step failed, Error Message is Value Range incorrect\n"
                       "Object is seq1.int2\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Qlk_Void >> a decoding or encoding step failed, Error Message is Memory allocation error"),
              std::string::npos)
        << log;
}

// The conversions do not fetch the level and create no database file. A two-digit year of 26
// widens to 2026.
TEST_F(QuarlockExports, UtilitiesNeedNoDatabaseNoSettingsAndNoLevel) {
    unsigned char bytes[2] = {0xAB, 0x01};
    char text[5] = {};
    BinaryToString(bytes, text, 2);
    unsigned char back[2] = {};
    EXPECT_EQ(StringToBinary(text, back, 4), 1);
    char time[15];
    MapUtctimeToCCYY("260101000000", time);
    EXPECT_STREQ(time, "20260101000000");
    EXPECT_EQ(DebugLevel(), -1);
    EXPECT_FALSE(TestFileExists("quarlock.db"));
}
