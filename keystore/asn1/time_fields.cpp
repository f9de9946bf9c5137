// Time field parsing, carry and borrow arithmetic and formatting.
#include "keystore/asn1/time_fields.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads up to n digits at text[pos]; stops at the end of the text or a non-digit.
int32_t Digits(const char* text, size_t& pos, int n) {
    // pos is advanced past every digit read, so successive calls walk one text field by field. The
    // terminating zero is not a digit, so a short text stops the read without running past its
    // end. For example, "2403" with n 4 gives 2403 and moves pos by 4.
    int32_t value = 0;
    for (int i = 0; i < n && text[pos] >= '0' && text[pos] <= '9'; ++i) value = value * 10 + (text[pos++] - '0');
    return value;
}

// Days per month in a common year, indexed by month minus 1. DaysInMonth adds February's leap day.
const int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Spans' days: days + 30 per month + 360 per year.
int64_t SpanDays(const TimeFields& span, int64_t carried) {
    // For example, span month 1 and day 2 with 1 day carried gives 2 + 1 + 30 = 33 days.
    return int64_t(span.day) + carried + 30 * int64_t(span.month) + 360 * int64_t(span.year);
}

// Appends value as "%0*d" would for a value that is not negative: at least width digits, zeros in
// front. False for a negative value, which is left to snprintf.
bool AppendPadded(char* text, size_t& n, int32_t value, int width) {
    if (value < 0) return false;
    char digits[12];
    int d = 0;
    do {
        digits[d++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    // Digits come out least significant first, so after the zero padding they are written back in
    // reverse. For example, 7 at width 2 gives '0' then '7'.
    for (int pad = width - d; pad > 0; --pad) text[n++] = '0';
    while (d) text[n++] = digits[--d];
    return true;
}

}  // namespace

void ParseTimeFields(const char* text, TimeFields& out, bool fourDigitYear) {
    out = TimeFields();
    size_t pos = 0;
    // Each field continues where the last one stopped. With a two-digit year, "240315" gives year
    // 24, month 3 and day 15, and the rest stay 0.
    out.year = Digits(text, pos, fourDigitYear ? 4 : 2);
    out.month = Digits(text, pos, 2);
    out.day = Digits(text, pos, 2);
    out.hour = Digits(text, pos, 2);
    out.minute = Digits(text, pos, 2);
    out.second = Digits(text, pos, 2);
}

void ParseZoneOffset(const char* text, TimeFields& out) {
    out = TimeFields();
    size_t pos = 0;
    out.hour = Digits(text, pos, 2);
    out.minute = Digits(text, pos, 2);
}

int32_t DaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kMonthDays[month - 1];
}

bool TimeFieldsValid(const TimeFields& f) {
    return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= DaysInMonth(f.year, f.month) && f.hour >= 0 &&
           f.hour <= 23 && f.minute >= 0 && f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

bool AddTime(TimeFields& f, const TimeFields& span) {
    // Validity matters for the day walk below: with the day in range, left is at least 1, so each
    // round of the loop makes progress.
    if (!TimeFieldsValid(f)) return false;
    int64_t s = int64_t(f.second) + span.second;
    int64_t m = int64_t(f.minute) + span.minute + s / 60;
    int64_t h = int64_t(f.hour) + span.hour + m / 60;
    f.second = int32_t(s % 60);
    f.minute = int32_t(m % 60);
    f.hour = int32_t(h % 24);
    // Hours past 23 carry into the day count along with the span's days, months of 30 days and
    // years of 360 days. For example, 23:00 plus 2 hours gives h 25, which becomes hour 1 with one
    // day carried.
    int64_t n = SpanDays(span, h / 24);
    // Days are walked a month at a time. Jan 30 plus 3 days finds 2 days left in January, moves to
    // Feb 1 with 1 day to go, and ends on Feb 2.
    while (n > 0) {
        int64_t left = DaysInMonth(f.year, f.month) - f.day + 1;
        if (n < left) {
            f.day += int32_t(n);
            break;
        }
        f.day = 1;
        if (++f.month == 13) {
            f.month = 1;
            ++f.year;
        }
        n -= left;
    }
    return true;
}

bool SubTime(TimeFields& f, const TimeFields& span) {
    if (!TimeFieldsValid(f)) return false;
    int64_t s = int64_t(f.second) - span.second;
    // Borrows round up to whole minutes. Second 10 minus 75 gives s -65, which borrows (65 + 59) /
    // 60 = 2 minutes and leaves second 55.
    int64_t borrowMinutes = s < 0 ? (-s + 59) / 60 : 0;
    s += 60 * borrowMinutes;
    int64_t m = int64_t(f.minute) - span.minute - borrowMinutes;
    int64_t borrowHours = m < 0 ? (-m + 59) / 60 : 0;
    m += 60 * borrowHours;
    int64_t h = int64_t(f.hour) - span.hour - borrowHours;
    // Hours borrow whole days the same way, and the borrowed days join the span's days in the walk
    // below.
    int64_t borrowDays = h < 0 ? (-h + 23) / 24 : 0;
    h += 24 * borrowDays;
    f.second = int32_t(s);
    f.minute = int32_t(m);
    f.hour = int32_t(h);
    int64_t n = SpanDays(span, borrowDays);
    // Each round steps back to the last day of the previous month. Mar 2 minus 3 days uses 2 days
    // to reach February's end (day 28 in a common year), then ends on Feb 27.
    while (n > 0) {
        if (n < f.day) {
            f.day -= int32_t(n);
            break;
        }
        n -= f.day;
        if (--f.month == 0) {
            f.month = 12;
            --f.year;
        }
        f.day = DaysInMonth(f.year, f.month);
    }
    return true;
}

const char* FormatTm(const TimeFields& f, bool dateOnly, char* out, size_t size, bool fourDigitYear) {
    // Every call without out shares this buffer, so the next such call overwrites the text it
    // returned.
    static char fallback[52];
    if (!out) {
        out = fallback;
        size = sizeof fallback;
    }
    if (size == 0) return out;
    // With two-digit years, 2024 is written as 24.
    const int32_t year = fourDigitYear ? f.year : f.year % 100;
    const int32_t values[6] = {year, f.month, f.day, f.hour, f.minute, f.second};
    const int fields = dateOnly ? 3 : 6;
    char text[80];
    size_t n = 0;
    for (int i = 0; i < fields; ++i) {
        // The year gets width 4 only with fourDigitYear; every other field gets width 2.
        if (!AppendPadded(text, n, values[i], i == 0 && fourDigitYear ? 4 : 2)) {
            const char* format = fourDigitYear ? (dateOnly ? "%04d%02d%02d" : "%04d%02d%02d%02d%02d%02d")
                                               : (dateOnly ? "%02d%02d%02d" : "%02d%02d%02d%02d%02d%02d");
            std::snprintf(out, size, format, year, f.month, f.day, f.hour, f.minute, f.second);
            return out;
        }
    }
    // The text is cut to size minus 1 so the terminating zero fits. For example, size 5 keeps the
    // first four characters.
    if (n > size - 1) n = size - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
    return out;
}
