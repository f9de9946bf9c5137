// The anchoring of stored roots on the way the store took them.
#include "keystore/root_basis.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "keystore/cert_chain.h"
#include "keystore/cert_info.h"
#include "keystore/cert_list.h"
#include "keystore/chain_verify.h"
#include "keystore/db_layer.h"
#include "keystore/db_root_basis.h"
#include "keystore/quarlock.h"
#include "keystore/thumb_text.h"

namespace {

// Roots taken on announcements in turn are followed this far.
constexpr int kMostAnnouncers = 16;

struct BasisCheck {
    CRYPTO_CONTEXT* ctx;
    DbChainLookup& lookup;
    DB_CONN* conn;
    std::set<std::string> seen;  // the roots whose bases were followed, so that a circle ends
};

int Anchors(BasisCheck& check, const std::string& thumb, const unsigned char* key, int depth, bool* anchors);

// Whether the bases recorded for the stored root of thumb, of key, hold; depth roots lie below it
// on the line followed.
int Holds(BasisCheck& check, const std::string& thumb, const unsigned char* key, int depth, bool* holds) {
    *holds = false;
    std::vector<std::string> bases;
    if (DbGetRootBasis(thumb.c_str(), bases, check.conn) != DB_OK) return QLK_E_DB;
    if (bases.empty() || std::find(bases.begin(), bases.end(), kCallersTrust) != bases.end()) {
        *holds = true;
        return 0;
    }
    if (depth >= kMostAnnouncers) return 0;
    check.seen.insert(thumb);
    for (const std::string& announcer : bases) {
        if (int rc = Anchors(check, announcer, key, depth + 1, holds)) return rc;
        if (*holds) return 0;
    }
    return 0;
}

// Whether the stored certificate of thumb is a root that announced key and anchors by itself.
int Anchors(BasisCheck& check, const std::string& thumb, const unsigned char* key, int depth, bool* anchors) {
    *anchors = false;
    if (check.seen.count(thumb)) return 0;
    std::unique_ptr<CERT_LIST_ELEMENT, void (*)(CERT_LIST_ELEMENT*)> root(
        NewCertListElement("Cert List One element", "StoredRootAnchors"), Qlk_FreeCertList);
    if (!root) return QLK_E_MEMORY;
    int revoked = 0;
    const int rc = FormOneCertListElement(check.ctx, &revoked, thumb.c_str(), *root, check.conn);
    if (rc == QLK_E_MEMORY || rc == QLK_E_DB) return rc;
    // A row that no longer forms a root announcing the key announces nothing.
    if (rc != 0 || revoked == '1' || !IsRootElement(*root) ||
        std::memcmp(root->RootKeyHash, key, QLK_THUMB_LENGTH) != 0)
        return 0;
    bool revokedKey = false;
    if (int failed = CheckRootKeyNotRevoked(check.ctx, *root, check.lookup, &revokedKey, check.conn)) return failed;
    if (revokedKey) return 0;
    return Holds(check, thumb, root->PkHash, depth, anchors);
}

}  // namespace

int RootBasisHolds(CRYPTO_CONTEXT* ctx, const CERT_LIST_ELEMENT& root, DbChainLookup& lookup, bool* holds,
                   DB_CONN* conn) {
    BasisCheck check{ctx, lookup, conn, {}};
    return Holds(check, ThumbText(root.CertThumb), root.PkHash, 0, holds);
}

int StoredRootAnchors(CRYPTO_CONTEXT* ctx, const std::string& thumb, const unsigned char* key, DbChainLookup& lookup,
                      bool* anchors, DB_CONN* conn) {
    BasisCheck check{ctx, lookup, conn, {}};
    return Anchors(check, thumb, key, 0, anchors);
}
