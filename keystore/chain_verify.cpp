// The chain walk, the storing of verified chains and the binding of the owner's new certificate,
// with the four chain exports.
#include "keystore/chain_verify.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "keystore/asn1/asn_time.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/cert_chain.h"
#include "keystore/cert_info.h"
#include "keystore/cert_list.h"
#include "keystore/chain_path.h"
#include "keystore/db_chain_lookup.h"
#include "keystore/db_kcert_map.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert.h"
#include "keystore/db_mycert_query.h"
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/quarlock.h"
#include "keystore/thumb_text.h"
#include "keystore/verify_signature.h"

namespace {

// Valid now means NotBefore < now < NotAfter, compared as texts.
int CheckValidity(const CERT_LIST_ELEMENT& element, const std::string& now) {
    if (BoundedText(element.NotAfter, QLK_TIME_SIZE) <= now) return QLK_E_CERT_EXPIRED;
    if (BoundedText(element.NotBefore, QLK_TIME_SIZE) >= now) return QLK_E_CERT_NOT_YET_VALID;
    return 0;
}

// What one walk holds: its inputs, the moment whose validity it checks, its lookups, and the
// certificate it found revoked (for the log line of the export).
struct Walk {
    Walk(CRYPTO_CONTEXT* context, bool trusted, std::string at, DB_CONN* connection)
        : ctx(context), trustRoots(trusted), now(std::move(at)), lookup(connection), conn(connection) {}

    // QLK_E_ISSUER_REVOKED, remembering the certificate.
    int Revoked(const CERT_LIST_ELEMENT& certificate) {
        revokedThumb = ThumbText(certificate.CertThumb);
        return QLK_E_ISSUER_REVOKED;
    }

    CRYPTO_CONTEXT* ctx;
    bool trustRoots;
    std::string now;
    DbChainLookup lookup;
    DB_CONN* conn;
    std::string revokedThumb;
};

// Releases an issuer element made from the store when the walk is done with it.
struct StoredIssuer {
    CERT_LIST_ELEMENT* element = nullptr;
    ~StoredIssuer() { Qlk_FreeCertList(element); }
};

// Whether the certificate of element is the one an authority key identifier names: its issuer
// name, compared whole (akiIssuerKey is the identifier's Name::MatchKey), and its serial. 1 when
// it is, 0 when not, or the refusal of the certificate it names (ReadPathFacts). The facts read
// on the way are element's.
int NamedByAki(const CERT_LIST_ELEMENT& element, const std::string& akiIssuerKey, const char* akiSerial,
               PathFacts& facts) {
    if (std::strncmp(element.SerialNumber, akiSerial, QLK_SERIAL_SIZE) != 0) return 0;
    const int read = ReadPathFacts(element, facts);
    if (read == QLK_E_CERT_DECODE || facts.issuer != akiIssuerKey) return 0;
    return read ? read : 1;
}

// The issuer named by an authority key identifier (its issuer's name as a DNAME and as a
// Name::MatchKey, and its serial): a stored certificate (handed out in *fromStore, which the
// caller releases) or else the first unvisited element of issuers with that issuer name and
// serial, with its facts in issuerFacts.
int GetIssuerCert(Walk& walk, const DNAME& akiIssuer, const std::string& akiIssuerKey, const char* akiSerial,
                  CERT_LIST_ELEMENT* issuers, CERT_LIST_ELEMENT** issuer, PathFacts& issuerFacts,
                  StoredIssuer& fromStore) {
    static const char kLabel[] = "GetIssuerCert";
    *issuer = nullptr;
    std::vector<std::string> thumbs;
    if (walk.lookup.StoredThumbs(akiIssuer, akiSerial, thumbs) != DB_OK) return QLK_E_DB;
    for (const std::string& thumb : thumbs) {
        CERT_LIST_ELEMENT* e = NewCertListElement("Cert List One element", kLabel);
        if (!e) return QLK_E_MEMORY;
        int revoked = 0;
        const int named = FormOneCertListElement(walk.ctx, &revoked, thumb.c_str(), *e, walk.conn) == 0
                              ? NamedByAki(*e, akiIssuerKey, akiSerial, issuerFacts)
                              : 0;
        if (named != 0) {
            fromStore.element = e;
            if (named < 0) return named;
            if (revoked == '1') return walk.Revoked(*e);
            *issuer = e;
            return 0;
        }
        Qlk_FreeCertList(e);  // a stored row that does not form an element or is not named: look on
    }
    for (CERT_LIST_ELEMENT* e = issuers; e; e = e->Next) {
        const int named = e->Visited ? 0 : NamedByAki(*e, akiIssuerKey, akiSerial, issuerFacts);
        if (named < 0) return named;
        if (named == 1) {
            *issuer = e;
            return 0;
        }
    }
    return QLK_E_NO_ISSUER;
}

// Whether a list of the issuer revokes the certificate: the list is kept under the issuer's
// subject, which the certificate's own issuer name matches only when compared whole, and counts
// for the certificates of the issuer's key.
int CheckNotRevoked(Walk& walk, const CERT_LIST_ELEMENT& certificate, const CERT_LIST_ELEMENT& issuer) {
    bool listed = false;
    if (walk.lookup.Listed(issuer.Subject, issuer.PkHash, certificate.SerialNumber, &listed) != DB_OK)
        return QLK_E_DB;
    if (listed) return walk.Revoked(certificate);
    LogMessage(DebugLevel(), kNoDataWithSerial, "DB_CheckCrlEntryExist", LogPath());
    return 0;
}

// The certificate's signature under the issuer's key. A check made before (CLE_VERIFIED) counts
// only for the issuer it was made under, whose thumb it left in IssuerCertThumb.
int CheckSignatureUnder(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT& certificate, const CERT_LIST_ELEMENT& issuer) {
    const bool checked = (certificate.Flags & CLE_VERIFIED) &&
                         std::memcmp(certificate.IssuerCertThumb, issuer.CertThumb, QLK_THUMB_LENGTH) == 0;
    if (checked) return 0;
    certificate.Flags &= ~uint32_t(CLE_VERIFIED);
    const PUBLIC_KEY_INFO& key = issuer.PublicKey;
    if (VerifyCertificate(ctx, certificate, key.Modulus, key.ModulusLength, key.Exponent, key.ExponentLength) != 0)
        return QLK_E_CHAIN_VERIFY;
    std::memcpy(certificate.IssuerCertThumb, issuer.CertThumb, sizeof certificate.IssuerCertThumb);
    certificate.Flags |= CLE_VERIFIED;
    return 0;
}

// A root ends the walk: its self-signature is checked once (CLE_VERIFIED), but whether its key is
// a revoked certificate's and, without trustRoots, a stored announcement of its key are asked
// for on every call, so a root accepted once is not trusted later on facts that changed.
int AcceptRoot(Walk& walk, CERT_LIST_ELEMENT& root) {
    root.IssuerElement = nullptr;
    if (!(root.Flags & CLE_VERIFIED) && VerifySelfSigned(walk.ctx, root) != 0) return QLK_E_ROOT_VERIFY;
    bool revokedKey = false;
    if (int rc = CheckRootKeyNotRevoked(walk.ctx, root, walk.lookup, &revokedKey, walk.conn)) return rc;
    if (revokedKey) return walk.Revoked(root);
    if (!walk.trustRoots) {
        int rc = DB_CheckNextPkHashExistInMyCert(ThumbText(root.PkHash).c_str(), walk.conn);
        if (rc == DB_E_NO_ROW) return QLK_E_ROOT_UNKNOWN;
        if (rc != DB_OK) return QLK_E_DB;
    }
    std::memset(root.IssuerCertThumb, 0, sizeof root.IssuerCertThumb);
    root.Flags |= CLE_VERIFIED;
    return 0;
}

// The stored chain from the stored issuer the walk ended at up to the root: each stored issuer
// must be a CA that may sign certificates, keep its path length and be valid now, and one that
// is marked revoked, or that a list of its issuer revokes (a row written by other means than the
// store's imports may lack the mark), ends the trust in all below it. A certificate the store no
// longer holds ends the stored chain.
int CheckStoredIssuersAbove(Walk& walk, const CERT_LIST_ELEMENT& anchor, PathFacts facts, PathLengthCount count) {
    // The store links a certificate only to its verified issuer, so its chains end at roots; the
    // bound only stops a damaged store's cycle.
    constexpr int kMostStoredIssuers = 64;
    StoredIssuer below;
    const CERT_LIST_ELEMENT* current = &anchor;
    for (int n = 0; n < kMostStoredIssuers; ++n) {
        if (IsZeroThumb(current->IssuerCertThumb)) return CheckNotRevoked(walk, *current, *current);
        StoredIssuer above;
        above.element = NewCertListElement("Cert List One element", "GetIssuerCert");
        if (!above.element) return QLK_E_MEMORY;
        int revoked = 0;
        int rc = FormOneCertListElement(walk.ctx, &revoked, ThumbText(current->IssuerCertThumb).c_str(),
                                        *above.element, walk.conn);
        if (rc == QLK_E_CERT_NOT_STORED) return 0;
        if (rc) return rc;
        if (revoked == '1') return walk.Revoked(*above.element);
        if (int invalid = CheckValidity(*above.element, walk.now)) return invalid;
        if (!IsIssuerCa(*above.element)) return QLK_E_ISSUER_NOT_CA;
        if (int listed = CheckNotRevoked(walk, *current, *above.element)) return listed;
        PathFacts aboveFacts;
        if (int read = ReadPathFacts(*above.element, aboveFacts)) return read;
        if (!count.Step(facts, false, aboveFacts)) return QLK_E_PATH_LENGTH;
        facts = std::move(aboveFacts);
        std::swap(below.element, above.element);
        current = below.element;
    }
    return QLK_E_NO_ISSUER;
}

// Walks from first up to an accepted root or a stored issuer, checking each signature under the
// issuer found (once per issuer) and linking each member to its issuer. Each certificate's
// issuer name must be its issuer's subject, no list of the issuer may revoke it, and each
// issuer's path length must allow the certificates below it, up to the root also past a stored
// issuer. Every element becomes current at most once, so an issuer cycle in the list ends with
// QLK_E_NO_ISSUER.
int WalkToAnchor(Walk& walk, CERT_LIST_ELEMENT* first, CERT_LIST_ELEMENT* issuers) {
    PathFacts facts;
    if (int rc = ReadPathFacts(*first, facts)) return rc;
    PathLengthCount count;
    for (CERT_LIST_ELEMENT* current = first;;) {
        current->Visited = 1;
        if (IsRootElement(*current)) {
            if (int rc = CheckRootRules(*current, facts, walk.now)) return rc;
            if (int rc = CheckNotRevoked(walk, *current, *current)) return rc;
            return AcceptRoot(walk, *current);
        }
        if (int rc = CheckValidity(*current, walk.now)) return rc;
        CERT_LIST_ELEMENT* issuer = nullptr;
        PathFacts issuerFacts;
        StoredIssuer stored;
        if (int rc = GetIssuerCert(walk, current->AkiIssuer, facts.akiIssuer, current->AkiSerialNumber, issuers,
                                   &issuer, issuerFacts, stored))
            return rc;
        if (stored.element)
            if (int rc = CheckValidity(*issuer, walk.now)) return rc;
        if (!IsIssuerCa(*issuer)) return QLK_E_ISSUER_NOT_CA;
        if (facts.issuer != issuerFacts.subject) return QLK_E_ISSUER_NAME;
        if (int rc = CheckSignatureUnder(walk.ctx, *current, *issuer)) return rc;
        if (int rc = CheckNotRevoked(walk, *current, *issuer)) return rc;
        if (!count.Step(facts, current == first, issuerFacts)) return QLK_E_PATH_LENGTH;
        if (stored.element) {
            current->IssuerElement = nullptr;
            return CheckStoredIssuersAbove(walk, *issuer, std::move(issuerFacts), count);
        }
        current->IssuerElement = issuer;
        current = issuer;
        facts = std::move(issuerFacts);
    }
}

// The checks of the chain from first, read in one transaction (the walk only reads, so ending it
// without a commit loses nothing) with one lookup statement for every member. A chain refused as
// revoked is logged under label with the revoked certificate's thumb.
int CheckChain(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* first, CERT_LIST_ELEMENT* issuers, bool trustRoots,
               const char* label, DB_CONN* conn) {
    DbTransaction reading(conn, "VerifyAndAddChain");
    Walk walk(ctx, trustRoots, StoreTimeNow(), conn);
    const int rc = WalkToAnchor(walk, first, issuers);
    if (rc == QLK_E_ISSUER_REVOKED) LogRevokedCertificate(label, walk.revokedThumb.c_str(), rc);
    return rc;
}

int StoreIfNew(const CERT_LIST_ELEMENT& e, DB_CONN* conn) {
    int rc = DB_CheckValidNextPkHashExistInMyCert(ThumbText(e.CertThumb).c_str(), conn);
    if (rc == DB_OK) return 0;
    if (rc != DB_E_NO_ROW) return QLK_E_STORE_CERT;
    MyCertRow row{&e.Issuer,         e.SerialNumber, CertTypeToChar(e.CertType), e.IsCA,     e.CertThumb,
                  e.IssuerCertThumb, &e.Subject,     e.NotBefore,                e.NotAfter, e.RootKeyHash};
    return DB_InsertMyCert(row, e.Encoded, e.EncodedLength, conn) == DB_OK ? 0 : int(QLK_E_STORE_CERT);
}

// Binds the owner's new certificate to its key's KCERTMAP rows.
int UpdateKCertForIssuedCert(const char* ownerId, const CERT_LIST_ELEMENT& e, DB_CONN* conn) {
    std::string pk = ThumbText(e.PkHash);
    std::string thumb = ThumbText(e.CertThumb);
    if (DB_CheckKCertRecordExist(ownerId, pk.c_str(), KCERT_REQUESTED, conn) == DB_OK)
        return DB_UpdateKCertForNewCert(ownerId, pk.c_str(), thumb.c_str(), e.Issuer, e.SerialNumber, conn) == DB_OK
                   ? 0
                   : int(QLK_E_UPDATE);
    if (DB_CheckKCertRecordExist(ownerId, pk.c_str(), KCERT_IN_USE, conn) == DB_OK)
        return DB_UpdateKCertForUcaNewCert(ownerId, pk.c_str(), thumb.c_str(), e.Issuer, e.SerialNumber, conn) ==
                       DB_OK
                   ? 0
                   : int(QLK_E_UPDATE);
    return QLK_E_NO_KEY_ROW;
}

template <typename Body>
int ChainExport(const char* label, Body&& body) {
    return RunExport(label, QLK_E_DB, [&]() -> int {
        InitDebugLevel();
        return body();
    });
}

}  // namespace

std::string StoreTimeNow() {
    std::time_t now = std::time(nullptr) + std::time_t(ZoneHours()) * 3600;
    const std::tm* t = std::gmtime(&now);
    char text[32] = "";
    if (t)
        std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                      t->tm_hour, t->tm_min, t->tm_sec);
    return text;
}

int CheckRootRules(const CERT_LIST_ELEMENT& root, const PathFacts& facts, const std::string& now) {
    if (int rc = CheckValidity(root, now)) return rc;
    if (!facts.SelfIssued()) return QLK_E_ISSUER_NAME;
    return IsIssuerCa(root) ? 0 : int(QLK_E_ISSUER_NOT_CA);
}

int CheckRootKeyNotRevoked(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& root, DbChainLookup& lookup, bool* revoked,
                           DB_CONN* conn) {
    *revoked = false;
    std::vector<std::string> thumbs;
    const PUBLIC_KEY_INFO& key = root.PublicKey;
    if (key.ModulusLength <= 0) return 0;  // no key to find in another certificate
    if (lookup.RevokedThumbsHolding(key.Modulus, key.ModulusLength, thumbs) != DB_OK) return QLK_E_DB;
    // The rows holding the modulus are few; each is compared by its whole key.
    for (const std::string& thumb : thumbs) {
        StoredIssuer stored;
        stored.element = NewCertListElement("Cert List One element", "CheckRootKeyNotRevoked");
        if (!stored.element) return QLK_E_MEMORY;
        int marked = 0;
        // A row that no longer forms an element holds no key to compare.
        if (FormOneCertListElement(ctx, &marked, thumb.c_str(), *stored.element, conn) != 0) continue;
        if (std::memcmp(stored.element->PkHash, root.PkHash, QLK_THUMB_LENGTH) == 0) {
            *revoked = true;
            return 0;
        }
    }
    return 0;
}

int CheckStoredIssuerAt(CRYPTO_CONTEXT* ctx, const char* thumb, const std::string& time, DB_CONN* conn) {
    Walk walk(ctx, false, time, conn);
    StoredIssuer stored;
    stored.element = NewCertListElement("Cert List One element", "CheckStoredIssuerAt");
    if (!stored.element) return QLK_E_MEMORY;
    int revoked = 0;
    if (int rc = FormOneCertListElement(ctx, &revoked, thumb, *stored.element, conn)) return rc;
    const CERT_LIST_ELEMENT& issuer = *stored.element;
    if (revoked == '1') return QLK_E_ISSUER_REVOKED;
    if (int rc = CheckValidity(issuer, time)) return rc;
    if (!IsIssuerCa(issuer)) return QLK_E_ISSUER_NOT_CA;
    PathFacts facts;
    if (int rc = ReadPathFacts(issuer, facts)) return rc;
    return CheckStoredIssuersAbove(walk, issuer, std::move(facts), PathLengthCount());
}

void LogRevokedCertificate(const char* label, const char* thumb, int code) {
    const std::string what = std::string("Revocation check of certificate ") + thumb;
    LogFailureCode(DebugLevel(), what.c_str(), code, label, LogPath());
}

void ClearVisited(CERT_LIST_ELEMENT* list) {
    for (; list; list = list->Next) list->Visited = 0;
}

int VerifySelfSigned(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& element) {
    const PUBLIC_KEY_INFO& key = element.PublicKey;
    return VerifyCertificate(ctx, element, key.Modulus, key.ModulusLength, key.Exponent, key.ExponentLength);
}

int AddChainToMyCert(const CERT_LIST_ELEMENT& element, bool chain, DB_CONN* conn) {
    // The certificates stand or fall together, so no stored one names an issuer left out.
    DbTransaction transaction(conn, "AddChainToMyCert");
    if (!transaction.started()) return QLK_E_STORE_CERT;
    if (int rc = StoreIfNew(element, conn)) return rc;
    if (chain)
        for (const CERT_LIST_ELEMENT* e = element.IssuerElement; e; e = e->IssuerElement)
            if (e->Flags & CLE_VERIFIED)
                if (int rc = StoreIfNew(*e, conn)) return rc;
    return transaction.Commit() == DB_OK ? 0 : int(QLK_E_STORE_CERT);
}

int VerifyAndAddChain(const char* label, CRYPTO_CONTEXT* ctx, const char* ownerId, CERT_LIST_ELEMENT* list,
                      CERT_LIST_ELEMENT* issuers, bool store, bool storeChain, bool trustRoots, DB_CONN* conn) {
    ClearVisited(issuers);
    if (!list) return QLK_E_NOT_FOUND;
    if (int rc = CheckChain(ctx, list, issuers, trustRoots, label, conn)) return rc;
    if (store) {
        if (int rc = AddChainToMyCert(*list, storeChain, conn)) return rc;
        return ownerId && *ownerId ? UpdateKCertForIssuedCert(ownerId, *list, conn) : 0;
    }
    if (storeChain && list->IssuerElement) return AddChainToMyCert(*list->IssuerElement, true, conn);
    return 0;
}

extern "C" {

int Qlk_VerifyAndAddCertChain(CRYPTO_CONTEXT* ctx, const char* ownerId, CERT_LIST_ELEMENT* list,
                              CERT_LIST_ELEMENT* issuers, int storeChain, int trustRoots, DB_CONN* conn) {
    return ChainExport("Qlk_VerifyAndAddCertChain", [&] {
        if (ownerId && !OwnerIdFits(ownerId)) {
            LogExportFailure("Qlk_VerifyAndAddCertChain", "an argument check");
            return int(QLK_E_UPDATE);
        }
        return VerifyAndAddChain("Qlk_VerifyAndAddCertChain", ctx, ownerId, list, issuers, true, storeChain != 0,
                                 trustRoots != 0, conn);
    });
}

int Qlk_VerifyAndAddIssuerCertChain(CRYPTO_CONTEXT* ctx, const char* /*ownerId*/, CERT_LIST_ELEMENT* list,
                                    CERT_LIST_ELEMENT* issuers, int trustRoots, DB_CONN* conn) {
    return ChainExport("Qlk_VerifyAndAddIssuerCertChain", [&] {
        return VerifyAndAddChain("Qlk_VerifyAndAddIssuerCertChain", ctx, nullptr, list, issuers, false, true,
                                 trustRoots != 0, conn);
    });
}

int Qlk_VerifyCertChain(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* list, CERT_LIST_ELEMENT* issuers, int trustRoots,
                        DB_CONN* conn) {
    return ChainExport("Qlk_VerifyCertChain", [&] {
        return VerifyAndAddChain("Qlk_VerifyCertChain", ctx, nullptr, list, issuers, false, false, trustRoots != 0,
                                 conn);
    });
}

int Qlk_VerifyAndAddRootCertificate(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* list, DB_CONN* conn) {
    return ChainExport("Qlk_VerifyAndAddRootCertificate", [&] {
        return VerifyAndAddChain("Qlk_VerifyAndAddRootCertificate", ctx, nullptr, list, list, true, true, true, conn);
    });
}

}  // extern "C"
