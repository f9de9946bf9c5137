// The root-only import: new roots trusted through the hashed root key of an older root that is
// stored or trusted in the same list, and the check of roots the import could not anchor.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "keystore/asn1/exception_handle.h"
#include "keystore/cert_info.h"
#include "keystore/chain_path.h"
#include "keystore/chain_verify.h"
#include "keystore/crypto32/crypto32.h"
#include "keystore/db_chain_lookup.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert_query.h"
#include "keystore/export_guard.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "keystore/root_basis.h"
#include "keystore/thumb_text.h"

namespace {

// The first other root of the list that announced the element's key.
CERT_LIST_ELEMENT* FindOlderRoot(const CERT_LIST_ELEMENT& element, CERT_LIST_ELEMENT* list) {
    for (CERT_LIST_ELEMENT* e = list; e; e = e->Next)
        if (e != &element && IsRootElement(*e) && std::memcmp(e->RootKeyHash, element.PkHash, QLK_THUMB_LENGTH) == 0)
            return e;
    return nullptr;
}

// A root this import trusts, and the older root of the list whose announcement it was trusted on
// (none for a stored root). Whether a root is trusted is decided anew on every import, whatever
// its flags say from earlier calls.
struct TrustedRoot {
    const CERT_LIST_ELEMENT* root;
    const CERT_LIST_ELEMENT* announcer;
};
using TrustedRoots = std::vector<TrustedRoot>;

const TrustedRoot* FindTrusted(const TrustedRoots& trusted, const CERT_LIST_ELEMENT* root) {
    auto found = std::find_if(trusted.begin(), trusted.end(), [&](const TrustedRoot& t) { return t.root == root; });
    return found == trusted.end() ? nullptr : &*found;
}
bool IsTrusted(const TrustedRoots& trusted, const CERT_LIST_ELEMENT* root) { return FindTrusted(trusted, root); }

// Trusts the root, on the announcement of announcer (or null), and the newer roots it leads to,
// each on the one before; a root trusted already ends the walk, so roots that announce each other
// do not loop.
void MarkTrustedRoots(CERT_LIST_ELEMENT* root, const CERT_LIST_ELEMENT* announcer, TrustedRoots& trusted) {
    for (; root && !IsTrusted(trusted, root); announcer = root, root = root->NewerRoot) {
        trusted.push_back({root, announcer});
        root->Flags = (root->Flags | CLE_VERIFIED) & ~uint32_t(CLE_NOT_ANCHORED);
    }
}

// Every root of the list must meet the rules the walk holds roots to.
int CheckRoots(const CERT_LIST_ELEMENT* list) {
    const std::string now = StoreTimeNow();
    for (const CERT_LIST_ELEMENT* e = list; e; e = e->Next) {
        if (!IsRootElement(*e)) continue;
        PathFacts facts;
        if (int rc = ReadPathFacts(*e, facts)) return rc;
        if (int rc = CheckRootRules(*e, facts, now)) return rc;
    }
    return 0;
}

// A root whose key is a revoked certificate's is not anchored and anchors no newer root, whatever
// announced it; a revoked stored root is one of them, and so is a stored root whose announcers no
// longer anchor (RootBasisHolds).
int AnchorRoots(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* list, TrustedRoots& trusted, DB_CONN* conn) {
    if (int rc = CheckRoots(list)) return rc;
    for (CERT_LIST_ELEMENT* e = list; e; e = e->Next)
        if (IsRootElement(*e)) e->NewerRoot = nullptr;
    std::optional<DbChainLookup> lookup;  // made at the first root: a list without one reads nothing
    for (CERT_LIST_ELEMENT* e = list; e; e = e->Next) {
        if (!IsRootElement(*e) || IsTrusted(trusted, e)) continue;
        if (!lookup) lookup.emplace(conn);
        bool revokedKey = false;
        if (int rc = CheckRootKeyNotRevoked(ctx, *e, *lookup, &revokedKey, conn)) return rc;
        if (revokedKey) {
            LogRevokedCertificate("Qlk_VerifyAndAddOnlyRootCertificate", ThumbText(e->CertThumb).c_str(),
                                  QLK_E_ISSUER_REVOKED);
            e->Flags = (e->Flags | CLE_NOT_ANCHORED) & ~uint32_t(CLE_VERIFIED);
            continue;
        }
        if (CERT_LIST_ELEMENT* older = FindOlderRoot(*e, list)) {
            // A self-signature checked before (CLE_VERIFIED) is not checked again.
            if (!(e->Flags & CLE_VERIFIED) && VerifySelfSigned(ctx, *e) != 0) return QLK_E_ROOT_SIGNATURE;
            // A newer root trusted now also trusts the roots that were waiting on it.
            if (IsTrusted(trusted, older))
                MarkTrustedRoots(e, older, trusted);
            else
                older->NewerRoot = e;
            continue;
        }
        int revoked = 0;
        char issuerThumb[QLK_HEX_THUMB_SIZE];
        int32_t length = 0;
        int rc = DB_GetCertInfoByCertThumb(ThumbText(e->CertThumb).c_str(), &revoked, issuerThumb, &length, conn);
        if (rc != DB_OK && rc != DB_E_NO_ROW) return QLK_E_DB;
        bool holds = false;
        if (rc == DB_OK && revoked != '1')
            if (int failed = RootBasisHolds(ctx, *e, *lookup, &holds, conn)) return failed;
        if (holds)
            MarkTrustedRoots(e, nullptr, trusted);
        else
            e->Flags |= CLE_NOT_ANCHORED;  // not stored, revoked since, or its announcers no longer anchor
    }
    return 0;
}

}  // namespace

extern "C" {

int Qlk_VerifyAndAddOnlyRootCertificate(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* list, int store, DB_CONN* conn) {
    return RunExport("Qlk_VerifyAndAddOnlyRootCertificate", QLK_E_DB, [&]() -> int {
        ClearVisited(list);
        TrustedRoots trusted;
        if (int rc = AnchorRoots(ctx, list, trusted, conn)) return rc;
        if (!store) return 0;
        for (CERT_LIST_ELEMENT* e = list; e; e = e->Next) {
            const TrustedRoot* t = FindTrusted(trusted, e);
            if (!t) continue;
            RootAcceptance accepted;
            if (t->announcer) accepted = {ThumbText(e->CertThumb), {ThumbText(t->announcer->CertThumb)}};
            if (int rc = AddChainToMyCert(*e, false, conn, &accepted)) return rc;
        }
        return 0;
    });
}

int Qlk_IsRootCertNotTrust(const CERT_LIST_ELEMENT* element) {
    return element && IsRootElement(*element) && (element->Flags & CLE_NOT_ANCHORED) ? QLK_E_ROOT_NOT_TRUSTED : 0;
}

}  // extern "C"
