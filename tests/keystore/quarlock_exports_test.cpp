// Quarlock's export surface: the operations not carried yet report QLK_E_NOT_BUILT, the debug
// level is fetched by exactly the exports that fetch it, the second name of one export is the
// same function, and caller buffers are released by Qlk_FreeData.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keystore/caller_data.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/quarlock.h"
#include "tests/keystore/keystore_test_support.h"
#include "tests/support/test_files.h"

namespace {

struct PendingExport {
    const char* name;
    bool fetchesDebugLevel;
    std::function<int()> call;
};

std::vector<PendingExport> PendingExports() {
    return {
        {"Qlk_CalPkThumb", true, [] { return Qlk_CalPkThumb(nullptr, nullptr, 0, nullptr, 0, nullptr); }},
        {"Qlk_GetPubKeyByIssuerAndSer", true, [] { return Qlk_GetPubKeyByIssuerAndSer(nullptr, nullptr, nullptr, nullptr); }},
        {"Qlk_GetCACertCount", true, [] { return Qlk_GetCACertCount(nullptr, nullptr, nullptr); }},
        {"Qlk_GetPCACertCount", true, [] { return Qlk_GetPCACertCount(nullptr, nullptr, nullptr); }},
        {"Qlk_GetUCACertCount", true, [] { return Qlk_GetUCACertCount(nullptr, nullptr, nullptr); }},
        {"Qlk_GetCACertThumb", true, [] { return Qlk_GetCACertThumb(nullptr, nullptr, 0, nullptr); }},
        {"Qlk_GetPCACertThumb", true, [] { return Qlk_GetPCACertThumb(nullptr, nullptr, 0, nullptr); }},
        {"Qlk_GetUCACertThumb", true, [] { return Qlk_GetUCACertThumb(nullptr, nullptr, 0, nullptr); }},
        {"Qlk_GetPCACertThumbAndCert", true, [] { return Qlk_GetPCACertThumbAndCert(nullptr, nullptr, nullptr); }},
        {"Qlk_GetOneCert", true, [] { return Qlk_GetOneCert(nullptr, 0, nullptr, nullptr); }},
        {"Qlk_AddQlkrecMapForGenKey", true, [] { return Qlk_AddQlkrecMapForGenKey(nullptr, 0, nullptr, nullptr, nullptr); }},
        {"Qlk_UpdateKCertForGenCertReq", true,
         [] { return Qlk_UpdateKCertForGenCertReq(nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"Qlk_AddKCertMapForExtCertReq", true,
         [] { return Qlk_AddKCertMapForExtCertReq(nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"Qlk_AddKCertMapForReExtCertReq", true,
         [] { return Qlk_AddKCertMapForReExtCertReq(nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"Qlk_UpdateKCertForReGenCertReq", true,
         [] { return Qlk_UpdateKCertForReGenCertReq(nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"Qlk_GetKCertInfoByUsageInit", true, [] { return Qlk_GetKCertInfoByUsageInit(nullptr, 0, 0, nullptr, nullptr); }},
        {"Qlk_GetKCertInfoByUsageNext", true,
         [] {
             return Qlk_GetKCertInfoByUsageNext(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr);
         }},
        {"Qlk_GetValidKCertCountByUsage", true,
         [] { return Qlk_GetValidKCertCountByUsage(nullptr, 0, nullptr, nullptr, nullptr); }},
        {"Qlk_GetValidKCertThumbAndKeyNameByUsage", true,
         [] { return Qlk_GetValidKCertThumbAndKeyNameByUsage(nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr); }},
        {"Qlk_StopKeyUsingByKeyName", true, [] { return Qlk_StopKeyUsingByKeyName(nullptr, nullptr, nullptr, nullptr); }},
        {"Qlk_DeleteKCertByKeyNameAndStatus", true,
         [] { return Qlk_DeleteKCertByKeyNameAndStatus(nullptr, nullptr, '0', nullptr); }},
        {"Qlk_UpdateNextKeyName", true, [] { return Qlk_UpdateNextKeyName(nullptr, nullptr, nullptr, nullptr); }},
        {"Qlk_GetNextKeyName", true, [] { return Qlk_GetNextKeyName(nullptr, nullptr, nullptr, nullptr); }},
        {"Qlk_GetCurrentKeyCertInfo", true,
         [] {
             return Qlk_GetCurrentKeyCertInfo(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr);
         }},
        {"Qlk_FormCertListFromCertificatesEncoding", true,
         [] { return Qlk_FormCertListFromCertificatesEncoding(nullptr, nullptr, 0, nullptr); }},
        {"Qlk_GetMyCertificateChainByCertThumb", true,
         [] { return Qlk_GetMyCertificateChainByCertThumb(nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr); }},
        {"Qlk_VerifyAndAddCertChain", true,
         [] { return Qlk_VerifyAndAddCertChain(nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr); }},
        {"Qlk_VerifyAndAddIssuerCertChain", true,
         [] { return Qlk_VerifyAndAddIssuerCertChain(nullptr, nullptr, nullptr, nullptr, 0, nullptr); }},
        {"Qlk_VerifyCertChain", true, [] { return Qlk_VerifyCertChain(nullptr, nullptr, nullptr, 0, nullptr); }},
        {"Qlk_VerifyAndAddRootCertificate", true, [] { return Qlk_VerifyAndAddRootCertificate(nullptr, nullptr, nullptr); }},
        {"Qlk_VerifyAndAddOnlyRootCertificate", false,
         [] { return Qlk_VerifyAndAddOnlyRootCertificate(nullptr, nullptr, 0, nullptr); }},
        {"Qlk_IsRootCertNotTrust", false, [] { return Qlk_IsRootCertNotTrust(nullptr); }},
        {"Qlk_VerifyAndAddCRL", true, [] { return Qlk_VerifyAndAddCRL(nullptr, nullptr, 0, 0, nullptr); }},
    };
}

class QuarlockExports : public ::testing::Test {
protected:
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

TEST_F(QuarlockExports, PendingOperationsReportNotBuiltAndFetchTheLevelWhereTheyWill) {
    std::vector<PendingExport> pending = PendingExports();
    // With the three utilities, Qlk_FreeData, two that return nothing and the eight revocation-list
    // exports: 47.
    EXPECT_EQ(pending.size(), 33u);
    for (const PendingExport& e : pending) {
        SCOPED_TRACE(e.name);
        ForgetDebugLevel();
        ASSERT_TRUE(ORBDEX_SetDebug(1, "store.log"));
        EXPECT_EQ(e.call(), QLK_E_NOT_BUILT);
        EXPECT_EQ(DebugLevel(), e.fetchesDebugLevel ? 1 : -1);
    }
    // Each one that knew the level said so in the log, the second name under the first.
    std::string log = ReadTestText("store.log");
    for (const PendingExport& e : pending) {
        std::string label = std::string(e.name) == "Qlk_UpdateKCertForReGenCertReq" ? "Qlk_AddKCertMapForReExtCertReq"
                                                                                     : e.name;
        EXPECT_EQ(log.find(label + " >> not built in this release") != std::string::npos, e.fetchesDebugLevel)
            << e.name;
    }
}

TEST_F(QuarlockExports, FunctionsThatReturnNothingNeitherFetchTheLevelNorFail) {
    ASSERT_TRUE(ORBDEX_SetDebug(1, "store.log"));
    Qlk_GetCrlEntryEnd(nullptr);
    Qlk_GetKCertInfoByUsageEnd(nullptr);
    Qlk_FreeCertList(nullptr);
    Qlk_FreeData(nullptr);
    EXPECT_EQ(DebugLevel(), -1);
}

TEST_F(QuarlockExports, TheRenewalExportHasTwoNamesForOneFunction) {
    EXPECT_EQ(reinterpret_cast<void*>(&Qlk_UpdateKCertForReGenCertReq),
              reinterpret_cast<void*>(&Qlk_AddKCertMapForReExtCertReq));
}

TEST_F(QuarlockExports, CallerBuffersAreReleasedByFreeData) {
    unsigned char* data = AllocateCallerData(100);
    ASSERT_NE(data, nullptr);
    data[99] = 1;
    Qlk_FreeData(data);
    unsigned char* empty = AllocateCallerData(0);
    ASSERT_NE(empty, nullptr);
    Qlk_FreeData(empty);
}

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
