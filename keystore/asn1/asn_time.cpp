// UTCTime and GeneralizedTime: validation, zone arithmetic and the 14-digit local text.
#include "keystore/asn1/asn_time.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "keystore/asn1/exception_handle.h"

namespace {

// The longest time text accepted; ToFields copies a valid text into a buffer of this size plus
// one.
const int32_t kMaxTimeText = 39;

bool AllDigits(const char* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

// For example, 50 gives 2050 and 51 gives 1951.
int32_t UtcCentury(int32_t twoDigitYear) { return twoDigitYear <= 50 ? 2000 : 1900; }

}  // namespace

int ZoneHours() {
    const char* tz = std::getenv("TZ");
    if (!tz || std::strcmp(tz, "CST-8") != 0) {
        // The environment keeps the text itself: it must outlive this module, which a caller may
        // unload, so it is allocated and never released.
        static const char kSetting[] = "TZ=CST-8";
        if (char* setting = static_cast<char*>(std::malloc(sizeof kSetting))) {
            std::memcpy(setting, kSetting, sizeof kSetting);
            putenv(setting);
        }
        tzset();
    }
    // Any fixed instant serves as the probe. The local time is copied out before gmtime runs,
    // because both calls may return the same static storage.
    std::time_t probe = 86400 * 400;
    std::tm local = *std::localtime(&probe);
    std::tm utc = *std::gmtime(&probe);
    int minutes = (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
    // The day-of-year difference is normally -1, 0 or 1. Across a year end it wraps: for example,
    // local day 0 against UTC day 364 gives -364, which is read as +1 day.
    int dayShift = local.tm_yday - utc.tm_yday;
    if (dayShift > 1) dayShift = -1;
    if (dayShift < -1) dayShift = 1;
    minutes += dayShift * 24 * 60;
    // Integer division truncates toward zero, so a half-hour zone loses its minutes.
    return minutes / 60;
}

bool IsValidTimeText(const char* text, int32_t length, bool generalized) {
    // The strlen check refuses a text with an embedded zero octet.
    if (length <= 0 || length > kMaxTimeText || int32_t(std::strlen(text)) != length) return false;
    int32_t digits = 0;
    while (digits < length && text[digits] >= '0' && text[digits] <= '9') ++digits;
    int32_t yearDigits = generalized ? 4 : 2;
    // The leading digit run must be 10 or 12 digits for UTCTime, and 12, 14 or 16 for
    // GeneralizedTime.
    if (digits != yearDigits + 8 && digits != yearDigits + 10 && !(generalized && digits == yearDigits + 12))
        return false;
    const char* rest = text + digits;
    int32_t restLength = length - digits;
    // A fraction is taken only after exactly 14 digits, and it needs at least one digit after the
    // '.' or ','.
    if (generalized && digits == 14 && restLength > 0 && (*rest == '.' || *rest == ',')) {
        int32_t f = 1;
        while (f < restLength && rest[f] >= '0' && rest[f] <= '9') ++f;
        if (f == 1) return false;
        rest += f;
        restLength -= f;
    }
    // What follows the digits must be empty, "Z", or a sign with four digits whose hour is at most
    // 23 and minute at most 59.
    if (restLength == 1 && *rest != 'Z') return false;
    if (restLength != 0 && restLength != 1) {
        if (restLength != 5 || (rest[0] != '+' && rest[0] != '-') || !AllDigits(rest + 1, 4)) return false;
        TimeFields zone;
        ParseZoneOffset(rest + 1, zone);
        if (zone.hour > 23 || zone.minute > 59) return false;
    }
    TimeFields f;
    ParseTimeFields(text, f, generalized);
    // The century is added before the field check, so a day such as 29 February is judged against
    // the full year.
    if (!generalized) f.year += UtcCentury(f.year);
    return TimeFieldsValid(f);
}

ASN_TIME::ASN_TIME(int32_t tag, uint8_t options, int32_t universal, const char* dumpName, uint8_t kind)
    : ASN_PRIMITIVE(tag, options, universal, dumpName), kind_(kind) {}

int ASN_TIME::TimeToTm(TimeFields& out, bool toLocal) const { return ToFields(out, toLocal, nullptr); }

int ASN_TIME::ToFields(TimeFields& out, bool toLocal, const int* zoneHours) const {
    if (!(flags_ & ASN_ST_SET)) return ASN_E_NOT_SET;
    bool generalized = (kind_ & 1) != 0;
    if (!IsValidTimeText(ValueText(), ValueLength(), generalized)) return ASN_E_TAG;
    int hours = zoneHours ? *zoneHours : ZoneHours();
    char text[kMaxTimeText + 1];
    // The validity check above guarantees the text plus its zero fits in the buffer.
    std::memcpy(text, ValueText(), size_t(ValueLength()) + 1);

    char* sign = std::strrchr(text, '+');
    if (!sign) sign = std::strrchr(text, '-');
    TimeFields zone;
    bool east = false;
    if (sign) {
        east = *sign == '+';
        ParseZoneOffset(sign + 1, zone);
        *sign = 0;
    } else {
        size_t n = std::strlen(text);
        if (n && text[n - 1] == 'Z') text[n - 1] = 0;
    }
    ParseTimeFields(text, out, generalized);
    if (!generalized) out.year += UtcCentury(out.year);
    // A "+hhmm" zone is ahead of UTC, so it is subtracted; for example, 1200+0800 becomes 0400
    // UTC. A "-hhmm" zone is added.
    if (sign && !(east ? SubTime(out, zone) : AddTime(out, zone))) return ASN_E_TAG;
    if (toLocal) {
        TimeFields shift;
        // The shift carries the magnitude of the offset, and the sign of hours chooses adding or
        // subtracting.
        shift.hour = hours < 0 ? -hours : hours;
        if (!(hours >= 0 ? AddTime(out, shift) : SubTime(out, shift))) return ASN_E_TAG;
    }
    return 0;
}

int ASN_TIME::FormatTime(char* out, size_t size, bool toLocal, bool fourDigitYear) const {
    return FormatFields(out, size, toLocal, fourDigitYear, nullptr);
}

int ASN_TIME::TimeText(char* out, size_t size, int zoneHours) const {
    // Passing the offset skips the getenv, tzset and probe work that ZoneHours does for each
    // value.
    return FormatFields(out, size, true, true, &zoneHours);
}

int ASN_TIME::FormatFields(char* out, size_t size, bool toLocal, bool fourDigitYear, const int* zoneHours) const {
    TimeFields fields;
    int rc = ToFields(fields, toLocal, zoneHours);
    if (rc) return rc;
    char text[52];
    FormatTm(fields, false, text, sizeof text, fourDigitYear);
    // A zero-size buffer gets -219 and nothing is written.
    if (size == 0) return ASN_E_TIME_SPACE;
    size_t n = std::strlen(text);
    if (n > size - 1) {
        // The cut text is still zero-terminated.
        std::memcpy(out, text, size - 1);
        out[size - 1] = 0;
        return ASN_E_TIME_SPACE;
    }
    std::memcpy(out, text, n + 1);
    return 0;
}
