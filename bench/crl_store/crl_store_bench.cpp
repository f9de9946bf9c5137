// Times importing one revocation list (100 000 entries unless argument 2 says otherwise) into a
// fresh SQLite store made by keystore/sql/quarlock_tables.sql, through Qlk_VerifyAndAddCRL: the
// list's issuer is a CA stored under a stored root (both stored before the clock starts), so its
// entries are bound by the anchors of its signer's path as every real import binds them. The same
// list's entries written unbound (DB_WriteCrlEntries without a scope, as a store without the
// anchors' tables takes them) are timed too, with the decode of the list, and the iteration of the
// imported entries. Beside them crlutil of the NSS tools imports the same DER list into a fresh
// NSS database without its signature check (-B), in one run, rounds interleaved (argument 3,
// default 3); prints each best time and the ratios. crlutil's fixed cost (process start, NSS
// start-up, opening its database) is measured by importing a list of one entry, and the ratios
// are printed with and without it. When a PostgreSQL server is named (variable
// QUARLOCK_TEST_POSTGRESQL, else build/services.env of scripts/services.sh), the same imports into
// a fresh schema there are timed in the same rounds. Then the ways of writing the entries and of
// taking the list's thumbprint are timed side by side. The root, the CA, the lists are made with
// OpenSSL in the working folder (argument 1, default "crl_store_bench_work").
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/crl_import.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_crl.h"
#include "keystore/db_crl_entry_insert.h"
#include "keystore/db_layer.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/orbdex/orbdex.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "keystore/x509/x509_signed.h"
#include "odbc_headers.h"
#include "bench/store_bench_db.h"

namespace {

using Clock = std::chrono::steady_clock;
using store_bench::Bytes;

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

// A list of entries serials 100001.. by the issuer name, signed by key, with a CRL number as the
// store requires.
std::vector<unsigned char> SignedList(EVP_PKEY* key, X509_NAME* name, int entries) {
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
    X509_CRL_sign(crl, key, EVP_sha1());
    std::vector<unsigned char> der = Der(crl, i2d_X509_CRL);
    ASN1_TIME_free(now);
    ASN1_TIME_free(next);
    X509_CRL_free(crl);
    return der;
}

// A PrintableString name of O Velmora (the store refuses UTF8String names) with common name cn.
X509_NAME* BenchName(const char* cn) {
    X509_NAME* name = X509_NAME_new();
    X509_NAME_add_entry_by_txt(name, "C", V_ASN1_PRINTABLESTRING, (const unsigned char*)"TW", -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", V_ASN1_PRINTABLESTRING, (const unsigned char*)"Velmora", -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", V_ASN1_PRINTABLESTRING, (const unsigned char*)cn, -1, -1, 0);
    return name;
}

// One DER element of tag around content (shorter than 128 octets).
Bytes Tlv(unsigned char tag, const Bytes& content) {
    Bytes out{tag, (unsigned char)content.size()};
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The alternative name that carries the store's certificate type (1 a root, 2 a CA): three
// BMPString texts and the type octet in an otherName.
Bytes CertTypeName(unsigned char type) {
    const Bytes strings = Tlv(0x30, Cat({Tlv(0xA0, Tlv(0x1E, {0x73, 0x8B})), Tlv(0xA1, Tlv(0x1E, {0x00, 0x41})),
                                         Tlv(0xA2, Tlv(0x1E, {0x00, 0x42}))}));
    const Bytes info = Tlv(0x30, Cat({strings, Tlv(0x03, {0x00, type})}));
    const Bytes oid = Tlv(0x06, {0x60, 0x86, 0x48, 0x01, 0x86, 0xF8, 0x42, 0x01, 0x01});
    return Tlv(0x30, Tlv(0xA0, Cat({oid, Tlv(0xA0, info)})));
}

// Adds the non-critical extension object of value der to cert.
void AddDerExtension(X509* cert, ASN1_OBJECT* object, const Bytes& der) {
    ASN1_OCTET_STRING* value = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(value, der.data(), int(der.size()));
    X509_EXTENSION* ext = X509_EXTENSION_create_by_OBJ(nullptr, object, 0, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    ASN1_OCTET_STRING_free(value);
}

// A CA certificate of subject and key, issued by issuer (its certificate, or null for a root)
// under issuerName with issuerKey.
X509* CaCertificate(X509_NAME* subject, EVP_PKEY* key, X509* issuer, X509_NAME* issuerName, EVP_PKEY* issuerKey,
                    long serial) {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_set_issuer_name(cert, issuerName);
    X509_set_subject_name(cert, subject);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365);
    X509_set_pubkey(cert, key);
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
                                                      {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                                      {NID_authority_key_identifier, "issuer:always"}};
    for (const auto& e : extensions) {
        if (!issuer && e.first == NID_authority_key_identifier) continue;
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, e.first, e.second);
        if (ext) X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    AddDerExtension(cert, OBJ_nid2obj(NID_subject_alt_name), CertTypeName(issuer ? 2 : 1));
    if (!issuer) {
        // The hashed root key a root carries: SHA-1 and the digest of a next key (here none's).
        ASN1_OBJECT* hashedRootKey = OBJ_txt2obj("2.16.886.3.1.1.7.0", 1);
        const Bytes sha1 = Tlv(0x30, Cat({Tlv(0x06, {0x2B, 0x0E, 0x03, 0x02, 0x1A}), {0x05, 0x00}}));
        const Bytes oid = Tlv(0x06, {0x60, 0x86, 0x48, 0x01, 0x86, 0xF8, 0x42, 0x01, 0x01});
        AddDerExtension(cert, hashedRootKey,
                        Tlv(0x30, Tlv(0x30, Cat({{0x02, 0x01, 0x00}, sha1, oid, Tlv(0x04, Bytes(20, 0x5A))}))));
        ASN1_OBJECT_free(hashedRootKey);
    }
    X509_sign(cert, issuerKey, EVP_sha1());
    return cert;
}

// A root (root.der), the CA it issued (ca.der), the CA's list of entries (crl.der) and its list
// of one entry (crl1.der, for crlutil's fixed cost).
bool MakeLists(const std::string& folder, int entries) {
    EVP_PKEY* rootKey = EVP_RSA_gen(2048);
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509_NAME* rootName = BenchName("Bench Root");
    X509_NAME* name = BenchName("Bench CA");
    X509* root = CaCertificate(rootName, rootKey, nullptr, rootName, rootKey, 1);
    X509* ca = CaCertificate(name, key, root, rootName, rootKey, 2);
    bool ok = WriteFile(folder + "/root.der", Der(root, i2d_X509)) && WriteFile(folder + "/ca.der", Der(ca, i2d_X509)) &&
              WriteFile(folder + "/crl.der", SignedList(key, name, entries)) &&
              WriteFile(folder + "/crl1.der", SignedList(key, name, 1));
    X509_free(ca);
    X509_free(root);
    X509_NAME_free(name);
    X509_NAME_free(rootName);
    EVP_PKEY_free(key);
    EVP_PKEY_free(rootKey);
    return ok;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// One crlutil import of list (a file of folder) into a fresh NSS database; seconds of the import
// alone, or a negative value.
double NssImport(const std::string& folder, const std::string& list, int round) {
    std::string db = folder + "/nss" + std::to_string(round);
    Run("rm -rf " + db);
    mkdir(db.c_str(), 0755);
    if (!Run("certutil -N -d sql:" + db + " --empty-password") ||
        !Run("certutil -A -d sql:" + db + " -n benchca -t CT,C,C -i " + folder + "/ca.der"))
        return -1;
    auto start = Clock::now();
    if (!Run("crlutil -I -d sql:" + db + " -t 1 -B -i " + folder + "/" + list)) return -1;
    return Seconds(start);
}

using store_bench::CreateTables;
using store_bench::Exec;
using store_bench::PostgresConnection;

using store_bench::FreshStore;
using store_bench::Stream;

struct StoreTimes {
    double import = -1, unbound = -1, decode = -1, iterate = -1;
};

// The store's part of the rounds: the root and the CA it issued, and the list they sign.
struct BenchPki {
    Bytes root, ca, list;
};

// Stores the root and then the CA under it on conn; false on a failure.
bool StoreIssuers(CRYPTO_CONTEXT* crypto, const BenchPki& pki, DB_CONN* conn) {
    for (const Bytes* cert : {&pki.root, &pki.ca}) {
        Bytes stream = Stream({cert});
        CERT_LIST_ELEMENT* list = nullptr;
        int rc = Qlk_FormCertListFromCertificatesEncoding(crypto, stream.data(), int(stream.size()), &list);
        if (rc == 0)
            rc = cert == &pki.root ? Qlk_VerifyAndAddRootCertificate(crypto, list, conn)
                                   : Qlk_VerifyAndAddCertChain(crypto, nullptr, list, list, 1, 0, conn);
        Qlk_FreeCertList(list);
        if (rc != 0) {
            std::fprintf(stderr, "storing the list's %s gave %d\n", cert == &pki.root ? "root" : "CA", rc);
            return false;
        }
    }
    return true;
}

// Seconds of writing the list's row and its entries unbound, as a store without the anchors'
// tables takes them, into a fresh store (*decode: of which the decode and entry list); negative
// on a failure.
double WriteUnbound(CRYPTO_CONTEXT* crypto, const std::string& folder, const std::string& postgres,
                    const std::string& name, const Bytes& der, double* decode) {
    FreshStore store(folder, postgres, name);
    DB_CONN* conn = store.conn();
    if (!conn) return -1;
    auto start = Clock::now();
    CertificateList list(-1, 0);
    EXCEPTION_HANDLE failure;
    if (!DecodeDer(list, der.data(), int32_t(der.size()), failure)) {
        std::fprintf(stderr, "the codec refuses the list: %s at %s\n", failure.Message(), failure.Object());
        return -1;
    }
    CRL_INFO info{};
    CRL_ENTRY_ELEMENT* entries = nullptr;
    if (PrepareCrlInfo(crypto, list.tbs, &info, &entries, list.toBeSigned.ValueData(), list.toBeSigned.ValueLength()) !=
        QLK_OK)
        return -1;
    struct ListGuard {
        CRL_ENTRY_ELEMENT* first;
        ~ListGuard() { FreeCrlEntryList(first); }
    } guard{entries};
    info.EncodedCrlLength = int32_t(der.size());
    *decode = Seconds(start);
    DbTransaction transaction(conn, "crl_store_bench");
    if (!transaction.started() || DB_WriteCRL('1', info, der.data(), int32_t(der.size()), conn) != DB_OK ||
        DB_WriteCrlEntries(info.CrlCount, info.Issuer, entries, 0, conn) != DB_OK || transaction.Commit() != DB_OK)
        return -1;
    return Seconds(start);
}

// One import of the DER list by Qlk_VerifyAndAddCRL into a fresh store holding its CA and root,
// the iteration over its entries, and the same list written unbound into another fresh store.
StoreTimes StoreImport(CRYPTO_CONTEXT* crypto, const std::string& folder, const std::string& postgres, int round,
                       const BenchPki& pki) {
    StoreTimes times;
    const char* backend = postgres.empty() ? "SQLite" : "PostgreSQL";
    FreshStore store(folder, postgres, "store" + std::to_string(round));
    DB_CONN* conn = store.conn();
    if (!conn || !StoreIssuers(crypto, pki, conn)) {
        std::fprintf(stderr, "no fresh store holding the list's CA (%s)\n", backend);
        return times;
    }
    auto start = Clock::now();
    if (int rc = Qlk_VerifyAndAddCRL(crypto, pki.list.data(), int(pki.list.size()), 0, conn)) {
        std::fprintf(stderr, "Qlk_VerifyAndAddCRL gave %d (%s)\n", rc, backend);
        return times;
    }
    times.import = Seconds(start);

    DNAME issuer{};
    CRL_INFO info{};
    {
        CertificateList list(-1, 0);
        EXCEPTION_HANDLE failure;
        CRL_ENTRY_ELEMENT* none = nullptr;
        if (!DecodeDer(list, pki.list.data(), int32_t(pki.list.size()), failure) ||
            PrepareCrlInfo(crypto, list.tbs, &info, &none) != QLK_OK)
            return StoreTimes{};
        FreeCrlEntryList(none);
        issuer = info.Issuer;
    }
    start = Clock::now();
    int stored = 0;
    if (Qlk_GetCrlEntryInit(&issuer, &stored, conn) != QLK_OK || stored != info.CrlCount) {
        std::fprintf(stderr, "the store holds %d entries of %d\n", stored, int(info.CrlCount));
        return StoreTimes{};
    }
    CRL_ENTRY_ELEMENT e{};
    for (int i = 0; i < stored; ++i)
        if (Qlk_GetCrlEntryNext(&e, conn) != QLK_OK) return StoreTimes{};
    Qlk_GetCrlEntryEnd(conn);
    times.iterate = Seconds(start);
    times.unbound = WriteUnbound(crypto, folder, postgres, "unbound" + std::to_string(round), pki.list, &times.decode);
    if (times.unbound < 0) {
        std::fprintf(stderr, "writing the list unbound failed (%s)\n", backend);
        return StoreTimes{};
    }
    return times;
}

void KeepBest(StoreTimes& best, const StoreTimes& round) {
    best.import = std::min(best.import, round.import);
    best.unbound = std::min(best.unbound, round.unbound);
    best.decode = std::min(best.decode, round.decode);
    best.iterate = std::min(best.iterate, round.iterate);
}

// --- Ways of writing a list's entries and of taking its thumbprint, timed side by side ---

// Writes the count entries' CRLENTRY rows of issuer on conn; false on any failure.
using EntryWriter = bool (*)(DB_CONN* conn, const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, int count);

struct EntryRow {
    char serial[QLK_SERIAL_SIZE];
    char time[QLK_TIME_SIZE];
    void Set(const CRL_ENTRY_ELEMENT& e) {
        CopyFieldText(serial, sizeof serial, e.SerialNumber, sizeof e.SerialNumber);
        CopyFieldText(time, sizeof time, e.RevocationTime, sizeof e.RevocationTime);
    }
};

// A statement of kRows rows, INSERT ... SELECT from a VALUES list of (?, ?) per row, prepared once,
// and one of the rows left at the end.
bool WriteValuesLists(DB_CONN* conn, const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, int count) {
    constexpr int kRows = 100;
    const std::string table = DbTableName(conn, "CRLENTRY");
    DbNameTexts name;
    name.Set(issuer);
    std::vector<EntryRow> rows(kRows);
    auto prepare = [&](DbStatement& stmt, int n) {
        std::string text = "INSERT INTO %s (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, REV_DATE) "
                           "SELECT ?, ?, ?, ?, column1, column2 FROM (VALUES (?, ?)";
        for (int i = 1; i < n; ++i) text += ", (?, ?)";
        text += ") AS entries";
        bool ok = stmt.Prepare(DbStatementText(text.c_str(), {table})) == DB_OK && DbBindNameBuffers(stmt, name) == DB_OK;
        for (int r = 0; r < n && ok; ++r)
            ok = stmt.TextBuffer(rows[size_t(r)].serial, QLK_SERIAL_SIZE) == DB_OK &&
                 stmt.TextBuffer(rows[size_t(r)].time, QLK_TIME_SIZE) == DB_OK;
        return ok;
    };
    DbStatement full(conn, "crl_store_bench"), rest(conn, "crl_store_bench");
    bool prepared = false;
    int queued = 0;
    for (const CRL_ENTRY_ELEMENT* e = entries; e && count-- > 0; e = e->Next) {
        rows[size_t(queued++)].Set(*e);
        if (queued < kRows) continue;
        if (!prepared && !(prepared = prepare(full, kRows))) return false;
        if (full.Run() != DB_OK) return false;
        queued = 0;
    }
    return queued == 0 || (prepare(rest, queued) && rest.Run() == DB_OK);
}

// One one-row INSERT prepared once and run for every entry.
bool WriteRowByRow(DB_CONN* conn, const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, int count) {
    DbNameTexts name;
    name.Set(issuer);
    EntryRow row{};
    DbStatement stmt(conn, "crl_store_bench");
    if (stmt.Prepare(DbStatementText("INSERT INTO %s (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, REV_DATE) "
                                     "VALUES (?, ?, ?, ?, ?, ?)",
                                     {DbTableName(conn, "CRLENTRY")})) !=
            DB_OK ||
        DbBindNameBuffers(stmt, name) != DB_OK || stmt.TextBuffer(row.serial, QLK_SERIAL_SIZE) != DB_OK ||
        stmt.TextBuffer(row.time, QLK_TIME_SIZE) != DB_OK)
        return false;
    for (const CRL_ENTRY_ELEMENT* e = entries; e && count-- > 0; e = e->Next) {
        row.Set(*e);
        if (stmt.Run() != DB_OK) return false;
    }
    return true;
}

// The store's batched insert, batchRows rows per JSON parameter.
template <int batchRows>
bool WriteJsonBatches(DB_CONN* conn, const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, int count) {
    CrlEntryInsert insert(conn, issuer, DbTableName(conn, "CRLENTRY"), count, batchRows > 0 ? batchRows : count);
    for (const CRL_ENTRY_ELEMENT* e = entries; e && count-- > 0; e = e->Next)
        if (insert.Add(*e) != DB_OK) return false;
    return insert.Flush() == DB_OK;
}

// For scale: as many rows made by the database itself in one statement.
bool WriteRowsTheDatabaseMakes(DB_CONN* conn, const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, int count) {
    DbStatement stmt(conn, "crl_store_bench");
    return entries && stmt.Int(count) == DB_OK && DbBindName(stmt, issuer) == DB_OK &&
           stmt.Text(BoundedText(entries->RevocationTime, QLK_TIME_SIZE)) == DB_OK &&
           stmt.Execute(DbStatementText("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                        "INSERT INTO %s (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER, REV_DATE) "
                                        "SELECT ?, ?, ?, ?, CAST(i AS VARCHAR(64)), ? FROM n",
                                        {DbTableName(conn, "CRLENTRY")})) == DB_OK;
}

// What the import runs: the stored rows read, then the writes.
bool WriteAsTheStoreDoes(DB_CONN* conn, const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, int count) {
    return DB_WriteCrlEntries(count, issuer, entries, 0, conn) == DB_OK;
}

const struct {
    const char* name;
    EntryWriter write;
} kEntryWriters[] = {
    {"100 rows per run, a VALUES list of (?, ?)", WriteValuesLists},
    {"one prepared one-row INSERT per entry", WriteRowByRow},
    {"1 000 rows per run as one JSON text", WriteJsonBatches<1000>},
    {"10 000 rows per run as one JSON text", WriteJsonBatches<10000>},
    {"all rows in one run as one JSON text", WriteJsonBatches<0>},
    {"DB_WriteCrlEntries (the import's own)", WriteAsTheStoreDoes},
    {"the database making as many rows itself", WriteRowsTheDatabaseMakes},
};
constexpr size_t kWriterCount = sizeof kEntryWriters / sizeof kEntryWriters[0];

// Seconds of writing the entries with write and committing, into a fresh store; negative when
// the store does not then hold exactly count rows.
double TimeEntryWriter(EntryWriter write, const std::string& folder, const std::string& postgres, int round,
                       const DNAME& issuer, const CRL_ENTRY_ELEMENT* entries, int count) {
    FreshStore store(folder, postgres, "writer" + std::to_string(round));
    DB_CONN* conn = store.conn();
    if (!conn) return -1;
    auto start = Clock::now();
    {
        DbTransaction transaction(conn, "crl_store_bench");
        if (!transaction.started() || !write(conn, issuer, entries, count) || transaction.Commit() != DB_OK)
            return -1;
    }
    double seconds = Seconds(start);
    int stored = 0;
    return Qlk_GetCrlEntryInit(&issuer, &stored, conn) == QLK_OK && stored == count ? seconds : -1;
}

// Seconds of the thumbprint of a decoded list: re-encoding its to-be-signed part and hashing that,
// or hashing the to-be-signed octets as received; negative on a failure. *digest gets the digest.
double TimeThumbprint(CRYPTO_CONTEXT* crypto, CertificateList& list, bool reencode, unsigned char* digest) {
    auto start = Clock::now();
    std::vector<uint8_t> encoded;
    EXCEPTION_HANDLE failure;
    if (reencode && !EncodeDer(list.tbs, encoded, failure)) return -1;
    const uint8_t* data = reencode ? encoded.data() : list.toBeSigned.ValueData();
    int length = reencode ? int(encoded.size()) : int(list.toBeSigned.ValueLength());
    if (CRYPTO_HashSha(crypto, data, length, digest) != 0) return -1;
    return Seconds(start);
}

// Times each entry writer on both databases and both thumbprints, best of rounds; false on a
// failure.
bool CompareForms(CRYPTO_CONTEXT* crypto, const std::string& folder, const std::string& postgres, int rounds,
                  const std::vector<unsigned char>& der) {
    CertificateList list(-1, 0);
    EXCEPTION_HANDLE failure;
    CRL_INFO info{};
    CRL_ENTRY_ELEMENT* entries = nullptr;
    if (!DecodeDer(list, der.data(), int32_t(der.size()), failure) ||
        PrepareCrlInfo(crypto, list.tbs, &info, &entries) != QLK_OK)
        return false;
    struct ListGuard {
        CRL_ENTRY_ELEMENT* first;
        ~ListGuard() { FreeCrlEntryList(first); }
    } guard{entries};
    std::vector<double> sqlite(kWriterCount, 1e9), server(kWriterCount, 1e9);
    double reencoded = 1e9, received = 1e9;
    unsigned char reencodedDigest[CRYPTO_SHA_LENGTH], receivedDigest[CRYPTO_SHA_LENGTH];
    for (int round = 0; round < rounds; ++round) {
        for (size_t w = 0; w < kWriterCount; ++w) {
            double s = TimeEntryWriter(kEntryWriters[w].write, folder, "", round, info.Issuer, entries, info.CrlCount);
            double p = postgres.empty() ? 0
                                        : TimeEntryWriter(kEntryWriters[w].write, folder, postgres, round, info.Issuer,
                                                          entries, info.CrlCount);
            if (s < 0 || p < 0) {
                std::fprintf(stderr, "writing the entries failed: %s\n", kEntryWriters[w].name);
                return false;
            }
            sqlite[w] = std::min(sqlite[w], s);
            server[w] = std::min(server[w], p);
        }
        double r = TimeThumbprint(crypto, list, true, reencodedDigest);
        double o = TimeThumbprint(crypto, list, false, receivedDigest);
        if (r < 0 || o < 0) return false;
        reencoded = std::min(reencoded, r);
        received = std::min(received, o);
    }
    std::printf("writing %d entries and committing, best of %d rounds (SQLite / PostgreSQL):\n", int(info.CrlCount),
                rounds);
    for (size_t w = 0; w < kWriterCount; ++w) {
        std::printf("  %-48s %.3f s", kEntryWriters[w].name, sqlite[w]);
        if (postgres.empty())
            std::printf("\n");
        else
            std::printf(" / %.3f s\n", server[w]);
    }
    std::printf("thumbprint: re-encoding the to-be-signed part and SHA-1: %.4f s; SHA-1 of the octets received: %.4f s "
                "(%s)\n",
                reencoded, received,
                std::memcmp(reencodedDigest, receivedDigest, CRYPTO_SHA_LENGTH) == 0 ? "same digest"
                                                                                       : "different digests");
    return true;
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
    if (!MakeLists(folder, entries)) {
        std::fprintf(stderr, "cannot write the lists into %s\n", folder.c_str());
        return 1;
    }
    const BenchPki pki{ReadFile(folder + "/root.der"), ReadFile(folder + "/ca.der"), ReadFile(folder + "/crl.der")};
    const Bytes& der = pki.list;
    const std::string postgres = PostgresConnection();
    CRYPTO_CONTEXT* crypto = nullptr;
    CRYPTO_CreateContext(&crypto);
    double nss = 1e9, nssFixed = 1e9;
    StoreTimes sqlite{1e9, 1e9, 1e9, 1e9}, server{1e9, 1e9, 1e9, 1e9};
    for (int round = 0; round < rounds; ++round) {  // interleaved, best of each
        StoreTimes s = StoreImport(crypto, folder, "", round, pki);
        double n = NssImport(folder, "crl.der", round);
        double f = NssImport(folder, "crl1.der", round);
        StoreTimes p = postgres.empty() ? StoreTimes{0, 0, 0, 0} : StoreImport(crypto, folder, postgres, round, pki);
        if (s.import < 0 || n < 0 || f < 0 || p.import < 0) {
            std::fprintf(stderr, "round %d failed: SQLite %.3f, crlutil %.3f (one entry %.3f), PostgreSQL %.3f\n",
                         round, s.import, n, f, p.import);
            return 1;
        }
        nss = std::min(nss, n);
        nssFixed = std::min(nssFixed, f);
        KeepBest(sqlite, s);
        KeepBest(server, p);
    }
    // crlutil's time for the entries alone: the ratio to it is shown only where there is one.
    const double nssEntries = nss - nssFixed;
    auto withoutFixedCost = [&](double store) {
        char text[32] = "n/a (the list is too short)";
        if (nssEntries > 0) std::snprintf(text, sizeof text, "%.2fx", store / nssEntries);
        return std::string(text);
    };
    std::printf("revocation list: %d entries, %zu octets; best of %d interleaved rounds\n", entries, der.size(), rounds);
    std::printf("Qlk_VerifyAndAddCRL into SQLite, its CA stored:  %.3f s\n", sqlite.import);
    std::printf("the entries unbound into SQLite (decode, write): %.3f s\n", sqlite.unbound);
    std::printf("  of which the decode and entry list:            %.3f s\n", sqlite.decode);
    std::printf("store iteration of the entries (SQLite):         %.3f s\n", sqlite.iterate);
    std::printf("crlutil -I -B into an NSS database:              %.3f s\n", nss);
    std::printf("  its fixed cost (the same with a 1-entry list): %.3f s\n", nssFixed);
    std::printf("ratio store import (SQLite) / crlutil:           %.2fx, without crlutil's fixed cost %s\n",
                sqlite.import / nss, withoutFixedCost(sqlite.import).c_str());
    if (postgres.empty()) {
        std::printf("PostgreSQL: not running (scripts/services.sh start), not measured\n");
    } else {
        std::printf("Qlk_VerifyAndAddCRL into PostgreSQL:             %.3f s\n", server.import);
        std::printf("the entries unbound into PostgreSQL:             %.3f s\n", server.unbound);
        std::printf("store iteration of the entries (PostgreSQL):     %.3f s\n", server.iterate);
        std::printf("ratio store import (PostgreSQL) / crlutil:       %.2fx, without crlutil's fixed cost %s\n",
                    server.import / nss, withoutFixedCost(server.import).c_str());
    }
    bool compared = CompareForms(crypto, folder, postgres, rounds, der);
    CRYPTO_FreeContext(crypto);
    return compared ? 0 : 1;
}
