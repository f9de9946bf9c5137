// Refusal descriptions from codec object paths.
#include "keystore/refusal_text.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "keystore/log_file.h"

namespace {

// These three texts finish descriptions that both objects share, so a certificate and a revocation
// list word the same refusal alike.
const char kStringTypes[] = "a string type other than PrintableString or IA5String";
const char kParameters[] = "parameters missing or other than NULL (only RSA with NULL parameters is kept)";
const char kTimes[] = "a time other than UTCTime, or one that does not read (GeneralizedTime is not kept)";

// Splits at each dot. A leading or doubled dot yields an empty segment and a trailing dot none, so
// "seq1.seqof4." gives {"seq1", "seqof4"} and an empty path gives no segment.
std::vector<std::string> Segments(const char* path) {
    std::vector<std::string> out;
    std::string current;
    for (const char* p = path; *p; ++p) {
        if (*p == '.') {
            out.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

// Looks at segments from the third on, below the component, for one beginning with "cho". A
// segment shorter than three characters never matches.
bool EntersChoice(const std::vector<std::string>& segments) {
    for (size_t i = 2; i < segments.size(); ++i)
        if (segments[i].compare(0, 3, "cho") == 0) return true;
    return false;
}

// For "seq1.seqof4.x.cho1" this gives the string-type text, and for "seq1.seqof4" plain
// "malformed".
std::string NameText(const char* which, const std::vector<std::string>& segments) {
    return std::string(which) + ": " + (EntersChoice(segments) ? kStringTypes : "malformed");
}

// The components of the signed wrapper and of the two to-be-signed parts, by the second path
// segment ("seq1" is the outermost object of either decode).
std::string Describe(const std::vector<std::string>& s, RefusedObject object) {
    // Callers pass at least two segments. s[0], the outermost object, is not looked at.
    const std::string& c = s[1];
    if (c == "any1") return "to-be-signed part: malformed";
    if (c == "bstr3") return "signature value: malformed";
    if (object == RefusedObject::Certificate) {
        if (c == "int1") return "version: missing (version 1 certificates, without extensions, are not kept)";
        if (c == "int2") return "serial number: malformed";
        if (c == "seq2" || c == "seq3") return std::string("signature algorithm: ") + kParameters;
        if (c == "seqof4") return NameText("issuer name", s);
        if (c == "seq5") return std::string("validity: ") + kTimes;
        if (c == "seqof6") return NameText("subject name", s);
        // Inside seq7, a third segment of seq1 is the algorithm identifier. Any other third
        // segment, or none, blames the key itself.
        if (c == "seq7")
            return s.size() > 2 && s[2] == "seq1" ? std::string("subject key algorithm: ") + kParameters
                                                  : "subject public key: malformed";
        if (c == "seqof10") return "extensions: missing or malformed (certificates without extensions are not kept)";
    } else {
        if (c == "int1") return "version: missing (version 1 lists are not kept)";
        if (c == "seq2") return std::string("signature algorithm: ") + kParameters;
        if (c == "seqof3") return NameText("issuer name", s);
        if (c == "utime4") return std::string("this update: ") + kTimes;
        if (c == "utime5") return std::string("next update: missing, or ") + kTimes;
        if (c == "seqof6") return "revoked certificates: malformed, or a revocation date other than UTCTime";
        if (c == "seqof7") return "extensions: malformed";
    }
    // Components not named above leave the text empty, so the caller falls back to quoting the
    // path.
    return "";
}

}  // namespace

// For a certificate failing at "seq1.int2" the result is "serial number: malformed".
std::string DescribeRefusal(const EXCEPTION_HANDLE& failure, RefusedObject object) {
    std::vector<std::string> segments = Segments(failure.Object());
    std::string text = segments.size() >= 2 ? Describe(segments, object) : "";
    // An empty path yields "the component at its start". An unmatched one quotes the raw path, for
    // example "the component at seq1.seq9".
    if (text.empty()) text = std::string("the component at ") + (*failure.Object() ? failure.Object() : "its start");
    return text;
}

void LogRefusal(int level, const EXCEPTION_HANDLE& failure, RefusedObject object, const char* where,
                const char* path) {
    // A level of zero or below writes nothing. Otherwise the raw path is repeated in parentheses
    // after the description.
    if (level <= 0) return;
    WriteLog(path, "%s >> %s refused, %s (%s)\n", where,
             object == RefusedObject::Certificate ? "certificate" : "revocation list",
             DescribeRefusal(failure, object).c_str(), failure.Object());
}

void LogBareCertificate(int level, const char* where, const char* path) {
    // Same level rule as LogRefusal. The message names the outer SEQUENCE OF the stream must have.
    if (level <= 0) return;
    WriteLog(path,
             "%s >> certificate stream refused, it is a bare certificate where a DER SEQUENCE OF Certificate "
             "belongs (one SEQUENCE around the certificates, also around a single one)\n",
             where);
}

std::string DescribeCertTypeProblem(const ExtensionProblem& problem) {
    static const char kTakes[] =
        "[0] EXPLICIT SEQUENCE { SEQUENCE { [0] BMPString, [1] BMPString, [2] BMPString }, BIT STRING }";
    std::string text = "subject alternative name: ";
    // Kinds not listed here, such as kDigestLength, fall to the default text.
    switch (problem.kind) {
    case ExtensionProblem::kMissing:
        return text + "missing (its first name, an otherName, holds the certificate type)";
    case ExtensionProblem::kNoName:
        return text + "it holds no name (its first name, an otherName, holds the certificate type)";
    case ExtensionProblem::kNotOtherName:
        return text + "its first name is not an otherName (the first name holds the certificate type)";
    case ExtensionProblem::kOtherNameMalformed:
        return text + "its first name, an otherName, does not hold " + kTakes + " after its OID (at " + problem.where +
               ")";
    case ExtensionProblem::kMalformed:
        return text + "its value does not decode as GeneralNames (at " + problem.where + ")";
    default:
        return text + "unreadable";
    }
}

std::string DescribeHashedRootKeyProblem(const ExtensionProblem& problem) {
    std::string text = "hashed root key (2.16.886.3.1.1.7.0): ";
    switch (problem.kind) {
    case ExtensionProblem::kMissing:
        return text + "missing, and every root carries it";
    case ExtensionProblem::kMalformed:
        return text + "its value does not decode as SEQUENCE { SEQUENCE { INTEGER, AlgorithmIdentifier, content, "
                      "OCTET STRING digest } } (at " + problem.where + ")";
    // problem.length is the octet count found. For example, 32 gives "its digest has 32 octets
    // where the 20 ...".
    case ExtensionProblem::kDigestLength:
        return text + "its digest has " + std::to_string(problem.length) +
               " octets where the 20 of a SHA-1 digest of the next root's SubjectPublicKeyInfo belong";
    default:
        return text + "unreadable";
    }
}

// Takes a ready description, such as one from the two Describe functions above, under the same
// level rule.
void LogCertificateRefusal(int level, const std::string& description, const char* where, const char* path) {
    if (level <= 0) return;
    WriteLog(path, "%s >> certificate refused, %s\n", where, description.c_str());
}

std::string DescribeTextLoss(int text, const TextLoss& loss) {
    char line[160];
    // loss.unit counts from zero, so unit 4 with code 0x3000 reads "character 5, U+3000, which has
    // no Big5 code". A code of 0 means the text ended there instead.
    std::snprintf(line, sizeof line, "alternative name text %d kept only before its character %ld, U+%04X, which %s",
                  text, long(loss.unit) + 1, unsigned(loss.code),
                  loss.code == 0 ? "ends the text" : "has no Big5 code");
    // snprintf cuts the line at 159 characters, so a longer result is truncated within the buffer.
    return line;
}
