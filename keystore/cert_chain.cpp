// FormOneCertListElement and Qlk_GetMyCertificateChainByCertThumb.
#include "keystore/cert_chain.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/cert_list.h"
#include "keystore/chain_verify.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert_query.h"
#include "keystore/export_guard.h"
#include "keystore/formed_cache.h"
#include "keystore/log_file.h"
#include "keystore/quarlock.h"
#include "keystore/refusal_text.h"
#include "keystore/thumb_text.h"
#include "keystore/x509/x509_signed.h"

namespace {

int FormFromRow(CRYPTO_CONTEXT* ctx, const StoredCertRow& row, CERT_LIST_ELEMENT& element, DB_CONN* conn,
                ReadFacts* facts) {
    static const char kLabel[] = "FormOneCertListElement";
    const int32_t length = StoredReadSize(row.length);
    // A stored length read as 0 is taken as a bad row, before anything is allocated.
    if (length == 0) return QLK_E_DB;
    // From here on Encoded stays set even when a later step fails; FormOneCertListElement releases
    // it through KeepEncodedOnSuccess.
    element.Encoded = static_cast<unsigned char*>(std::malloc(size_t(length)));
    if (!element.Encoded) {
        LogAllocFailure(DebugLevel(), "Encoded Cert", length, kLabel, LogPath());
        return QLK_E_MEMORY;
    }
    element.EncodedLength = length;
    // EncodedLength goes in as the buffer size and comes back as the number of octets read.
    if (DB_GetCertEncodingByCertThumb(row.thumb.c_str(), element.Encoded, length, &element.EncodedLength, conn) !=
        DB_OK)
        return QLK_E_DB;
    // When TakeFormedElement fills the element, decoding and PrepareCertInfo are skipped, and only
    // the issuer thumb and the facts come from this row.
    if (TakeFormedElement(element.Encoded, element.EncodedLength, element)) {
        // The issuer thumb is stored as hexadecimal text and is converted to binary octets here.
        if (!StringToBinary(row.issuerThumb.c_str(), element.IssuerCertThumb, QLK_HEX_THUMB_SIZE - 1)) return QLK_E_DB;
        if (facts) facts->read = ReadPathFacts(element, facts->facts);
        return 0;
    }
    Certificate cert(-1, 0);
    EXCEPTION_HANDLE failure;
    if (!DecodeDer(cert, element.Encoded, element.EncodedLength, failure)) {
        LogCodecError(DebugLevel(), "Decode Signed Certificate", failure.Message(), failure.Object(), kLabel, LogPath());
        LogRefusal(DebugLevel(), failure, RefusedObject::Certificate, kLabel, LogPath());
        return QLK_E_CERT_DECODE;
    }
    if (!StringToBinary(row.issuerThumb.c_str(), element.IssuerCertThumb, QLK_HEX_THUMB_SIZE - 1)) return QLK_E_DB;
    if (facts) facts->read = PathFactsOf(cert.tbs, facts->facts);
    // The false argument means the encoding is not copied, because it is already in Encoded.
    if (int rc = FillCertListElement(ctx, cert, element.Encoded, element.EncodedLength, false, element, kLabel)) return rc;
    // This is reached only after a full decode and fill, so only completely formed elements are
    // passed on.
    KeepFormedElement(element);
    return 0;
}

int FormFromStore(CRYPTO_CONTEXT* ctx, int* isRevoked, const char* thumb, CERT_LIST_ELEMENT& element, DB_CONN* conn,
                  ReadFacts* facts) {
    StoredCertRow row;
    row.thumb = thumb;
    char issuerThumb[QLK_HEX_THUMB_SIZE] = "";
    int rc = DB_GetCertInfoByCertThumb(thumb, isRevoked, issuerThumb, &row.length, conn);
    // A missing row gets its own code, so callers can tell an unknown thumb from a store failure.
    if (rc == DB_E_NO_ROW) return QLK_E_CERT_NOT_STORED;
    if (rc != DB_OK) return QLK_E_DB;
    row.issuerThumb = issuerThumb;
    return FormFromRow(ctx, row, element, conn, facts);
}

// Encoded released and null unless rc is 0; rc.
int KeepEncodedOnSuccess(int rc, CERT_LIST_ELEMENT& element) {
    if (rc != 0) {
        std::free(element.Encoded);
        element.Encoded = nullptr;
    }
    return rc;
}

}  // namespace

int FormOneCertListElement(CRYPTO_CONTEXT* ctx, int* isRevoked, const char* thumb, CERT_LIST_ELEMENT& element,
                           DB_CONN* conn, ReadFacts* facts) {
    return KeepEncodedOnSuccess(FormFromStore(ctx, isRevoked, thumb, element, conn, facts), element);
}

int FormOneCertListElement(CRYPTO_CONTEXT* ctx, const StoredCertRow& row, CERT_LIST_ELEMENT& element, DB_CONN* conn,
                           ReadFacts* facts) {
    return KeepEncodedOnSuccess(FormFromRow(ctx, row, element, conn, facts), element);
}

// The walk collects the chain first and links it only once every member is found, so a failure
// leaves the caller's list and its elements as they were. Without skipRevocation the chain walk
// must take the stored certificate first (CheckStoredCertificate).
extern "C" int Qlk_GetMyCertificateChainByCertThumb(CRYPTO_CONTEXT* ctx, const unsigned char* certThumb, int wholeChain,
                                                    CERT_LIST_ELEMENT** first, CERT_LIST_ELEMENT** list,
                                                    int skipRevocation, DB_CONN* conn) {
    static const char kLabel[] = "InternalGetMyCertificateChainByCertThumb";
    CERT_LIST_ELEMENT* made = nullptr;  // the new elements, linked by Next
    CERT_LIST_ELEMENT* lastMade = nullptr;
    // made and lastMade live outside the lambda, so whatever a failed walk built can still be
    // released after RunExport returns.
    int result = RunExport("Qlk_GetMyCertificateChainByCertThumb", QLK_E_DB, [&]() -> int {
        InitDebugLevel();
        // *first is cleared before the argument checks, so it is null after any failure whenever
        // first was given.
        if (first) *first = nullptr;
        if (!certThumb || !first || !list) return QLK_E_DB;
        if (!skipRevocation)
            if (int rc = CheckStoredCertificate(ctx, ThumbText(certThumb).c_str(),
                                                "Qlk_GetMyCertificateChainByCertThumb", conn))
                return rc;
        std::vector<CERT_LIST_ELEMENT*> chain;
        std::vector<std::vector<unsigned char>> seen;
        const unsigned char* thumb = certThumb;
        for (;;) {
            // Thumbs are compared as QLK_THUMB_LENGTH octets. Revisiting one, as when A is issued
            // by B and B by A, stops the walk with QLK_E_DB instead of looping.
            std::vector<unsigned char> key(thumb, thumb + QLK_THUMB_LENGTH);
            for (const auto& earlier : seen) {
                if (earlier != key) continue;
                LogMessage(DebugLevel(), "the issuer thumbs of the chain form a cycle", kLabel, LogPath());
                return QLK_E_DB;
            }
            seen.push_back(key);
            // The caller's list is searched first, then this call's new elements, so an existing
            // element is reused and no certificate is formed twice.
            CERT_LIST_ELEMENT* element = FindCertByThumb(thumb, *list);
            if (!element) element = FindCertByThumb(thumb, made);
            if (!element) {
                element = NewCertListElement("One Cert Chain element", kLabel);
                if (!element) return QLK_E_MEMORY;
                (lastMade ? lastMade->Next : made) = element;
                lastMade = element;
                int revoked = 0;
                if (int rc = FormOneCertListElement(ctx, &revoked, ThumbText(thumb).c_str(), *element, conn)) return rc;
            }
            chain.push_back(element);
            // With wholeChain 0 the chain is the one certificate; otherwise the walk follows
            // IssuerCertThumb until IsZeroThumb holds for it.
            if (!wholeChain || IsZeroThumb(element->IssuerCertThumb)) break;
            thumb = element->IssuerCertThumb;
        }
        // A chain A, B, C sets A's IssuerElement to B and B's to C, and leaves C's as it was.
        // Elements reused from the caller's list are relinked too.
        for (size_t i = 1; i < chain.size(); ++i) chain[i - 1]->IssuerElement = chain[i];
        if (made) {
            // The new elements go in front of the caller's list, in the order they were made.
            lastMade->Next = *list;
            *list = made;
            // made is nulled so the release after RunExport frees nothing on success.
            made = nullptr;
        }
        *first = chain.front();
        return 0;
    });
    Qlk_FreeCertList(made);  // a failed walk keeps none of its new elements
    return result;
}
