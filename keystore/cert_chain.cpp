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
#include "keystore/db_crl.h"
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
    if (length == 0) return QLK_E_DB;
    element.Encoded = static_cast<unsigned char*>(std::malloc(size_t(length)));
    if (!element.Encoded) {
        LogAllocFailure(DebugLevel(), "Encoded Cert", length, kLabel, LogPath());
        return QLK_E_MEMORY;
    }
    element.EncodedLength = length;
    if (DB_GetCertEncodingByCertThumb(row.thumb.c_str(), element.Encoded, length, &element.EncodedLength, conn) !=
        DB_OK)
        return QLK_E_DB;
    if (TakeFormedElement(element.Encoded, element.EncodedLength, element)) {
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
    if (int rc = FillCertListElement(ctx, cert, element.Encoded, element.EncodedLength, false, element, kLabel)) return rc;
    KeepFormedElement(element);
    return 0;
}

int FormFromStore(CRYPTO_CONTEXT* ctx, int* isRevoked, const char* thumb, CERT_LIST_ELEMENT& element, DB_CONN* conn,
                  ReadFacts* facts) {
    StoredCertRow row;
    row.thumb = thumb;
    char issuerThumb[QLK_HEX_THUMB_SIZE] = "";
    int rc = DB_GetCertInfoByCertThumb(thumb, isRevoked, issuerThumb, &row.length, conn);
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

// The name a list of the element's issuer is kept under: the issuer's subject, from issuer when
// the walk holds it, else from the store; a root's own. An issuer the store does not hold leaves
// the element's own issuer name.
int IssuerSubject(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& element, const CERT_LIST_ELEMENT* issuer,
                  DNAME& out, DB_CONN* conn) {
    if (IsZeroThumb(element.IssuerCertThumb)) issuer = &element;
    if (issuer) {
        out = issuer->Subject;
        return 0;
    }
    CERT_LIST_ELEMENT* stored = NewCertListElement("One Cert Chain element", "InternalGetMyCertificateChainByCertThumb");
    if (!stored) return QLK_E_MEMORY;
    int revoked = 0;
    int rc = FormOneCertListElement(ctx, &revoked, ThumbText(element.IssuerCertThumb).c_str(), *stored, conn);
    out = rc == 0 ? stored->Subject : element.Issuer;
    Qlk_FreeCertList(stored);
    return rc == QLK_E_CERT_NOT_STORED ? 0 : rc;
}

// QLK_E_ISSUER_REVOKED when a stored list of the element's issuer names it, QLK_E_DB when the
// check fails, else 0.
int CheckNotRevoked(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& element, const CERT_LIST_ELEMENT* issuer,
                    DB_CONN* conn) {
    DNAME issuerSubject{};
    if (int rc = IssuerSubject(ctx, element, issuer, issuerSubject, conn)) return rc;
    int rc = DB_CheckCrlEntryExist(issuerSubject, element.SerialNumber, conn);
    if (rc == DB_OK) return QLK_E_ISSUER_REVOKED;
    return rc == DB_E_NO_ROW ? 0 : int(QLK_E_DB);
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

// The walk collects the chain first and links it only once every member is found and checked, so
// a failure leaves the caller's list and its elements as they were.
extern "C" int Qlk_GetMyCertificateChainByCertThumb(CRYPTO_CONTEXT* ctx, const unsigned char* certThumb, int wholeChain,
                                                    CERT_LIST_ELEMENT** first, CERT_LIST_ELEMENT** list,
                                                    int skipRevocation, DB_CONN* conn) {
    static const char kLabel[] = "InternalGetMyCertificateChainByCertThumb";
    CERT_LIST_ELEMENT* made = nullptr;  // the new elements, linked by Next
    CERT_LIST_ELEMENT* lastMade = nullptr;
    int result = RunExport("Qlk_GetMyCertificateChainByCertThumb", QLK_E_DB, [&]() -> int {
        InitDebugLevel();
        if (first) *first = nullptr;
        if (!certThumb || !first || !list) return QLK_E_DB;
        std::vector<CERT_LIST_ELEMENT*> chain;
        std::vector<bool> checks;  // whether chain[i]'s revocation is checked
        std::vector<std::vector<unsigned char>> seen;
        const unsigned char* thumb = certThumb;
        for (;;) {
            std::vector<unsigned char> key(thumb, thumb + QLK_THUMB_LENGTH);
            for (const auto& earlier : seen) {
                if (earlier != key) continue;
                LogMessage(DebugLevel(), "the issuer thumbs of the chain form a cycle", kLabel, LogPath());
                return QLK_E_DB;
            }
            seen.push_back(key);
            CERT_LIST_ELEMENT* element = FindCertByThumb(thumb, *list);
            bool fromCaller = element != nullptr;
            if (!element) element = FindCertByThumb(thumb, made);
            if (!element) {
                element = NewCertListElement("One Cert Chain element", kLabel);
                if (!element) return QLK_E_MEMORY;
                (lastMade ? lastMade->Next : made) = element;
                lastMade = element;
                int revoked = 0;
                if (int rc = FormOneCertListElement(ctx, &revoked, ThumbText(thumb).c_str(), *element, conn)) return rc;
            }
            // Each member's revocation is checked once its issuer is known.
            checks.push_back(!skipRevocation && !(chain.empty() && fromCaller && !wholeChain));
            chain.push_back(element);
            if (chain.size() > 1 && checks[chain.size() - 2])
                if (int rc = CheckNotRevoked(ctx, *chain[chain.size() - 2], element, conn)) return rc;
            if (!wholeChain || IsZeroThumb(element->IssuerCertThumb)) break;
            thumb = element->IssuerCertThumb;
        }
        if (checks.back())
            if (int rc = CheckNotRevoked(ctx, *chain.back(), nullptr, conn)) return rc;
        for (size_t i = 1; i < chain.size(); ++i) chain[i - 1]->IssuerElement = chain[i];
        if (made) {
            lastMade->Next = *list;
            *list = made;
            made = nullptr;
        }
        *first = chain.front();
        return 0;
    });
    Qlk_FreeCertList(made);  // a failed walk keeps none of its new elements
    return result;
}
