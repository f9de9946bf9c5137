// Fuzzes the extension check and the preparation of a revocation list's row and entries from
// any bytes decoded as a CertificateList: neither crashes, and what the preparation accepts has
// NUL-terminated texts and exactly CrlCount entries; what it refuses leaves no list. The octets
// the thumb hashes as received must be what the encoder writes for them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/crl_import.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "keystore/x509/x509_signed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    CertificateList crl(-1, 0);
    EXCEPTION_HANDLE failure;
    if (!DecodeDer(crl, data, int32_t(size), failure)) return 0;
    (void)HasUnprocessedCriticalExtension(crl.tbs);
    const uint8_t* received = crl.toBeSigned.ValueData();
    const int32_t receivedLength = crl.toBeSigned.ValueLength();
    if (IsWrittenBackAsReceived(received, receivedLength)) {
        std::vector<uint8_t> encoded;
        if (!EncodeDer(crl.tbs, encoded, failure) || encoded.size() != size_t(receivedLength) ||
            std::memcmp(encoded.data(), received, encoded.size()) != 0)
            __builtin_trap();
    }
    CRL_INFO info{};
    CRL_ENTRY_ELEMENT* list = reinterpret_cast<CRL_ENTRY_ELEMENT*>(1);
    if (PrepareCrlInfo(nullptr, crl.tbs, &info, &list, received, receivedLength) != QLK_OK) {
        if (list) __builtin_trap();
        return 0;
    }
    if (!std::memchr(info.CrlNumber, 0, sizeof info.CrlNumber) || std::strlen(info.Thumb) != 40) __builtin_trap();
    int32_t n = 0;
    for (CRL_ENTRY_ELEMENT* e = list; e; e = e->Next, ++n)
        if (!std::memchr(e->SerialNumber, 0, sizeof e->SerialNumber) ||
            !std::memchr(e->RevocationTime, 0, sizeof e->RevocationTime))
            __builtin_trap();
    if (n != info.CrlCount) __builtin_trap();
    FreeCrlEntryList(list);
    return 0;
}
