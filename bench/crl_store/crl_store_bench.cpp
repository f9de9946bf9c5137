// Times importing one revocation list of 100 000 entries into a fresh SQLite store (decoding the
// DER with the codec, writing the list's row and entries) and iterating its entries, against
// crlutil of the NSS tools importing the same DER list into a fresh NSS database, in one run;
// prints each best time and the ratio. The list and its issuer certificate are made with
// OpenSSL in the working folder (argument 1, default "crl_store_bench_work").
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "keystore/db_crl.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/quarlock.h"
#include "keystore/x509/x509_signed.h"
#include "odbc_headers.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 100000;
constexpr int kRounds = 3;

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

// The issuer certificate and a list of kEntries serials 1.. signed by its key.
bool MakeList(const std::string& folder) {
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
    for (int i = 1; i <= kEntries; ++i) {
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

bool CreateTables(DB_CONN* conn) {
    std::ifstream file(std::string(QUARLOCK_SQL_DIR) + "/quarlock_tables.sql");
    std::string line, text;
    while (std::getline(file, line))
        if (line.compare(0, 2, "--") != 0) text += line + "\n";
    std::stringstream all(text);
    std::string statement;
    while (std::getline(all, statement, ';')) {
        if (statement.find_first_not_of(" \r\n\t") == std::string::npos) continue;
        void* stmt = nullptr;
        if (!AllocNewStmt2(&stmt, conn)) return false;
        SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(&statement[0]), SQL_NTS);
        ORBDEX_FreeStmt(stmt);
        if (!SQL_SUCCEEDED(rc)) return false;
    }
    return true;
}

struct StoreTimes {
    double import = -1, decode = -1, iterate = -1;
};

// One import of the DER list into a fresh SQLite store, then the iteration over its entries.
StoreTimes StoreImport(const std::string& folder, int round, const std::vector<unsigned char>& der) {
    StoreTimes times;
    std::string file = folder + "/store" + std::to_string(round) + ".db";
    std::remove(file.c_str());
    DB_CONN* conn = nullptr;
    if (!ORBDEX_Connect(("DRIVER=SQLite3;Database=" + file).c_str(), &conn) || !CreateTables(conn)) {
        std::fprintf(stderr, "no store in %s\n", file.c_str());
        return times;
    }

    auto start = Clock::now();
    CertificateList list(-1, 0);
    ASN_CONTEXT ctx;
    ctx.Rewind();
    ctx.AttachInput(der.data(), int32_t(der.size()));
    EXCEPTION_HANDLE failure;
    if (!RunCodec([&] { list.Decode(ctx, int32_t(der.size())); }, failure)) {
        std::fprintf(stderr, "the codec refuses the list: %s at %s\n", failure.Message(), failure.Object());
        return times;
    }
    int32_t count = 0;
    list.tbs.RevokedCount(&count);
    std::vector<CRL_ENTRY_ELEMENT> entries(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t serial = 0;
        list.tbs.GetRevoked(i, &serial, entries[size_t(i)].RevocationTime);
        std::snprintf(entries[size_t(i)].SerialNumber, sizeof entries[size_t(i)].SerialNumber, "%d", serial);
        entries[size_t(i)].Next = i + 1 < count ? &entries[size_t(i) + 1] : nullptr;
    }
    times.decode = Seconds(start);
    CRL_INFO info{};
    std::strcpy(info.Issuer.Country, "TW");
    std::strcpy(info.Issuer.Org, "Velmora");
    std::strcpy(info.Issuer.Common, "Bench CA");
    std::strcpy(info.CrlNumber, "1");
    info.CrlCount = count;
    if (DB_WriteCRL('1', info, der.data(), int32_t(der.size()), conn) != 0 ||
        DB_WriteCrlEntries(count, info.Issuer, entries.data(), 0, conn) != 0) {
        std::fprintf(stderr, "writing the list failed\n");
        return times;
    }
    times.import = Seconds(start);

    start = Clock::now();
    int stored = 0;
    if (Qlk_GetCrlEntryInit(&info.Issuer, &stored, conn) != QLK_OK || stored != count) return StoreTimes{};
    CRL_ENTRY_ELEMENT e{};
    for (int i = 0; i < stored; ++i)
        if (Qlk_GetCrlEntryNext(&e, conn) != QLK_OK) return StoreTimes{};
    Qlk_GetCrlEntryEnd(conn);
    times.iterate = Seconds(start);
    ORBDEX_Disconnect(conn);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "crl_store_bench_work";
    mkdir(folder.c_str(), 0755);
    if (!Run("command -v crlutil")) {
        std::fprintf(stderr, "crlutil is missing: apt-get install libnss3-tools\n");
        return 1;
    }
    if (!MakeList(folder)) {
        std::fprintf(stderr, "cannot write the list into %s\n", folder.c_str());
        return 1;
    }
    std::vector<unsigned char> der = ReadFile(folder + "/crl.der");
    double nss = 1e9, import = 1e9, decode = 1e9, iterate = 1e9;
    for (int round = 0; round < kRounds; ++round) {  // interleaved, best of each
        StoreTimes store = StoreImport(folder, round, der);
        double n = NssImport(folder, round);
        if (store.import < 0 || n < 0) {
            std::fprintf(stderr, "round %d failed: store %.3f, crlutil %.3f\n", round, store.import, n);
            return 1;
        }
        nss = n < nss ? n : nss;
        import = store.import < import ? store.import : import;
        decode = store.decode < decode ? store.decode : decode;
        iterate = store.iterate < iterate ? store.iterate : iterate;
    }
    std::printf("revocation list: %d entries, %zu octets\n", kEntries, der.size());
    std::printf("store import into SQLite (decode and write): %.3f s\n", import);
    std::printf("  of which the codec's decode of the list:   %.3f s\n", decode);
    std::printf("store iteration of the entries:              %.3f s\n", iterate);
    std::printf("crlutil -I into an NSS database:             %.3f s\n", nss);
    std::printf("ratio (crlutil / store import):              %.2fx\n", nss / import);
    std::printf("ratio (crlutil / store import and iteration): %.2fx\n", nss / (import + iterate));
    return 0;
}
