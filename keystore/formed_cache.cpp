// The elements formed from stored encodings, by their bytes.
#include "keystore/formed_cache.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "keystore/chain_path.h"

namespace {

// One kept formation: the encoding bytes are the key, and the element has its encoding, links and
// Visited cleared. The path facts are present only when reading them succeeded.
struct Formed {
    std::vector<unsigned char> der;
    CERT_LIST_ELEMENT element;  // without encoding and links
    bool hasFacts;
    PathFacts facts;
};

// At most 64 formations are kept; past that the oldest is dropped.
constexpr size_t kMostKept = 64;
std::mutex g_mutex;
std::deque<Formed> g_formed;  // the most recent first

}  // namespace

bool TakeFormedElement(const unsigned char* der, int32_t n, CERT_LIST_ELEMENT& element) {
    // A null or non-positive-length encoding never matches a kept one.
    if (!der || n <= 0) return false;
    std::lock_guard<std::mutex> hold(g_mutex);
    for (const Formed& f : g_formed) {
        // A match needs equal length and equal bytes; the search starts at the front, so the most
        // recent equal entry wins.
        if (f.der.size() != size_t(n) || std::memcmp(f.der.data(), der, size_t(n)) != 0) continue;
        // The caller's own encoding, issuer thumb, links and Visited are saved first and put back
        // after the kept fields are copied over.
        CERT_LIST_ELEMENT kept = element;
        element = f.element;
        element.Encoded = kept.Encoded;
        element.EncodedLength = kept.EncodedLength;
        std::memcpy(element.IssuerCertThumb, kept.IssuerCertThumb, sizeof element.IssuerCertThumb);
        element.Next = kept.Next;
        element.IssuerElement = kept.IssuerElement;
        element.NewerRoot = kept.NewerRoot;
        element.Visited = kept.Visited;
        // Flags are merged rather than replaced, so flags the caller already set survive.
        element.Flags |= kept.Flags;
        if (f.hasFacts) RememberPathFacts(element, f.facts);
        return true;
    }
    return false;
}

void KeepFormedElement(const CERT_LIST_ELEMENT& element) {
    if (!element.Encoded || element.EncodedLength <= 0) return;
    try {
        // Copying the bytes can throw std::bad_alloc; the catch below then drops the entry without
        // failing the caller.
        Formed f{std::vector<unsigned char>(element.Encoded, element.Encoded + element.EncodedLength), element, false, {}};
        f.element.Encoded = nullptr;
        f.element.EncodedLength = 0;
        f.element.Next = f.element.IssuerElement = f.element.NewerRoot = nullptr;
        f.element.Visited = 0;
        f.hasFacts = ReadPathFacts(element, f.facts) == 0;
        // The lock is held only for the push and trim, not while the bytes are copied or the facts
        // read.
        std::lock_guard<std::mutex> hold(g_mutex);
        g_formed.push_front(std::move(f));
        if (g_formed.size() > kMostKept) g_formed.pop_back();
    } catch (...) {
        // not kept: formed again next time
    }
}
