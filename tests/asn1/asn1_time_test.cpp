// Time field arithmetic, the validation of time texts, the UTCTime year pivot and the zone rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "keystore/asn1/asn_time.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/time_fields.h"
#include "tests/support/codec_helpers.h"

namespace {

// Fills each field directly with no range check, so out-of-range values can reach the arithmetic.
// The year is stored as given, two digits or four.
TimeFields Fields(int year, int month, int day, int hour, int minute, int second) {
    TimeFields f;
    f.year = year;
    f.month = month;
    f.day = day;
    f.hour = hour;
    f.minute = minute;
    f.second = second;
    return f;
}

// "year-mm-dd hh:mm:ss" with the year as held.
std::string Text(const TimeFields& f) {
    char out[48];
    std::snprintf(out, sizeof out, "%d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
    return out;
}

// A duration: with year, month and day left 0, only hours and minutes are added.
TimeFields Span(int hour, int minute) { return Fields(0, 0, 0, hour, minute, 0); }

}  // namespace

TEST(TimeFieldsArithmetic, AddAndSubtractCarryThroughMonthsAndYears) {
    // Worked case: 05:10 minus 8:30 falls 3:20 before midnight, so the result is 20:40 on the last
    // day of February. That is the 28th for two-digit year 01 and the 29th for 00. Year 1900 is
    // not leap, since it divides by 100 but not by 400, while 2000 is.
    struct Case {
        TimeFields start;
        TimeFields span;
        bool add;
        const char* want;
    } cases[] = {
        {Fields(99, 12, 31, 20, 0, 0), Span(8, 0), true, "100-01-01 04:00:00"},  // year 99 rolls to 100
        {Fields(1, 3, 1, 5, 10, 0), Span(8, 30), false, "1-02-28 20:40:00"},
        {Fields(0, 3, 1, 5, 10, 0), Span(8, 30), false, "0-02-29 20:40:00"},  // two-digit 00 is leap
        {Fields(2000, 2, 28, 23, 0, 0), Span(2, 0), true, "2000-02-29 01:00:00"},
        {Fields(1900, 2, 28, 23, 0, 0), Span(2, 0), true, "1900-03-01 01:00:00"},
        {Fields(2004, 12, 31, 23, 59, 59), Fields(0, 0, 0, 0, 0, 1), true, "2005-01-01 00:00:00"},
        {Fields(2005, 1, 1, 0, 0, 0), Fields(0, 0, 0, 0, 0, 1), false, "2004-12-31 23:59:59"},
        {Fields(2001, 1, 31, 12, 0, 0), Fields(0, 1, 0, 0, 0, 0), true, "2001-03-02 12:00:00"},  // a month is 30 days
    };
    for (const Case& c : cases) {
        TimeFields f = c.start;
        // AddTime and SubTime change f in place and return false when a field lies outside its
        // range.
        ASSERT_TRUE(c.add ? AddTime(f, c.span) : SubTime(f, c.span));
        EXPECT_EQ(Text(f), c.want);
    }
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2004, 2), 29);
    // A month outside the calendar has 0 days rather than causing a failure.
    EXPECT_EQ(DaysInMonth(2001, 13), 0);
    TimeFields bad = Fields(2001, 13, 1, 0, 0, 0);
    EXPECT_FALSE(AddTime(bad, Span(1, 0))) << "fields outside their ranges are refused";
}

TEST(TimeFieldsArithmetic, ParsingAndFormatting) {
    TimeFields f;
    // Here the year is the two digits as read, 1. The text stops after the minutes.
    ParseTimeFields("0105230320", f, false);
    EXPECT_EQ(f.year, 1);
    EXPECT_EQ(f.minute, 20);
    EXPECT_EQ(f.second, 0) << "missing fields are 0";
    // The offset's hhmm is written over the hour and minute fields.
    ParseZoneOffset("0830", f);
    EXPECT_EQ(f.hour, 8);
    EXPECT_EQ(f.minute, 30);
    char date[9];
    // The first true keeps only the date and the last true picks a four-digit year. With false for
    // both and no buffer, the call still returns all six fields with a two-digit year.
    EXPECT_STREQ(FormatTm(Fields(2001, 5, 23, 0, 0, 0), true, date, sizeof date, true), "20010523");
    EXPECT_STREQ(FormatTm(Fields(2001, 5, 23, 1, 2, 3), false, nullptr, 0, false), "010523010203");
    char small[5];
    // A five-byte buffer holds four characters and the terminator.
    EXPECT_STREQ(FormatTm(Fields(2001, 5, 23, 1, 2, 3), false, small, sizeof small, true), "2001") << "cut to fit";
}

TEST(AsnTimes, LocalTextWithPivotAndZone) {
    // Each value is checked twice: as 14-digit local text at UTC+8, and in UTC with a two-digit
    // year. Two-digit years 00 to 50 take century 20 and 51 to 99 take 19. An offset is taken away
    // to reach UTC: 03:20+0800 is 19:20 UTC the day before, so local is 03:20 again. 03:20-0130 is
    // 04:50 UTC and 12:50 local. A GeneralizedTime with no Z reads as UTC, and a fraction is
    // dropped.
    struct Case {
        const char* value;
        bool generalized;
        const char* local;  // TimeText: 14 digits at UTC+8
        const char* utcTwoDigit;  // FormatTime(to UTC, two-digit year)
    } cases[] = {
        {"010523032036Z", false, "20010523112036", "010523032036"},
        {"501231235959Z", false, "20510101075959", "501231235959"},  // century chosen before the +8 h
        {"991231200000Z", false, "20000101040000", "991231200000"},
        {"510101000000Z", false, "19510101080000", "510101000000"},
        {"0105230320+0800", false, "20010523032000", "010522192000"},
        {"0105230320-0130", false, "20010523125000", "010523045000"},
        {"000101000000+0900", false, "19991231230000", "991231150000"},
        {"20501231235959Z", true, "20510101075959", "501231235959"},
        {"19991231160000Z", true, "20000101000000", "991231160000"},
        {"20010523032036", true, "20010523112036", "010523032036"},
        {"20010523032036.5Z", true, "20010523112036", "010523032036"},
    };
    for (const Case& c : cases) {
        // TimeText and FormatTime are reached through the ASN_TIME base, so both kinds run the
        // same checks.
        std::unique_ptr<ASN_TIME> t(c.generalized ? static_cast<ASN_TIME*>(new ASN_GTIME(-1, 0))
                                                  : static_cast<ASN_TIME*>(new ASN_UTIME(-1, 0)));
        t->SetValueText(c.value);
        char out[15];
        EXPECT_EQ(t->TimeText(out, sizeof out), 0) << c.value;
        EXPECT_STREQ(out, c.local) << c.value;
        char utc[13];
        EXPECT_EQ(t->FormatTime(utc, sizeof utc, false, false), 0) << c.value;
        EXPECT_STREQ(utc, c.utcTwoDigit) << c.value;
    }
    // TZ is read after the loop, so the zone stays set for the whole process and affects any
    // local-time call elsewhere in the test binary.
    const char* tz = std::getenv("TZ");
    ASSERT_NE(tz, nullptr);
    EXPECT_STREQ(tz, "CST-8") << "the conversions set the process zone";
    EXPECT_EQ(ZoneHours(), 8);
}

TEST(AsnTimes, ResultsForUnsetShortAndMalformedValues) {
    ASN_UTIME unset(-1, 0);
    // An unset value returns ASN_E_NOT_SET before writing anything to out.
    char out[15] = "kept";
    EXPECT_EQ(unset.TimeText(out, sizeof out), ASN_E_NOT_SET);
    EXPECT_STREQ(out, "kept");
    ASN_UTIME t(-1, 0);
    t.SetValueText("010523032036Z");
    char shortOut[9];
    // Nine bytes are too few for 14 digits. The code is ASN_E_TIME_SPACE, but the buffer still
    // gets the date, cut to fit.
    EXPECT_EQ(t.TimeText(shortOut, sizeof shortOut), ASN_E_TIME_SPACE);
    EXPECT_STREQ(shortOut, "20010523");
    ASN_UTIME bad(-1, 0);
    bad.SetValueText("011323032036Z");
    // A month of 13 set directly is only noticed on conversion, and it is reported as ASN_E_TAG.
    EXPECT_EQ(bad.TimeText(out, sizeof out), ASN_E_TAG);
}

TEST(AsnTimes, MalformedTimesAreRefusedAtDecode) {
    // Each text is wrapped as a UTCTime with tag 17 and a short length, and each must be refused
    // with ASN_E_RANGE. So field ranges, digit count and zone form are all checked on decode.
    const char* utc[] = {
        "011323032036Z",  // month 13
        "010023032036Z",  // month 0
        "010230032036Z",  // 30 February
        "010229032036Z",  // 29 February 2001
        "010532032036Z",  // day 32
        "010500032036Z",  // day 0
        "010523242036Z",  // hour 24
        "010523036036Z",  // minute 60
        "010523032060Z",  // second 60
        "0105230320Y",    // unknown zone
        "01052303203Z",   // eleven digits
        "010523032036+9999",
        "010523032036+08",
        "0105a3032036Z",
        "20010523032036Z",  // four-digit year in a UTCTime
        "",
    };
    for (const char* text : utc) {
        ASN_UTIME t(-1, 0);
        Bytes bytes = {0x17, uint8_t(std::strlen(text))};
        bytes.insert(bytes.end(), text, text + std::strlen(text));
        EXPECT_EQ(DecodeInto(t, bytes).code(), ASN_E_RANGE) << text;
    }
    // The day check knows leap years, so 29 February passes for year 00.
    ASN_UTIME leap(-1, 0);
    Bytes ok = Hex("17 0D");
    const char* feb29 = "000229000000Z";  // 2000 was a leap year
    ok.insert(ok.end(), feb29, feb29 + 13);
    EXPECT_TRUE(DecodeInto(leap, ok).ok);

    ASN_UTIME huge(-1, 0);
    // Tag 17 with length 81 C8, a 200-octet content, gets past the length field and is then
    // refused by the time check.
    Bytes big = Hex("17 81 C8");
    big.resize(3 + 200, '1');
    EXPECT_EQ(DecodeInto(huge, big).code(), ASN_E_RANGE);

    ASN_UTIME unset(-1, 0);
    // SetValueText takes the malformed text without complaint; only the encode refuses it.
    unset.SetValueText("991399");
    Bytes out;
    EXPECT_EQ(EncodeFrom(unset, out).code(), ASN_E_RANGE) << "encoding checks the text as well";
}
