// The lineages of the stored roots: a root and the roots whose keys it announced (its hashed root
// key), and theirs, are one trust anchor that rolled its key over.
#pragma once
#include <map>
#include <string>

#include "keystore/crypto32/crypto32.h"
#include "keystore/orbdex/db_conn.h"

class RootLineage {
public:
    // Reads the stored roots (ISS_CERT_THUMB zeros) and links each to the roots that announced
    // its key. DB_OK, or a database code / QLK_E_MEMORY.
    int Read(CRYPTO_CONTEXT* ctx, DB_CONN* conn);
    // Whether the anchors of the hexadecimal thumbs a and b (DB_GetAnchorThumb) are one anchor:
    // the same certificate, or stored roots of one lineage.
    bool Same(const std::string& a, const std::string& b) const;

private:
    const std::string& Lineage(const std::string& thumb) const;

    std::map<std::string, std::string> parent_;  // a root's thumb to an older root of its lineage
};
