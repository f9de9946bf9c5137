// The lineages of the stored roots, from their announced keys.
#include "keystore/root_lineage.h"

#include <cstring>
#include <vector>

#include "keystore/cert_chain.h"
#include "keystore/cert_list.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert_query.h"
#include "keystore/quarlock.h"

namespace {

struct StoredRoot {
    std::string thumb;
    unsigned char pkHash[QLK_THUMB_LENGTH];
    unsigned char announced[QLK_THUMB_LENGTH];
};

}  // namespace

int RootLineage::Read() {
    CRYPTO_CONTEXT* ctx = ctx_;
    DB_CONN* conn = conn_;
    parent_.clear();
    std::vector<std::string> thumbs;
    if (int rc = DB_GetRootCertThumbs(thumbs, conn)) return rc;
    std::vector<StoredRoot> roots;
    for (const std::string& thumb : thumbs) {
        CERT_LIST_ELEMENT* e = NewCertListElement("Cert List One element", "RootLineage");
        if (!e) return QLK_E_MEMORY;
        int revoked = 0;
        // A root that no longer forms an element is a lineage of its own.
        if (FormOneCertListElement(ctx, &revoked, thumb.c_str(), *e, conn) == 0) {
            StoredRoot r{thumb, {}, {}};
            std::memcpy(r.pkHash, e->PkHash, sizeof r.pkHash);
            std::memcpy(r.announced, e->RootKeyHash, sizeof r.announced);
            roots.push_back(r);
        }
        Qlk_FreeCertList(e);
    }
    static const unsigned char kNone[QLK_THUMB_LENGTH] = {};
    for (const StoredRoot& older : roots) {
        if (std::memcmp(older.announced, kNone, QLK_THUMB_LENGTH) == 0) continue;
        for (const StoredRoot& newer : roots) {
            if (&newer == &older || std::memcmp(older.announced, newer.pkHash, QLK_THUMB_LENGTH) != 0) continue;
            const std::string& a = Lineage(older.thumb);
            const std::string& b = Lineage(newer.thumb);
            if (a != b) parent_[b] = a;
        }
    }
    read_ = true;
    return DB_OK;
}

const std::string& RootLineage::Lineage(const std::string& thumb) const {
    const std::string* at = &thumb;
    // Each link goes to a lineage's earlier representative, so the links end.
    for (auto up = parent_.find(*at); up != parent_.end(); up = parent_.find(*at)) at = &up->second;
    return *at;
}

int RootLineage::Same(const std::string& a, const std::string& b, bool* same) {
    *same = a == b;
    if (*same) return DB_OK;
    if (!read_)
        if (int rc = Read()) return rc;
    *same = Lineage(a) == Lineage(b);
    return DB_OK;
}
