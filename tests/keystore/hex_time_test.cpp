// The exported hexadecimal and time utilities: tables of conversions, odd lengths, bad
// characters, short and missing inputs, and the bytes left around the outputs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "keystore/quarlock.h"

namespace {

// Sizes the text at two characters per byte plus one '#' sentinel. BinaryToString writes no
// terminator, so the '#' survives and any write past 2n characters would replace it. For example,
// three bytes give seven characters, "000AFF#".
std::string Hex(const std::vector<unsigned char>& bytes) {
    std::string text(bytes.size() * 2 + 1, '#');
    BinaryToString(bytes.data(), &text[0], int(bytes.size()));
    return text;
}

}  // namespace

TEST(BinaryToString, WritesUpperCaseNibblesAndNoTerminator) {
    struct Case {
        std::vector<unsigned char> bytes;
        const char* text;
    } cases[] = {
        {{0x00, 0x0A, 0xFF}, "000AFF#"},
        {{0x5C, 0x7E, 0xA4, 0x40}, "5C7EA440#"},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, "0123456789ABCDEF#"},
        {{}, "#"},
    };
    // Every expected text ends in the helper's '#'. The empty vector gives just "#", so a zero
    // count writes nothing.
    for (const Case& c : cases) EXPECT_EQ(Hex(c.bytes), c.text);
}

TEST(BinaryToString, WritesNothingForNoCountOrNoBuffers) {
    unsigned char bytes[2] = {0x12, 0x34};
    char text[5] = "####";
    // All four calls share one buffer, so a write by any of them would show in the single check at
    // the end. The calls cover a zero count, a negative count, a null input and a null output.
    BinaryToString(bytes, text, 0);
    BinaryToString(bytes, text, -3);
    BinaryToString(nullptr, text, 2);
    BinaryToString(bytes, nullptr, 2);
    EXPECT_STREQ(text, "####");
}

TEST(StringToBinary, ConvertsEitherCaseAndRejectsWhatIsNotAHexDigit) {
    struct Case {
        const char* text;
        int length;
        int result;
        std::vector<unsigned char> bytes;  // what the output holds afterwards (sentinels 0xEE)
    } cases[] = {
        {"0aff", 4, 1, {0x0A, 0xFF, 0xEE}},
        {"0AFF", 4, 1, {0x0A, 0xFF, 0xEE}},
        {"C55D", 4, 1, {0xC5, 0x5D, 0xEE}},
        {"0aff", 2, 1, {0x0A, 0xEE, 0xEE}},       // only length characters are read
        {"", 0, 1, {0xEE, 0xEE, 0xEE}},
        {"0g", 2, 0, {0xEE, 0xEE, 0xEE}},
        {"abc", 3, 0, {0xEE, 0xEE, 0xEE}},        // odd length: nothing written
        {"0:", 2, 0, {0xEE, 0xEE, 0xEE}},         // ':' to '@' lie between '9' and 'A'
        {"0@", 2, 0, {0xEE, 0xEE, 0xEE}},
        {"0G", 2, 0, {0xEE, 0xEE, 0xEE}},
        {"12 4", 4, 0, {0xEE, 0xEE, 0xEE}},
        {"12\xA4" "4", 4, 0, {0xEE, 0xEE, 0xEE}},  // a Big5 lead byte
        {"1234\0" "5", 6, 0, {0xEE, 0xEE, 0xEE}},  // a text shorter than the length it claims
        {"00FFzz", 6, 0, {0xEE, 0xEE, 0xEE}},      // a failing pair leaves the earlier ones unwritten too
        {"0aff", -2, 0, {0xEE, 0xEE, 0xEE}},
    };
    for (const Case& c : cases) {
        // std::string(c.text) stops at the first NUL, so the embedded-NUL case is traced as "1234
        // / 6".
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.length));
        // Three sentinel bytes, one more than any case can decode (at most two). The third byte
        // catches a write past length / 2; for example, "0aff" with length 2 leaves 0x0A, 0xEE,
        // 0xEE.
        std::vector<unsigned char> out(3, 0xEE);
        EXPECT_EQ(StringToBinary(c.text, out.data(), c.length), c.result);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(StringToBinary, RoundTripsEveryByteValue) {
    std::vector<unsigned char> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
    // Exactly 512 characters with no room kept for a terminator, since BinaryToString writes none;
    // c_str() still supplies one after them.
    std::string text(512, 0);
    BinaryToString(all.data(), &text[0], 256);
    std::vector<unsigned char> back(256, 0);
    ASSERT_EQ(StringToBinary(text.c_str(), back.data(), 512), 1);
    EXPECT_EQ(back, all);
}

TEST(StringToBinary, RefusesMissingBuffers) {
    unsigned char out[1] = {0xEE};
    EXPECT_EQ(StringToBinary(nullptr, out, 2), 0);
    EXPECT_EQ(StringToBinary("00", nullptr, 2), 0);
    EXPECT_EQ(out[0], 0xEE);
}

TEST(MapUtctimeToCCYY, PivotsAtNinetyAndEndsWithANul) {
    struct Case {
        const char* utc;
        const char* ccyy;
    } cases[] = {
        {"890101000000", "20890101000000"}, {"900101000000", "19900101000000"},
        {"000229123456", "20000229123456"}, {"991231235959", "19991231235959"},
        {"500101000000", "20500101000000"}, {"9A0101000000", "199A0101000000"},
        {"8Z0101000000", "208Z0101000000"},
        {"0101010000009999", "20010101000000"},  // only 12 characters are read
    };
    for (const Case& c : cases) {
        // 16 bytes, one more than the 15 the conversion writes (14 digits and a NUL), so a '#'
        // left at out[15] proves there was no overrun.
        char out[16];
        std::memset(out, '#', sizeof out);
        MapUtctimeToCCYY(c.utc, out);
        // Compares 15 bytes, so the terminating NUL at index 14 is checked too. The table shows a
        // century chosen even for a non-digit second character: "9A" gets 19 and "8Z" gets 20.
        EXPECT_EQ(std::string(out, 15), std::string(c.ccyy, 14) + '\0') << c.utc;
        EXPECT_EQ(out[15], '#') << "wrote past the 15-byte output";
    }
}

TEST(MapUtctimeToCCYY, ShortAndMissingInputsStayInsideTheirText) {
    struct Case {
        const char* utc;
        const char* text;
    } cases[] = {{"9912", "199912"}, {"9", "209"}, {"", "20"}};
    for (const Case& c : cases) {
        char out[16];
        std::memset(out, '#', sizeof out);
        MapUtctimeToCCYY(c.utc, out);
        // A short input yields the century, the characters it has and a NUL. For example, "9912"
        // gives "199912".
        EXPECT_STREQ(out, c.text);
        // Even for short inputs a NUL sits at index 14, and nothing is written beyond it.
        EXPECT_EQ(out[14], '\0');
        EXPECT_EQ(out[15], '#');
    }
    char out[15] = "untouched";
    // A null input writes an empty string into the output.
    MapUtctimeToCCYY(nullptr, out);
    EXPECT_STREQ(out, "");
    MapUtctimeToCCYY("890101000000", nullptr);  // nothing to write into: nothing happens
}
