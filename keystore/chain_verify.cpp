// The chain walk, the storing of verified chains and the binding of the owner's new certificate,
// with the four chain exports.
#include "keystore/chain_verify.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <map>
#include <memory>
#include <new>
#include <set>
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
#include "keystore/db_cert_keys.h"
#include "keystore/db_chain_lookup.h"
#include "keystore/db_crl_scope.h"
#include "keystore/db_kcert_map.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert.h"
#include "keystore/db_mycert_query.h"
#include "keystore/db_root_basis.h"
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/quarlock.h"
#include "keystore/root_basis.h"
#include "keystore/root_lineage.h"
#include "keystore/thumb_text.h"
#include "keystore/verify_signature.h"

namespace {

// Valid now means NotBefore < now < NotAfter, compared as texts.
int CheckValidity(const CERT_LIST_ELEMENT& element, const std::string& now) {
    if (BoundedText(element.NotAfter, QLK_TIME_SIZE) <= now) return QLK_E_CERT_EXPIRED;
    if (BoundedText(element.NotBefore, QLK_TIME_SIZE) >= now) return QLK_E_CERT_NOT_YET_VALID;
    return 0;
}

// "/C=../O=../OU=../CN=.." of a name as the store keys it, for the log.
std::string NameText(const DNAME& name) {
    return "/C=" + BoundedText(name.Country, QLK_COUNTRY_SIZE) + "/O=" + BoundedText(name.Org, QLK_NAME_PART_SIZE) +
           "/OU=" + BoundedText(name.OrgUnit, QLK_NAME_PART_SIZE) + "/CN=" + BoundedText(name.Common, QLK_NAME_PART_SIZE);
}

// What one walk holds: its inputs, the moment whose validity it checks, its lookups, the
// certificate it found revoked, the issuer it did not find or the root no anchoring root announced
// (for the log line of the export), the first of the caller's elements it reached above a stored
// certificate, and how it took its root when it took it anew.
struct Walk {
    // With shared, the walk's lookups are those of the caller's (one call's walks sharing them).
    Walk(CRYPTO_CONTEXT* context, bool trusted, std::string at, DB_CONN* connection, DbChainLookup* shared = nullptr)
        : ctx(context),
          trustRoots(trusted),
          now(std::move(at)),
          own(shared ? nullptr : std::make_unique<DbChainLookup>(connection)),
          lookup(shared ? *shared : *own),
          conn(connection) {}

    // QLK_E_ISSUER_REVOKED, remembering the certificate.
    int Revoked(const CERT_LIST_ELEMENT& certificate) {
        revokedThumb = ThumbText(certificate.CertThumb);
        return QLK_E_ISSUER_REVOKED;
    }
    // QLK_E_NO_ISSUER, remembering the issuer certificate's issuer name and serial that member's
    // authority key identifier gives.
    int NoIssuer(const CERT_LIST_ELEMENT& member) {
        missingIssuer = "Issuer lookup for certificate " + ThumbText(member.CertThumb) + " (issuer " +
                        NameText(member.AkiIssuer) + ", serial " + BoundedText(member.AkiSerialNumber, QLK_SERIAL_SIZE) +
                        ")";
        return QLK_E_NO_ISSUER;
    }
    // QLK_E_ROOT_UNKNOWN, remembering the root.
    int Unannounced(const CERT_LIST_ELEMENT& root) {
        unannouncedRoot = ThumbText(root.CertThumb);
        return QLK_E_ROOT_UNKNOWN;
    }

    // Adds the key of a CA the walk met; the element is copied, since a stored one is released
    // as the walk goes on.
    int AddPathKey(const CERT_LIST_ELEMENT& ca) {
        if (!ca.IsCA || ca.PublicKey.ModulusLength <= 0) return 0;
        for (const CERT_LIST_ELEMENT& known : pathKeys)
            if (std::memcmp(known.PkHash, ca.PkHash, QLK_THUMB_LENGTH) == 0) return 0;
        try {
            pathKeys.push_back(ca);
        } catch (const std::bad_alloc&) {
            return QLK_E_MEMORY;
        }
        CERT_LIST_ELEMENT& copy = pathKeys.back();
        copy.Encoded = nullptr;  // only the key and the thumb are read
        copy.EncodedLength = 0;
        copy.Next = copy.IssuerElement = nullptr;
        return 0;
    }

    CRYPTO_CONTEXT* ctx;
    bool trustRoots;
    std::string now;
    std::unique_ptr<DbChainLookup> own;
    DbChainLookup& lookup;
    DB_CONN* conn;
    std::string revokedThumb;
    std::string missingIssuer;
    std::string unannouncedRoot;
    // The lineage of the stored roots, read when an entry's anchors first decide.
    RootLineage& Lineage() {
        if (!lineage) lineage = std::make_unique<RootLineage>(ctx, conn);
        return *lineage;
    }

    // A certificate named by an entry whose anchors decide (EntryReach::kByAnchor), the key of the
    // issuer the walk found for it and the entry: decided once the walk's root is known.
    struct Listed {
        std::string thumb;
        std::string issuerKey;
        EntryFacts facts;
    };

    CERT_LIST_ELEMENT* resumed = nullptr;
    RootAcceptance accepted;
    std::vector<CERT_LIST_ELEMENT> pathKeys;  // the CAs met, one of each key
    std::vector<Listed> listed;
    std::unique_ptr<RootLineage> lineage;
};

// Releases an element made from the store when the walk is done with it.
struct StoredIssuer {
    CERT_LIST_ELEMENT* element = nullptr;
    ~StoredIssuer() { Qlk_FreeCertList(element); }
};

// A new element in out: the stored certificate of the hexadecimal thumb (its IS_REVOKE in
// *revoked), or of row; with facts, its path facts. The codes of FormOneCertListElement, or
// QLK_E_MEMORY.
int FormStored(Walk& walk, const char* thumb, StoredIssuer& out, int* revoked, ReadFacts* facts = nullptr) {
    Qlk_FreeCertList(out.element);
    out.element = NewCertListElement("Cert List One element", "GetIssuerCert");
    if (!out.element) return QLK_E_MEMORY;
    return FormOneCertListElement(walk.ctx, revoked, thumb, *out.element, walk.conn, facts);
}
int FormStored(Walk& walk, const StoredCertRow& row, StoredIssuer& out, ReadFacts& facts) {
    Qlk_FreeCertList(out.element);
    out.element = NewCertListElement("Cert List One element", "GetIssuerCert");
    if (!out.element) return QLK_E_MEMORY;
    return FormOneCertListElement(walk.ctx, row, *out.element, walk.conn, &facts);
}

// Whether a certificate with the serial, whose facts were read with the code read, is the one an
// authority key identifier names: its issuer name, compared whole (akiIssuerKey is the
// identifier's Name::MatchKey), and its serial. 1 when it is, 0 when not, or the refusal of the
// certificate it names (ReadPathFacts).
int NamedByAki(const char* serial, const ReadFacts& read, const std::string& akiIssuerKey, const char* akiSerial) {
    if (std::strncmp(serial, akiSerial, QLK_SERIAL_SIZE) != 0) return 0;
    if (read.read == QLK_E_CERT_DECODE || read.facts.issuer != akiIssuerKey) return 0;
    return read.read ? read.read : 1;
}

// Whether the issuer's key verifies the certificate's signature. A check made before
// (CLE_VERIFIED) counts only for the issuer it was made under, whose thumb it left in
// IssuerCertThumb; a new one is recorded so.
bool SignedBy(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT& certificate, const CERT_LIST_ELEMENT& issuer) {
    if ((certificate.Flags & CLE_VERIFIED) &&
        std::memcmp(certificate.IssuerCertThumb, issuer.CertThumb, QLK_THUMB_LENGTH) == 0)
        return true;
    const PUBLIC_KEY_INFO& key = issuer.PublicKey;
    if (VerifyCertificate(ctx, certificate, key.Modulus, key.ModulusLength, key.Exponent, key.ExponentLength) != 0)
        return false;
    std::memcpy(certificate.IssuerCertThumb, issuer.CertThumb, sizeof certificate.IssuerCertThumb);
    certificate.Flags |= CLE_VERIFIED;
    return true;
}

// The issuer of member that its authority key identifier names (the issuer certificate's issuer
// as a Name::MatchKey and its serial only point at candidates): the first candidate it names whose
// key verifies member's signature, with its facts in issuerFacts (a stored one is handed out in
// fromStore). The candidates are the stored certificates it names of a key of the caller's
// issuers of its serial or of no filed key, then each unvisited element of issuers it names, then
// the other stored ones (an order only: any of them may be the issuer). Each key's signature is
// tried once, so a stored row of a key that did not verify costs the row's lookup (its key as
// CERTKEY files it), not a decoding and a signature. A named candidate whose key does not verify
// is passed over; when none verifies, QLK_E_CHAIN_VERIFY, and when none is named,
// QLK_E_NO_ISSUER.
int GetIssuerCert(Walk& walk, CERT_LIST_ELEMENT& member, const std::string& akiIssuerKey, CERT_LIST_ELEMENT* issuers,
                  CERT_LIST_ELEMENT** issuer, PathFacts& issuerFacts, StoredIssuer& fromStore) {
    *issuer = nullptr;
    bool named = false;
    std::vector<StoredCertRow> rows;
    if (walk.lookup.StoredRows(member.AkiIssuer, member.AkiSerialNumber, rows) != DB_OK) return QLK_E_DB;
    std::set<std::string> offered, failed;  // the keys of the caller's issuers; keys that did not verify
    auto candidateOf = [&](CERT_LIST_ELEMENT* e, ReadFacts& facts) {
        if (e->Visited || std::strncmp(e->SerialNumber, member.AkiSerialNumber, QLK_SERIAL_SIZE) != 0) return 0;
        facts.read = ReadPathFacts(*e, facts.facts);
        return NamedByAki(e->SerialNumber, facts, akiIssuerKey, member.AkiSerialNumber);
    };
    for (CERT_LIST_ELEMENT* e = issuers; e; e = e->Next)
        if (!e->Visited && std::strncmp(e->SerialNumber, member.AkiSerialNumber, QLK_SERIAL_SIZE) == 0)
            offered.insert(ThumbText(e->PkHash));
    // The stored rows of the caller's keys (0), or the others (1); 0 when one is the issuer, 1 to
    // go on, else a refusal.
    auto tryStored = [&](int pass) {
        for (const StoredCertRow& row : rows) {
            if ((pass == 0) != (row.key.empty() || offered.count(row.key) > 0) || failed.count(row.key)) continue;
            StoredIssuer candidate;
            ReadFacts facts;
            const int formed = FormStored(walk, row, candidate, facts);
            if (formed == QLK_E_MEMORY) return formed;
            if (formed != 0) continue;  // a stored row that does not form an element holds no key to try
            const int read = NamedByAki(candidate.element->SerialNumber, facts, akiIssuerKey, member.AkiSerialNumber);
            if (read == 0) continue;
            named = true;
            if (!SignedBy(walk.ctx, member, *candidate.element)) {
                failed.insert(ThumbText(candidate.element->PkHash));
                continue;
            }
            if (read < 0) return read;
            if (row.revoked == '1') return walk.Revoked(*candidate.element);
            std::swap(fromStore.element, candidate.element);
            issuerFacts = std::move(facts.facts);
            *issuer = fromStore.element;
            return 0;
        }
        return 1;
    };
    if (int rc = tryStored(0); rc != 1) return rc;
    for (CERT_LIST_ELEMENT* e = issuers; e; e = e->Next) {
        ReadFacts facts;
        const int read = candidateOf(e, facts);
        if (read == 0) continue;
        named = true;
        const std::string key = ThumbText(e->PkHash);
        if (failed.count(key)) continue;
        if (!SignedBy(walk.ctx, member, *e)) {
            failed.insert(key);
            continue;
        }
        if (read < 0) return read;
        issuerFacts = std::move(facts.facts);
        *issuer = e;
        return 0;
    }
    if (int rc = tryStored(1); rc != 1) return rc;
    member.Flags &= ~uint32_t(CLE_VERIFIED);
    return named ? int(QLK_E_CHAIN_VERIFY) : walk.NoIssuer(member);
}

// The issuer of current. A stored certificate's is the one it was verified under when it was
// stored (its ISS_CERT_THUMB), while the store holds that one; otherwise, as for the caller's
// elements, the certificate its authority key identifier names whose key verifies it
// (GetIssuerCert). A stored issuer marked revoked gives QLK_E_ISSUER_REVOKED.
int FindIssuer(Walk& walk, CERT_LIST_ELEMENT& current, bool currentStored, const PathFacts& facts,
               CERT_LIST_ELEMENT* issuers, CERT_LIST_ELEMENT** issuer, PathFacts& issuerFacts,
               StoredIssuer& fromStore) {
    if (currentStored && !IsZeroThumb(current.IssuerCertThumb)) {
        int revoked = 0;
        ReadFacts facts;
        const int rc = FormStored(walk, ThumbText(current.IssuerCertThumb).c_str(), fromStore, &revoked, &facts);
        if (rc == 0) {
            if (revoked == '1') return walk.Revoked(*fromStore.element);
            if (facts.read) return facts.read;
            issuerFacts = std::move(facts.facts);
            *issuer = fromStore.element;
            return 0;
        }
        if (rc != QLK_E_CERT_NOT_STORED) return rc;
        Qlk_FreeCertList(fromStore.element);
        fromStore.element = nullptr;
    }
    return GetIssuerCert(walk, current, facts.akiIssuer, issuers, issuer, issuerFacts, fromStore);
}

// Whether a list of the issuer revokes the certificate: the list is kept under the issuer's
// subject, which the certificate's own issuer name matches only when compared whole. An entry
// that counts for the certificate's issuer key refuses it here; one whose anchors decide is kept
// for the anchor of the walk's root (CheckListedAtRoot).
int CheckNotRevoked(Walk& walk, const CERT_LIST_ELEMENT& certificate, const CERT_LIST_ELEMENT& issuer) {
    EntryFacts facts;
    if (walk.lookup.Entry(issuer.Subject, certificate.SerialNumber, &facts) != DB_OK) return QLK_E_DB;
    const std::string issuerKey = ThumbText(issuer.PkHash);
    switch (EntryReachFor(facts, issuerKey)) {
        case EntryReach::kYes:
            return walk.Revoked(certificate);
        case EntryReach::kByAnchor:
            try {
                walk.listed.push_back({ThumbText(certificate.CertThumb), issuerKey, std::move(facts)});
            } catch (const std::bad_alloc&) {
                return QLK_E_MEMORY;
            }
            return 0;
        case EntryReach::kNo:
            break;
    }
    LogMessage(DebugLevel(), kNoDataWithSerial, "DB_CheckCrlEntryExist", LogPath());
    return 0;
}

// The entries the walk kept (CheckNotRevoked) decided for the path that ends at root: the first
// certificate, from the bottom, that one of them revokes is refused.
int CheckListedAtRoot(Walk& walk, const CERT_LIST_ELEMENT& root) {
    const std::string anchor = ThumbText(root.PkHash);
    for (const Walk::Listed& l : walk.listed) {
        bool counts = false;
        if (EntryCountsAt(l.facts, l.issuerKey, anchor, walk.Lineage(), &counts) != DB_OK) return QLK_E_DB;
        if (!counts) continue;
        walk.revokedThumb = l.thumb;
        return QLK_E_ISSUER_REVOKED;
    }
    return 0;
}

// A root of the caller's list without trustRoots: trusted when a stored root that anchors by
// itself announced its key (StoredRootAnchors: a root of a revoked key, or one taken only on the
// word of such a root, announces nothing, whenever it was stored). The thumbs of every such
// announcer go to announcers; QLK_E_ROOT_UNKNOWN when there is none.
int CheckRootAnnounced(Walk& walk, const CERT_LIST_ELEMENT& root, std::vector<std::string>& announcers) {
    announcers.clear();
    std::vector<std::string> thumbs;
    if (DB_GetThumbsAnnouncingKey(ThumbText(root.PkHash).c_str(), thumbs, walk.conn) != DB_OK) return QLK_E_DB;
    for (const std::string& thumb : thumbs) {
        bool anchors = false;
        if (int rc = StoredRootAnchors(walk.ctx, thumb, root.PkHash, walk.lookup, &anchors, walk.conn)) return rc;
        if (anchors) announcers.push_back(thumb);
    }
    return announcers.empty() ? walk.Unannounced(root) : 0;
}

// Whether the caller's issuers hold the certificate too.
bool Offered(const CERT_LIST_ELEMENT* issuers, const CERT_LIST_ELEMENT& certificate) {
    for (const CERT_LIST_ELEMENT* e = issuers; e; e = e->Next)
        if (std::memcmp(e->CertThumb, certificate.CertThumb, QLK_THUMB_LENGTH) == 0) return true;
    return false;
}

// A root ends the walk, whether the caller's or stored; either way its key, and the key of every
// CA the walk met below it, may be no revoked certificate's. A stored root anchors while what the
// store took it on holds (RootBasisHolds). A root of the caller's list, or a stored one the caller
// offers again in issuers, is taken with trustRoots, or without when it is announced
// (CheckRootAnnounced), and how is kept in walk.accepted for the storing; a root of the list has
// its self-signature checked once (CLE_VERIFIED). These are asked on every call, so a root
// accepted once is not trusted later on facts that changed.
int AcceptRoot(Walk& walk, CERT_LIST_ELEMENT& root, bool stored, const CERT_LIST_ELEMENT* issuers) {
    if (!stored) {
        root.IssuerElement = nullptr;
        if (!(root.Flags & CLE_VERIFIED) && VerifySelfSigned(walk.ctx, root) != 0) return QLK_E_ROOT_VERIFY;
    }
    if (int rc = CheckListedAtRoot(walk, root)) return rc;
    std::vector<const CERT_LIST_ELEMENT*> keys;
    for (const CERT_LIST_ELEMENT& ca : walk.pathKeys) keys.push_back(&ca);
    int revokedKey = -1;
    if (int rc = CheckKeysNotRevoked(walk.ctx, keys, walk.lookup, &revokedKey, walk.conn)) return rc;
    if (revokedKey >= 0) return walk.Revoked(*keys[size_t(revokedKey)]);
    const bool offered = stored && Offered(issuers, root);
    if (stored && !(offered && walk.trustRoots)) {
        bool holds = false;
        if (int rc = RootBasisHolds(walk.ctx, root, walk.lookup, &holds, walk.conn)) return rc;
        if (holds) return 0;
        if (!offered) return walk.Unannounced(root);
    }
    RootAcceptance accepted{ThumbText(root.CertThumb), {kCallersTrust}};
    if (!walk.trustRoots)
        if (int rc = CheckRootAnnounced(walk, root, accepted.bases)) return rc;
    walk.accepted = std::move(accepted);
    if (stored) return 0;
    std::memset(root.IssuerCertThumb, 0, sizeof root.IssuerCertThumb);
    root.Flags |= CLE_VERIFIED;
    return 0;
}

// Walks from current (whose facts are given; a stored certificate when held holds it) up to a
// root, checking each signature under the issuer found (once per issuer) and linking each of the
// caller's elements to its issuer of the caller's list. A stored certificate is a cache of the
// path it was verified on, never an anchor by itself: the walk goes on through it to its issuer.
// Each certificate must be valid now; its issuer name must be its issuer's subject, no list of
// the issuer may revoke it, and each issuer's path length must allow the certificates below it,
// the certificate walked from counted as the bottom one when bottom is set (the certificate
// checked, not a CA counted as an issuer of what lies below it). Every
// element of the caller's becomes current at most once, so an issuer cycle in the list ends with
// QLK_E_NO_ISSUER, as a cycle of stored links does after kMostStoredIssuers.
int WalkFrom(Walk& walk, CERT_LIST_ELEMENT* current, StoredIssuer& held, PathFacts facts, bool bottom,
             CERT_LIST_ELEMENT* issuers) {
    // The store links a certificate only to its verified issuer, so its chains end; the bound
    // only stops a damaged store's cycle.
    constexpr int kMostStoredIssuers = 64;
    PathLengthCount count;
    for (int storedSteps = 0; storedSteps <= kMostStoredIssuers;) {
        const bool currentStored = current == held.element;
        if (!currentStored) current->Visited = 1;
        if (int rc = walk.AddPathKey(*current)) return rc;
        if (IsRootElement(*current)) {
            if (int rc = CheckRootRules(*current, facts, walk.now)) return rc;
            if (int rc = CheckNotRevoked(walk, *current, *current)) return rc;
            return AcceptRoot(walk, *current, currentStored, issuers);
        }
        if (int rc = CheckValidity(*current, walk.now)) return rc;
        CERT_LIST_ELEMENT* issuer = nullptr;
        PathFacts issuerFacts;
        StoredIssuer stored;
        if (int rc = FindIssuer(walk, *current, currentStored, facts, issuers, &issuer, issuerFacts, stored)) return rc;
        if (stored.element)
            if (int rc = CheckValidity(*issuer, walk.now)) return rc;
        if (!IsIssuerCa(*issuer)) return QLK_E_ISSUER_NOT_CA;
        if (facts.issuer != issuerFacts.subject) return QLK_E_ISSUER_NAME;
        if (int rc = CheckNotRevoked(walk, *current, *issuer)) return rc;
        if (!count.Step(facts, bottom, issuerFacts)) return QLK_E_PATH_LENGTH;
        bottom = false;
        if (!currentStored)
            current->IssuerElement = stored.element ? nullptr : issuer;
        else if (!stored.element && !walk.resumed)
            walk.resumed = issuer;
        if (stored.element) {
            std::swap(held.element, stored.element);  // the stored current is released with stored
            ++storedSteps;
        }
        current = issuer;
        facts = std::move(issuerFacts);
    }
    return QLK_E_NO_ISSUER;
}

// The log line of a walk refused with rc, under label: the revoked certificate's thumb, the issuer
// name and serial looked for, or the root no anchoring root announced.
void LogRefusal(const Walk& walk, int rc, const char* label) {
    if (rc == QLK_E_ISSUER_REVOKED) LogRevokedCertificate(label, walk.revokedThumb.c_str(), rc);
    if (rc == QLK_E_NO_ISSUER && !walk.missingIssuer.empty())
        LogFailureCode(DebugLevel(), walk.missingIssuer.c_str(), rc, label, LogPath());
    if (rc == QLK_E_ROOT_UNKNOWN && !walk.unannouncedRoot.empty())
        LogFailureCode(DebugLevel(), ("Announcement check of root " + walk.unannouncedRoot).c_str(), rc, label,
                       LogPath());
}

// The checks of the chain from first, read in one transaction (the walk only reads, so ending it
// without a commit loses nothing) with one lookup statement for every member; *resumed is the
// first of the caller's elements the walk reached above a stored certificate, *accepted how it
// took its root when it took it anew. A chain refused as revoked is logged under label with the
// revoked certificate's thumb, one refused for want of an issuer with the issuer name and serial
// looked for, one whose root no anchoring root announced with the root's thumb.
int CheckChain(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* first, CERT_LIST_ELEMENT* issuers, bool trustRoots,
               const char* label, DB_CONN* conn, CERT_LIST_ELEMENT** resumed, RootAcceptance* accepted) {
    DbTransaction reading(conn, "VerifyAndAddChain", DbTransaction::READS);
    Walk walk(ctx, trustRoots, StoreTimeNow(), conn);
    PathFacts facts;
    StoredIssuer none;
    int rc = ReadPathFacts(*first, facts);
    if (rc == 0) rc = WalkFrom(walk, first, none, std::move(facts), true, issuers);
    LogRefusal(walk, rc, label);
    *resumed = walk.resumed;
    *accepted = std::move(walk.accepted);
    return rc;
}

// Stores e unless its thumb is stored already; the thumb of a root it stores goes to rootsAnew.
int StoreIfNew(const CERT_LIST_ELEMENT& e, DB_CONN* conn, std::vector<std::string>& rootsAnew) {
    const std::string thumb = ThumbText(e.CertThumb);
    int rc = DB_CheckValidNextPkHashExistInMyCert(thumb.c_str(), conn);
    if (rc == DB_OK) return 0;
    if (rc != DB_E_NO_ROW) return QLK_E_STORE_CERT;
    MyCertRow row{&e.Issuer,  e.SerialNumber, CertTypeToChar(e.CertType), e.IsCA,        e.CertThumb, e.IssuerCertThumb,
                  &e.Subject, e.NotBefore,    e.NotAfter,                 e.RootKeyHash, e.PkHash};
    if (DB_InsertMyCert(row, e.Encoded, e.EncodedLength, conn) != DB_OK) return QLK_E_STORE_CERT;
    if (IsRootElement(e)) rootsAnew.push_back(thumb);
    return 0;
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

namespace {

// The key of the issuer of a stored certificate, as an entry's binding and signings name it: a
// root's own, or that of the stored certificate it was stored under. False when the store does not
// hold that issuer.
bool StoredIssuerKey(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& stored, unsigned char key[QLK_THUMB_LENGTH],
                     DB_CONN* conn) {
    if (IsZeroThumb(stored.IssuerCertThumb)) {
        std::memcpy(key, stored.PkHash, QLK_THUMB_LENGTH);
        return true;
    }
    StoredIssuer issuer;
    issuer.element = NewCertListElement("Cert List One element", "CheckKeysNotRevoked");
    int marked = 0;
    if (!issuer.element ||
        FormOneCertListElement(ctx, &marked, ThumbText(stored.IssuerCertThumb).c_str(), *issuer.element, conn) != 0)
        return false;
    std::memcpy(key, issuer.element->PkHash, QLK_THUMB_LENGTH);
    return true;
}

// Whether the entry of facts revokes the stored certificate, decided on its own stored path: the
// key of its issuer and the anchor that path ends at (EntryCountsAt). A certificate whose issuer
// the store does not hold, or whose path has a revoked certificate on it, is revoked by any entry.
int EntryRevokesStored(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& stored, const EntryFacts& facts,
                       RootLineage& lineage, bool* revoked, DB_CONN* conn) {
    *revoked = false;
    if (!facts.found) return 0;
    unsigned char issuerKey[QLK_THUMB_LENGTH];
    if (!StoredIssuerKey(ctx, stored, issuerKey, conn)) {
        *revoked = true;
        return 0;
    }
    const std::string key = ThumbText(issuerKey);
    if (EntryReachFor(facts, key) != EntryReach::kByAnchor) return EntryCountsAt(facts, key, "", lineage, revoked);
    std::string path, anchor;
    if (DB_GetAnchorThumb(ThumbText(stored.CertThumb).c_str(), &path, conn) != DB_OK) return QLK_E_DB;
    if (!path.empty() && lineage.Anchor(path, &anchor) != DB_OK) return QLK_E_DB;
    return EntryCountsAt(facts, key, anchor, lineage, revoked) == DB_OK ? 0 : int(QLK_E_DB);
}

}  // namespace

int CheckKeysNotRevoked(CRYPTO_CONTEXT* ctx, const std::vector<const CERT_LIST_ELEMENT*>& keys, DbChainLookup& lookup,
                        int* revoked, DB_CONN* conn) {
    *revoked = -1;
    std::map<std::string, bool>* kept = lookup.KeptKeyVerdicts();
    std::vector<std::string> hashes;  // of each key
    std::vector<bool> keyRevoked(keys.size(), false);
    std::vector<DbChainLookup::KeyOctets> octets;
    for (size_t i = 0; i < keys.size(); ++i) {
        const CERT_LIST_ELEMENT& e = *keys[i];
        hashes.push_back(ThumbText(e.PkHash));
        if (e.PublicKey.ModulusLength <= 0) continue;  // no key to find in another certificate otherwise
        const auto known = kept ? kept->find(hashes.back()) : std::map<std::string, bool>::iterator();
        if (kept && known != kept->end())
            keyRevoked[i] = known->second;
        else
            octets.push_back({e.PublicKey.Modulus, e.PublicKey.ModulusLength, e.PkHash});
    }
    std::vector<std::string> thumbs;
    if (!octets.empty() && lookup.RevokedThumbsHolding(octets, thumbs) != DB_OK) return QLK_E_DB;
    RootLineage lineage(ctx, conn);
    // The rows holding the moduli are few; each is compared by its whole key.
    for (const std::string& thumb : thumbs) {
        StoredIssuer stored;
        stored.element = NewCertListElement("Cert List One element", "CheckKeysNotRevoked");
        if (!stored.element) return QLK_E_MEMORY;
        int marked = 0;
        // A row that no longer forms an element holds no key to compare.
        if (FormOneCertListElement(ctx, &marked, thumb.c_str(), *stored.element, conn) != 0) continue;
        const CERT_LIST_ELEMENT& e = *stored.element;
        const std::string key = ThumbText(e.PkHash);
        bool asked = false;
        for (const DbChainLookup::KeyOctets& k : octets) asked = asked || std::memcmp(e.PkHash, k.hash, QLK_THUMB_LENGTH) == 0;
        if (!asked) continue;
        bool listed = marked == '1';
        EntryFacts facts;
        if (!listed && lookup.Entry(e.Issuer, e.SerialNumber, &facts) != DB_OK) return QLK_E_DB;
        if (!listed)
            if (int rc = EntryRevokesStored(ctx, e, facts, lineage, &listed, conn)) return rc;
        if (!listed) continue;
        for (size_t i = 0; i < keys.size(); ++i)
            if (hashes[i] == key) keyRevoked[i] = true;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        if (kept && keys[i]->PublicKey.ModulusLength > 0) (*kept)[hashes[i]] = keyRevoked[i];
        if (keyRevoked[i] && *revoked < 0) *revoked = int(i);
    }
    return 0;
}

int StoredCertificateRevokedBy(CRYPTO_CONTEXT* ctx, const char* thumb, const EntryFacts& facts, RootLineage& lineage,
                               bool* revoked, DB_CONN* conn) {
    *revoked = true;
    StoredIssuer stored;
    stored.element = NewCertListElement("Cert List One element", "StoredCertificateRevokedBy");
    if (!stored.element) return QLK_E_MEMORY;
    int marked = 0;
    const int rc = FormOneCertListElement(ctx, &marked, thumb, *stored.element, conn);
    if (rc == QLK_E_DB || rc == QLK_E_MEMORY) return rc;
    // A row that does not form an element is reached, as any certificate of the name and serial.
    if (rc != 0) return 0;
    return EntryRevokesStored(ctx, *stored.element, facts, lineage, revoked, conn);
}

int CheckRootKeyNotRevoked(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& root, DbChainLookup& lookup, bool* revoked,
                           DB_CONN* conn) {
    int at = -1;
    const int rc = CheckKeysNotRevoked(ctx, {&root}, lookup, &at, conn);
    *revoked = at >= 0;
    return rc;
}

namespace {

// The walk from the stored certificate of the hexadecimal thumb at time: as an issuer, it must be
// a CA that may sign certificates and counts as one below its own issuers. With label, a refusal
// is logged under it as the chain exports log theirs.
int WalkStored(CRYPTO_CONTEXT* ctx, const char* thumb, const std::string& time, bool asIssuer, const char* label,
               DB_CONN* conn, DbChainLookup* lookup = nullptr) {
    Walk walk(ctx, false, time, conn, lookup);
    StoredIssuer stored;
    stored.element = NewCertListElement("Cert List One element", "CheckStoredIssuerAt");
    if (!stored.element) return QLK_E_MEMORY;
    int revoked = 0;
    ReadFacts facts;
    if (int rc = FormOneCertListElement(ctx, &revoked, thumb, *stored.element, conn, &facts)) return rc;
    const CERT_LIST_ELEMENT& start = *stored.element;
    if (revoked == '1') {
        const int rc = walk.Revoked(start);
        if (label) LogRefusal(walk, rc, label);
        return rc;
    }
    if (int rc = CheckValidity(start, time)) return rc;
    if (asIssuer && !IsIssuerCa(start)) return QLK_E_ISSUER_NOT_CA;
    if (facts.read) return facts.read;
    const int rc = WalkFrom(walk, stored.element, stored, std::move(facts.facts), !asIssuer, nullptr);
    if (label) LogRefusal(walk, rc, label);
    return rc;
}

}  // namespace

int CheckStoredIssuerAt(CRYPTO_CONTEXT* ctx, const char* thumb, const std::string& time, DB_CONN* conn,
                        DbChainLookup* lookup) {
    return WalkStored(ctx, thumb, time, true, nullptr, conn, lookup);
}

int CheckStoredCertificate(CRYPTO_CONTEXT* ctx, const char* thumb, const char* label, DB_CONN* conn) {
    DbTransaction reading(conn, label, DbTransaction::READS);
    return WalkStored(ctx, thumb, StoreTimeNow(), false, label, conn);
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

namespace {

// Stores each of the elements given (null ones passed over) unless its thumb is stored already
// and, with chain, every issuer each reaches through IssuerElement that carries CLE_VERIFIED;
// then, when the store holds the root accepted names, how it was taken. A root's records go with
// its row: one stored anew keeps only the basis of this acceptance (none when it was not the one
// accepted), whatever was recorded for an earlier row of it. The certificates and the records
// stand or fall together, so no stored one names an issuer left out.
int StoreChains(std::initializer_list<const CERT_LIST_ELEMENT*> starts, bool chain, DB_CONN* conn,
                const RootAcceptance* accepted) {
    DbTransaction transaction(conn, "AddChainToMyCert");
    if (!transaction.started()) return QLK_E_STORE_CERT;
    std::vector<std::string> rootsAnew;
    for (const CERT_LIST_ELEMENT* start : starts) {
        if (!start) continue;
        if (int rc = StoreIfNew(*start, conn, rootsAnew)) return rc;
        if (chain)
            for (const CERT_LIST_ELEMENT* e = start->IssuerElement; e; e = e->IssuerElement)
                if (e->Flags & CLE_VERIFIED)
                    if (int rc = StoreIfNew(*e, conn, rootsAnew)) return rc;
    }
    const std::string acceptedThumb = accepted ? accepted->thumb : std::string();
    bool acceptedAnew = false;
    for (const std::string& root : rootsAnew) {
        const bool isAccepted = root == acceptedThumb;
        acceptedAnew = acceptedAnew || isAccepted;
        if (DbAddRootBasis(root.c_str(), isAccepted ? accepted->bases : std::vector<std::string>(), true, conn) !=
            DB_OK)
            return QLK_E_STORE_CERT;
    }
    if (!acceptedThumb.empty() && !acceptedAnew) {
        const int rc = DB_CheckValidNextPkHashExistInMyCert(acceptedThumb.c_str(), conn);
        if (rc == DB_OK) {
            if (DbAddRootBasis(acceptedThumb.c_str(), accepted->bases, false, conn) != DB_OK) return QLK_E_STORE_CERT;
        } else if (rc != DB_E_NO_ROW) {
            return QLK_E_STORE_CERT;
        }
    }
    return transaction.Commit() == DB_OK ? 0 : int(QLK_E_STORE_CERT);
}

}  // namespace

int AddChainToMyCert(const CERT_LIST_ELEMENT& element, bool chain, DB_CONN* conn, const RootAcceptance* accepted) {
    return StoreChains({&element}, chain, conn, accepted);
}

int VerifyAndAddChain(const char* label, CRYPTO_CONTEXT* ctx, const char* ownerId, CERT_LIST_ELEMENT* list,
                      CERT_LIST_ELEMENT* issuers, bool store, bool storeChain, bool trustRoots, DB_CONN* conn) {
    ClearVisited(issuers);
    if (!list) return QLK_E_NOT_FOUND;
    CERT_LIST_ELEMENT* resumed = nullptr;  // verified above a stored certificate: its issuers
    RootAcceptance accepted;
    // A writer files the keys of certificates others stored meanwhile (best effort).
    if (store || storeChain) DbFilePendingCertKeys(conn);
    if (int rc = CheckChain(ctx, list, issuers, trustRoots, label, conn, &resumed, &accepted)) return rc;
    if (store) {
        // A CA is stored with its verified issuers, so that the issuer of no stored CA is unknown.
        const bool chain = storeChain || list->IsCA;
        if (int rc = StoreChains({list, chain ? resumed : nullptr}, chain, conn, &accepted)) return rc;
        return ownerId && *ownerId ? UpdateKCertForIssuedCert(ownerId, *list, conn) : 0;
    }
    if (storeChain && (list->IssuerElement || resumed || !accepted.thumb.empty()))
        return StoreChains({list->IssuerElement, resumed}, true, conn, &accepted);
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
