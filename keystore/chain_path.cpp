// The names and path lengths of chain members, read from their encodings.
#include "keystore/chain_path.h"

#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/cert_info.h"
#include "keystore/log_file.h"
#include "keystore/quarlock.h"
#include "keystore/x509/x509_signed.h"

int ReadPathFacts(const CERT_LIST_ELEMENT& element, PathFacts& out) {
    Certificate cert(-1, 0);
    EXCEPTION_HANDLE failure;
    if (!element.Encoded || element.EncodedLength < 0 ||
        !DecodeDer(cert, element.Encoded, element.EncodedLength, failure)) {
        LogCodecError(DebugLevel(), "Decode Signed Certificate", failure.Message(), failure.Object(), "ReadPathFacts",
                      LogPath());
        return QLK_E_CERT_DECODE;
    }
    return PathFactsOf(cert.tbs, out);
}

int PathFactsOf(const TBSCertificate& tbs, PathFacts& out) {
    out.issuer = tbs.issuer.MatchKey();
    out.subject = tbs.subject.MatchKey();
    Name akiIssuer(-1, 0);
    ASN_INT akiSerial(-1, 0);
    int critical = 0;
    out.akiIssuer = tbs.GetAuthorityKeyId(&critical, akiIssuer, akiSerial) ? akiIssuer.MatchKey() : "";
    if (!tbs.GetPathLengthConstraint(&out.pathLength)) out.pathLength = -1;
    return CheckCriticalExtensions(tbs, "ReadPathFacts");
}

bool PathLengthCount::Step(const PathFacts& current, bool first, const PathFacts& issuer) {
    if (!first && !current.SelfIssued()) ++between_;
    return issuer.pathLength < 0 || between_ <= issuer.pathLength;
}
