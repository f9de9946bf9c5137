// Refusal descriptions from codec object paths.
#include "keystore/refusal_text.h"

#include <cstring>
#include <memory>
#include <vector>

#include "keystore/log_file.h"

namespace {

const char kStringTypes[] = "a string type other than PrintableString or IA5String";
const char kParameters[] = "parameters missing or other than NULL (only RSA with NULL parameters is kept)";
const char kTimes[] = "a time other than UTCTime, or one that does not read (GeneralizedTime is not kept)";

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

bool EntersChoice(const std::vector<std::string>& segments) {
    for (size_t i = 2; i < segments.size(); ++i)
        if (segments[i].compare(0, 3, "cho") == 0) return true;
    return false;
}

std::string NameText(const char* which, const std::vector<std::string>& segments) {
    return std::string(which) + ": " + (EntersChoice(segments) ? kStringTypes : "malformed");
}

// The components of the signed wrapper and of the two to-be-signed parts, by the second path
// segment ("seq1" is the outermost object of either decode).
std::string Describe(const std::vector<std::string>& s, RefusedObject object) {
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
    return "";
}

}  // namespace

std::string DescribeRefusal(const EXCEPTION_HANDLE& failure, RefusedObject object) {
    std::vector<std::string> segments = Segments(failure.Object());
    std::string text = segments.size() >= 2 ? Describe(segments, object) : "";
    if (text.empty()) text = std::string("the component at ") + (*failure.Object() ? failure.Object() : "its start");
    return text;
}

void LogRefusal(int level, const EXCEPTION_HANDLE& failure, RefusedObject object, const char* where,
                const char* path) {
    if (level <= 0) return;
    WriteLog(path, "%s >> %s refused, %s (%s)\n", where,
             object == RefusedObject::Certificate ? "certificate" : "revocation list",
             DescribeRefusal(failure, object).c_str(), failure.Object());
}

void LogBareCertificate(int level, const char* where, const char* path) {
    if (level <= 0) return;
    WriteLog(path,
             "%s >> certificate stream refused, it is a bare certificate where a DER SEQUENCE OF Certificate "
             "belongs (one SEQUENCE around the certificates, also around a single one)\n",
             where);
}
