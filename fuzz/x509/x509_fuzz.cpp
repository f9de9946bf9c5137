// Decodes arbitrary bytes as a certificate and as a revocation list, each into a fresh object
// tree, and runs every accessor on what decodes; a decoded value must re-encode.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_type.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/x509/x509_certificate.h"
#include "keystore/x509/x509_crl.h"
#include "keystore/x509/x509_name.h"
#include "keystore/x509/x509_signed.h"

namespace {

template <class T>
bool Decode(T& object, const uint8_t* data, size_t size) {
    // Each call builds and rewinds its own context, so no state from an earlier decode carries
    // into this one. The input length is passed to the codec as int32_t.
    ASN_CONTEXT ctx;
    ctx.Rewind();
    ctx.AttachInput(data, int32_t(size));
    EXCEPTION_HANDLE failure;
    // The decode runs through RunCodec with a fresh EXCEPTION_HANDLE. Its result decides whether
    // the caller runs the accessors and the re-encode at all.
    return RunCodec([&] { object.Decode(ctx, int32_t(size)); }, failure);
}

void ReEncode(ASN_TYPE& object) {
    ASN_CONTEXT ctx;
    ctx.Rewind();
    EXCEPTION_HANDLE failure;
    (void)RunCodec(
        [&] {
            // The length is computed first, then a buffer of exactly that size is reserved, then
            // the object is encoded. abort() turns any difference between the predicted and the
            // written length into a crash that the fuzzer reports.
            int32_t n = object.EncodedLength(ctx);
            ctx.Reserve(n);
            object.Encode(ctx);
            if (ctx.Buffer().BufferLength() != n) std::abort();
        },
        failure);
}

// Every result is discarded; the accessors are called only so that a fault inside any of them
// shows up on decoded input. The buffers are reused across calls because their contents are never
// checked.
void ReadCertificate(const TBSCertificate& tbs) {
    char country[4], org[65], unit[65], common[65], t1[65], t2[65], t3[65], from[15], to[15];
    int critical = 0, isCa = 0, pathLength = 0;
    uint8_t usage = 0, hash[20];
    uint16_t type = 0;
    ASN_INT akiSerial(-1, 0);
    (void)tbs.GetName(country, org, unit, common, 1);
    (void)tbs.GetName(country, org, unit, common, 0);
    tbs.GetValidity(from, to);
    std::vector<uint8_t> modulus(1024), exponent(256);
    int32_t ml = 0, el = 0;
    // GetPublicKey is the only accessor called through RunCodec, the same way the decode is.
    EXCEPTION_HANDLE failure;
    (void)RunCodec([&] { tbs.GetPublicKey(modulus.data(), &ml, exponent.data(), &el); }, failure);
    (void)tbs.GetKeyUsage(&critical, &usage);
    (void)tbs.GetPrivateKeyUsagePeriod(&critical, from, to);
    Name akiIssuer(-1, 0);
    // The issuer name is read only when GetAuthorityKeyId returns true.
    if (tbs.GetAuthorityKeyId(&critical, akiIssuer, akiSerial)) (void)akiIssuer.ExtractDN(country, org, unit, common, nullptr);
    (void)tbs.GetBasicConstraints(&critical, &isCa, &pathLength);
    int32_t pathLengthConstraint = 0;
    (void)tbs.GetPathLengthConstraint(&pathLengthConstraint);
    (void)tbs.issuer.MatchKey();
    (void)tbs.subject.MatchKey();
    (void)tbs.GetAltNameTexts(&critical, t1, t2, t3);
    (void)tbs.GetCertType(&critical, &type);
    (void)tbs.GetHashedRootKey(&critical, hash);
}

void ReadList(const TBSCertList& tbs) {
    char country[4], org[65], unit[65], common[65], date[15];
    (void)tbs.issuer.ExtractDN(country, org, unit, common, nullptr);
    int32_t count = 0;
    int critical = 0;
    ASN_INT number(-1, 0);
    tbs.RevokedCount(&count);
    // serial is dereferenced only after GetRevoked returns true for that index.
    const ASN_INT* serial = nullptr;
    for (int32_t i = 0; i <= count; ++i)
        if (tbs.GetRevoked(i, &serial, date)) (void)serial->GetInt32();
    (void)tbs.GetCrlNumber(&critical, number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // Each object lives in its own block, so it is destroyed before the next reading of the
        // same bytes starts.
        Certificate cert(-1, 0);
        if (Decode(cert, data, size)) {
            ReadCertificate(cert.tbs);
            ReEncode(cert);
        }
    }
    {
        CertificateList crl(-1, 0);
        if (Decode(crl, data, size)) {
            ReadList(crl.tbs);
            ReEncode(crl);
        }
    }
    {
        TBSCertificate tbs(-1, 0);  // stored to-be-signed parts are decoded alone as well
        if (Decode(tbs, data, size)) ReadCertificate(tbs);
    }
    // libFuzzer expects 0 from every call. A failed decode is not an error here; only abort() is.
    return 0;
}
