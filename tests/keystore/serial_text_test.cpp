// Serial numbers as the store keys them: the whole INTEGER in signed decimal, so that serials that
// share their first four octets, or differ only in sign, never read as one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keystore/asn1/asn_primitive.h"
#include "keystore/qlk_records.h"
#include "keystore/serial_text.h"
#include "tests/support/codec_helpers.h"

namespace {

std::string SerialOfEncoding(const Bytes& integer) {
    ASN_INT serial(-1, 0);
    CodecResult r = DecodeInto(serial, integer);
    if (!r.ok) return "(no decode)";
    char text[QLK_SERIAL_SIZE];
    return FormatSerialText(serial, text) ? text : "(refused)";
}

std::string SerialOf(const std::string& integerHex) { return SerialOfEncoding(Hex(integerHex)); }

Bytes IntegerTlv(const Bytes& content) {
    Bytes out(content.size() + 2);
    out[0] = 0x02;
    out[1] = uint8_t(content.size());
    std::copy(content.begin(), content.end(), out.begin() + 2);
    return out;
}

// The minimal two's-complement content octets of a value.
Bytes MinimalOctets(int64_t value) {
    Bytes octets;
    for (int shift = 56; shift >= 0; shift -= 8) octets.push_back(uint8_t(uint64_t(value) >> shift));
    auto redundant = [&] {
        return (octets[0] == 0x00 && !(octets[1] & 0x80)) || (octets[0] == 0xFF && (octets[1] & 0x80));
    };
    while (octets.size() > 1 && redundant()) octets.erase(octets.begin());
    return octets;
}

// Decimal digits, least significant first, by schoolbook arithmetic: a route to a serial's text
// that shares nothing with the store's negation and division.
using Decimal = std::vector<int>;

void MultiplyAdd(Decimal& d, int factor, int addend) {
    int carry = addend;
    for (int& digit : d) {
        int v = digit * factor + carry;
        digit = v % 10;
        carry = v / 10;
    }
    for (; carry; carry /= 10) d.push_back(carry % 10);
}

// a - b for a >= b.
Decimal Subtract(Decimal a, const Decimal& b) {
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int v = a[i] - borrow - (i < b.size() ? b[i] : 0);
        borrow = v < 0;
        a[i] = v + 10 * borrow;
    }
    while (a.size() > 1 && a.back() == 0) a.pop_back();
    return a;
}

// The signed value of two's-complement octets: their unsigned value, less 256^n when negative.
std::string IndependentText(const Bytes& octets) {
    Decimal value{0}, power{1};
    for (uint8_t o : octets) {
        MultiplyAdd(value, 256, o);
        MultiplyAdd(power, 256, 0);
    }
    bool negative = !octets.empty() && (octets[0] & 0x80);
    Decimal magnitude = negative ? Subtract(power, value) : value;
    std::string text = negative ? "-" : "";
    for (auto d = magnitude.rbegin(); d != magnitude.rend(); ++d) text += char('0' + *d);
    return text;
}

TEST(SerialText, WholeSerialInSignedDecimal) {
    const struct {
        const char* integer;
        const char* text;
    } cases[] = {
        {"02 01 00", "0"},
        {"02 01 01", "1"},
        {"02 02 00 FF", "255"},
        {"02 01 FF", "-1"},
        {"02 01 80", "-128"},
        {"02 02 FF 7F", "-129"},
        {"02 03 FF FF FF", "-1"},  // BER sign octets
        {"02 03 00 00 05", "5"},
        {"02 04 7F FF FF FF", "2147483647"},
        {"02 05 00 80 00 00 00", "2147483648"},
        {"02 04 80 00 00 00", "-2147483648"},
        {"02 05 01 02 03 04 05", "4328719365"},
        // 20 octets differing only in the last one
        {"02 14 7F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01",
         "725041827894627619577609272480343529282435284993"},
        {"02 14 7F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02",
         "725041827894627619577609272480343529282435284994"},
        // 26 octets, the longest kept, at both ends of the range
        {"02 1A 7F FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF",
         "205688069665150755269371147819668813122841983204197482918576127"},
        {"02 1A 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
         "-205688069665150755269371147819668813122841983204197482918576128"},
        {"02 1B 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "(refused)"},
        {"02 1B 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "(refused)"},
        // redundant sign octets do not count
        {"02 1C 00 00 7F FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF",
         "205688069665150755269371147819668813122841983204197482918576127"},
    };
    for (const auto& c : cases) EXPECT_EQ(SerialOf(c.integer), c.text) << c.integer;
    EXPECT_EQ(std::string("-205688069665150755269371147819668813122841983204197482918576128").size(), 64u);
}

// Boundary values and every -256^k: the text must equal the value, so no two serials share one.
TEST(SerialText, BoundaryValuesMatchAnIndependentConversion) {
    const int64_t values[] = {0,           1,          -1,         127,         -127,        128,
                              -128,        255,        -255,       256,         -256,        257,
                              -257,        65535,      -65535,     65536,       -65536,      -16777216,
                              2147483647,  -2147483647, 2147483648, -2147483648, -2147483649, -4294967296,
                              INT64_MAX,   INT64_MIN};
    for (int64_t v : values) {
        Bytes integer = IntegerTlv(MinimalOctets(v));
        EXPECT_EQ(SerialOfEncoding(integer), std::to_string(v)) << ToHex(integer);
        EXPECT_EQ(IndependentText(MinimalOctets(v)), std::to_string(v));
    }

    std::vector<Bytes> wide;
    for (size_t zeros = 1; zeros <= 25; ++zeros) {
        Bytes powerOf256{0xFF};  // -256^zeros
        powerOf256.resize(zeros + 1, 0x00);
        wide.push_back(powerOf256);
        Bytes lowest{0x80};  // -2^(8 zeros + 7)
        lowest.resize(zeros + 1, 0x00);
        wide.push_back(lowest);
    }
    // 20-octet serials of both signs, and the same with a carry through every octet.
    Bytes mixed;
    for (int i = 0; i < 20; ++i) mixed.push_back(uint8_t(0x3C + 29 * i));
    wide.push_back(mixed);
    mixed[0] |= 0x80;
    wide.push_back(mixed);
    Bytes carries(20, 0x00);
    carries[0] = 0xC0;
    carries[19] = 0x01;
    wide.push_back(carries);
    for (const Bytes& octets : wide) {
        Bytes integer = IntegerTlv(octets);
        EXPECT_EQ(SerialOfEncoding(integer), IndependentText(octets)) << ToHex(integer);
    }
    EXPECT_EQ(SerialOf("02 02 FF 00"), "-256");
    EXPECT_EQ(SerialOf("02 03 FF 00 00"), "-65536");
    EXPECT_EQ(SerialOf("02 1A FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
              "-1606938044258990275541962092341162602522202993782792835301376");
}

TEST(SerialText, ValuesTheProgramSetAreMagnitudes) {
    ASN_INT serial(-1, 0);
    const uint8_t octets[] = {0xFF};
    serial.SetValueBytes(octets, 1);
    char text[QLK_SERIAL_SIZE];
    ASSERT_TRUE(FormatSerialText(serial, text));
    EXPECT_STREQ(text, "255");
    serial.SetInt(0x80000000u);
    ASSERT_TRUE(FormatSerialText(serial, text));
    EXPECT_STREQ(text, "2147483648");

    ASN_INT unset(-1, 0);
    ASSERT_TRUE(FormatSerialText(unset, text));
    EXPECT_STREQ(text, "0");

    uint8_t wide[26];
    for (uint8_t& o : wide) o = 0xFF;
    EXPECT_FALSE(FormatSerialOctets(wide, 26, false, text)) << "26 magnitude octets with the top bit need 27";
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(FormatSerialOctets(wide, 26, true, text));
    EXPECT_STREQ(text, "-1");
}

}  // namespace
