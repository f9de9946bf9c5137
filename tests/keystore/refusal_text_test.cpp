// The certificates and revocation lists the store refuses by its own definitions, made with
// openssl or laid out by hand: each refusal names the component and what the store takes there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "keystore/refusal_text.h"
#include "keystore/x509/x509_crl.h"
#include "keystore/x509/x509_signed.h"
#include "tests/support/codec_helpers.h"
#include "tests/support/test_files.h"
#include "tests/x509/x509_layout.h"

namespace {

// Output goes to cmd.out so a failed command can be shown. Only a zero exit status counts as
// success.
bool RunTool(const std::string& command) { return std::system((command + " > cmd.out 2>&1").c_str()) == 0; }

// Returns "(decoded)" when the store's definitions accept the bytes, otherwise the refusal text
// for the failure.
template <class T>
std::string Refusal(const Bytes& der, RefusedObject object) {
    T decoded(-1, 0);
    CodecResult r = DecodeInto(decoded, der);
    if (r.ok) return "(decoded)";
    return DescribeRefusal(r.failure, object);
}

TEST(StoreRefusals, CertificatesOutsideTheStoreDefinitionsNameTheirComponent) {
    ScopedWorkDir dir;
    // Skipped rather than failed on machines without openssl.
    if (!RunTool("openssl version")) GTEST_SKIP() << "openssl is not available here";
    // The v1 section is empty, so a certificate made with it carries no extensions. That is the
    // case the refusal calls a missing version.
    WriteTestFile("v3.cnf", std::string("[req]\ndistinguished_name = dn\nstring_mask = default\nprompt = no\n"
                                        "x509_extensions = v3\n[dn]\nCN = Store\n[v1]\n"
                                        "[v3]\nbasicConstraints = CA:TRUE\n"));
    // utf8only makes openssl encode the name as UTF8String, which the issuer name refusal names.
    WriteTestFile("utf8.cnf", std::string("[req]\ndistinguished_name = dn\nstring_mask = utf8only\nprompt = no\n"
                                          "x509_extensions = v3\n[dn]\nCN = Store\n[v3]\nbasicConstraints = CA:TRUE\n"));
    const struct {
        const char* name;
        const char* command;
        const char* refusal;
    } cases[] = {
        {"ok", "openssl req -x509 -newkey rsa:1024 -nodes -keyout k.pem -sha1 -config v3.cnf -days 30", "(decoded)"},
        {"utf8", "openssl req -x509 -newkey rsa:1024 -nodes -keyout k.pem -config utf8.cnf -days 30",
         "issuer name: a string type other than PrintableString or IA5String"},
        {"ec", "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout k.pem -config v3.cnf",
         "signature algorithm: parameters missing or other than NULL (only RSA with NULL parameters is kept)"},
        {"generalized", "openssl req -x509 -newkey rsa:1024 -nodes -keyout k.pem -config v3.cnf -days 20000",
         "validity: a time other than UTCTime, or one that does not read (GeneralizedTime is not kept)"},
        {"v1", "openssl req -x509 -newkey rsa:1024 -nodes -keyout k.pem -config v3.cnf -extensions v1 -days 30",
         "version: missing (version 1 certificates, without extensions, are not kept)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = std::string(c.name) + ".der";
        // The certificate is written in DER beside the case name; on failure, the tool's output is
        // shown.
        ASSERT_TRUE(RunTool(std::string(c.command) + " -outform DER -out " + file)) << ReadTestText("cmd.out");
        EXPECT_EQ(Refusal<Certificate>(ReadTestFile(file), RefusedObject::Certificate), c.refusal);
    }

    // the log line names the component and gives the object path
    Certificate utf8(-1, 0);
    CodecResult r = DecodeInto(utf8, ReadTestFile("utf8.der"));
    ASSERT_FALSE(r.ok);
    // At level 1 the refusal is logged to r.log under the given export name. The checked line
    // stops at the start of the object path.
    LogRefusal(1, r.failure, RefusedObject::Certificate, "Qlk_FormCertListFromCertificatesEncoding", "r.log");
    EXPECT_NE(ReadTestText("r.log").find("Qlk_FormCertListFromCertificatesEncoding >> certificate refused, issuer "
                                         "name: a string type other than PrintableString or IA5String (seq1.seqof4."),
              std::string::npos);
}

TEST(StoreRefusals, RevocationListsWithoutNextUpdateOrWithGeneralizedTime) {
    Bytes algorithm = Hex("30 0D 06 09 2A 86 48 86 F7 0D 01 01 05 05 00");
    // Builds a name holding one attribute as a PrintableString, tag 0x13, that reads Root.
    Bytes name = Tlv(0x30, Tlv(0x31, Tlv(0x30, Cat({Hex("06 03 55 04 03"), Tlv(0x13, Ascii("Root"))}))));
    // A UTCTime (tag 0x17) with a two-digit year. The GeneralizedTime below (tag 0x18) has four
    // year digits.
    Bytes utc = Tlv(0x17, Ascii("260101000000Z"));
    Bytes generalized = Tlv(0x18, Ascii("20260101000000Z"));
    const struct {
        Bytes tbs;
        const char* refusal;
    } cases[] = {
        {Tlv(0x30, Cat({Hex("02 01 01"), algorithm, name, utc, utc})), "(decoded)"},
        {Tlv(0x30, Cat({Hex("02 01 01"), algorithm, name, utc})), "next update: missing, or a time other than UTCTime, "
                                                                  "or one that does not read (GeneralizedTime is not kept)"},
        {Tlv(0x30, Cat({Hex("02 01 01"), algorithm, name, generalized, utc})),
         "this update: a time other than UTCTime, or one that does not read (GeneralizedTime is not kept)"},
        {Tlv(0x30, Cat({algorithm, name, utc, utc})), "version: missing (version 1 lists are not kept)"},
    };
    // Each list body is a version, the algorithm, the issuer name, this update and next update, or
    // the same body with one of these dropped or changed.
    for (const auto& c : cases) EXPECT_EQ(Refusal<TBSCertList>(c.tbs, RefusedObject::RevocationList), c.refusal);
}

}  // namespace
