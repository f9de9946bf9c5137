// A test PKI made with openssl (RSA with SHA-1, PrintableString names, UTCTime validity, the
// private extensions laid out byte by byte and given as DER: values): every certificate and
// revocation list decodes, its fields agree with what openssl prints, and it re-encodes to the
// same octets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "keystore/asn1/asn_any.h"
#include "keystore/asn1/asn_oid.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_time.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/x509/x509_algorithm.h"
#include "keystore/x509/x509_certificate.h"
#include "keystore/x509/x509_crl.h"
#include "keystore/x509/x509_name.h"
#include "keystore/x509/x509_signed.h"
#include "tests/support/codec_helpers.h"
#include "tests/support/test_files.h"
#include "tests/x509/x509_layout.h"

namespace {

// Hex digits with the separating spaces taken out, the form that the config's DER: values use and
// that openssl's Modulus= line is compared against.
std::string HexText(const Bytes& b) {
    std::string s = ToHex(b);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Runs a command and returns its output; fails the test on a non-zero status.
std::string RunTool(const std::string& command) {
    // Both output streams go to cmd.out, which each call overwrites, so the returned text belongs
    // only to this command. The status check is non-fatal, so a failed command still hands back
    // its output and the test goes on.
    int rc = std::system((command + " > cmd.out 2>&1").c_str());
    std::string out = ReadTestText("cmd.out");
    EXPECT_EQ(rc, 0) << command << "\n" << out;
    return out;
}

// The value after "key=" on its own line of openssl's output.
std::string Field(const std::string& output, const std::string& key) {
    // A line matches only if it starts with the key followed directly by '='. The first such line
    // wins, and an absent key gives an empty text, which LocalTime turns into "?".
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    return "";
}

// "Dec 15 20:20:00 2026 GMT" as a 14-digit text at UTC+8.
std::string LocalTime(const std::string& gmt) {
    // Month names as openssl prints them; a name's index plus one is its month number.
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char mon[4] = {};
    int day, hour, minute, second, year;
    // Any text not in openssl's date form, an empty one included, gives "?", which never equals a
    // 14-digit time.
    if (std::sscanf(gmt.c_str(), "%3s %d %d:%d:%d %d", mon, &day, &hour, &minute, &second, &year) != 6) return "?";
    int month = 1;
    while (month <= 12 && std::strcmp(months[month - 1], mon) != 0) ++month;
    // days from civil, plus eight hours, back to civil
    auto daysFrom = [](int y, int m, int d) {
        // Years are counted from March, so the leap day falls at a year's end and January and
        // February belong to the year before.
        y -= m <= 2;
        int era = (y >= 0 ? y : y - 399) / 400;
        int yoe = y - era * 400;
        int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        // The result is days since 1970-01-01; 719468 is the day count from 0000-03-01, the
        // count's own start, to 1970-01-01.
        return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
    };
    // Seconds since 1970 at UTC+8. Example: "Dec 15 20:20:00 2026 GMT" plus 28800 seconds is
    // 04:20:00 on Dec 16, so the function returns "20261216042000".
    long long t = (long long)daysFrom(year, month, day) * 86400 + hour * 3600 + minute * 60 + second + 8 * 3600;
    // The inverse step turns the day count back into year, month and day, again with March-based
    // years; the seconds within the day give the time.
    long long z = t / 86400 + 719468;
    long long era = z / 146097, doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    int d = int(doy - (153 * mp + 2) / 5 + 1), m = int(mp < 10 ? mp + 3 : mp - 9), y = int(yoe + era * 400 + (m <= 2));
    long long secs = t % 86400;
    char out[48];  // 14 digits for any date in range; room enough for any int values
    std::snprintf(out, sizeof out, "%04d%02d%02d%02lld%02lld%02lld", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
    return out;
}

// Keeps the file's octets in der, so that a test can compare a re-encoding with them.
template <class T>
CodecResult DecodeFile(T& object, const std::string& file, Bytes& der) {
    der = ReadTestFile(file);
    return DecodeInto(object, der);
}

class TestPki : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body as well. Each test runs SetUp afresh, so keys,
        // certificates and lists are made new every time.
        if (std::system("openssl version > openssl_version.txt 2>&1") != 0) GTEST_SKIP() << "openssl is not available here";
        // 中文名, Alice, 台北 (UCS-2), certificate type bit 7 for the root, 0x40 for the user
        rootAlt = AltNameValue(Ucs2({0x4E2D, 0x6587, 0x540D}), Ucs2({'R', 'o', 'o', 't'}), Ucs2({0x53F0, 0x5317}), 0x80);
        // The name texts go in as UCS-2 units. The type octet becomes the single content byte of
        // the certificate type BIT STRING, after its zero unused-bits octet.
        userAlt = AltNameValue(Ucs2({0x738B, 0x5C0F, 0x660E}), Ucs2({'A', 'l', 'i', 'c', 'e'}), Ucs2({0x53F0, 0x5317}), 0x40);
        // Twenty octets, the size that GetHashedRootKey fills; only its round trip is checked.
        rootHash = Hex("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF 01 23 45 67");
        std::ostringstream conf;
        conf << "[req]\ndistinguished_name = dn\nstring_mask = default\nprompt = no\n"
             << "[dn]\nC = TW\nO = Velmora\nOU = Quarlock\nCN = Root CA\n"
             << "[v3_root]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = critical,keyCertSign,cRLSign\n"
             << "2.16.886.3.1.1.7.0 = DER:" << HexText(HashedRootKeyValue(rootHash)) << "\n"
             << "2.5.29.17 = DER:" << HexText(rootAlt) << "\n"
             << "[v3_user]\nbasicConstraints = CA:FALSE\nkeyUsage = critical,digitalSignature\n"
             << "authorityKeyIdentifier = issuer:always\n"
             << "2.5.29.16 = DER:" << HexText(KeyUsagePeriodValue("20260101000000Z", "20281231160000Z")) << "\n"
             << "2.5.29.17 = DER:" << HexText(userAlt) << "\n"
             << "[ca]\ndefault_ca = ca_default\n"
             << "[ca_default]\ndatabase = index.txt\ncrlnumber = crlnumber\ndefault_md = sha1\ndefault_crl_days = 30\n";
        // ca needs a database file and a number file to exist. crlnumber starts at 01, and each
        // -gencrl takes the next number from it.
        WriteTestFile("pki.cnf", conf.str());
        WriteTestFile("index.txt", std::string());
        WriteTestFile("crlnumber", std::string("01\n"));
        RunTool("openssl genrsa -out root.key 1024");
        // The self-signed root gets serial 1, which the user's authority key identifier later
        // carries.
        RunTool("openssl req -x509 -new -key root.key -sha1 -days 3650 -set_serial 1 -config pki.cnf -extensions v3_root -out root.pem");
        RunTool("openssl req -new -newkey rsa:1024 -nodes -keyout user.key -subj /C=TW/O=Velmora/OU=Players/CN=Alice -config pki.cnf -out user.csr");
        RunTool("openssl x509 -req -in user.csr -CA root.pem -CAkey root.key -set_serial 0x0102030405 -sha1 -days 365 "
            "-extfile pki.cnf -extensions v3_user -out user.pem");
        // The order matters. crl0 is issued before any revocation, so it has no entries. crl1
        // follows the user's revocation and holds one entry.
        RunTool("openssl ca -batch -config pki.cnf -gencrl -keyfile root.key -cert root.pem -out crl0.pem");
        RunTool("openssl ca -batch -config pki.cnf -revoke user.pem -keyfile root.key -cert root.pem");
        RunTool("openssl ca -batch -config pki.cnf -gencrl -keyfile root.key -cert root.pem -out crl1.pem");
        // serial -1 (02 01 FF), as some authorities have issued, revoked in a second list
        RunTool("openssl x509 -req -in user.csr -CA root.pem -CAkey root.key -set_serial -1 -sha1 -days 365 "
            "-extfile pki.cnf -extensions v3_user -out negative.pem");
        // crl2 comes after both revocations, so it lists the user's certificate and the negative
        // serial.
        RunTool("openssl ca -batch -config pki.cnf -revoke negative.pem -keyfile root.key -cert root.pem");
        RunTool("openssl ca -batch -config pki.cnf -gencrl -keyfile root.key -cert root.pem -out crl2.pem");
        // The tests decode the DER files, while the PEM files stay in place for openssl's own
        // printing.
        for (const char* name : {"root", "user", "negative"}) RunTool(std::string("openssl x509 -in ") + name + ".pem -outform DER -out " + name + ".der");
        for (const char* name : {"crl0", "crl1", "crl2"}) RunTool(std::string("openssl crl -in ") + name + ".pem -outform DER -out " + name + ".der");
    }

    Bytes rootAlt, userAlt, rootHash;
};

}  // namespace

TEST_F(TestPki, CertificatesDecodeAgreeWithOpensslAndReEncode) {
    struct Expect {
        const char* name;
        const char* common;
        const char* unit;
    } certs[] = {{"root", "Root CA", "Quarlock"}, {"user", "Alice", "Players"}};
    for (const Expect& e : certs) {
        SCOPED_TRACE(e.name);
        Certificate cert(-1, 0);
        Bytes der;
        CodecResult r = DecodeFile(cert, std::string(e.name) + ".der", der);
        // On failure, the codec's message and the path inside the structure where decoding stopped
        // are printed.
        ASSERT_TRUE(r.ok) << r.failure.Message() << " at " << r.path();
        const TBSCertificate& tbs = cert.tbs;
        // Only the fields compared below are printed; sep_multiline with sname puts each name part
        // on its own line, such as "CN=Root CA".
        std::string printed = RunTool(std::string("openssl x509 -in ") + e.name +
                                  ".pem -noout -serial -startdate -enddate -modulus -subject -nameopt sep_multiline,sname");

        char country[4], org[65], unit[65], common[65];
        // A final argument of 1 reads the subject, and 0 (below) reads the issuer, which is the
        // root for both. The buffers hold a two-letter country, or up to 64 characters plus the
        // terminator.
        EXPECT_EQ(tbs.GetName(country, org, unit, common, 1), 1);
        EXPECT_STREQ(country, "TW");
        EXPECT_STREQ(org, "Velmora");
        EXPECT_STREQ(unit, e.unit);
        EXPECT_STREQ(common, e.common);
        EXPECT_NE(printed.find(std::string("CN=") + e.common), std::string::npos) << printed;
        EXPECT_EQ(tbs.GetName(country, org, unit, common, 0), 1);
        EXPECT_STREQ(common, "Root CA");

        char notBefore[15] = "", notAfter[15] = "";
        tbs.GetValidity(notBefore, notAfter);
        // GetValidity gives 14 digits at UTC+8, so openssl's GMT dates are shifted the same way
        // before comparing.
        EXPECT_EQ(notBefore, LocalTime(Field(printed, "notBefore")));
        EXPECT_EQ(notAfter, LocalTime(Field(printed, "notAfter")));

        uint8_t modulus[1024], exponent[256];
        int32_t modulusLength = 0, exponentLength = 0;
        tbs.GetPublicKey(modulus, &modulusLength, exponent, &exponentLength);
        // A 1024-bit key gives a 128-octet modulus.
        EXPECT_EQ(modulusLength, 128);
        EXPECT_EQ(HexText(Bytes(modulus, modulus + modulusLength)), Field(printed, "Modulus"));
        // 65537, openssl's default exponent for generated RSA keys.
        EXPECT_EQ(HexText(Bytes(exponent, exponent + exponentLength)), "010001");
        // The RSA with SHA-1 signature identifier that -sha1 asked for.
        EXPECT_EQ(std::string(cert.signatureAlgorithm.algorithm.ValueText()), "1.2.840.113549.1.1.5");

        // The kept to-be-signed octets and the whole certificate re-encode to the same bytes.
        Bytes tbsAgain, certAgain;
        ASSERT_TRUE(EncodeFrom(cert.tbs, tbsAgain).ok);
        // toBeSigned holds the octets the signature covers, as received, so encoding the decoded
        // tbs must reproduce them exactly.
        EXPECT_EQ(tbsAgain, Bytes(cert.toBeSigned.ValueData(), cert.toBeSigned.ValueData() + cert.toBeSigned.ValueLength()));
        ASSERT_TRUE(EncodeFrom(cert, certAgain).ok);
        EXPECT_EQ(certAgain, der);
    }
}

TEST_F(TestPki, ExtensionAccessors) {
    Certificate root(-1, 0), user(-1, 0);
    Bytes der;
    ASSERT_TRUE(DecodeFile(root, "root.der", der).ok);
    ASSERT_TRUE(DecodeFile(user, "user.der", der).ok);
    // The outputs start at -1, so a getter that leaves one unset shows up in the checks.
    int critical = -1, isCa = -1, pathLength = -1;
    uint8_t usage = 0;

    // The root's basic constraints were written as critical,CA:TRUE.
    EXPECT_EQ(root.tbs.GetBasicConstraints(&critical, &isCa, &pathLength), 1);
    EXPECT_EQ(critical, 1);
    EXPECT_EQ(isCa, 1);
    EXPECT_EQ(user.tbs.GetBasicConstraints(&critical, &isCa, &pathLength), 1);
    EXPECT_EQ(critical, 0);
    EXPECT_EQ(isCa, 0);
    // The user's extension carries no path length, and the test expects it to read as 0.
    EXPECT_EQ(pathLength, 0);

    EXPECT_EQ(root.tbs.GetKeyUsage(&critical, &usage), 1);
    // Key usage bits count from the top bit of the first octet. digitalSignature is bit 0 (0x80),
    // keyCertSign bit 5 (0x04) and cRLSign bit 6 (0x02), so 0x04 | 0x02 = 0x06.
    EXPECT_EQ(usage, 0x06);  // keyCertSign, cRLSign
    EXPECT_EQ(user.tbs.GetKeyUsage(&critical, &usage), 1);
    EXPECT_EQ(usage, 0x80);

    char text1[65], text2[65], text3[65];
    EXPECT_EQ(user.tbs.GetAltNameTexts(&critical, text1, text2, text3), 1);
    EXPECT_STREQ(text1, "王小明");  // Big5 at run time
    EXPECT_STREQ(text2, "Alice");
    EXPECT_STREQ(text3, "台北");
    uint16_t type = 0;
    EXPECT_EQ(root.tbs.GetCertType(&critical, &type), 1);
    // The one certificate type octet lands in the high byte: 0x80 reads as 0x8000, and 0x40 as
    // 0x4000.
    EXPECT_EQ(type, 0x8000);
    EXPECT_EQ(user.tbs.GetCertType(&critical, &type), 1);
    EXPECT_EQ(type, 0x4000);

    uint8_t hash[20] = {};
    EXPECT_EQ(root.tbs.GetHashedRootKey(&critical, hash), 1);
    EXPECT_EQ(Bytes(hash, hash + 20), rootHash);
    // The v3_user section has no hashed root key extension, so the getter returns 0.
    EXPECT_EQ(user.tbs.GetHashedRootKey(&critical, hash), 0) << "absent";

    char country[4], org[65], unit[65], common[65];
    ASN_INT serial(-1, 0);
    Name akiIssuer(-1, 0);
    // issuer:always makes openssl put the issuer's name and serial into the user's authority key
    // identifier, and the root's serial was set to 1.
    EXPECT_EQ(user.tbs.GetAuthorityKeyId(&critical, akiIssuer, serial), 1);
    EXPECT_EQ(akiIssuer.ExtractDN(country, org, unit, common, nullptr), 1);
    EXPECT_STREQ(common, "Root CA");
    EXPECT_EQ(serial.GetInt32(), 1);
    EXPECT_EQ(user.tbs.serialNumber.GetInt32(), 0x01020304);

    char notBefore[15] = "", notAfter[15] = "";
    // The period was written as 20260101000000Z and 20281231160000Z. Read at UTC+8 these become
    // 08:00 on the first day and, crossing the year's end, 2029-01-01 00:00.
    EXPECT_EQ(user.tbs.GetPrivateKeyUsagePeriod(&critical, notBefore, notAfter), 1);
    EXPECT_STREQ(notBefore, "20260101080000");
    EXPECT_STREQ(notAfter, "20290101000000");
}

TEST_F(TestPki, RevocationListsDecodeAgreeWithOpensslAndReEncode) {
    for (const char* name : {"crl0", "crl1"}) {
        SCOPED_TRACE(name);
        CertificateList crl(-1, 0);
        Bytes der;
        CodecResult r = DecodeFile(crl, std::string(name) + ".der", der);
        ASSERT_TRUE(r.ok) << r.failure.Message() << " at " << r.path();
        // openssl prints crlNumber in hex, hence strtol with base 16.
        std::string printed = RunTool(std::string("openssl crl -in ") + name + ".der -inform DER -noout -crlnumber -lastupdate -nextupdate");
        int critical = -1;
        ASN_INT number(-1, 0);
        EXPECT_EQ(crl.tbs.GetCrlNumber(&critical, number), 1);
        EXPECT_EQ(number.GetInt32(), std::strtol(Field(printed, "crlNumber").c_str(), nullptr, 16));
        char thisUpdate[15];
        // Fifteen chars hold the 14 digits and the terminator; the test expects TimeText to return
        // 0.
        EXPECT_EQ(crl.tbs.thisUpdate.TimeText(thisUpdate, sizeof thisUpdate), 0);
        EXPECT_EQ(thisUpdate, LocalTime(Field(printed, "lastUpdate")));
        Bytes again;
        ASSERT_TRUE(EncodeFrom(crl, again).ok);
        // The whole list, signature included, must re-encode to the file's octets.
        EXPECT_EQ(again, der);
    }
    CertificateList empty(-1, 0), revoked(-1, 0);
    Bytes der;
    ASSERT_TRUE(DecodeFile(empty, "crl0.der", der).ok);
    ASSERT_TRUE(DecodeFile(revoked, "crl1.der", der).ok);
    int32_t count = -1;
    // crl0 was issued before any revocation, so the count is 0.
    empty.tbs.RevokedCount(&count);
    EXPECT_EQ(count, 0);
    revoked.tbs.RevokedCount(&count);
    ASSERT_EQ(count, 1);
    const ASN_INT* serial = nullptr;
    char date[15] = "";
    // For an index in range, GetRevoked returns 1 with the entry's serial and its date as 14
    // digits.
    EXPECT_EQ(revoked.tbs.GetRevoked(0, &serial, date), 1);
    EXPECT_EQ(serial->GetInt32(), 0x01020304);
    std::string text = RunTool("openssl crl -in crl1.der -inform DER -noout -text");
    size_t at = text.find("Revocation Date: ");
    ASSERT_NE(at, std::string::npos);
    // 17 is the length of "Revocation Date: "; the rest of that line is openssl's GMT date.
    EXPECT_EQ(date, LocalTime(text.substr(at + 17, text.find('\n', at) - at - 17)));
    EXPECT_NE(text.find("Serial Number: 0102030405"), std::string::npos);
    // Index 1 lies past the only entry, so the call returns 0.
    EXPECT_EQ(revoked.tbs.GetRevoked(1, &serial, date), 0);
}

// A negative serial in a certificate and in a revocation list entry: both to-be-signed parts
// re-encode to the octets received, and the serial reads as -1.
TEST_F(TestPki, NegativeSerialsReEncodeAsReceived) {
    Certificate cert(-1, 0);
    Bytes der;
    ASSERT_TRUE(DecodeFile(cert, "negative.der", der).ok);
    // -set_serial -1 gives the single content octet 0xFF, which must read back as -1 and as
    // negative.
    EXPECT_EQ(cert.tbs.serialNumber.GetInt32(), -1);
    EXPECT_TRUE(cert.tbs.serialNumber.IsNegative());
    Bytes tbs;
    ASSERT_TRUE(EncodeFrom(cert.tbs, tbs).ok);
    // The signature covers these octets, so the re-encoding must keep the single 0xFF octet as
    // received.
    EXPECT_EQ(tbs, Bytes(cert.toBeSigned.ValueData(), cert.toBeSigned.ValueData() + cert.toBeSigned.ValueLength()));

    CertificateList crl(-1, 0);
    ASSERT_TRUE(DecodeFile(crl, "crl2.der", der).ok);
    int32_t count = 0;
    crl.tbs.RevokedCount(&count);
    // crl2 lists both the user's certificate and the negative one.
    ASSERT_EQ(count, 2);
    bool sawNegative = false;
    // Entry order is not assumed; the check passes if any entry reads -1.
    for (int32_t i = 0; i < count; ++i) {
        const ASN_INT* serial = nullptr;
        char date[15] = "";
        ASSERT_EQ(crl.tbs.GetRevoked(i, &serial, date), 1);
        if (serial->GetInt32() == -1) sawNegative = true;
    }
    EXPECT_TRUE(sawNegative);
    ASSERT_TRUE(EncodeFrom(crl.tbs, tbs).ok);
    EXPECT_EQ(tbs, Bytes(crl.toBeSigned.ValueData(), crl.toBeSigned.ValueData() + crl.toBeSigned.ValueLength()));
    Bytes again;
    ASSERT_TRUE(EncodeFrom(crl, again).ok);
    EXPECT_EQ(again, der);
}
