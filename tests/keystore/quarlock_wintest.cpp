// quarlock.dll under Wine: it loads with the libraries it imports beside it, every one of its 48 names
// resolves, the two names of the renewal export are one function, and the utilities and a store
// export answer through the pointers a caller gets.
#include <gtest/gtest.h>

#define NOCRYPT  // wincrypt.h has a CRL_INFO of its own
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "keystore/orbdex/db_conn.h"
#include "keystore/quarlock.h"

namespace {

std::vector<std::string> ExpectedNames() {
    std::vector<std::string> names;
    std::ifstream file(QUARLOCK_EXPORTS_LIST);
    for (std::string line; std::getline(file, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

class QuarlockDll : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryExA(QUARLOCK_LIBRARY, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        ASSERT_NE(module_, nullptr) << QUARLOCK_LIBRARY << " does not load, error " << GetLastError();
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }
    template <typename Function>
    Function* Get(const char* name) {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }
    HMODULE module_ = nullptr;
};

}  // namespace

TEST_F(QuarlockDll, EveryExportedNameResolves) {
    std::vector<std::string> names = ExpectedNames();
    ASSERT_EQ(names.size(), 48u);
    for (const std::string& name : names) EXPECT_NE(GetProcAddress(module_, name.c_str()), nullptr) << name;
    EXPECT_EQ(GetProcAddress(module_, "InitDebugLevel"), nullptr);
    EXPECT_EQ(GetProcAddress(module_, "_BinaryToString@12"), nullptr);
}

TEST_F(QuarlockDll, TheRenewalExportHasTwoNamesForOneFunction) {
    FARPROC first = GetProcAddress(module_, "Qlk_AddKCertMapForReExtCertReq");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetProcAddress(module_, "Qlk_UpdateKCertForReGenCertReq"), first);
}

TEST_F(QuarlockDll, UtilitiesAndStoreExportsAnswerThroughTheirPointers) {
    auto* toText = Get<decltype(BinaryToString)>("BinaryToString");
    auto* toBytes = Get<decltype(StringToBinary)>("StringToBinary");
    auto* widen = Get<decltype(MapUtctimeToCCYY)>("MapUtctimeToCCYY");
    auto* crlCount = Get<decltype(Qlk_GetCrlCount)>("Qlk_GetCrlCount");
    auto* freeData = Get<decltype(Qlk_FreeData)>("Qlk_FreeData");
    ASSERT_TRUE(toText && toBytes && widen && crlCount && freeData);

    const unsigned char bytes[3] = {0x00, 0x0A, 0xFF};
    char text[7] = {};
    toText(bytes, text, 3);
    EXPECT_STREQ(text, "000AFF");
    unsigned char back[2] = {};
    EXPECT_EQ(toBytes("0aff", back, 4), 1);
    EXPECT_EQ(back[1], 0xFF);
    EXPECT_EQ(toBytes("0g", back, 2), 0);
    char time[15];
    widen("900101000000", time);
    EXPECT_STREQ(time, "19900101000000");

    // A record Orbdex did not make reaches no database: the store reports a database failure.
    DB_CONN stranger{};
    int count = -1;
    EXPECT_EQ(crlCount(&count, &stranger), QLK_E_DB);
    EXPECT_EQ(count, -1);
    freeData(nullptr);
}
