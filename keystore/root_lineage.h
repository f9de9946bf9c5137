// The lineages of the stored roots: a root and the roots whose keys it announced (its hashed root
// key), and theirs, are one trust anchor that rolled its key over.
#pragma once
#include <map>
#include <string>

#include "keystore/crypto32/crypto32.h"
#include "keystore/orbdex/db_conn.h"

class RootLineage {
public:
    RootLineage(CRYPTO_CONTEXT* ctx, DB_CONN* conn) : ctx_(ctx), conn_(conn) {}
    // *same: whether the anchors of the hexadecimal thumbs a and b (DB_GetAnchorThumb) are one
    // anchor: the same certificate, or stored roots of one lineage. The stored roots are read at
    // the first question about two different anchors. DB_OK, or a database code / QLK_E_MEMORY.
    int Same(const std::string& a, const std::string& b, bool* same);

private:
    // Reads the stored roots (ISS_CERT_THUMB zeros) and links each to the roots that announced
    // its key.
    int Read();
    const std::string& Lineage(const std::string& thumb) const;

    CRYPTO_CONTEXT* ctx_;
    DB_CONN* conn_;
    bool read_ = false;
    std::map<std::string, std::string> parent_;  // a root's thumb to an older root of its lineage
};
