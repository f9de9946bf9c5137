// What the chain walk reads again from each member's encoding, beyond its element: the whole
// issuer, subject and authority key identifier names, so that each certificate is chained to its
// issuer by name, the path length that basic constraints allow, and whether it holds a critical
// extension the store does not process.
#pragma once
#include <cstdint>
#include <string>

#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"

class TBSCertificate;

struct PathFacts {
    std::string issuer;       // Name::MatchKey of the issuer name
    std::string subject;      // and of the subject name
    std::string akiIssuer;    // and of the authority key identifier's issuer name; empty without one
    int32_t pathLength = -1;  // -1 when the certificate sets none

    // Issuer and subject are the same name.
    bool SelfIssued() const { return issuer == subject; }
};

// Reads the facts of element from its Encoded certificate: 0; QLK_E_CERT_DECODE (logged) when
// there is none or it does not decode; QLK_E_CERT_CRITICAL_EXTENSION (CheckCriticalExtensions),
// with the facts read. The facts of a certificate without such an extension are taken as the
// element's formation read them (RememberPathFacts) while the element keeps that encoding (its
// buffer, length and thumb), so the walk does not decode it again.
int ReadPathFacts(const CERT_LIST_ELEMENT& element, PathFacts& out);
// The same facts of a certificate decoded already: 0 or QLK_E_CERT_CRITICAL_EXTENSION.
int PathFactsOf(const TBSCertificate& tbs, PathFacts& out);

// The facts read with an element formed from the store (FormOneCertListElement): read is
// ReadPathFacts's code.
struct ReadFacts {
    PathFacts facts;
    int read = QLK_E_CERT_DECODE;
};

class TBSCertificate;
// At the formation of element from tbs (its Encoded set): the facts ReadPathFacts will give.
void RememberPathFacts(const CERT_LIST_ELEMENT& element, const TBSCertificate& tbs);
// The same with facts read before from the same encoding.
void RememberPathFacts(const CERT_LIST_ELEMENT& element, const PathFacts& facts);
// At the release of element.
void ForgetPathFacts(const CERT_LIST_ELEMENT* element);

// The path lengths along a walk from the first certificate up: an issuer whose path length is n
// allows at most n certificates between it and the first one, self-issued ones not counted.
class PathLengthCount {
public:
    // The walk goes from current (the first certificate when first is set) to its issuer: false
    // when the issuer's path length does not allow the certificates now below it.
    bool Step(const PathFacts& current, bool first, const PathFacts& issuer);

private:
    int32_t between_ = 0;  // certificates counted between the issuer reached and the first one
};
