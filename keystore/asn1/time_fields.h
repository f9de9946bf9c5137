// Field arithmetic behind the codec's time types: parsing, carrying and formatting of date and
// time fields.
#pragma once
#include <cstddef>
#include <cstdint>

// Date and time fields (zeroed before use). As a span to add or subtract, day, month and year
// count days, months of 30 days and years of 360 days.
struct TimeFields {
    int32_t second = 0;
    int32_t minute = 0;
    int32_t hour = 0;
    int32_t day = 0;    // day of month
    int32_t month = 0;  // 1 to 12
    int32_t year = 0;
    int32_t unused[3] = {0, 0, 0};
};

// Reads the year (four digits when fourDigitYear, else two), then two digits each of month, day,
// hour, minute and second; reading stops at the end of text (or at a non-digit), missing fields
// stay 0.
void ParseTimeFields(const char* text, TimeFields& out, bool fourDigitYear);
// Reads a zone offset "hhmm": hour and minute, all other fields 0.
void ParseZoneOffset(const char* text, TimeFields& out);
// Days of month (1 to 12) in year; 0 for a month outside 1 to 12. Leap years: divisible by 4
// and not by 100, or by 400 (a two-digit year 00 counts as leap).
int32_t DaysInMonth(int32_t year, int32_t month);
// True when month, day, hour, minute and second lie in their ranges.
bool TimeFieldsValid(const TimeFields& fields);
// Add or subtract a span, carrying through seconds, minutes, hours, days, months and years.
// Return false (fields unchanged) when fields are not valid.
[[nodiscard]] bool AddTime(TimeFields& fields, const TimeFields& span);
[[nodiscard]] bool SubTime(TimeFields& fields, const TimeFields& span);
// "%04d%02d%02d%02d%02d%02d" (year, month, day, hour, minute, second), "%02d..." for a two-digit
// year, or only the date with dateOnly, into out (size octets, cut to fit). Without out a static
// 52-character buffer is used. Returns the text.
const char* FormatTm(const TimeFields& fields, bool dateOnly, char* out, size_t size, bool fourDigitYear);
