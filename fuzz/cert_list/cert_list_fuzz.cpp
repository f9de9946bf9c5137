// A certificate stream from memory into a certificate list and back out: the stream, each
// certificate, every field the store takes from it, and the release of what was formed.
#include <cstddef>
#include <cstdint>

#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CERT_LIST_ELEMENT* list = nullptr;
    int rc = Qlk_FormCertListFromCertificatesEncoding(nullptr, data, int(size), &list);
    if (rc != 0 && list) __builtin_trap();  // a failure leaves no list
    for (CERT_LIST_ELEMENT* e = list; e; e = e->Next)
        if (e->EncodedLength <= 0 || !e->Encoded) __builtin_trap();
    Qlk_FreeCertList(list);
    return 0;
}
