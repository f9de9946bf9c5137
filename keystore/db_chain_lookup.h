// The database lookups of a chain walk: statements prepared for the walk and run for each
// certificate it meets, asking whether CRLENTRY lists the certificate, which stored
// certificates an authority key identifier may name, and which stored certificates are revoked.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "keystore/db_crl.h"
#include "keystore/db_crl_scope.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert_query.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

class DbChainLookup {
public:
    explicit DbChainLookup(DB_CONN* conn);
    DbChainLookup(const DbChainLookup&) = delete;
    DbChainLookup& operator=(const DbChainLookup&) = delete;

    // *facts: what the stored lists of the issuer (under any spelling its lists are filed under,
    // read once for the walk) hold on the serial: its entries' bindings and, for an entry bound by
    // its anchors, its signings (db_crl_scope.h, which decides what they count for). DB_OK,
    // DB_E_NO_STMT or DB_E_ODBC (logged).
    int Entry(const DNAME& issuer, const char* serial, EntryFacts* facts);

    // The stored certificates of the issuer and serial (DbCertsByIssuerAndSerial::Find).
    int StoredRows(const DNAME& issuer, const char* serial, std::vector<StoredCertRow>& rows) {
        return stored_.Find(issuer, serial, rows);
    }

    // One key to look for: its PkHash (20 bytes; null for none), and octets every certificate of
    // that key holds (an RSA modulus).
    struct KeyOctets {
        const unsigned char* octets;
        int32_t length;
        const unsigned char* hash = nullptr;
    };
    // The thumbs of the stored certificates that are marked revoked or named by an entry of a
    // stored list filed under their own issuer name as they spell it (bound to any key: the caller
    // asks Entry whether it counts), and that may be of any of keys: where the store files keys
    // (CERTKEY), those filed under a key's hash and those not filed yet whose encodings hold its
    // octets, each found by an index; in a store without the table, those whose encodings hold
    // the octets (whether the store files keys is asked once for the walk). DB_OK, DB_E_NO_STMT or
    // DB_E_ODBC.
    // Each lookup is logged above level 2.
    int RevokedThumbsHolding(const std::vector<KeyOctets>& keys, std::vector<std::string>& thumbs);
    // The same for one key of n octets.
    int RevokedThumbsHolding(const unsigned char* key, int32_t n, std::vector<std::string>& thumbs) {
        return RevokedThumbsHolding({{key, n}}, thumbs);
    }
    // Up to this many entries in all, a store without CERTKEY finds the listed rows from every
    // entry in one statement (fromAll); past it, list issuer by list issuer.
    static constexpr int32_t kFewEntries = 256;
    // Its statements on conn for keyCount keys: where the store files keys, the one statement
    // (keyed: the hashes bound, then the octets); else the marked rows holding any of them (the
    // keys bound), the listed ones of every entry (the keys bound), and those of one list issuer
    // (its four parts bound, then the keys) from its entries or from its certificates.
    struct RevokedTexts {
        std::string keyed, marked, fromAll, fromEntries, fromStored;
    };
    static RevokedTexts RevokedThumbsTexts(DB_CONN* conn, size_t keyCount = 1);

    // The key rule's verdicts (CheckKeysNotRevoked) by key hash in hexadecimal: whether a revoked
    // certificate holds the key. Kept only once KeepKeyVerdicts was called, for a lookup that
    // lives within one call reading in one transaction (the store does not change under it);
    // null otherwise, so that a lookup used between writes asks the store each time.
    void KeepKeyVerdicts() { keepVerdicts_ = true; }
    std::map<std::string, bool>* KeptKeyVerdicts() { return keepVerdicts_ ? &keyVerdicts_ : nullptr; }

private:
    int Prepare();
    // Adds the signings of the entry of the issuer_ and serial_ buffers to facts.
    int ReadSignings(EntryFacts* facts);

    DbStatement stmt_;
    // Made at the first entry bound by its anchors, so that a store without CRLENTRYANCHOR never
    // prepares a statement on it.
    std::unique_ptr<DbStatement> signings_;
    char anchor_[QLK_HEX_THUMB_SIZE] = {};
    char signerKey_[QLK_HEX_THUMB_SIZE] = {};
    bool prepared_ = false;
    CrlFiling filing_;
    DbCertsByIssuerAndSerial stored_;
    DbNameTexts issuer_;
    char serial_[QLK_SERIAL_SIZE] = {};
    int keyColumn_ = -1;  // the position of the entries' key binding; 0 in a store without it
    char entryKey_[kBoundKeysReadSize] = {};
    SQLLEN entryKeyIndicator_ = 0;
    bool keepVerdicts_ = false;
    std::map<std::string, bool> keyVerdicts_;
};
