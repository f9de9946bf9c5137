// The store exports whose operations this release does not carry yet. Each keeps its final
// signature, fetches the debug level where the finished export will, and returns
// QLK_E_NOT_BUILT; the End and release functions have nothing to release.
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/quarlock.h"

namespace {

constexpr bool kFetchesDebugLevel = true;
constexpr bool kKeepsDebugLevel = false;

int NotBuilt(const char* label, bool fetchesDebugLevel) {
    return RunExport(label, QLK_E_NOT_BUILT, [&] {
        if (fetchesDebugLevel) InitDebugLevel();
        if (DebugLevel() >= 1) WriteLog(LogPath(), "%s >> not built in this release\n", label);
        return QLK_E_NOT_BUILT;
    });
}

}  // namespace

extern "C" {











int Qlk_IsCertRevoked(const DNAME* issuer, const char* serial, DB_CONN* conn) {
    return NotBuilt("Qlk_IsCertRevoked", kFetchesDebugLevel);
}

int Qlk_GetCrlInfo(const DNAME* issuer, CRL_INFO* info, DB_CONN* conn) {
    return NotBuilt("Qlk_GetCrlInfo", kFetchesDebugLevel);
}

int Qlk_GetCrlEntryInit(const DNAME* issuer, int* count, DB_CONN* conn) {
    return NotBuilt("Qlk_GetCrlEntryInit", kFetchesDebugLevel);
}

int Qlk_GetCrlEntryNext(CRL_ENTRY_ELEMENT* entry, DB_CONN* conn) {
    return NotBuilt("Qlk_GetCrlEntryNext", kKeepsDebugLevel);
}

void Qlk_GetCrlEntryEnd(DB_CONN* conn) {}

int Qlk_GetEncodedCrl(const DNAME* issuer, unsigned char* buffer, int bufferSize, DB_CONN* conn) {
    return NotBuilt("Qlk_GetEncodedCrl", kFetchesDebugLevel);
}

int Qlk_GetCrlCount(int* count, DB_CONN* conn) {
    return NotBuilt("Qlk_GetCrlCount", kFetchesDebugLevel);
}

int Qlk_GetCrlThumb(unsigned char* buffer, int bufferSize, DB_CONN* conn) {
    return NotBuilt("Qlk_GetCrlThumb", kFetchesDebugLevel);
}

int Qlk_AddQlkrecMapForGenKey(const char* ownerId, int usage, const unsigned char* pkThumb, const char* keyName,
                              DB_CONN* conn) {
    return NotBuilt("Qlk_AddQlkrecMapForGenKey", kFetchesDebugLevel);
}

int Qlk_UpdateKCertForGenCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                 const char* periodEnd, DB_CONN* conn) {
    return NotBuilt("Qlk_UpdateKCertForGenCertReq", kFetchesDebugLevel);
}

int Qlk_AddKCertMapForExtCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                 const char* periodEnd, DB_CONN* conn) {
    return NotBuilt("Qlk_AddKCertMapForExtCertReq", kFetchesDebugLevel);
}

int Qlk_AddKCertMapForReExtCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                   const char* periodEnd, DB_CONN* conn) {
    return NotBuilt("Qlk_AddKCertMapForReExtCertReq", kFetchesDebugLevel);
}

// The same function under its second exported name.
int Qlk_UpdateKCertForReGenCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                   const char* periodEnd, DB_CONN* conn)
    __attribute__((alias("Qlk_AddKCertMapForReExtCertReq")));

int Qlk_GetKCertInfoByUsageInit(const char* ownerId, int usage, int statusSet, int* count, DB_CONN* conn) {
    return NotBuilt("Qlk_GetKCertInfoByUsageInit", kFetchesDebugLevel);
}

int Qlk_GetKCertInfoByUsageNext(char* keyName, char* periodStart, char* periodEnd, unsigned char* statusBit,
                                char* revocationTime, unsigned char* pkThumb, unsigned char* certThumb, char* serial,
                                DB_CONN* conn) {
    return NotBuilt("Qlk_GetKCertInfoByUsageNext", kFetchesDebugLevel);
}

void Qlk_GetKCertInfoByUsageEnd(DB_CONN* conn) {}

int Qlk_GetValidKCertCountByUsage(const char* ownerId, int usage, const char* time, int* count, DB_CONN* conn) {
    return NotBuilt("Qlk_GetValidKCertCountByUsage", kFetchesDebugLevel);
}

int Qlk_GetValidKCertThumbAndKeyNameByUsage(const char* ownerId, int usage, const char* time, int n,
                                            unsigned char* thumbs, char* keyNames, DB_CONN* conn) {
    return NotBuilt("Qlk_GetValidKCertThumbAndKeyNameByUsage", kFetchesDebugLevel);
}

int Qlk_StopKeyUsingByKeyName(const char* ownerId, const char* keyName, const char* revocationTime, DB_CONN* conn) {
    return NotBuilt("Qlk_StopKeyUsingByKeyName", kFetchesDebugLevel);
}

int Qlk_DeleteKCertByKeyNameAndStatus(const char* ownerId, const char* keyName, char status, DB_CONN* conn) {
    return NotBuilt("Qlk_DeleteKCertByKeyNameAndStatus", kFetchesDebugLevel);
}

int Qlk_UpdateNextKeyName(const char* ownerId, const char* keyName, const char* nextKeyName, DB_CONN* conn) {
    return NotBuilt("Qlk_UpdateNextKeyName", kFetchesDebugLevel);
}

int Qlk_GetNextKeyName(const char* ownerId, const char* keyName, char* nextKeyName, DB_CONN* conn) {
    return NotBuilt("Qlk_GetNextKeyName", kFetchesDebugLevel);
}

int Qlk_GetCurrentKeyCertInfo(const char* ownerId, int usage, const char* time, char* serial, char* keyName,
                              unsigned char* certThumb, unsigned char* issuerCertThumb, char* validFrom, char* validTo,
                              int* encodedLength, unsigned char** encoded, DB_CONN* conn) {
    return NotBuilt("Qlk_GetCurrentKeyCertInfo", kFetchesDebugLevel);
}




int Qlk_VerifyAndAddCertChain(CRYPTO_CONTEXT* ctx, const char* ownerId, CERT_LIST_ELEMENT* list,
                              CERT_LIST_ELEMENT* issuers, int storeChain, int trustRoots, DB_CONN* conn) {
    return NotBuilt("Qlk_VerifyAndAddCertChain", kFetchesDebugLevel);
}

int Qlk_VerifyAndAddIssuerCertChain(CRYPTO_CONTEXT* ctx, const char* ownerId, CERT_LIST_ELEMENT* list,
                                    CERT_LIST_ELEMENT* issuers, int trustRoots, DB_CONN* conn) {
    return NotBuilt("Qlk_VerifyAndAddIssuerCertChain", kFetchesDebugLevel);
}

int Qlk_VerifyCertChain(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* list, CERT_LIST_ELEMENT* issuers, int trustRoots,
                        DB_CONN* conn) {
    return NotBuilt("Qlk_VerifyCertChain", kFetchesDebugLevel);
}

int Qlk_VerifyAndAddRootCertificate(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* list, DB_CONN* conn) {
    return NotBuilt("Qlk_VerifyAndAddRootCertificate", kFetchesDebugLevel);
}

int Qlk_VerifyAndAddOnlyRootCertificate(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* list, int store, DB_CONN* conn) {
    return NotBuilt("Qlk_VerifyAndAddOnlyRootCertificate", kKeepsDebugLevel);
}

int Qlk_IsRootCertNotTrust(const CERT_LIST_ELEMENT* element) {
    return NotBuilt("Qlk_IsRootCertNotTrust", kKeepsDebugLevel);
}

int Qlk_VerifyAndAddCRL(CRYPTO_CONTEXT* ctx, const unsigned char* der, int length, int markKeys, DB_CONN* conn) {
    return NotBuilt("Qlk_VerifyAndAddCRL", kFetchesDebugLevel);
}

}  // extern "C"
