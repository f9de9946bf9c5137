// Settings read as numbers.
#include "base/settings.h"

#include <climits>
#include <cstdlib>

int ReadVelmoraSettingNumber(const char* name) {
    char text[256] = {0};
    if (!ReadVelmoraSetting(name, text, sizeof text)) return 0;
    // Leading digits with an optional sign; a value beyond int is held at its limit.
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}
