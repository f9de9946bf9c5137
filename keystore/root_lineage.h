// The trust anchors of the stored roots and their successions: roots of one key are one anchor,
// and a root's announcement of a next key (its hashed root key) is its key holder's choice of a
// successor, which may act for it; nobody else's announcement makes a root act for another.
#pragma once
#include <map>
#include <set>
#include <string>

#include "keystore/crypto32/crypto32.h"
#include "keystore/orbdex/db_conn.h"

class RootLineage {
public:
    RootLineage(CRYPTO_CONTEXT* ctx, DB_CONN* conn) : ctx_(ctx), conn_(conn) {}

    // *anchor: the anchor of a hexadecimal thumb from DB_GetAnchorThumb: the key (its PkHash in
    // hexadecimal) of a stored root, so that roots of one key are one anchor; any other thumb
    // (an issuer the store does not hold) is an anchor of its own. DB_OK, or a database code /
    // QLK_E_MEMORY.
    int Anchor(const std::string& thumb, std::string* anchor);

    // *acts: whether what is anchored at successor may act for what is anchored at anchor
    // (anchors from Anchor): the same anchor, or successor's key announced by a stored root of
    // anchor's key that is not marked revoked, directly or through such announced roots in turn.
    int ActsFor(const std::string& successor, const std::string& anchor, bool* acts);

private:
    // Reads the stored roots (ISS_CERT_THUMB zeros): their keys and announcements.
    int Read();

    CRYPTO_CONTEXT* ctx_;
    DB_CONN* conn_;
    bool read_ = false;
    std::map<std::string, std::string> keyOf_;              // a stored root's thumb to its key
    std::map<std::string, std::set<std::string>> announced_;  // a key to the stored keys its roots announced
};
