// The certificates a revocation list's entries are for. A list is the word of its signer's
// hierarchy: an entry counts for a certificate of its issuer's name whose own path ends at an
// anchor the signer's verified path ended at when the list was taken (or at a root that anchor
// acts for, RootLineage::ActsFor), and for every certificate issued by the signer's own key.
// Those facts are kept beside the entries (db_entry_anchor.h: a signing of the name, anchor and
// signer's key, and one row of the signing's number for each entry), and CRLENTRY's ISS_PK_THUMB
// says how an entry is bound:
//   NULL (or no column): every CA of the name, as every entry of an earlier version's store;
//   the PkHashes of CAs' keys, one space apart: the certificates those keys issued, as an earlier
//     version bound them;
//   '' (kAnchoredBinding): by its signings alone.
// Rows of every list that named the entry count, each for its own anchors, so that no list of
// another hierarchy widens or narrows what a list of this one revokes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "keystore/orbdex/db_conn.h"
#include "keystore/root_lineage.h"
#include "odbc_headers.h"

// The CRLENTRY column of the binding.
extern const char kEntryKeyColumn[];
// The binding of an entry decided by its anchor rows: an empty text, which no key reads as and
// which an earlier version reads as "every CA of the name".
extern const char kAnchoredBinding[];
// Bindings are read into buffers of kBoundKeysReadSize, since a driver may take a buffer no wider
// than the declared column for a cut value.
enum { kBoundKeysReadSize = 1024 };

// One list's word on an entry: the anchor of its signer's path (empty when none was known) and
// its signer's key (hexadecimal PkHashes).
struct EntrySigning {
    std::string anchor;
    std::string signerKey;
};

// What the store holds on one issuer's entry of one serial, under every spelling of the name.
struct EntryFacts {
    bool found = false;     // a CRLENTRY row of the name and serial
    bool everyCa = false;   // a row bound to no key
    bool anchored = false;  // a row bound by its anchor rows
    std::string keys;       // the keys of rows bound to keys, one space apart
    std::vector<EntrySigning> signings;
};

// What the facts say of a certificate issued by the key issuerKey before its path's anchor is
// known: it counts, it does not, or its anchor decides (EntryCountsAt).
enum class EntryReach { kNo, kYes, kByAnchor };
EntryReach EntryReachFor(const EntryFacts& facts, const std::string& issuerKey);

// *counts: whether the entry revokes a certificate issued by issuerKey on a path anchored at
// anchor (RootLineage::Anchor; empty when its path is not known, which counts): the one rule of
// the walk, the key rule, the CA queries and the marks of a list's import. DB_OK or the code of
// RootLineage::ActsFor.
int EntryCountsAt(const EntryFacts& facts, const std::string& issuerKey, const std::string& anchor,
                  RootLineage& lineage, bool* counts);

// Adds one fetched CRLENTRY binding (null: no column or NULL) to facts.
void AddEntryBinding(EntryFacts& facts, const char* binding);

// What one list's entries are for. anchored: the entries are bound by signings (the store keeps
// them); otherwise they are written unbound and count for every CA of the name. reaches, when
// set, says whether the list revokes the stored certificate of a hexadecimal thumb (its marks and
// the stop of keys bound to it); unset, every certificate of the name and serial is reached.
struct CrlEntryScope {
    bool anchored = false;
    std::vector<EntrySigning> signings;
    std::function<int(const std::string& thumb, bool* reached)> reaches;
};

// *has: whether table (a bare name) has column; a store made before the column has not. DB_OK,
// DB_E_NO_STMT or DB_E_ODBC.
int DbTableHasColumn(DB_CONN* conn, const char* table, const char* column, bool* has);

// The 1-based position of column (compared without letter case) in the result set of the
// statement executed on h, or 0 when it has none.
int DbResultColumn(SQLHSTMT h, const char* column);
