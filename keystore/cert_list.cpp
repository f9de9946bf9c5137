// Certificate lists: elements, their release, and the list formed from a certificate stream.
#include "keystore/cert_list.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "keystore/asn1/asn_any.h"
#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/cert_info.h"
#include "keystore/chain_path.h"
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/log_odbc_crypto.h"
#include "keystore/quarlock.h"
#include "keystore/refusal_text.h"
#include "keystore/x509/x509_extensions.h"
#include "keystore/x509/x509_signed.h"

CERT_LIST_ELEMENT* NewCertListElement(const char* what, const char* label) {
    // calloc leaves every field zero, so the links start null and Flags starts at 0.
    auto* element = static_cast<CERT_LIST_ELEMENT*>(std::calloc(1, sizeof(CERT_LIST_ELEMENT)));
    if (!element) LogAllocFailure(DebugLevel(), what, int(sizeof(CERT_LIST_ELEMENT)), label, LogPath());
    return element;
}

CERT_LIST_ELEMENT* FindCertByThumb(const unsigned char* thumb, CERT_LIST_ELEMENT* list) {
    // The first element in Next order with the same thumb is returned, and null for an empty list.
    for (CERT_LIST_ELEMENT* e = list; e; e = e->Next)
        if (std::memcmp(e->CertThumb, thumb, QLK_THUMB_LENGTH) == 0) return e;
    return nullptr;
}

void ClearCertListElement(CERT_LIST_ELEMENT& element) {
    // Only the pointers and Flags are reset. Encoded is dropped without being released, so
    // whatever it held must be owned elsewhere.
    element.Encoded = nullptr;
    element.Flags = 0;
    element.Next = nullptr;
    element.IssuerElement = nullptr;
    element.NewerRoot = nullptr;
}

int FillCertListElement(CRYPTO_CONTEXT* ctx, const Certificate& cert, const uint8_t* der, int32_t n,
                        bool copyEncoding, CERT_LIST_ELEMENT& element, const char* label) {
    const ASN_ANY& tbs = cert.toBeSigned;
    // CertThumb is CRYPTO_HashSha over the toBeSigned value octets. It is taken before
    // PrepareCertInfo, so a refused certificate still carries its thumb.
    int rc = CRYPTO_HashSha(ctx, tbs.ValueData(), tbs.ValueLength(), element.CertThumb);
    if (rc != 0) {
        LogCryptoError(DebugLevel(), rc, ctx, "CRYPTO_HashSha", label, LogPath());
        return QLK_E_HASH;
    }
    // A refusal here returns before any copy, so this call allocates no Encoded when it fails.
    if (int prepared = PrepareCertInfo(ctx, cert.tbs, element)) return prepared;
    if (copyEncoding) {
        // At least one octet is allocated, so a zero n still gets a buffer.
        element.Encoded = static_cast<unsigned char*>(std::malloc(size_t(n > 0 ? n : 1)));
        if (!element.Encoded) {
            LogAllocFailure(DebugLevel(), "One Encoding Cert", n, label, LogPath());
            return QLK_E_MEMORY;
        }
        std::memcpy(element.Encoded, der, size_t(n));
        element.EncodedLength = n;
    }
    // Facts are remembered only for an element that filled completely.
    RememberPathFacts(element, cert.tbs);
    return 0;
}

namespace {

// Whether the stream given as a SEQUENCE OF Certificate begins with a certificate itself.
bool StartsWithCertificate(const unsigned char* der, int length) {
    Certificate whole(-1, 0);
    EXCEPTION_HANDLE failure;
    // The entire stream is decoded as one certificate; the result is used only to choose which
    // refusal is logged.
    return DecodeDer(whole, der, length, failure);
}

}  // namespace

extern "C" {

void Qlk_FreeCertList(CERT_LIST_ELEMENT* list) {
    while (list) {
        CERT_LIST_ELEMENT* next = list->Next;
        // Each element's remembered path facts are dropped before its memory goes. IssuerElement
        // links are not followed, so only Next decides what is freed, and a null list does
        // nothing.
        ForgetPathFacts(list);
        std::free(list->Encoded);
        std::free(list);
        list = next;
    }
}

int Qlk_FormCertListFromCertificatesEncoding(CRYPTO_CONTEXT* ctx, const unsigned char* der, int length,
                                             CERT_LIST_ELEMENT** list) {
    static const char kLabel[] = "Qlk_FormCertListFromCertificatesEncoding";
    CERT_LIST_ELEMENT* first = nullptr;
    // first lives outside the lambda, so elements linked before a failure are freed after
    // RunExport returns.
    int result = RunExport(kLabel, QLK_E_CERT_STREAM, [&]() -> int {
        InitDebugLevel();
        if (list) *list = nullptr;
        if (!list || !der || length <= 0) return QLK_E_CERT_STREAM;
        EncodedCertificates stream(-1, 0);
        EXCEPTION_HANDLE failure;
        if (!DecodeDer(stream, der, length, failure)) {
            LogCodecError(DebugLevel(), "Decode Certs Stream", failure.Message(), failure.Object(), kLabel, LogPath());
            return QLK_E_CERT_STREAM;
        }
        // A well-formed but empty stream has its own code.
        if (stream.ComponentCount() == 0) {
            LogMessage(DebugLevel(), "There is no cert in the Certs stream", kLabel, LogPath());
            return QLK_E_NOT_FOUND;
        }
        CERT_LIST_ELEMENT* last = nullptr;
        for (uint32_t i = 0; i < stream.ComponentCount(); ++i) {
            const ASN_ANY& one = *stream.Element(i);
            Certificate cert(-1, 0);
            // Each component's value octets are decoded as a Certificate.
            if (!DecodeDer(cert, one.ValueData(), one.ValueLength(), failure)) {
                LogCodecError(DebugLevel(), "Decode Signed Cert", failure.Message(), failure.Object(), kLabel,
                              LogPath());
                // Only a failure on the first component checks whether the caller passed a lone
                // certificate instead of a stream, and logs that instead of the refusal.
                if (i == 0 && StartsWithCertificate(der, length))
                    LogBareCertificate(DebugLevel(), kLabel, LogPath());
                else
                    LogRefusal(DebugLevel(), failure, RefusedObject::Certificate, kLabel, LogPath());
                return QLK_E_CERT_DECODE;
            }
            CERT_LIST_ELEMENT* element = NewCertListElement("Cert List One element", kLabel);
            if (!element) return QLK_E_MEMORY;
            (last ? last->Next : first) = element;
            last = element;
            // The encoding is copied because der stays the caller's.
            if (int rc = FillCertListElement(ctx, cert, one.ValueData(), one.ValueLength(), true, *element, kLabel))
                return rc;
        }
        *list = first;
        // first is nulled so the cleanup after RunExport keeps the list that was handed over.
        first = nullptr;
        return 0;
    });
    Qlk_FreeCertList(first);  // what a failure left behind
    return result;
}

}  // extern "C"
