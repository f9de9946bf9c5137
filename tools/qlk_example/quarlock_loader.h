// Loads Quarlock and crypto32 the way an outside program does: the shared library by its path
// (LoadLibrary on Windows, dlopen elsewhere) and each of Quarlock's exported names by
// GetProcAddress or dlsym into a table of function pointers typed by the library's header.
#pragma once
#include <cstddef>
#include <string>

#ifdef _WIN32
#ifndef NOCRYPT
#define NOCRYPT  // wincrypt.h has a CRL_INFO of its own
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "keystore/crypto32/crypto32.h"
#include "keystore/quarlock.h"

#define QUARLOCK_EXPORT_NAMES(X)                                                                           \
    X(BinaryToString) X(StringToBinary) X(MapUtctimeToCCYY) X(Qlk_CalPkThumb) X(Qlk_GetPubKeyByIssuerAndSer)  \
    X(Qlk_IsCertRevoked) X(Qlk_GetCrlInfo) X(Qlk_GetCrlEntryInit) X(Qlk_GetCrlEntryNext) X(Qlk_GetCrlEntryEnd) \
    X(Qlk_GetEncodedCrl) X(Qlk_GetCrlCount) X(Qlk_GetCrlThumb) X(Qlk_GetCACertCount) X(Qlk_GetPCACertCount)     \
    X(Qlk_GetUCACertCount) X(Qlk_GetCACertThumb) X(Qlk_GetPCACertThumb) X(Qlk_GetUCACertThumb)                 \
    X(Qlk_GetPCACertThumbAndCert) X(Qlk_GetOneCert) X(Qlk_AddQlkrecMapForGenKey)                               \
    X(Qlk_UpdateKCertForGenCertReq) X(Qlk_AddKCertMapForExtCertReq) X(Qlk_AddKCertMapForReExtCertReq)         \
    X(Qlk_UpdateKCertForReGenCertReq) X(Qlk_GetKCertInfoByUsageInit) X(Qlk_GetKCertInfoByUsageNext)           \
    X(Qlk_GetKCertInfoByUsageEnd) X(Qlk_GetValidKCertCountByUsage) X(Qlk_GetValidKCertThumbAndKeyNameByUsage)  \
    X(Qlk_StopKeyUsingByKeyName) X(Qlk_DeleteKCertByKeyNameAndStatus) X(Qlk_UpdateNextKeyName)                 \
    X(Qlk_GetNextKeyName) X(Qlk_GetCurrentKeyCertInfo) X(Qlk_GetCurrentKeyCertInfoEx) X(Qlk_FreeData)             \
    X(Qlk_FormCertListFromCertificatesEncoding) X(Qlk_FreeCertList) X(Qlk_GetMyCertificateChainByCertThumb)    \
    X(Qlk_VerifyAndAddCertChain) X(Qlk_VerifyAndAddIssuerCertChain) X(Qlk_VerifyCertChain)                     \
    X(Qlk_VerifyAndAddRootCertificate) X(Qlk_VerifyAndAddOnlyRootCertificate) X(Qlk_IsRootCertNotTrust)       \
    X(Qlk_VerifyAndAddCRL)

// One loaded shared library, released when the object ends.
class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary() {
#ifdef _WIN32
        if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
#else
        if (handle_) dlclose(handle_);
#endif
    }
    // Loads the library at path; false with *error saying why.
    bool Open(const std::string& path, std::string* error) {
#ifdef _WIN32
        handle_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!handle_ && error) *error = path + ": error " + std::to_string(GetLastError());
#else
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_ && error) *error = dlerror();
#endif
        return handle_ != nullptr;
    }
    // Leaves the library loaded until the process ends (what it holds open, such as its database
    // connection, goes with the process).
    void KeepLoaded() { handle_ = nullptr; }
    // The address of an exported name, or null.
    void* Symbol(const char* name) const {
#ifdef _WIN32
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
        return dlsym(handle_, name);
#endif
    }

private:
    void* handle_ = nullptr;
};

// Every export of Quarlock as a pointer of its own type.
struct QuarlockApi {
#define QUARLOCK_API_FIELD(name) decltype(&::name) name = nullptr;
    QUARLOCK_EXPORT_NAMES(QUARLOCK_API_FIELD)
#undef QUARLOCK_API_FIELD
};

// Resolves every name into api; false with the first missing name in *error.
// How many names QUARLOCK_EXPORT_NAMES lists.
#define QUARLOCK_COUNT_NAME(name) +1
constexpr int kQuarlockExportCount = 0 QUARLOCK_EXPORT_NAMES(QUARLOCK_COUNT_NAME);
#undef QUARLOCK_COUNT_NAME

inline bool ResolveQuarlock(const SharedLibrary& library, QuarlockApi* api, std::string* error) {
#define QUARLOCK_API_RESOLVE(name)                                                      \
    api->name = reinterpret_cast<decltype(api->name)>(library.Symbol(#name));           \
    if (!api->name) {                                                                   \
        if (error) *error = "no export " #name;                                         \
        return false;                                                                   \
    }
    QUARLOCK_EXPORT_NAMES(QUARLOCK_API_RESOLVE)
#undef QUARLOCK_API_RESOLVE
    return true;
}

// The crypto32 calls a caller makes itself: a context to hand to the store.
struct Crypto32Api {
    decltype(&::CRYPTO_CreateContext) CreateContext = nullptr;
    decltype(&::CRYPTO_FreeContext) FreeContext = nullptr;
};

inline bool ResolveCrypto32(const SharedLibrary& library, Crypto32Api* api, std::string* error) {
    api->CreateContext = reinterpret_cast<decltype(api->CreateContext)>(library.Symbol("CRYPTO_CreateContext"));
    api->FreeContext = reinterpret_cast<decltype(api->FreeContext)>(library.Symbol("CRYPTO_FreeContext"));
    if (!api->CreateContext || !api->FreeContext) {
        if (error) *error = "no crypto32 context functions";
        return false;
    }
    return true;
}

// The file of a library beside another one: the folder of besides, then the platform's name.
inline std::string LibraryBeside(const std::string& besides, const char* stem) {
    size_t slash = besides.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? "" : besides.substr(0, slash + 1);
#ifdef _WIN32
    return folder + stem + ".dll";
#else
    return folder + "lib" + stem + ".so";
#endif
}
