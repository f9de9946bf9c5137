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


}  // extern "C"
