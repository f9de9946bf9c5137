// The time types UTCTime and GeneralizedTime and their conversion to 14-digit local times (UTC+8).
#pragma once
#include <cstddef>
#include <cstdint>

#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_type.h"
#include "keystore/asn1/time_fields.h"

// Sets the process time zone to "TZ=CST-8" when TZ is unset or different, and returns the zone's
// offset east of UTC in whole hours (8).
int ZoneHours();

// True for a well-formed time text: UTCTime YYMMDDhhmm[ss], GeneralizedTime YYYYMMDDhh[mm[ss]]
// (optionally with a fraction after the seconds), followed by nothing, "Z" or a "+hhmm"/"-hhmm"
// offset; month 1 to 12, a day that exists in that month, hour below 24, minutes and seconds
// below 60, at most 39 characters.
bool IsValidTimeText(const char* text, int32_t length, bool generalized);

// A time value: the text as encoded. Decoding and encoding refuse a malformed text (-218).
class ASN_TIME : public ASN_PRIMITIVE {
public:
    ASN_TIME(int32_t tag, uint8_t options, int32_t universal, const char* dumpName, uint8_t kind);
    int CheckValue() override { return IsValidTimeText(ValueText(), ValueLength(), (kind_ & 1) != 0); }

    // The time as four-digit-year fields in UTC, or in local time (UTC+8) with toLocal. Returns 0,
    // -207 when no value is set, -210 when the text is malformed. A two-digit UTCTime year 00 to
    // 50 is 2000 to 2050, 51 to 99 is 1951 to 1999, chosen before any zone arithmetic.
    int TimeToTm(TimeFields& out, bool toLocal) const;
    // Writes the time as "CCYYMMDDhhmmss" (fourDigitYear) or "YYMMDDhhmmss" into out of size
    // octets. Returns 0, -207, -210, or -219 when the text had to be cut to size - 1 characters.
    int FormatTime(char* out, size_t size, bool toLocal, bool fourDigitYear) const;
    // FormatTime in local time with a four-digit year: 14 digits into char[15].
    int TimeText(char* out, size_t size) const { return FormatTime(out, size, true, true); }
    // TimeText with the zone offset a caller took from ZoneHours once for many values.
    int TimeText(char* out, size_t size, int zoneHours) const;

private:
    // TimeToTm with the offset *zoneHours, or ZoneHours() when zoneHours is null.
    int ToFields(TimeFields& out, bool toLocal, const int* zoneHours) const;
    // FormatTime of the fields ToFields gives.
    int FormatFields(char* out, size_t size, bool toLocal, bool fourDigitYear, const int* zoneHours) const;

    uint8_t kind_;  // bit 0: GeneralizedTime, whose year has four digits
};

class ASN_UTIME : public ASN_TIME {
public:
    ASN_UTIME(int32_t tag, uint8_t options, int flag = 0)
        : ASN_TIME(tag, options, ASN_TAG_UTCTIME, "utime", 0) {}
};

class ASN_GTIME : public ASN_TIME {
public:
    ASN_GTIME(int32_t tag, uint8_t options, int flag = 0)
        : ASN_TIME(tag, options, ASN_TAG_GENERALIZEDTIME, "gtime", 1) {}
};
