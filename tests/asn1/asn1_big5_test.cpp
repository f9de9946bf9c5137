// UCS-2 to Big5: the converter's rules, the tables' invariants and their agreement with the
// generator that makes them from the code page 950 mapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "keystore/asn1/asn_string.h"
#include "keystore/asn1/ucs_big5.h"
#include "tests/support/codec_helpers.h"

namespace {

// Converts UCS-2 units (given as code points) and returns the result code and the Big5 octets.
std::pair<int, std::string> Convert(std::initializer_list<uint16_t> units, const char* level = "l2") {
    // Units are written low byte first, UCS-2 little-endian, which is how UcsToBig5 reads them.
    Bytes source;
    for (uint16_t u : units) {
        source.push_back(uint8_t(u));
        source.push_back(uint8_t(u >> 8));
    }
    // Each two-byte unit yields at most two octets, so source size plus one leaves room for the
    // terminator. strlen then cuts the 'x' filler at the converter's terminator.
    std::string out(source.size() + 1, 'x');
    int rc = UcsToBig5(source.data(), &out[0], level, int(source.size()));
    out.resize(std::strlen(out.c_str()));
    // The result is 0 on success; the cases below show what it holds on failure.
    return {rc, ToHex(Bytes(out.begin(), out.end()))};
}

// The table is indexed by unit minus 0x4E00, and each entry holds its Big5 code low byte first, so
// unit must lie in 0x4E00..0x9FFF.
uint16_t CjkCode(uint16_t unit) {
    return uint16_t(kBig5CjkTable[unit - 0x4E00][1] << 8 | kBig5CjkTable[unit - 0x4E00][0]);
}

}  // namespace

TEST(UcsToBig5, ConvertsThroughBothTables) {
    EXPECT_EQ(Convert({0x4E00, 0x0041}), std::make_pair(0, std::string("A4 40 41")));
    EXPECT_EQ(Convert({0x4E2D, 0x6587}), std::make_pair(0, std::string("A4 A4 A4 E5")));  // 中文
    // Units outside the CJK block go through the symbol table.
    EXPECT_EQ(Convert({0x3000, 0x2460}), std::make_pair(0, std::string("A1 40 C6 A1")));  // space, circled 1
    EXPECT_EQ(Convert({0x5344}), std::make_pair(0, std::string("81 8F")));
    EXPECT_EQ(Convert({0x5F5D}), std::make_pair(0, std::string("E3 94")));
    EXPECT_EQ(Convert({0x9FA6}), std::make_pair(0, std::string("F9 FE")));
    // On failure the result is one past the byte offset of the failing unit. 0x00E9 at byte 0
    // gives 1 and no output; at byte 2 it gives 3, with "41" already written.
    EXPECT_EQ(Convert({0x00E9}), std::make_pair(1, std::string("")));
    EXPECT_EQ(Convert({0x0041, 0x00E9, 0x0042}), std::make_pair(3, std::string("41")));
}

TEST(UcsToBig5, LevelOneReplacesCodesOutsideStandardBig5) {
    uint16_t unit = 0x4E02;  // a character code page 950 does not map
    uint16_t code = CjkCode(unit);
    // These asserts confirm that the stored code lies outside standard Big5 before the levels are
    // compared. "L1" and "l1" both replace it with F9 FE, while "l2" keeps it.
    ASSERT_LE(code >> 8, 0xA0);
    ASSERT_FALSE((code & 0xFF) >= 0x7F && (code & 0xFF) <= 0xA0);
    EXPECT_EQ(Convert({unit}, "L1").second, "F9 FE");
    EXPECT_EQ(Convert({unit}, "l1").second, "F9 FE");
    EXPECT_NE(Convert({unit}, "l2").second, "F9 FE");
    EXPECT_EQ(Convert({0x4E00}, "L1").second, "A4 40") << "standard codes are kept";
}

TEST(UcsToBig5, OddAndEmptySources) {
    uint8_t odd[3] = {0x41, 0x00, 0x42};
    char out[4];
    // A dangling odd byte is not a unit: "A" is written and the result is 3, one past its offset.
    // A length of 0 writes an empty string and returns 0.
    EXPECT_EQ(UcsToBig5(odd, out, "l2", 3), 3);
    EXPECT_STREQ(out, "A");
    EXPECT_EQ(UcsToBig5(odd, out, "l2", 0), 0);
    EXPECT_STREQ(out, "");
}

TEST(Big5Tables, Invariants) {
    std::set<uint16_t> codes;
    int replacement = 0;
    // Every CJK unit maps to a lead byte of at least 0x81, and apart from the 90 units sent to the
    // replacement F9FE, no two units share a code.
    for (uint32_t u = 0x4E00; u <= 0x9FFF; ++u) {
        uint16_t code = CjkCode(uint16_t(u));
        ASSERT_GE(code >> 8, 0x81);
        if (code == 0xF9FE) {
            ++replacement;
        } else {
            EXPECT_TRUE(codes.insert(code).second) << std::hex << u;
        }
    }
    EXPECT_EQ(replacement, 90);
    std::set<uint16_t> symbolCodes, symbolUnits;
    // Each symbol entry holds its Big5 code low-high, then its unit low-high; 671 distinct values
    // on each side mean no duplicates on either side.
    for (const auto& e : kBig5SymbolTable) {
        symbolCodes.insert(uint16_t(e[1] << 8 | e[0]));
        symbolUnits.insert(uint16_t(e[3] << 8 | e[2]));
    }
    EXPECT_EQ(symbolCodes.size(), 671u);
    EXPECT_EQ(symbolUnits.size(), 671u);
    EXPECT_EQ(*symbolUnits.begin(), 0x00A7);
    EXPECT_EQ(*symbolUnits.rbegin(), 0xFFE5);
}

TEST(Big5Tables, AgreeWithTheirGenerator) {
    // Needs python3 with its cp950 codec (the native build); elsewhere there is nothing to run.
    if (std::system("python3 -c \"import codecs; codecs.lookup('cp950')\"") != 0) GTEST_SKIP() << "no python3";
    // VELMORA_SOURCE_DIR is a string literal joined with "/" at compile time.
    const std::string root = VELMORA_SOURCE_DIR "/";
    std::string command = "python3 " + root + "tools/big5/make_big5_tables.py --check " + root +
                          "keystore/asn1/big5_tables.cpp";
    EXPECT_EQ(std::system(command.c_str()), 0) << "counts and cp950 agreement are checked there";
}

TEST(AsnBmpString, ReadAsBig5IntoABoundedOutput) {
    ASN_BMPSTR name(-1, 0);
    char out[65] = "kept";
    int32_t length = -1;
    // Before any value is set, ReadAsBig5 returns -1.
    EXPECT_EQ(name.ReadAsBig5(out, sizeof out, &length), -1);
    Bytes units;
    // The bytes 2D 4E are unit 0x4E2D, two octets in Big5 (A4 A4), so 32 of them give length 64.
    for (int i = 0; i < 32; ++i) units.insert(units.end(), {0x2D, 0x4E});  // 32 x 中: 64 octets of Big5
    name.SetValueBytes(units.data(), int32_t(units.size()));
    EXPECT_EQ(name.ReadAsBig5(out, sizeof out, &length), 0);
    EXPECT_EQ(length, 64);
    units.insert(units.end(), {0x41, 0x00});  // one more: 65 octets do not fit char[65]
    name.SetValueBytes(units.data(), int32_t(units.size()));
    char small[65] = "kept";
    // "A" adds one octet, making 65, which with its terminator does not fit 65 bytes. The call
    // returns -2, still reports the 65 needed and leaves the output untouched.
    EXPECT_EQ(name.ReadAsBig5(small, sizeof small, &length), -2);
    EXPECT_EQ(length, 65);
    EXPECT_STREQ(small, "kept");
}
