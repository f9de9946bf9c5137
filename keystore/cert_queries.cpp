// The certificate and key queries on MYCERT: CA, PCA and UCA counts and thumbs at a time, the
// PCA certificates, one certificate by thumb, and a public key by issuer and serial.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/chain_verify.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_chain_lookup.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert_query.h"
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "keystore/refusal_text.h"
#include "keystore/store_time.h"
#include "keystore/x509/x509_certificate.h"
#include "keystore/x509/x509_signed.h"

namespace {

using ThumbsOperation = int (*)(const char*, std::vector<std::string>&, DB_CONN*);

// A query at a time: a time other than 14 digits is refused before the database is asked.
bool TimeGiven(const char* label, const char* time) {
    if (IsStoreTime(time)) return true;
    LogExportFailure(label, "an argument check");
    return false;
}

// The CAs valid at time: of the rows marked valid then (rows), those the chain walk takes as a
// stored issuer at that time, so that no CA with a revoked or invalid certificate above it is
// counted. The rows and their walks are read in one transaction, whose walks share their lookups
// and the key rule's verdicts, so that many CAs of one key ask once whether it is revoked. 0,
// QLK_E_DB or QLK_E_MEMORY.
int ValidCas(ThumbsOperation rows, const char* time, std::vector<std::string>& out, DB_CONN* conn) {
    // Cleared first, so the caller's vector never keeps thumbs from an earlier call, even when
    // this one returns early with QLK_E_DB or QLK_E_MEMORY.
    out.clear();
    DbTransaction reading(conn, "ValidCas", DbTransaction::READS);
    DbChainLookup lookup(conn);
    lookup.KeepKeyVerdicts();
    std::vector<std::string> marked;
    if (rows(time, marked, conn) != DB_OK) return QLK_E_DB;
    // With no rows marked valid, the result is 0 and an empty list, and no crypto context is made;
    // CountExport then reports 0 while ThumbExport reports QLK_E_NOT_FOUND.
    if (marked.empty()) return 0;
    CRYPTO_CONTEXT* ctx = nullptr;
    // One context serves every walk below, and it is freed after the loop whichever way the loop
    // ends.
    if (CRYPTO_CreateContext(&ctx) != CRYPTO_OK) return QLK_E_MEMORY;
    int rc = 0;
    for (const std::string& thumb : marked) {
        // Any refusal of a CA, such as expired, revoked above or no issuer, only leaves its thumb
        // out. Only database and memory failures fail the call. For example, with three marked
        // rows of which one is expired, out holds two thumbs and rc stays 0.
        const int refused = CheckStoredIssuerAt(ctx, thumb.c_str(), time, conn, &lookup);
        if (refused == 0) {
            out.push_back(thumb);
        } else if (refused == QLK_E_DB || refused == QLK_E_MEMORY) {
            rc = refused;
            // The loop breaks rather than returning so that the context is still freed. out may
            // hold the thumbs accepted before the failure, but every caller drops it on a nonzero
            // code.
            break;
        }
    }
    CRYPTO_FreeContext(ctx);
    return rc;
}

int CountExport(const char* label, ThumbsOperation rows, const char* time, int* out, DB_CONN* conn) {
    return RunExport(label, QLK_E_DB, [&]() -> int {
        InitDebugLevel();
        // A null out returns QLK_E_DB without a log line; only a badly formed time is logged, by
        // TimeGiven.
        if (!out || !TimeGiven(label, time)) return QLK_E_DB;
        std::vector<std::string> valid;
        // A memory failure in ValidCas is reported here as QLK_E_DB too.
        if (ValidCas(rows, time, valid, conn) != 0) return QLK_E_DB;
        *out = int(valid.size());
        return 0;
    });
}

int ThumbExport(const char* label, ThumbsOperation rows, const char* time, unsigned char* buffer, int size,
                DB_CONN* conn) {
    return RunExport(label, QLK_E_DB, [&]() -> int {
        InitDebugLevel();
        if (!TimeGiven(label, time)) return QLK_E_DB;
        std::vector<std::string> valid;
        if (ValidCas(rows, time, valid, conn) != 0) return QLK_E_DB;
        if (valid.empty()) return QLK_E_NOT_FOUND;
        // The buffer needs QLK_THUMB_LENGTH octets for each thumb, and the product is taken in
        // int64_t so that a large count cannot overflow int. For example, two valid CAs need 2 *
        // QLK_THUMB_LENGTH octets; a smaller or negative size gives QLK_E_BUFFER and nothing is
        // written.
        if (!buffer || size < 0 || int64_t(size) < int64_t(valid.size()) * QLK_THUMB_LENGTH) return QLK_E_BUFFER;
        // Each hexadecimal thumb, without its terminator, is converted into its own slot in list
        // order. If a conversion fails, the call returns QLK_E_DB with the earlier slots already
        // written.
        for (size_t i = 0; i < valid.size(); ++i)
            if (!StringToBinary(valid[i].c_str(), buffer + QLK_THUMB_LENGTH * i, QLK_HEX_THUMB_SIZE - 1)) return QLK_E_DB;
        return 0;
    });
}

}  // namespace

extern "C" {

int Qlk_GetCACertCount(const char* time, int* count, DB_CONN* conn) {
    return CountExport("Qlk_GetCACertCount", DB_GetCaCertThumbsInMyCert, time, count, conn);
}
int Qlk_GetPCACertCount(const char* time, int* count, DB_CONN* conn) {
    return CountExport("Qlk_GetPCACertCount", DB_GetPCACertThumbsInMyCert, time, count, conn);
}
int Qlk_GetUCACertCount(const char* time, int* count, DB_CONN* conn) {
    return CountExport("Qlk_GetUCACertCount", DB_GetUCACertThumbsInMyCert, time, count, conn);
}

int Qlk_GetCACertThumb(const char* time, unsigned char* buffer, int bufferSize, DB_CONN* conn) {
    return ThumbExport("Qlk_GetCACertThumb", DB_GetCaCertThumbsInMyCert, time, buffer, bufferSize, conn);
}
int Qlk_GetPCACertThumb(const char* time, unsigned char* buffer, int bufferSize, DB_CONN* conn) {
    return ThumbExport("Qlk_GetPCACertThumb", DB_GetPCACertThumbsInMyCert, time, buffer, bufferSize, conn);
}
int Qlk_GetUCACertThumb(const char* time, unsigned char* buffer, int bufferSize, DB_CONN* conn) {
    return ThumbExport("Qlk_GetUCACertThumb", DB_GetUCACertThumbsInMyCert, time, buffer, bufferSize, conn);
}

// Each element holds the thumb and the stored encoding, read by its own thumb.
int Qlk_GetPCACertThumbAndCert(const char* time, CERT_LIST_ELEMENT** list, DB_CONN* conn) {
    static const char kLabel[] = "Qlk_GetPCACertThumbAndCert";
    return RunExport(kLabel, QLK_E_DB, [&]() -> int {
        InitDebugLevel();
        if (!list || !TimeGiven(kLabel, time)) return QLK_E_DB;
        std::vector<std::string> valid;
        if (ValidCas(DB_GetPCACertThumbsInMyCert, time, valid, conn) != 0) return QLK_E_DB;
        if (valid.empty()) return QLK_E_NOT_FOUND;
        CERT_LIST_ELEMENT* first = nullptr;
        // next always points at the slot the next element goes into: first at the start, then the
        // Next field of the last element added. This keeps the list in the order of valid.
        CERT_LIST_ELEMENT** next = &first;
        for (const std::string& thumb : valid) {
            unsigned char binary[QLK_THUMB_LENGTH];
            if (!StringToBinary(thumb.c_str(), binary, QLK_HEX_THUMB_SIZE - 1) ||
                DB_GetOnePCACertInMyCert(binary, 0, next, conn) != DB_OK) {
                // On any failure the elements built so far are released and *list is left
                // untouched.
                Qlk_FreeCertList(first);
                return QLK_E_DB;
            }
            next = &(*next)->Next;
        }
        *list = first;
        return 0;
    });
}

int Qlk_GetOneCert(const unsigned char* certThumb, int encodedLength, CERT_LIST_ELEMENT** element, DB_CONN* conn) {
    return RunExport("Qlk_GetOneCert", QLK_E_DB, [&]() -> int {
        InitDebugLevel();
        if (!certThumb || !element) return QLK_E_DB;
        // encodedLength goes to the database call unchanged, and any result other than DB_OK
        // becomes QLK_E_DB.
        return DB_GetOnePCACertInMyCert(certThumb, encodedLength, element, conn) == DB_OK ? 0 : QLK_E_DB;
    });
}

int Qlk_GetPubKeyByIssuerAndSer(const DNAME* issuer, const char* serial, PUBLIC_KEY_INFO* key, DB_CONN* conn) {
    static const char kLabel[] = "Qlk_GetPubKeyByIssuerAndSer";
    return RunExport(kLabel, QLK_E_DB, [&]() -> int {
        InitDebugLevel();
        // Here missing arguments give DB_E_NO_ROW, and the codes of the three lookups below are
        // returned as they come, not mapped to QLK_E_DB.
        if (!issuer || !serial || !key) return DB_E_NO_ROW;
        char thumb[QLK_HEX_THUMB_SIZE];
        if (int rc = DB_GetCertThumbByIssuerAndSer(*issuer, serial, thumb, conn)) return rc;
        int revoked = 0;
        char issuerThumb[QLK_HEX_THUMB_SIZE];
        int32_t length = 0;
        // The info row gives the encoding's length, which sizes the buffer for the encoding read
        // next.
        if (int rc = DB_GetCertInfoByCertThumb(thumb, &revoked, issuerThumb, &length, conn)) return rc;
        std::vector<unsigned char> der(static_cast<size_t>(length));
        int32_t stored = 0;
        if (int rc = DB_GetCertEncodingByCertThumb(thumb, der.data(), length, &stored, conn)) return rc;
        Certificate cert(-1, 0);
        EXCEPTION_HANDLE failure;
        // Only the octets the encoding call reports as stored are decoded. A failure is logged
        // twice: once as a codec error and once as a refusal of the certificate.
        if (!DecodeDer(cert, der.data(), stored, failure)) {
            LogCodecError(DebugLevel(), "Decode Signed Cert", failure.Message(), failure.Object(), kLabel, LogPath());
            LogRefusal(DebugLevel(), failure, RefusedObject::Certificate, kLabel, LogPath());
            return QLK_E_CERT_DECODE;
        }
        // The key is built in a local and copied to *key only after the length checks, so *key is
        // unchanged on every failure.
        PUBLIC_KEY_INFO out{};
        int32_t modulus = 0, exponent = 0;
        // RunCodec turns a codec failure inside GetPublicKey into false with failure filled. On
        // success the modulus and exponent octets are in out, and their lengths are in modulus and
        // exponent.
        if (!RunCodec([&] { cert.tbs.GetPublicKey(out.Modulus, &modulus, out.Exponent, &exponent); }, failure)) {
            LogCodecError(DebugLevel(), "Decode Subject Public Key", failure.Message(), failure.Object(), kLabel,
                          LogPath());
            return QLK_E_CERT_DECODE;
        }
        if (modulus > QLK_MAX_MODULUS || exponent > QLK_MAX_EXPONENT) return QLK_E_KEY_TOO_LONG;
        out.ModulusLength = modulus;
        out.ExponentLength = exponent;
        *key = out;
        return 0;
    });
}

}  // extern "C"
