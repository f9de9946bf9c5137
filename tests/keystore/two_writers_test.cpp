// Two programs writing one store at once (list imports, key writes and chain imports in a mix):
// neither waits for the other longer than the other's own write, and none of their calls fails;
// and a write that cannot have the database's lock fails with its code and writes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN  // without wincrypt.h, whose CRL_INFO is not the store's
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include "keystore/crypto32/crypto32.h"
#include "keystore/quarlock.h"
#include "tests/keystore/store_database.h"
#include "tests/keystore/test_pki.h"

namespace {

using Clock = std::chrono::steady_clock;

// A program started with its arguments, which the test waits for until a deadline.
class Child {
public:
    explicit Child(const std::vector<std::string>& args) {
#ifdef _WIN32
        std::string line;
        for (const std::string& a : args) line += (line.empty() ? "\"" : " \"") + a + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
            CloseHandle(info.hThread);
            process_ = info.hProcess;
        }
#else
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
#endif
    }
    ~Child() {
        if (running()) Kill();
    }
    bool started() const {
#ifdef _WIN32
        return process_ != nullptr;
#else
        return pid_ > 0;
#endif
    }
    bool running() const { return started() && code_ < 0; }
    // Waits until the program ends or the deadline passes; its exit code, or -1 while it runs.
    int WaitUntil(Clock::time_point deadline) {
        while (running()) {
#ifdef _WIN32
            if (WaitForSingleObject(process_, 50) == WAIT_OBJECT_0) {
                DWORD code = 0;
                GetExitCodeProcess(process_, &code);
                code_ = int(code);
                CloseHandle(process_);
            }
#else
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
            if (running() && Clock::now() > deadline) return -1;
        }
        return code_;
    }
    void Kill() {
#ifdef _WIN32
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
#else
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
#endif
        code_ = 99;
    }

private:
#ifdef _WIN32
    HANDLE process_ = nullptr;
#else
    pid_t pid_ = -1;
#endif
    int code_ = -1;
};

class TwoWriters : public StoreDatabase {
protected:
    void SetUp() override {
        StoreDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam().byDefault) GTEST_SKIP() << "the programs open connections of their own";
        ASSERT_EQ(CRYPTO_CreateContext(&ctx_), CRYPTO_OK);
        CERT_LIST_ELEMENT* root = lists_.Named(ctx_, {"r1"});
        ASSERT_EQ(Qlk_VerifyAndAddRootCertificate(ctx_, root, conn()), 0);
        CERT_LIST_ELEMENT* ca = lists_.Named(ctx_, {"ca1"});
        ASSERT_EQ(Qlk_VerifyAndAddCertChain(ctx_, nullptr, ca, ca, 1, 0, conn()), 0);
    }
    void TearDown() override {
        if (ctx_) CRYPTO_FreeContext(ctx_);
        StoreDatabase::TearDown();
    }
    std::string Schema() const { return GetParam().schema ? schema_ : "-"; }

    CRYPTO_CONTEXT* ctx_ = nullptr;
    test_pki::Lists lists_;
};

TEST_P(TwoWriters, WriteAtOnceWithoutWaitingOutTheBusyTimeout) {
    // The driver's own busy timeout (100 s for SQLite) stands: a write that waits for another
    // process's lock must end long before it.
    const int kRounds = 12;
    const char* const kBoundMs = "20000";
    std::vector<std::unique_ptr<Child>> children;
    for (const char* tag : {"A", "B"}) {
        children.push_back(std::make_unique<Child>(std::vector<std::string>{
            TWO_WRITERS_CLIENT, QUARLOCK_TEST_PKI, connection_, Schema(), tag, std::to_string(kRounds), kBoundMs}));
        ASSERT_TRUE(children.back()->started());
    }
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    for (auto& child : children) EXPECT_EQ(child->WaitUntil(deadline), 0) << "a program failed a call or stalled";
    for (auto& child : children) child->Kill();

    // Every write of both is there, once: one row of ca1's lists, the entries of both lists, and
    // each owner's key requested.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("CRL")), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("KCERTMAP") + " WHERE STATUS = '1'"), std::to_string(2 * kRounds));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("KCERTMAP")), std::to_string(2 * kRounds));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("MYCERT")), "4");  // r1, ca1, cap0, userp0
    // ca2, user2; user1, -256 (the serial of 27 octets is not kept)
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("CRLENTRY")), "4");
}

TEST_P(TwoWriters, AWriteThatCannotHaveTheLockFailsAndWritesNothing) {
    if (GetParam().postgres) GTEST_SKIP() << "SQLite's database lock";
    DB_CONN* waiting = nullptr;
    ASSERT_TRUE(ORBDEX_Connect((connection_ + ";Timeout=300").c_str(), &waiting)) << OrbdexError(nullptr);
    ASSERT_TRUE(Exec("BEGIN IMMEDIATE"));  // another program's write transaction

    Bytes crl = test_pki::Der("crl_ca1");
    CERT_LIST_ELEMENT* chain = lists_.Named(ctx_, {"userp0", "cap0"});
    unsigned char key[20] = {7};
    const struct {
        const char* call;
        int expected;
        std::function<int()> run;
    } cases[] = {
        {"Qlk_VerifyAndAddCRL", QLK_E_DB, [&] { return Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), 1, waiting); }},
        {"Qlk_AddQlkrecMapForGenKey", QLK_E_INSERT,
         [&] { return Qlk_AddQlkrecMapForGenKey("owner", KEY_USE_DIG_SIG, key, "sign", waiting); }},
        {"Qlk_VerifyAndAddCertChain", QLK_E_STORE_CERT,
         [&] { return Qlk_VerifyAndAddCertChain(ctx_, nullptr, chain, chain, 1, 0, waiting); }},
    };
    for (const auto& c : cases) {
        const auto start = Clock::now();
        EXPECT_EQ(c.run(), c.expected) << c.call;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << c.call;
    }
    ASSERT_TRUE(Exec("ROLLBACK"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CRL"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CRLENTRY"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KCERTMAP"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MYCERT"), "2");  // r1, ca1
    // Once the lock is free the same calls write.
    EXPECT_EQ(Qlk_VerifyAndAddCRL(ctx_, crl.data(), int(crl.size()), 1, waiting), 0);
    EXPECT_EQ(Qlk_VerifyAndAddCertChain(ctx_, nullptr, chain, chain, 1, 0, waiting), 0);
    ORBDEX_Disconnect(waiting);
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoWriters, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

}  // namespace
