// A small PKI made with openssl for the key store's tests: a root (RSA 2048, SHA-1, type bit 7,
// a hashed root key) and three user certificates of one key (RSA 1024; SHA-256, SHA-1, SHA-256)
// with the serials -1, 255 and a 20-octet one, PrintableString names, the store's extensions.
#pragma once
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/codec_helpers.h"
#include "tests/support/test_files.h"
#include "tests/x509/x509_layout.h"

namespace openssl_pki {

inline bool RunTool(const std::string& command) { return std::system((command + " > cmd.out 2>&1").c_str()) == 0; }

inline std::string HexText(const Bytes& b) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t o : b) {
        s += digits[o >> 4];
        s += digits[o & 15];
    }
    return s;
}

// The first hexadecimal word of openssl dgst -r output, upper case.
inline std::string DigestOf(const std::string& file) {
    if (!RunTool("openssl dgst -sha1 -r " + file)) return "?";
    std::string out = ReadTestText("cmd.out").substr(0, 40);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Makes the PKI in the working folder (root.der, user0.der to user2.der) and returns the root
// and the three users in certs; false when openssl is missing or fails (cmd.out says why).
inline bool MakeOpensslPki(std::vector<Bytes>& certs) {
    if (!RunTool("openssl version")) return false;
    std::string conf = "[req]\ndistinguished_name = dn\nstring_mask = default\nprompt = no\n"
                       "[dn]\nC = TW\nO = Velmora\nOU = Quarlock\nCN = Root CA\n"
                       "[root]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = critical,keyCertSign,cRLSign\n"
                       "2.16.886.3.1.1.7.0 = DER:" + HexText(HashedRootKeyValue(Bytes(20, 0x33))) + "\n"
                       "2.5.29.17 = DER:" + HexText(AltNameValue(Ucs2({0x4E2D}), Ucs2({'R'}), Ucs2({'T'}), 0x01)) + "\n"
                       "[user]\nbasicConstraints = CA:FALSE\nkeyUsage = critical,digitalSignature\n"
                       "authorityKeyIdentifier = issuer:always\n"
                       "2.5.29.16 = DER:" + HexText(KeyUsagePeriodValue("20260101000000Z", "20281231160000Z")) + "\n"
                       "2.5.29.17 = DER:" + HexText(AltNameValue(Ucs2({0x738B}), Ucs2({'A'}), Ucs2({'B'}), 0x40)) + "\n";
    WriteTestFile("pki.cnf", conf);
    if (!RunTool("openssl genrsa -out root.key 2048")) return false;
    if (!RunTool("openssl req -x509 -new -key root.key -sha1 -days 3650 -set_serial 1 -config pki.cnf "
                 "-extensions root -outform DER -out root.der")) return false;
    if (!RunTool("openssl req -new -newkey rsa:1024 -nodes -keyout user.key "
                 "-subj /C=TW/O=Velmora/OU=Players/CN=Alice -config pki.cnf -out user.csr")) return false;
    const char* serials[] = {"-1", "0x00FF", "0x7F00000000000000000000000000000000000001"};
    certs = {ReadTestFile("root.der")};
    for (int i = 0; i < 3; ++i) {
        std::string out = "user" + std::to_string(i) + ".der";
        if (!RunTool(std::string("openssl x509 -req -in user.csr -CA root.der -CAform DER -CAkey root.key -set_serial ") +
                     serials[i] + (i == 1 ? " -sha1" : " -sha256") +
                     " -days 365 -extfile pki.cnf -extensions user -outform DER -out " + out))
            return false;
        certs.push_back(ReadTestFile(out));
    }
    return true;
}

}  // namespace openssl_pki
