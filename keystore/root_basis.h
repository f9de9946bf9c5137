// Whether a stored root still anchors on what the store took it on (ROOTBASIS): the caller's own
// trust, or the announcement of its key by a stored root that would anchor by itself. A lineage of
// roots is the older key holder's choice, so once that key is revoked what was taken on its word
// alone is not trusted, whenever it was stored.
#pragma once
#include <string>
#include <vector>

#include "keystore/crypto32/crypto32.h"
#include "keystore/db_chain_lookup.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

// How a root was taken by the walk or the root-only import, recorded beside it when it is stored.
struct RootAcceptance {
    std::string thumb;               // the root's, hexadecimal; empty when none was taken anew
    std::vector<std::string> bases;  // kCallersTrust, or the thumbs of the stored roots that announced it
};

// *holds: whether what the store took the stored root on still holds: the caller's own trust, an
// announcer that anchors by itself (StoredRootAnchors), or no record at all (a root an earlier
// version stored, which anchors as it did). 0, QLK_E_DB or QLK_E_MEMORY.
int RootBasisHolds(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& root, DbChainLookup& lookup, bool* holds,
                   DB_CONN* conn);

// *anchors: whether the stored certificate of the hexadecimal thumb is a root that announced key
// (a PkHash) and anchors by itself: stored, not marked revoked, of a key no revoked certificate
// holds (CheckRootKeyNotRevoked), and RootBasisHolds for it. Its validity does not matter: a root
// that expired still announced its successor. Lines of roots taken on announcements in turn are
// followed to a bounded depth; a longer or circular one anchors nothing. 0, QLK_E_DB or
// QLK_E_MEMORY.
int StoredRootAnchors(CRYPTO_CONTEXT* ctx, const std::string& thumb, const unsigned char* key, DbChainLookup& lookup,
                      bool* anchors, DB_CONN* conn);
