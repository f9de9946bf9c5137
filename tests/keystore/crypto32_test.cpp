// crypto32: SHA-1 on the FIPS 180 vectors, the raw RSA operation on signatures and values made
// by OpenSSL with its test keys, and the bounds it keeps: key lengths, inputs not below the
// modulus, and no byte written past the result.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "keystore/crypto32/crypto32.h"
#include "keystore/qlk_records.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads two digits per octet. An odd trailing digit is dropped because the loop needs i + 1 <
// size, an empty string gives no octets, and a non-hex pair makes std::stoi throw.
Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Writes the high nibble first in lowercase, e.g. 0xA7 becomes "a7", so results compare directly
// with the lowercase expected strings.
std::string ToHex(const unsigned char* bytes, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// The value-initialized record starts all zero, and only the given octets are copied in. Callers
// must keep both sizes within the record's arrays; the largest modulus used is QLK_MAX_MODULUS
// octets.
PUBLIC_KEY_INFO MakeKey(const Bytes& modulus, const Bytes& exponent) {
    PUBLIC_KEY_INFO key{};
    std::memcpy(key.Modulus, modulus.data(), modulus.size());
    key.ModulusLength = int(modulus.size());
    std::memcpy(key.Exponent, exponent.data(), exponent.size());
    key.ExponentLength = int(exponent.size());
    return key;
}

// Test keys made with "openssl genrsa" (1024 bits, e = 65537; 2048 bits, e = 3).
const char* const kModulus1024 =
    "DECC00A938C36EEE73EAF432EF35AA9D3F7AC86D9B4D0F4936C062E7901CF78F4E24C78953C79D8792197C3A1663D68C746109B41AD753DB"
    "745764A83A10ABF62E2C4475768B1251891AEBCDB0551C471AF9CA6D7EC246074AE8200FAA466F68F6744B71F2AA427809A1C4E0D5176F33"
    "84CF66F693110BE346B8DC915FC74B21";
const char* const kModulus2048 =
    "AC138D615B23CE8ED1376BEA2560EBD3EFF17216FD269FFFAB22C49773C6CCEC21068376D7BBF6D1CB4B402B6CF161CC64A53D30A2BC8AF7"
    "163469F1D606D836208B5AB449FD62A437CEA37CB9A1A6BE97D15E9549ED9C9B008F3F32C0D36BF23821D24CF5C3674530F9FECDD2352BD6"
    "3584FE2DB1FEE60AB86A2E8D6C1AFD51BBD5338D425A7C34B33C833AD1E9820AE437EFECDC63462D5AB005C64AE8662A02796B24E20115E0"
    "9E1F2CE56A790736533784F718D355FDD41086DF6A60B689B8D8190F3E0883D3A7EB9F95060F8EE73A4DF303C50CF8BBC1341C66EE7AB3FF"
    "6CEB57316425584EDA704F4847A058CBE20AA4050CB35D82A497ADE10A060C51";

// "openssl dgst -sha1 -sign" of the three octets "abc" with each key.
const char* const kSignature1024 =
    "631021143fbb251f6cfbfd7a7a33e87b179fcb96f14e1c43a8ac1003bb3e5883ce1457cb985648ada2a96b941b90dae4ca3be517561ef07a"
    "beb42a9cc56d891bada587c6cb3c3d1912f7d6f80019512d9a0fd11a4754fa3429ffc5619c23f6997d07c26445de5603bce1d9c71dd98815"
    "82389ded2bab05b097861a24647043d9";
const char* const kSignature2048 =
    "36ed75935306d8566cb9a2e46c90f8d89618e78034db9906ece33f1479169d382ad33d1214a959547a44b528d498fa16b4b0013343d6ebdb"
    "b8e80c1b834767db6d83b096e438830576537d21e4b1d25ab20de0947fbb12b5902261e3e164b0f5eed6656d1bec7e2a6427ac6c4d141c73"
    "3e678cb72a5761e5912d28feae37173bdcf01ba4f20b55288827f510ea0478431d1f5e70820e95e810a96589f598d507f549dff0dbbee983"
    "c4ffbad0e5869f3fbe9d459d7c6be157467ffcef6c875abc2f1e2b5aa44e5b9854bcc6cee4de50b0c516e5f830970a146a7528f7ebed09c2"
    "811e76b86c868b5ff5d681be203e00160c7442888e715d675b8ffb6d7145605b";

// Serves both as a SHA-1 vector and as the digest expected inside both signature blocks.
const char* const kSha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";

// The PKCS #1 v1.5 block of a SHA-1 signature for a k-octet modulus, without its leading 00.
std::string SignatureBlockHex(size_t k, const std::string& digestHex) {
    // The block is k - 1 octets: 01, then k - 38 octets of FF, then sixteen octets (the 00
    // separator and the SHA-1 DigestInfo prefix), then the twenty-octet digest. For k = 128 that
    // is 1 + 90 + 16 + 20 = 127 octets, or 254 hex digits, one octet short of the modulus because
    // the leading 00 is dropped.
    return "01" + std::string((k - 38) * 2, 'f') + "003021300906052b0e03021a05000414" + digestHex;
}

// code is the call's return; hex holds the reported output octets only on success and is empty
// otherwise; guardIntact is false if any octet past the reported length changed or the length
// exceeded the modulus length.
struct RsaResult {
    int code;
    std::string hex;
    bool guardIntact;
};

// Runs the operation into an output of the modulus length plus a guard of 16 octets.
RsaResult Encrypt(CRYPTO_CONTEXT* ctx, const PUBLIC_KEY_INFO& key, const Bytes& input) {
    // A zero or negative ModulusLength gives no room rather than a wrapped size_t, so the bad-key
    // cases still get a buffer holding just the 16-octet guard.
    size_t room = key.ModulusLength > 0 ? size_t(key.ModulusLength) : 0;
    Bytes out(room + 16, 0xEE);
    // The sentinel is not a valid length, so a success that never sets it turns into a huge
    // size_t: used then exceeds room and guardIntact fails.
    int length = -7;
    int code = CRYPTO_RSAEncrypt(ctx, &key, input.data(), int(input.size()), out.data(), &length);
    // On failure nothing counts as used, so every octet of out must still be 0xEE: a refused call
    // that wrote anything is caught here.
    size_t used = code == CRYPTO_OK ? size_t(length) : 0;
    bool intact = true;
    for (size_t i = used; i < out.size(); ++i) intact = intact && out[i] == 0xEE;
    return {code, code == CRYPTO_OK ? ToHex(out.data(), used) : "", intact && used <= room};
}

}  // namespace

// The context is null throughout, so these calls use the shared last error. The one-million-octet
// case exercises many compression blocks.
TEST(CryptoHashSha, Fips180Vectors) {
    struct Case {
        std::string data;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", kSha1Abc},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases) {
        unsigned char digest[CRYPTO_SHA_LENGTH + 1];
        // An extra octet set to 0xEE detects a write past the twenty-octet digest.
        digest[CRYPTO_SHA_LENGTH] = 0xEE;
        ASSERT_EQ(CRYPTO_HashSha(nullptr, reinterpret_cast<const unsigned char*>(c.data.data()), int(c.data.size()), digest),
                  CRYPTO_OK);
        EXPECT_EQ(ToHex(digest, CRYPTO_SHA_LENGTH), c.digest) << c.data.size() << " octets";
        EXPECT_EQ(digest[CRYPTO_SHA_LENGTH], 0xEE);
    }
    unsigned char digest[CRYPTO_SHA_LENGTH];
    // Null data with length zero hashes as the empty message. Null data with a nonzero length, a
    // negative length and a null output are each refused.
    ASSERT_EQ(CRYPTO_HashSha(nullptr, nullptr, 0, digest), CRYPTO_OK);
    EXPECT_EQ(ToHex(digest, CRYPTO_SHA_LENGTH), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(CRYPTO_HashSha(nullptr, nullptr, 3, digest), CRYPTO_E_ARGUMENT);
    EXPECT_EQ(CRYPTO_HashSha(nullptr, digest, -1, digest), CRYPTO_E_ARGUMENT);
    EXPECT_EQ(CRYPTO_HashSha(nullptr, digest, 1, nullptr), CRYPTO_E_ARGUMENT);
}

TEST(CryptoRsaEncrypt, RecoversTheSignatureBlocksOfOpenSslSignatures) {
    struct Case {
        const char* modulus;
        const char* exponent;
        const char* signature;
    } cases[] = {{kModulus1024, "010001", kSignature1024}, {kModulus2048, "03", kSignature2048}};
    for (const Case& c : cases) {
        PUBLIC_KEY_INFO key = MakeKey(FromHex(c.modulus), FromHex(c.exponent));
        // The public operation raises the signature to e mod n, which recovers the PKCS #1 block
        // that was signed.
        RsaResult r = Encrypt(nullptr, key, FromHex(c.signature));
        ASSERT_EQ(r.code, CRYPTO_OK);
        // The block starts 00 01: the result comes without its leading zero octet.
        EXPECT_EQ(r.hex, SignatureBlockHex(size_t(key.ModulusLength), kSha1Abc));
        EXPECT_TRUE(r.guardIntact);
    }
}

TEST(CryptoRsaEncrypt, RawValuesMatchOpenSslAndDropLeadingZeros) {
    PUBLIC_KEY_INFO key = MakeKey(FromHex(kModulus1024), FromHex("010001"));
    Bytes modulus = FromHex(kModulus1024);
    Bytes belowModulus = modulus;
    // Lowering the final octet by one gives n - 1 with no borrow, since n is odd and its last
    // octet cannot be zero.
    belowModulus.back() -= 1;
    struct Case {
        Bytes input;
        std::string output;
    } cases[] = {
        // "openssl pkeyutl -encrypt -pkeyopt rsa_padding_mode:none": a result with two zero octets in front
        {FromHex("0ca6fc80c94f36e336a28b91e4927b0a78dca216a18c90a99e18484aaa97f942a24d149596b73140318c593be774a82cad7443ef2864"
                 "21d10bcf0e9364f5da99bd46b8b48b879380217293f7237309609d5da016be1759eb89f08b22906e8168f9fd90acf7d48c4fba04109528"
                 "c10f859d05e6acb02a69c9396d96aa3f3f3b6e"),
         "27fffdc8bee2ad1631a7aa8df2d82e2f94e83e9a3d0f03852828cdf7466c5cc44a6c6cc4052a0367dab59e663fa0233396555b2826e6e9"
         "a093e674e2a3f2a5636f75517120ba14d4a7b8e9ac4c1c360f272f7605808fd679f88d5c36212ffe6e36c1f0b54a936f7d13602ab77165"
         "9f60ca1355d5867391b6c0035748b947"},
        {FromHex("01"), "01"},
        {FromHex("0000000001"), "01"},
        {FromHex("00"), ""},
        {{}, ""},
        {belowModulus, ToHex(belowModulus.data(), belowModulus.size())},  // (n - 1)^e = n - 1 for odd e
    };
    // In the cases, 1 maps to 1 whatever its leading zeros; zero and an empty input both give an
    // empty result, since a zero value has no significant octets.
    for (const Case& c : cases) {
        RsaResult r = Encrypt(nullptr, key, c.input);
        ASSERT_EQ(r.code, CRYPTO_OK) << ToHex(c.input.data(), c.input.size());
        EXPECT_EQ(r.hex, c.output);
        EXPECT_TRUE(r.guardIntact);
    }
}

TEST(CryptoRsaEncrypt, TheLargestModulusWorksAndOneOctetMoreIsRefused) {
    Bytes modulus(QLK_MAX_MODULUS, 0);
    modulus.front() = 0x80;
    // minusOne is n - 1. Odd e maps it to itself, and its first octet 0x80 is nonzero, so all 1024
    // octets come back.
    modulus.back() = 0x01;  // 2^8191 + 1: odd, 1024 octets
    PUBLIC_KEY_INFO key = MakeKey(modulus, FromHex("010001"));
    Bytes minusOne = modulus;
    minusOne.back() = 0x00;
    RsaResult r = Encrypt(nullptr, key, minusOne);
    ASSERT_EQ(r.code, CRYPTO_OK);
    EXPECT_EQ(r.hex, ToHex(minusOne.data(), minusOne.size()));
    EXPECT_TRUE(r.guardIntact);

    // Only the length changes. Encrypt's buffer grows with it, so the guard still checks that the
    // refusal wrote nothing.
    key.ModulusLength = QLK_MAX_MODULUS + 1;
    EXPECT_EQ(Encrypt(nullptr, key, FromHex("02")).code, CRYPTO_E_KEY);
}

TEST(CryptoRsaEncrypt, RefusesBadKeysBadInputsAndMissingBuffers) {
    const PUBLIC_KEY_INFO good = MakeKey(FromHex(kModulus1024), FromHex("010001"));
    Bytes modulus = FromHex(kModulus1024);
    Bytes tooLong = modulus;
    tooLong.insert(tooLong.begin(), 0x00);  // the value is below n, but it is longer than the modulus
    Bytes aboveModulus = modulus;
    // Adding two to the final octet gives n + 2, since that octet is far enough below 0xFF not to
    // carry.
    aboveModulus.back() += 2;

    struct Case {
        const char* what;
        PUBLIC_KEY_INFO key;
        Bytes input;
        int code;
    };
    std::vector<Case> cases;
    // Each key case starts from the good key, alters one field, and expects CRYPTO_E_KEY for the
    // small input 02. The captureless lambdas convert to the function pointer parameter.
    auto withKey = [&](const char* what, void (*change)(PUBLIC_KEY_INFO&)) {
        PUBLIC_KEY_INFO key = good;
        change(key);
        cases.push_back({what, key, FromHex("02"), CRYPTO_E_KEY});
    };
    withKey("modulus length 0", [](PUBLIC_KEY_INFO& k) { k.ModulusLength = 0; });
    withKey("negative modulus length", [](PUBLIC_KEY_INFO& k) { k.ModulusLength = -128; });
    withKey("exponent length 0", [](PUBLIC_KEY_INFO& k) { k.ExponentLength = 0; });
    withKey("exponent over 256 octets", [](PUBLIC_KEY_INFO& k) { k.ExponentLength = QLK_MAX_EXPONENT + 1; });
    // Clearing the low bit of the last octet makes n even.
    withKey("even modulus", [](PUBLIC_KEY_INFO& k) { k.Modulus[k.ModulusLength - 1] &= 0xFE; });
    // ExponentLength stays at its good value while every exponent octet is zero.
    withKey("zero exponent", [](PUBLIC_KEY_INFO& k) { std::memset(k.Exponent, 0, sizeof k.Exponent); });
    cases.push_back({"input equal to the modulus", good, modulus, CRYPTO_E_INPUT});
    cases.push_back({"input above the modulus", good, aboveModulus, CRYPTO_E_INPUT});
    cases.push_back({"input longer than the modulus", good, tooLong, CRYPTO_E_INPUT});

    for (const Case& c : cases) {
        RsaResult r = Encrypt(nullptr, c.key, c.input);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_TRUE(r.guardIntact) << c.what << ": a refused operation wrote output";
    }

    // 128 octets fit a 1024-bit result. Each call passes exactly one null pointer or a negative
    // length and must be refused as an argument error.
    unsigned char out[128];
    int length = 0;
    unsigned char two = 2;
    EXPECT_EQ(CRYPTO_RSAEncrypt(nullptr, nullptr, &two, 1, out, &length), CRYPTO_E_ARGUMENT);
    EXPECT_EQ(CRYPTO_RSAEncrypt(nullptr, &good, &two, 1, nullptr, &length), CRYPTO_E_ARGUMENT);
    EXPECT_EQ(CRYPTO_RSAEncrypt(nullptr, &good, &two, 1, out, nullptr), CRYPTO_E_ARGUMENT);
    EXPECT_EQ(CRYPTO_RSAEncrypt(nullptr, &good, nullptr, 1, out, &length), CRYPTO_E_ARGUMENT);
    EXPECT_EQ(CRYPTO_RSAEncrypt(nullptr, &good, &two, -1, out, &length), CRYPTO_E_ARGUMENT);
}

TEST(CryptoLastError, EachContextKeepsTheResultOfItsLastCall) {
    CRYPTO_CONTEXT* a = nullptr;
    CRYPTO_CONTEXT* b = nullptr;
    ASSERT_EQ(CRYPTO_CreateContext(&a), CRYPTO_OK);
    ASSERT_EQ(CRYPTO_CreateContext(&b), CRYPTO_OK);
    // The -1 start shows the value really is written; a fresh context reports CRYPTO_OK.
    int error = -1;
    ASSERT_EQ(CRYPTO_GetLastError(a, &error), CRYPTO_OK);
    EXPECT_EQ(error, CRYPTO_OK);

    PUBLIC_KEY_INFO key = MakeKey(FromHex(kModulus1024), FromHex("010001"));
    key.ExponentLength = 0;
    // The two failures go to different contexts, so each context must report only its own error
    // code.
    EXPECT_EQ(Encrypt(a, key, FromHex("02")).code, CRYPTO_E_KEY);
    unsigned char digest[CRYPTO_SHA_LENGTH];
    EXPECT_EQ(CRYPTO_HashSha(b, nullptr, 5, digest), CRYPTO_E_ARGUMENT);
    CRYPTO_GetLastError(a, &error);
    EXPECT_EQ(error, CRYPTO_E_KEY);
    CRYPTO_GetLastError(b, &error);
    EXPECT_EQ(error, CRYPTO_E_ARGUMENT);

    // Calls without a context share one last error.
    EXPECT_EQ(CRYPTO_HashSha(nullptr, nullptr, 5, digest), CRYPTO_E_ARGUMENT);
    CRYPTO_GetLastError(nullptr, &error);
    EXPECT_EQ(error, CRYPTO_E_ARGUMENT);

    const unsigned char one = 1;
    // A successful call resets the context's last error to CRYPTO_OK.
    EXPECT_EQ(CRYPTO_HashSha(a, &one, 1, digest), CRYPTO_OK);
    CRYPTO_GetLastError(a, &error);
    EXPECT_EQ(error, CRYPTO_OK);
    // A null output pointer is refused by both calls. Freeing a null context must simply return.
    EXPECT_EQ(CRYPTO_GetLastError(a, nullptr), CRYPTO_E_ARGUMENT);
    EXPECT_EQ(CRYPTO_CreateContext(nullptr), CRYPTO_E_ARGUMENT);
    CRYPTO_FreeContext(a);
    CRYPTO_FreeContext(b);
    CRYPTO_FreeContext(nullptr);
}
