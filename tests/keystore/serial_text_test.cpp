// Serial numbers as the store keys them: the whole INTEGER in signed decimal, so that serials that
// share their first four octets, or differ only in sign, never read as one another.
#include <gtest/gtest.h>

#include <string>

#include "keystore/asn1/asn_primitive.h"
#include "keystore/serial_text.h"
#include "tests/support/codec_helpers.h"

namespace {

std::string SerialOf(const std::string& integerHex) {
    ASN_INT serial(-1, 0);
    CodecResult r = DecodeInto(serial, Hex(integerHex));
    if (!r.ok) return "(no decode)";
    char text[QLK_SERIAL_SIZE];
    return FormatSerialText(serial, text) ? text : "(refused)";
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
