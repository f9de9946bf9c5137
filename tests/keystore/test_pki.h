// The PKI made with openssl at build time (tools/qlk_example/make_pki.sh): its certificates and
// revocation list by name, and element lists formed from them.
#pragma once
#include <string>
#include <vector>

#include "keystore/crypto32/crypto32.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "tests/keystore/hand_certificates.h"
#include "tests/support/codec_helpers.h"
#include "tests/support/test_files.h"

namespace test_pki {

inline Bytes Der(const std::string& name) { return ReadTestFile(std::string(QUARLOCK_TEST_PKI) + "/" + name + ".der"); }

// The same certificate with the last bit of its signature flipped.
inline Bytes BrokenSignature(const std::string& name) {
    Bytes der = Der(name);
    if (!der.empty()) der.back() ^= 1;
    return der;
}

// Element lists formed from certificates, released together when the owner ends.
class Lists {
public:
    Lists() = default;
    Lists(const Lists&) = delete;
    Lists& operator=(const Lists&) = delete;
    ~Lists() {
        for (CERT_LIST_ELEMENT* list : lists_) Qlk_FreeCertList(list);
    }
    // A list of the certificates in order; null (with the formation's code in *rc) on failure.
    CERT_LIST_ELEMENT* Form(CRYPTO_CONTEXT* ctx, const std::vector<Bytes>& certs, int* rc = nullptr) {
        Bytes stream = hand_certificates::Stream(certs);
        CERT_LIST_ELEMENT* list = nullptr;
        int result = Qlk_FormCertListFromCertificatesEncoding(ctx, stream.data(), int(stream.size()), &list);
        if (rc) *rc = result;
        if (list) lists_.push_back(list);
        return list;
    }
    CERT_LIST_ELEMENT* Named(CRYPTO_CONTEXT* ctx, const std::vector<std::string>& names, int* rc = nullptr) {
        std::vector<Bytes> certs;
        for (const std::string& n : names) certs.push_back(Der(n));
        return Form(ctx, certs, rc);
    }

private:
    std::vector<CERT_LIST_ELEMENT*> lists_;
};

inline CERT_LIST_ELEMENT* At(CERT_LIST_ELEMENT* list, int i) {
    while (list && i-- > 0) list = list->Next;
    return list;
}

}  // namespace test_pki
