// Certificates for the bench, issued by a bench CA.
#include "bench/x509/x509_corpus.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/x509/x509_layout.h"

namespace {

// The private alternative name: an other name with three BMP texts and the type bits.
Bytes AltName(int i, uint8_t type) {
    // The last character of the first text is the digit of i % 10 (i = 23 gives '3'), so these
    // names repeat every ten certificates.
    return AltNameValue(Ucs2({0x738B, 0x5C0F, 0x660E, uint16_t('0' + i % 10)}), Ucs2({'P', 'l', 'a', 'y', 'e', 'r'}),
                        Ucs2({0x53F0, 0x5317}), type);
}

// Adds an extension whose value is already encoded, under a dotted OID. Each temporary is freed on
// every path, including the null left by an earlier failed step, since the certificate keeps its
// own copy.
bool AddRaw(X509* cert, const char* oid, const Bytes& der, int critical) {
    ASN1_OBJECT* object = OBJ_txt2obj(oid, 1);
    ASN1_OCTET_STRING* value = ASN1_OCTET_STRING_new();
    // The second argument of OBJ_txt2obj accepts only the numeric dotted form, not a short or long
    // name.
    bool ok = object && value && ASN1_OCTET_STRING_set(value, der.data(), int(der.size()));
    X509_EXTENSION* ext = ok ? X509_EXTENSION_create_by_OBJ(nullptr, object, critical, value) : nullptr;
    ok = ext && X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    ASN1_OCTET_STRING_free(value);
    ASN1_OBJECT_free(object);
    return ok;
}

// Builds the extension from OpenSSL's configuration text. ctx supplies the subject and issuer
// needed by "hash" and "keyid".
bool AddConf(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    bool ok = ext && X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    return ok;
}

// The caller owns the returned name and frees it. Entries go in C, O, OU, CN order, as
// PrintableString.
X509_NAME* Name(const std::string& unit, const std::string& common) {
    X509_NAME* name = X509_NAME_new();
    auto add = [&](const char* field, const std::string& text) {
        X509_NAME_add_entry_by_txt(name, field, V_ASN1_PRINTABLESTRING,
                                   reinterpret_cast<const unsigned char*>(text.c_str()), -1, -1, 0);
    };
    add("C", "TW");
    add("O", "Velmora");
    add("OU", unit);
    add("CN", common);
    return name;
}

EVP_PKEY* NewKey() { return EVP_RSA_gen(2048); }

// One certificate; issuer null makes it self-signed.
X509* Issue(EVP_PKEY* key, X509_NAME* subject, long serial, X509* issuer, EVP_PKEY* issuerKey, bool ca, int i) {
    X509* cert = X509_new();
    // Version 2 is X.509 v3, needed for extensions. The validity window is fixed, so every run
    // gives the same dates.
    bool ok = cert && X509_set_version(cert, 2) && ASN1_INTEGER_set(X509_get_serialNumber(cert), serial) &&
              X509_set_subject_name(cert, subject) &&
              X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : subject) &&
              ASN1_TIME_set_string(X509_getm_notBefore(cert), "260101000000Z") &&
              ASN1_TIME_set_string(X509_getm_notAfter(cert), "301231235959Z") && X509_set_pubkey(cert, key);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // A self-signed certificate acts as its own issuer, so the key identifiers come from itself.
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    ok = ok && AddConf(cert, &ctx, NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE") &&
         AddConf(cert, &ctx, NID_key_usage, ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature") &&
         AddConf(cert, &ctx, NID_subject_key_identifier, "hash") &&
         (!issuer || AddConf(cert, &ctx, NID_authority_key_identifier, "keyid,issuer:always")) &&
         AddRaw(cert, "2.5.29.16", KeyUsagePeriodValue("20260101000000Z", "20281231160000Z"), 0) && AddRaw(cert, "2.5.29.17", AltName(i, ca ? 0x80 : 0x40), 0) &&
         AddRaw(cert, "2.5.29.32", Tlv(0x30, Tlv(0x30, {0x06, 0x07, 0x60, 0x86, 0x76, 0x65, 0x00, 0x03, 0x01})), 0);
    // A null issuerKey means the certificate is signed with its own key.
    ok = ok && X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) > 0;
    if (!ok) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

Bytes Der(X509* cert) {
    unsigned char* out = nullptr;
    int n = i2d_X509(cert, &out);
    Bytes der;
    if (n > 0) der.assign(out, out + n);
    OPENSSL_free(out);
    return der;
}

}  // namespace

// Leaf keys are reused in turn: with 300 certificates and 8 keys, certificate 10 gets keys[2].
// Serials count up from 0x10203040.
std::vector<Bytes> MakeCertificateCorpus(int count, int keyCount) {
    std::vector<Bytes> corpus;
    EVP_PKEY* caKey = NewKey();
    X509_NAME* caName = Name("Quarlock", "Bench Root CA");
    X509* ca = caKey && caName ? Issue(caKey, caName, 1, nullptr, nullptr, true, 0) : nullptr;
    std::vector<EVP_PKEY*> keys;
    for (int k = 0; ca && k < keyCount; ++k)
        if (EVP_PKEY* key = NewKey()) keys.push_back(key);
    // Stops at once if the CA or every leaf key failed; the empty result is then reported by the
    // check below.
    for (int i = 0; ca && !keys.empty() && i < count; ++i) {
        X509_NAME* subject = Name("Players " + std::to_string(i % 7), "Player " + std::to_string(1000 + i));
        X509* cert = Issue(keys[size_t(i) % keys.size()], subject, 0x10203040L + i, ca, caKey, false, i);
        if (cert) corpus.push_back(Der(cert));
        X509_free(cert);
        X509_NAME_free(subject);
    }
    // All or nothing: one failed issue or encoding leaves an empty corpus, which the caller treats
    // as failure.
    if (corpus.size() != size_t(count)) corpus.clear();
    for (EVP_PKEY* key : keys) EVP_PKEY_free(key);
    X509_free(ca);
    X509_NAME_free(caName);
    EVP_PKEY_free(caKey);
    return corpus;
}
