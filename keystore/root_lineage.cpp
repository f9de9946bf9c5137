// The anchors of the stored roots and the successors their key holders announced.
#include "keystore/root_lineage.h"

#include <cstring>
#include <vector>

#include "keystore/cert_chain.h"
#include "keystore/cert_list.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert_query.h"
#include "keystore/quarlock.h"
#include "keystore/thumb_text.h"

int RootLineage::Read() {
    keyOf_.clear();  // the roots Anchor formed are read again with the others
    announced_.clear();
    std::vector<std::string> thumbs;
    if (int rc = DB_GetRootCertThumbs(thumbs, conn_)) return rc;
    std::multimap<std::string, std::string> announcements;  // key, the key it announced
    static const unsigned char kNone[QLK_THUMB_LENGTH] = {};
    for (const std::string& thumb : thumbs) {
        CERT_LIST_ELEMENT* e = NewCertListElement("Cert List One element", "RootLineage");
        if (!e) return QLK_E_MEMORY;
        int revoked = 0;
        // A root that no longer forms an element is an anchor of its thumb; a revoked one
        // announces nobody.
        if (FormOneCertListElement(ctx_, &revoked, thumb.c_str(), *e, conn_) == 0) {
            const std::string key = ThumbText(e->PkHash);
            keyOf_[thumb] = key;
            if (revoked != '1' && std::memcmp(e->RootKeyHash, kNone, QLK_THUMB_LENGTH) != 0)
                announcements.emplace(key, ThumbText(e->RootKeyHash));
        }
        Qlk_FreeCertList(e);
    }
    std::set<std::string> keys;
    for (const auto& root : keyOf_) keys.insert(root.second);
    // Only a key some stored root holds succeeds another.
    for (const auto& a : announcements)
        if (a.first != a.second && keys.count(a.second)) announced_[a.first].insert(a.second);
    read_ = true;
    return DB_OK;
}

int RootLineage::Anchor(const std::string& thumb, std::string* anchor) {
    *anchor = thumb;
    auto known = keyOf_.find(thumb);
    if (known != keyOf_.end()) {
        *anchor = known->second;
        return DB_OK;
    }
    if (read_) return DB_OK;  // every stored root is known
    CERT_LIST_ELEMENT* e = NewCertListElement("Cert List One element", "RootLineage");
    if (!e) return QLK_E_MEMORY;
    int revoked = 0;
    const int rc = FormOneCertListElement(ctx_, &revoked, thumb.c_str(), *e, conn_);
    // An issuer the store does not hold, or a root that no longer forms an element, is an anchor
    // of its thumb.
    if (rc == 0 && IsZeroThumb(e->IssuerCertThumb)) *anchor = ThumbText(e->PkHash);
    Qlk_FreeCertList(e);
    if (rc == QLK_E_DB || rc == QLK_E_MEMORY) return rc;
    if (*anchor != thumb) keyOf_[thumb] = *anchor;
    return DB_OK;
}

int RootLineage::ActsFor(const std::string& successor, const std::string& anchor, bool* acts) {
    *acts = successor == anchor;
    if (*acts) return DB_OK;
    if (!read_)
        if (int rc = Read()) return rc;
    // The keys reached from anchor's by announcements; each is visited once, so cycles end.
    std::set<std::string> seen{anchor};
    std::vector<std::string> next{anchor};
    while (!next.empty() && !*acts) {
        const std::string key = next.back();
        next.pop_back();
        auto up = announced_.find(key);
        if (up == announced_.end()) continue;
        for (const std::string& k : up->second) {
            if (k == successor) *acts = true;
            if (seen.insert(k).second) next.push_back(k);
        }
    }
    return DB_OK;
}
