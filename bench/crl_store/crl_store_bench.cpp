// Times importing one revocation list (100 000 entries unless argument 2 says otherwise) into a
// fresh SQLite store the way Qlk_VerifyAndAddCRL does once the signature is checked (decoding the
// DER with the codec, preparing the list's row and entries, writing both in one transaction) and
// iterating its entries, against crlutil of the NSS tools importing the same DER list into a fresh
// NSS database without its signature check (-B), in one run, rounds interleaved (argument 3,
// default 3); prints each best time and the ratios. When a PostgreSQL server is named (variable
// QUARLOCK_TEST_POSTGRESQL, else build/services.env of scripts/services.sh), the same import into
// a fresh schema there is timed in the same rounds. The list and its issuer certificate are made
// with OpenSSL in the working folder (argument 1, default "crl_store_bench_work").
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/crl_import.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_crl.h"
#include "keystore/db_layer.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "keystore/x509/x509_signed.h"
#include "odbc_headers.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

template <class T, class Encode>
std::vector<unsigned char> Der(T* object, Encode encode) {
    int length = encode(object, nullptr);
    std::vector<unsigned char> der(size_t(length > 0 ? length : 0));
    unsigned char* p = der.data();
    encode(object, &p);
    return der;
}

// The issuer certificate and a list of entries serials 100001.. signed by its key, with a CRL
// number as the store requires.
bool MakeList(const std::string& folder, int entries) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509_NAME* name = X509_NAME_new();  // PrintableString values: the store refuses UTF8String names
    X509_NAME_add_entry_by_txt(name, "C", V_ASN1_PRINTABLESTRING, (const unsigned char*)"TW", -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", V_ASN1_PRINTABLESTRING, (const unsigned char*)"Velmora", -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", V_ASN1_PRINTABLESTRING, (const unsigned char*)"Bench CA", -1, -1, 0);
    X509* ca = X509_new();
    X509_set_version(ca, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(ca), 1);
    X509_set_issuer_name(ca, name);
    X509_set_subject_name(ca, name);
    X509_gmtime_adj(X509_getm_notBefore(ca), 0);
    X509_gmtime_adj(X509_getm_notAfter(ca), 3600L * 24 * 365);
    X509_set_pubkey(ca, key);
    X509_sign(ca, key, EVP_sha256());

    X509_CRL* crl = X509_CRL_new();
    X509_CRL_set_version(crl, 1);
    X509_CRL_set_issuer_name(crl, name);
    ASN1_TIME* now = ASN1_TIME_adj(nullptr, std::time(nullptr), 0, 0);
    ASN1_TIME* next = ASN1_TIME_adj(nullptr, std::time(nullptr), 7, 0);
    X509_CRL_set1_lastUpdate(crl, now);
    X509_CRL_set1_nextUpdate(crl, next);
    ASN1_INTEGER* number = ASN1_INTEGER_new();
    ASN1_INTEGER_set(number, 1);
    X509_CRL_add1_ext_i2d(crl, NID_crl_number, number, 0, 0);
    ASN1_INTEGER_free(number);
    for (int i = 1; i <= entries; ++i) {
        X509_REVOKED* r = X509_REVOKED_new();
        ASN1_INTEGER* serial = ASN1_INTEGER_new();
        ASN1_INTEGER_set(serial, 100000 + i);
        X509_REVOKED_set_serialNumber(r, serial);
        X509_REVOKED_set_revocationDate(r, now);
        X509_CRL_add0_revoked(crl, r);
        ASN1_INTEGER_free(serial);
    }
    X509_CRL_sign(crl, key, EVP_sha256());
    bool ok = WriteFile(folder + "/ca.der", Der(ca, i2d_X509)) && WriteFile(folder + "/crl.der", Der(crl, i2d_X509_CRL));
    ASN1_TIME_free(now);
    ASN1_TIME_free(next);
    X509_CRL_free(crl);
    X509_free(ca);
    X509_NAME_free(name);
    EVP_PKEY_free(key);
    return ok;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// One crlutil import into a fresh NSS database; seconds of the import alone, or a negative value.
double NssImport(const std::string& folder, int round) {
    std::string db = folder + "/nss" + std::to_string(round);
    Run("rm -rf " + db);
    mkdir(db.c_str(), 0755);
    if (!Run("certutil -N -d sql:" + db + " --empty-password") ||
        !Run("certutil -A -d sql:" + db + " -n benchca -t CT,C,C -i " + folder + "/ca.der"))
        return -1;
    auto start = Clock::now();
    if (!Run("crlutil -I -d sql:" + db + " -t 1 -B -i " + folder + "/crl.der")) return -1;
    return Seconds(start);
}

// The PostgreSQL server of scripts/services.sh, when one runs: its connection string or "".
std::string PostgresConnection() {
    if (const char* set = std::getenv("QUARLOCK_TEST_POSTGRESQL")) return set;
    std::ifstream file(VELMORA_SERVICES_ENV);
    std::string line, prefix = "QUARLOCK_TEST_POSTGRESQL=";
    while (std::getline(file, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
    return "";
}

bool Exec(DB_CONN* conn, const std::string& statement) {
    void* stmt = nullptr;
    if (!AllocNewStmt2(&stmt, conn)) return false;
    SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(statement.c_str())), SQL_NTS);
    ORBDEX_FreeStmt(stmt);
    return SQL_SUCCEEDED(rc);
}

// The store's tables on conn; for PostgreSQL BYTEA in place of BLOB.
bool CreateTables(DB_CONN* conn, bool postgres) {
    std::ifstream file(std::string(QUARLOCK_SQL_DIR) + "/quarlock_tables.sql");
    std::string line, text;
    while (std::getline(file, line)) {
        if (line.compare(0, 2, "--") == 0) continue;
        size_t blob = line.find(" BLOB");
        if (postgres && blob != std::string::npos) line.replace(blob, 5, " BYTEA");
        text += line + "\n";
    }
    std::stringstream all(text);
    std::string statement;
    while (std::getline(all, statement, ';'))
        if (statement.find_first_not_of(" \r\n\t") != std::string::npos && !Exec(conn, statement)) return false;
    return true;
}

// A fresh store: a new SQLite file in folder, or a new schema on the PostgreSQL server (dropped
// again by the destructor).
class FreshStore {
public:
    FreshStore(const std::string& folder, const std::string& postgres, int round) : postgres_(!postgres.empty()) {
        std::string connection;
        if (postgres_) {
            connection = postgres;
            schema_ = "qlk_bench" + std::to_string(getpid()) + "_" + std::to_string(round);
        } else {
            std::string file = folder + "/store" + std::to_string(round) + ".db";
            std::remove(file.c_str());
            connection = "DRIVER=SQLite3;Database=" + file;
        }
        if (!ORBDEX_Connect(connection.c_str(), &conn_)) return;
        ready_ = !postgres_ || (Exec(conn_, "CREATE SCHEMA " + schema_) && Exec(conn_, "SET search_path TO " + schema_));
        ready_ = ready_ && CreateTables(conn_, postgres_);
    }
    ~FreshStore() {
        if (conn_ && postgres_) Exec(conn_, "DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        ORBDEX_Disconnect(conn_);
    }
    DB_CONN* conn() const { return ready_ ? conn_ : nullptr; }

private:
    bool postgres_;
    std::string schema_;
    DB_CONN* conn_ = nullptr;
    bool ready_ = false;
};

struct StoreTimes {
    double import = -1, decode = -1, iterate = -1;
};

// One import of the DER list into a fresh store, then the iteration over its entries.
StoreTimes StoreImport(CRYPTO_CONTEXT* crypto, const std::string& folder, const std::string& postgres, int round,
                       const std::vector<unsigned char>& der) {
    StoreTimes times;
    FreshStore store(folder, postgres, round);
    DB_CONN* conn = store.conn();
    if (!conn) {
        std::fprintf(stderr, "no fresh store (%s)\n", postgres.empty() ? "SQLite" : "PostgreSQL");
        return times;
    }

    auto start = Clock::now();
    CertificateList list(-1, 0);
    EXCEPTION_HANDLE failure;
    if (!DecodeDer(list, der.data(), int32_t(der.size()), failure)) {
        std::fprintf(stderr, "the codec refuses the list: %s at %s\n", failure.Message(), failure.Object());
        return times;
    }
    CRL_INFO info{};
    CRL_ENTRY_ELEMENT* entries = nullptr;
    if (PrepareCrlInfo(crypto, list.tbs, &info, &entries) != QLK_OK) {
        std::fprintf(stderr, "the store does not prepare the list\n");
        return times;
    }
    struct ListGuard {
        CRL_ENTRY_ELEMENT* first;
        ~ListGuard() { FreeCrlEntryList(first); }
    } guard{entries};
    info.EncodedCrlLength = int32_t(der.size());
    times.decode = Seconds(start);
    {
        DbTransaction transaction(conn, "crl_store_bench");
        if (!transaction.started() || DB_WriteCRL('1', info, der.data(), int32_t(der.size()), conn) != DB_OK ||
            DB_WriteCrlEntries(info.CrlCount, info.Issuer, entries, 0, conn) != DB_OK ||
            transaction.Commit() != DB_OK) {
            std::fprintf(stderr, "writing the list failed\n");
            return times;
        }
    }
    times.import = Seconds(start);

    start = Clock::now();
    int stored = 0;
    if (Qlk_GetCrlEntryInit(&info.Issuer, &stored, conn) != QLK_OK || stored != info.CrlCount) {
        std::fprintf(stderr, "the store holds %d entries of %d\n", stored, int(info.CrlCount));
        return StoreTimes{};
    }
    CRL_ENTRY_ELEMENT e{};
    for (int i = 0; i < stored; ++i)
        if (Qlk_GetCrlEntryNext(&e, conn) != QLK_OK) return StoreTimes{};
    Qlk_GetCrlEntryEnd(conn);
    times.iterate = Seconds(start);
    return times;
}

void KeepBest(StoreTimes& best, const StoreTimes& round) {
    best.import = std::min(best.import, round.import);
    best.decode = std::min(best.decode, round.decode);
    best.iterate = std::min(best.iterate, round.iterate);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "crl_store_bench_work";
    const int entries = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    if (entries < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: crl_store_bench [folder [entries [rounds]]]\n");
        return 2;
    }
    mkdir(folder.c_str(), 0755);
    if (!Run("command -v crlutil")) {
        std::fprintf(stderr, "crlutil is missing: apt-get install libnss3-tools\n");
        return 1;
    }
    if (!MakeList(folder, entries)) {
        std::fprintf(stderr, "cannot write the list into %s\n", folder.c_str());
        return 1;
    }
    const std::vector<unsigned char> der = ReadFile(folder + "/crl.der");
    const std::string postgres = PostgresConnection();
    CRYPTO_CONTEXT* crypto = nullptr;
    CRYPTO_CreateContext(&crypto);
    double nss = 1e9;
    StoreTimes sqlite{1e9, 1e9, 1e9}, server{1e9, 1e9, 1e9};
    for (int round = 0; round < rounds; ++round) {  // interleaved, best of each
        StoreTimes s = StoreImport(crypto, folder, "", round, der);
        double n = NssImport(folder, round);
        StoreTimes p = postgres.empty() ? StoreTimes{0, 0, 0} : StoreImport(crypto, folder, postgres, round, der);
        if (s.import < 0 || n < 0 || p.import < 0) {
            std::fprintf(stderr, "round %d failed: SQLite %.3f, crlutil %.3f, PostgreSQL %.3f\n", round, s.import, n,
                         p.import);
            return 1;
        }
        nss = std::min(nss, n);
        KeepBest(sqlite, s);
        KeepBest(server, p);
    }
    CRYPTO_FreeContext(crypto);
    std::printf("revocation list: %d entries, %zu octets; best of %d interleaved rounds\n", entries, der.size(), rounds);
    std::printf("store import into SQLite (decode and write):     %.3f s\n", sqlite.import);
    std::printf("  of which the decode and entry list:            %.3f s\n", sqlite.decode);
    std::printf("store iteration of the entries (SQLite):         %.3f s\n", sqlite.iterate);
    std::printf("crlutil -I -B into an NSS database:              %.3f s\n", nss);
    std::printf("ratio store import (SQLite) / crlutil:           %.2fx\n", sqlite.import / nss);
    if (postgres.empty()) {
        std::printf("PostgreSQL: not running (scripts/services.sh start), not measured\n");
    } else {
        std::printf("store import into PostgreSQL (decode and write): %.3f s\n", server.import);
        std::printf("store iteration of the entries (PostgreSQL):     %.3f s\n", server.iterate);
        std::printf("ratio store import (PostgreSQL) / crlutil:       %.2fx\n", server.import / nss);
    }
    return 0;
}
