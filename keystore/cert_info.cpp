// PrepareCertInfo and the element rules.
#include "keystore/cert_info.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_time.h"
#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/dname_record.h"
#include "keystore/log_file.h"
#include "keystore/log_odbc_crypto.h"
#include "keystore/quarlock.h"
#include "keystore/refusal_text.h"
#include "keystore/serial_text.h"
#include "keystore/x509/x509_algorithm.h"
#include "keystore/x509/x509_certificate.h"
#include "keystore/x509/x509_name.h"

namespace {

const char kLabel[] = "PrepareCertInfo";
// The certificate extensions the store reads; a critical one of any other kind refuses it.
const char* const kProcessedCertificateExtensions[] = {kOidBasicConstraints,      kOidKeyUsage,
                                                       kOidPrivateKeyUsagePeriod, kOidSubjectAltName,
                                                       kOidAuthorityKeyId,        kOidHashedRootKey};
// keyCertSign, bit 5 of the key usage, in its first octet.
constexpr uint8_t kKeyCertSign = 0x04;

// Refuse logs what as a failure under the PrepareCertInfo label and hands back code, so each check
// can return in one line.
int Refuse(const char* what, int code) {
    LogFailure(DebugLevel(), what, kLabel, LogPath());
    return code;
}

// Both validity times as 14-digit local texts; false when either does not convert.
bool ValidityTexts(const TBSCertificate& tbs, CERT_LIST_ELEMENT& element) {
    // notAfter is converted only when notBefore converted.
    return tbs.validity.notBefore.TimeText(element.NotBefore, QLK_TIME_SIZE) == 0 &&
           tbs.validity.notAfter.TimeText(element.NotAfter, QLK_TIME_SIZE) == 0;
}

// The authority key identifier's issuer and serial, or all five texts empty without one.
int AuthorityKeyId(const TBSCertificate& tbs, CERT_LIST_ELEMENT& element) {
    Name issuer(-1, 0);
    ASN_INT serial(-1, 0);
    int critical = 0;
    // The fields are cleared first, so a certificate without the extension leaves empty texts
    // rather than those of an earlier certificate in the same element.
    std::memset(&element.AkiIssuer, 0, sizeof element.AkiIssuer);
    element.AkiSerialNumber[0] = 0;
    // An absent authority key identifier is not a failure.
    if (!tbs.GetAuthorityKeyId(&critical, issuer, serial)) return 0;
    if (!FormatSerialText(serial, element.AkiSerialNumber)) return Refuse(kSerialTooLong, QLK_E_CERT_DECODE);
    // A cut issuer name only marks the element; the certificate is not refused.
    if (!FillDName(issuer, element.AkiIssuer)) element.Flags |= CLE_NAME_CUT;
    return 0;
}

int PublicKey(const TBSCertificate& tbs, CERT_LIST_ELEMENT& element) {
    PUBLIC_KEY_INFO& key = element.PublicKey;
    int32_t modulus = 0, exponent = 0;
    EXCEPTION_HANDLE failure;
    // Codec failures raised while reading the key are caught into failure instead of leaving this
    // function.
    if (!RunCodec([&] { tbs.GetPublicKey(key.Modulus, &modulus, key.Exponent, &exponent); }, failure)) {
        LogCodecError(DebugLevel(), "Decode Subject Public Key", failure.Message(), failure.Object(), kLabel, LogPath());
        return QLK_E_CERT_DECODE;
    }
    const struct {
        const char* what;
        int32_t limit, value;
    } limits[] = {{"Key Module Length is grater than this module limition", QLK_MAX_MODULUS, modulus},
                  {"Key Exponent Length is grater than this module limition", QLK_MAX_EXPONENT, exponent}};
    // The modulus is checked before the exponent, so when both are too long only the modulus is
    // logged.
    for (const auto& l : limits) {
        if (l.value <= l.limit) continue;
        // The partly read key is wiped, so a refused element holds no key octets.
        std::memset(&key, 0, sizeof key);
        LogCompare(DebugLevel(), l.what, "The largest value allowed", l.limit, "The value present", l.value, kLabel,
                   LogPath());
        return QLK_E_KEY_TOO_LONG;
    }
    // The lengths are set only after both limits pass.
    key.ModulusLength = modulus;
    key.ExponentLength = exponent;
    return 0;
}

}  // namespace

int SubjectKeyHash(CRYPTO_CONTEXT* ctx, const TBSCertificate& tbs, unsigned char hash[QLK_THUMB_LENGTH]) {
    std::vector<uint8_t> der;
    EXCEPTION_HANDLE failure;
    // The key info is cast to non-const so it can be handed to EncodeDer.
    SubjectPublicKeyInfo& info = const_cast<SubjectPublicKeyInfo&>(tbs.subjectPublicKeyInfo);
    if (!EncodeDer(info, der, failure)) {
        LogCodecError(DebugLevel(), "Encode Subject Public Key Info", failure.Message(), failure.Object(), kLabel,
                      LogPath());
        return QLK_E_HASH;
    }
    // The hash is written straight into hash, which must hold QLK_THUMB_LENGTH octets.
    int rc = CRYPTO_HashSha(ctx, der.data(), int(der.size()), hash);
    if (rc != 0) {
        LogCryptoError(DebugLevel(), rc, ctx, "CRYPTO_HashSha", kLabel, LogPath());
        return QLK_E_HASH;
    }
    return 0;
}

char CertTypeToChar(uint16_t type) {
    // Only values with exactly one of the top ten bits set match. For example, 0x2000 is 0x8000 >>
    // 2 and gives '2', while 0xA000 or 0 gives 'x'.
    for (int bit = 0; bit <= 9; ++bit)
        if (type == (0x8000 >> bit)) return char('0' + bit);
    return 'x';
}

bool IsRootElement(const CERT_LIST_ELEMENT& element) {
    // For example, key usage 0x86 on a type 0x0100 certificate makes a root, 0x80 alone does not,
    // and an empty key usage (0) does.
    return (element.CertType & 0x0100) != 0 && element.KeyUsage[0] != 0x80;
}

namespace {

const Extension* FirstUnprocessedCritical(const TBSCertificate& tbs) {
    // The processed list is passed with its count from std::size, so adding an OID to the list
    // needs no other change here.
    return tbs.extensions.FirstCriticalOutside(kProcessedCertificateExtensions, std::size(kProcessedCertificateExtensions));
}

}  // namespace

bool HasUnprocessedCriticalExtension(const TBSCertificate& tbs) { return FirstUnprocessedCritical(tbs) != nullptr; }

int CheckCriticalExtensions(const TBSCertificate& tbs, const char* label) {
    const Extension* e = FirstUnprocessedCritical(tbs);
    if (!e) return 0;
    char line[192];
    // The OID text is capped at 100 characters, so the whole line fits its 192 octets.
    std::snprintf(line, sizeof line, "Certificate refused, critical extension %.100s not processed",
                  e->extnID.ValueText());
    LogMessage(DebugLevel(), line, label, LogPath());
    return QLK_E_CERT_CRITICAL_EXTENSION;
}

bool IsIssuerCa(const CERT_LIST_ELEMENT& element) {
    return element.IsCA == 1 && (element.KeyUsage[0] & kKeyCertSign) != 0;
}

int PrepareCertInfo(CRYPTO_CONTEXT* ctx, const TBSCertificate& tbs, CERT_LIST_ELEMENT& element) {
    // A cut name is flagged and filling goes on; only the serial, the times, the key and the
    // extensions below can refuse the certificate.
    if (!FillDName(tbs.issuer, element.Issuer)) element.Flags |= CLE_NAME_CUT;
    if (!FormatSerialText(tbs.serialNumber, element.SerialNumber)) return Refuse(kSerialTooLong, QLK_E_CERT_DECODE);
    if (!FillDName(tbs.subject, element.Subject)) element.Flags |= CLE_NAME_CUT;
    if (!ValidityTexts(tbs, element)) return Refuse("Get Cert Validity", QLK_E_CERT_DECODE);

    // critical is shared as an output by every extension read below.
    int critical = 0, isCa = 0, pathLength = 0;
    if (!tbs.GetBasicConstraints(&critical, &isCa, &pathLength))
        return Refuse("Get Cert Extend Basic Constraint", QLK_E_BASIC_CONSTRAINTS);
    // Basic constraints mean nothing in a certificate before version 3 (version value 2).
    element.IsCA = isCa && tbs.version.GetInt32() == 2 ? 1 : 0;
    ExtensionProblem problem;
    // problem records why the certificate type was refused, for the log line.
    if (!tbs.GetCertType(&critical, &element.CertType, &problem)) {
        LogCertificateRefusal(DebugLevel(), DescribeCertTypeProblem(problem), kLabel, LogPath());
        return Refuse("Get Cert Extend Cert Type", QLK_E_CERT_TYPE);
    }
    // KeyUsage is cleared before reading, so no octet of an earlier key usage survives in the
    // element.
    std::memset(element.KeyUsage, 0, sizeof element.KeyUsage);
    if (!tbs.GetKeyUsage(&critical, &element.KeyUsage[0])) return Refuse("Get Cert Extend Key Usage", QLK_E_KEY_USAGE);
    // Both texts start empty and the result of the read is ignored, so a missing or unreadable
    // period is not a refusal.
    element.PrivKeyNotBefore[0] = element.PrivKeyNotAfter[0] = 0;
    (void)tbs.GetPrivateKeyUsagePeriod(&critical, element.PrivKeyNotBefore, element.PrivKeyNotAfter);
    if (int rc = AuthorityKeyId(tbs, element)) return rc;

    // IsRootElement reads CertType and KeyUsage, so this step must follow their filling above.
    // Only roots need a hashed root key, and a root without a readable one is refused.
    std::memset(element.RootKeyHash, 0, sizeof element.RootKeyHash);
    if (IsRootElement(element) && !tbs.GetHashedRootKey(&critical, element.RootKeyHash, &problem)) {
        LogCertificateRefusal(DebugLevel(), DescribeHashedRootKeyProblem(problem), kLabel, LogPath());
        return Refuse("Get Cert Extend Hashed Root Key", QLK_E_HASHED_ROOT_KEY);
    }
    // The key is read before it is hashed, so an oversized key is refused before any hashing.
    if (int rc = PublicKey(tbs, element)) return rc;
    if (int rc = SubjectKeyHash(ctx, tbs, element.PkHash)) return rc;
    std::string altNames[3];
    TextLoss losses[3];
    if (!tbs.GetAltNameWholeTexts(&critical, altNames, losses))
        return Refuse("Get Cert Extend Subject Alt Name", QLK_E_ALT_NAME);
    char* altFields[3] = {element.AltName1, element.AltName2, element.AltName3};
    // Each of the three names goes into its own field; losing text either way flags the element
    // but does not refuse it.
    for (int i = 0; i < 3; ++i) {
        // A text kept in part, whether cut to its field or stopped at a character Big5 lacks.
        if (losses[i].unit >= 0) {
            LogMessage(DebugLevel(), DescribeTextLoss(i + 1, losses[i]).c_str(), kLabel, LogPath());
            element.Flags |= CLE_NAME_CUT;
        }
        // The copy keeps at most QLK_NAME_PART_SIZE and cuts at a character boundary; it returns
        // false when the text was cut.
        if (!CopyCutAtCharacter(altNames[i].data(), int32_t(altNames[i].size()), altFields[i], QLK_NAME_PART_SIZE))
            element.Flags |= CLE_NAME_CUT;
    }
    return 0;
}
