// The names and path lengths of chain members, read from their encodings.
#include "keystore/chain_path.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/cert_info.h"
#include "keystore/log_file.h"
#include "keystore/quarlock.h"
#include "keystore/x509/x509_signed.h"

namespace {

void FactsOf(const TBSCertificate& tbs, PathFacts& out) {
    // Names are kept as Name::MatchKey strings, so that later comparisons take the whole name.
    out.issuer = tbs.issuer.MatchKey();
    out.subject = tbs.subject.MatchKey();
    Name akiIssuer(-1, 0);
    ASN_INT akiSerial(-1, 0);
    // The critical flag and the serial of the authority key identifier are read but not kept; only
    // its issuer name goes into the facts.
    int critical = 0;
    out.akiIssuer = tbs.GetAuthorityKeyId(&critical, akiIssuer, akiSerial) ? akiIssuer.MatchKey() : "";
    if (!tbs.GetPathLengthConstraint(&out.pathLength)) out.pathLength = -1;
}

// The facts read at an element's formation, with what identifies the encoding they were read from.
struct FormedFacts {
    const unsigned char* encoded;
    int32_t length;
    unsigned char thumb[QLK_THUMB_LENGTH];
    PathFacts facts;
};
std::mutex g_formedMutex;
// Entries are keyed by the element's address, which a later element may reuse. FormedFactsOf
// therefore also compares the buffer, length and thumb, and ForgetPathFacts drops the entry at
// release.
std::unordered_map<const CERT_LIST_ELEMENT*, FormedFacts> g_formed;

bool FormedFactsOf(const CERT_LIST_ELEMENT& element, PathFacts& out) {
    std::lock_guard<std::mutex> hold(g_formedMutex);
    auto found = g_formed.find(&element);
    if (found == g_formed.end()) return false;
    const FormedFacts& f = found->second;
    // A different buffer, length or thumb means the element no longer holds the encoding the facts
    // came from, so the caller decodes it again.
    if (f.encoded != element.Encoded || f.length != element.EncodedLength ||
        std::memcmp(f.thumb, element.CertThumb, sizeof f.thumb) != 0)
        return false;
    out = f.facts;
    return true;
}

}  // namespace

void RememberPathFacts(const CERT_LIST_ELEMENT& element, const TBSCertificate& tbs) {
    // A certificate with an unprocessed critical extension is never remembered, so each
    // ReadPathFacts decodes it again and returns the refusal.
    if (!element.Encoded || HasUnprocessedCriticalExtension(tbs)) return;
    PathFacts facts;
    FactsOf(tbs, facts);
    RememberPathFacts(element, facts);
}

void RememberPathFacts(const CERT_LIST_ELEMENT& element, const PathFacts& facts) {
    if (!element.Encoded) return;
    FormedFacts f{element.Encoded, element.EncodedLength, {}, facts};
    std::memcpy(f.thumb, element.CertThumb, sizeof f.thumb);
    try {
        // The guard sits inside the try, so the mutex is released before a bad_alloc thrown by the
        // map insertion reaches the catch.
        std::lock_guard<std::mutex> hold(g_formedMutex);
        // A fact set already kept for the same address is replaced.
        g_formed[&element] = std::move(f);
    } catch (...) {
        // without it the walk decodes the encoding again
    }
}

void ForgetPathFacts(const CERT_LIST_ELEMENT* element) {
    std::lock_guard<std::mutex> hold(g_formedMutex);
    g_formed.erase(element);
}

int ReadPathFacts(const CERT_LIST_ELEMENT& element, PathFacts& out) {
    if (FormedFactsOf(element, out)) return 0;
    Certificate cert(-1, 0);
    EXCEPTION_HANDLE failure;
    // A missing encoding or a negative length is refused with QLK_E_CERT_DECODE, as a failed
    // decode is.
    if (!element.Encoded || element.EncodedLength < 0 ||
        !DecodeDer(cert, element.Encoded, element.EncodedLength, failure)) {
        LogCodecError(DebugLevel(), "Decode Signed Certificate", failure.Message(), failure.Object(), "ReadPathFacts",
                      LogPath());
        return QLK_E_CERT_DECODE;
    }
    return PathFactsOf(cert.tbs, out);
}

int PathFactsOf(const TBSCertificate& tbs, PathFacts& out) {
    FactsOf(tbs, out);
    return CheckCriticalExtensions(tbs, "ReadPathFacts");
}

bool PathLengthCount::Step(const PathFacts& current, bool first, const PathFacts& issuer) {
    // The first certificate and self-issued ones are not counted. For example, take a walk from
    // end entity E to CA1 to CA2, where CA2's path length is 0: the first Step leaves between_ at
    // 0, and the next counts CA1, giving 1, which is more than 0, so it returns false.
    if (!first && !current.SelfIssued()) ++between_;
    // A negative path length means none was set, and any count is allowed.
    return issuer.pathLength < 0 || between_ <= issuer.pathLength;
}
