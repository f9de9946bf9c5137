// The store fixture on every backend with a crypto context and the test PKI's certificates.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keystore/crypto32/crypto32.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "tests/keystore/store_database.h"
#include "tests/keystore/test_pki.h"

class PkiStore : public StoreDatabase {
protected:
    void SetUp() override {
        StoreDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(CRYPTO_CreateContext(&ctx_), CRYPTO_OK);
    }
    void TearDown() override {
        CRYPTO_FreeContext(ctx_);
        StoreDatabase::TearDown();
    }
    // The named certificates as one list, in the order given; released with the fixture.
    CERT_LIST_ELEMENT* List(const std::vector<std::string>& names) {
        int rc = 0;
        CERT_LIST_ELEMENT* list = lists_.Named(ctx_, names, &rc);
        EXPECT_EQ(rc, 0) << names.front();
        return list;
    }
    // Qlk_VerifyAndAddCRL of the named list.
    int ImportList(const char* name, int markKeys = 0) {
        Bytes crl = test_pki::Der(name);
        return Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), markKeys, conn());
    }

    CRYPTO_CONTEXT* ctx_ = nullptr;
    test_pki::Lists lists_;
};
