// Chain verification and import: the walk from a certificate up to something the store trusts,
// and the storing of what it verified. Shared by the chain exports and the root-only import.
#pragma once
#include <string>
#include <vector>

#include "keystore/chain_path.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_chain_lookup.h"
#include "keystore/db_crl_scope.h"
#include "keystore/root_lineage.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"
#include "keystore/root_basis.h"

// The present moment as the store's 14-character local time (UTC+8), as validity texts are.
std::string StoreTimeNow();

// What a root must be to be trusted, by the walk and by the root-only import alike: valid at now
// (QLK_E_CERT_EXPIRED, QLK_E_CERT_NOT_YET_VALID), its issuer name its own subject
// (QLK_E_ISSUER_NAME) and a CA that may sign certificates (QLK_E_ISSUER_NOT_CA). facts are the
// root's own (ReadPathFacts, which also refuses critical extensions the store does not process).
int CheckRootRules(const CERT_LIST_ELEMENT& root, const PathFacts& facts, const std::string& now);

// *revoked: the index in keys of the first CA's key that is the key of a stored certificate that
// is revoked, or -1: marked so, or listed (DbChainLookup::RevokedThumbsHolding) by an entry that
// counts for that certificate on its own stored path (its issuer's key and the anchor the path
// ends at, EntryCountsAt; where the store does not hold that issuer, or a revoked certificate is
// on the path, any entry counts). Trust in a key ends with the revocation of any
// certificate of it, so no other certificate of that key anchors or issues anything. 0, or
// QLK_E_DB / QLK_E_MEMORY.
int CheckKeysNotRevoked(CRYPTO_CONTEXT* ctx, const std::vector<const CERT_LIST_ELEMENT*>& keys, DbChainLookup& lookup,
                        int* revoked, DB_CONN* conn);
// *revoked: whether the entry of facts counts for the stored certificate of the hexadecimal thumb
// on its own stored path, as CheckKeysNotRevoked decides it (a thumb that forms no element is
// revoked). 0, or QLK_E_DB / QLK_E_MEMORY.
int StoredCertificateRevokedBy(CRYPTO_CONTEXT* ctx, const char* thumb, const EntryFacts& facts, RootLineage& lineage,
                               bool* revoked, DB_CONN* conn);

// CheckKeysNotRevoked of the root's key alone: *revoked whether it is revoked.
int CheckRootKeyNotRevoked(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& root, DbChainLookup& lookup, bool* revoked,
                           DB_CONN* conn);

// Whether the stored certificate of the hexadecimal thumb is one the walk takes as a stored
// issuer at time (14 digits): a CA that may sign certificates, valid then and not marked revoked,
// with a stored path up to a root of a key no revoked certificate holds that anchors on what the
// store took it on (RootBasisHolds), walked as the chain walk does (each certificate on it a CA,
// valid then, not revoked, its path length kept; an issuer the store does not hold refuses it).
// 0 or the refusal's code (QLK_E_CERT_NOT_STORED, QLK_E_NO_ISSUER, QLK_E_ROOT_UNKNOWN, QLK_E_DB,
// ...). With lookup, the walk uses its lookups (those of one call's walks, in one transaction).
int CheckStoredIssuerAt(CRYPTO_CONTEXT* ctx, const char* thumb, const std::string& time, DB_CONN* conn,
                        DbChainLookup* lookup = nullptr);

// Whether the chain walk takes the stored certificate of the hexadecimal thumb as it stands now
// (store time), up its stored path, read in one transaction: valid, not marked revoked, no list of
// its issuer revoking it, every issuer on the way up a CA valid now and not revoked, up to a root
// that anchors on what the store took it on (RootBasisHolds), no CA or root on the way of a key a
// revoked certificate holds, path lengths kept. 0 or the walk's code (QLK_E_ISSUER_REVOKED,
// QLK_E_CERT_EXPIRED, QLK_E_CERT_NOT_YET_VALID, QLK_E_ROOT_UNKNOWN, QLK_E_NO_ISSUER, ...), a
// refusal logged under label as the chain exports log theirs.
int CheckStoredCertificate(CRYPTO_CONTEXT* ctx, const char* thumb, const char* label, DB_CONN* conn);

// The log line of a certificate refused as revoked: "<label> >> Revocation check of certificate
// <thumb> failed, Error code is <code>".
void LogRevokedCertificate(const char* label, const char* thumb, int code);

// Sets Visited to 0 on every element along Next.
void ClearVisited(CERT_LIST_ELEMENT* list);

// The element's signature checked with its own key: 0 or the code of VerifyCertificate.
int VerifySelfSigned(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& element);

// Stores the element in MYCERT unless its thumb is stored already and, with chain, every issuer
// reached through IssuerElement that carries CLE_VERIFIED, and with accepted, how its root was
// taken (ROOTBASIS, when the store holds that root), in one transaction. 0, or QLK_E_STORE_CERT
// when a check or an insert fails (then none of them is stored).
int AddChainToMyCert(const CERT_LIST_ELEMENT& element, bool chain, DB_CONN* conn,
                     const RootAcceptance* accepted = nullptr);

// Verifies the chain of the list's first element up to a root, each issuer the first candidate
// whose key verifies the certificate (stored certificates first, then issuers, which may be list
// itself; a stored certificate is followed to the issuer it was stored under), and stores it as
// store and storeChain say (a CA always with its verified issuers); with an owner id the first
// element's certificate is bound to the owner's key. With trustRoots a root of the list needs only
// a valid self-signature; without, a stored root that anchors by itself must have announced its
// key (StoredRootAnchors); a stored root anchors while what the store took it on holds
// (RootBasisHolds), and one the caller offers again in issuers may be taken as a root of the list;
// how a root was taken is stored beside it. Any root's key, of the list or stored, may be no
// revoked certificate's (CheckRootKeyNotRevoked). A member's signature is checked under the issuer found in this walk:
// a check of an earlier call (CLE_VERIFIED) counts only when it was made under that issuer
// (IssuerCertThumb). Members and the stored certificates on the way up must be valid now (store
// time, UTC+8), not revoked and without a critical extension the store does not process. Returns
// 0 or the first failure's code; a chain that fails stores nothing, one refused as revoked is
// logged under label, the export's name, and one refused for want of an issuer too.
int VerifyAndAddChain(const char* label, CRYPTO_CONTEXT* ctx, const char* ownerId, CERT_LIST_ELEMENT* list,
                      CERT_LIST_ELEMENT* issuers, bool store, bool storeChain, bool trustRoots, DB_CONN* conn);
